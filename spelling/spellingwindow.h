#pragma once

#include "spelling/misspellings.h"

#include <QDialog>
#include <QPointer>
#include <QTextCursor>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTimer;

namespace orvex {
class StatusLabel;
class TMemo;
} // namespace orvex

namespace orvex::spelling {

class Checker;
class Spelling;

// "Spelling": a window beside the editor that steps through the page's
// misspelled words from the caret, each selected in the editor and shown in
// its line with suggestions.
class SpellingWindow : public QDialog
{
    Q_OBJECT

public:
    SpellingWindow(Spelling &spelling, std::function<void()> showHelp, QWidget *parent = nullptr);

    // Checks the editor's page from its caret on, round to where it began.
    void start(TMemo &editor);

    std::optional<Misspelling> current() const { return m_current; }
    QString status() const;
    // The time spent finding misspelled words, and making suggestions.
    qint64 findingNanoseconds() const { return m_findingNs; }
    qint64 suggestingNanoseconds() const { return m_suggestingNs; }

public Q_SLOTS:
    void change();
    void changeAll();
    void ignore();
    void ignoreAll();
    void addToDictionary();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void findFrom(int position);
    void showCurrent();
    void showSuggestions();
    void showMessage(const QString &message);
    void showWord(const QString &word);
    void enableButtons(bool enabled);
    bool currentStillThere();
    QString replacement() const;

    Spelling &m_spelling;
    std::function<void()> m_showHelp;
    QPointer<TMemo> m_editor;
    Checker *m_checker = nullptr;
    std::optional<MisspellingFinder> m_finder;
    std::optional<Misspelling> m_current;
    QTextCursor m_currentText; // the current word's source, following edits
    QString m_currentSource;
    QTextCursor m_beginning; // where the check began, following edits
    bool m_wrapped = false;
    qint64 m_findingNs = 0;
    qint64 m_suggestingNs = 0;

    QTextEdit *m_context = nullptr;
    QLineEdit *m_changeTo = nullptr;
    QListWidget *m_suggestions = nullptr;
    QLabel *m_contextLabel = nullptr;
    StatusLabel *m_status = nullptr;
    QTimer *m_suggestionTimer = nullptr;
    QPushButton *m_changeButton = nullptr;
    QPushButton *m_changeAllButton = nullptr;
    QPushButton *m_ignoreButton = nullptr;
    QPushButton *m_ignoreAllButton = nullptr;
    QPushButton *m_addButton = nullptr;
};

} // namespace orvex::spelling
