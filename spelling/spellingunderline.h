#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextEdit>

#include <utility>
#include <vector>

class QTextBlock;
class QTimer;

namespace orvex {
class TMemo;
}

namespace orvex::spelling {

class Checker;
class Spelling;

// Underlines the misspelled words of an editor's shown lines with a wavy
// red line, while "Check spelling as I type" is on. The work is done in
// short idle slices after an edit or a scroll, for the shown lines only, so
// a large page costs no more to open or to type in.
class SpellingUnderline : public QObject
{
    Q_OBJECT

public:
    SpellingUnderline(TMemo &editor, Spelling &spelling);
    static SpellingUnderline *of(TMemo &editor);
    static inline const QString LayerName = QStringLiteral("spelling");

    // Does at once what the slices would do (tests, benchmarks): waits for
    // the dictionary too.
    void finishPending();
    bool hasPendingWork() const;

    // The underlined stretches, in the editor's (Qt's) positions.
    QList<QTextEdit::ExtraSelection> marks() const;

    // The longest time one slice took since the last call (benchmarks).
    qint64 takeLongestSliceNanoseconds() { return std::exchange(m_longestSliceNs, 0); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LineMarks
    {
        int endState = -1;
        std::vector<std::pair<int, int>> misspelled; // start and length in the line
    };
    const LineMarks &lineMarks(const QString &text, int state, Checker &checker);
    void forgetAndRestart();
    void restart();
    void forgetWalk();
    bool markEditedLine(Checker &checker);
    void postEditedLine();
    void onContentsChange(int position, int removed, int added);
    void runSlice();
    bool stateKnownBefore(int block, const QElapsedTimer &clock);
    bool extendStates(int untilBlock, const QElapsedTimer &clock);
    bool walkShownLines(const QElapsedTimer &clock);
    int markLine(const QTextBlock &block, int offset, const LineMarks &line, int cutAt = -1);
    int markShownPart(const QTextBlock &block, const QString &text, int state, Checker &checker);
    void show(const std::vector<std::pair<int, int>> &found);
    bool timeIsUp(const QElapsedTimer &clock) const;

    TMemo &m_editor;
    Spelling &m_spelling;
    QTimer *m_timer;
    // The colouring lexer's state at the start of each block, for a prefix
    // of the document, when the editor is not coloured.
    std::vector<int> m_states;
    int m_firstState = -1; // at the start of the first shown block
    QString m_language;
    bool m_languageKnown = false;
    bool m_waitForDictionary = false;
    // The walk through the shown lines under way.
    int m_walkBlock = -1;
    int m_walkState = -1;
    int m_walkedFirst = -1;                   // the first shown line when the last walk began
    int m_walkedLast = -1;                    // and the last line it read
    std::vector<int> m_walkStates;            // at the start of each line it read, and after
    std::vector<int> m_walkRows;              // the rows each line it read took
    std::vector<std::pair<int, int>> m_found; // start and end in the document
    // An edit inside one line since the last whole walk: only that line is
    // read again, while the view stays where it was.
    struct LineEdit
    {
        int block = -1;
        int delta = 0; // characters added
    };
    LineEdit m_lineEdit;
    bool m_editPosted = false; // the edited line's reading waits in the event queue
    int m_blockCount = 0;
    bool m_noDeadline = false;
    QHash<std::pair<int, QString>, LineMarks> m_lines;
    // A word of the walk waited for Hunspell; the line read is kept apart.
    bool m_undecided = false;
    LineMarks m_undecidedLine;
    qint64 m_longestSliceNs = 0;
};

} // namespace orvex::spelling
