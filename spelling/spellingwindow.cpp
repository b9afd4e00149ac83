/*
 * Walks the user through the misspelled words of one editor's document, one at a time. start()
 * binds the window to an editor, a finder and a checker, and findFrom() then looks for the next
 * word; showCurrent() puts it up, or showMessage() ends the walk with a text. The button handlers
 * act on m_current and call findFrom() again, so the walk advances only when the user answers. An
 * empty m_current means there is no word to act on, and the handlers then return at once.
 */
#include "spelling/spellingwindow.h"

#include "editor/memo.h"
#include "spelling/spelling.h"
#include "ui/statuslabel.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace orvex::spelling {

namespace {

// How much of a long line shows on each side of the word.
constexpr int ContextReach = 80;
// The same reach as the underlining in the editor uses, so that both judge a page's language from
// the same text.
constexpr int LeadingReach = 4096;
const QString NotInDictionary = QStringLiteral("&Not in dictionary:");

// The "&" that marks the shortcut letter is taken out of the accessible name, so "Change A&ll" is
// announced as "Change All".
QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    QString accessible = text;
    accessible.remove(u'&');
    button->setAccessibleName(accessible);
    button->setObjectName(name);
    // A button in a QDialog is auto-default and would become the default one on taking the focus;
    // with this off, Change stays the default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SpellingWindow::SpellingWindow(Spelling &spelling, std::function<void()> showHelp, QWidget *parent)
    : QDialog(parent), m_spelling(spelling), m_showHelp(std::move(showHelp))
{
    setWindowTitle(QStringLiteral("Spelling"));
    setAccessibleName(QStringLiteral("Spelling"));
    // The page can be edited while the window is open, which is why change() and changeAll() first
    // ask currentStillThere().
    setModal(false);
    m_suggestionTimer = new QTimer(this);
    m_suggestionTimer->setSingleShot(true);
    m_suggestionTimer->setInterval(0);
    connect(m_suggestionTimer, &QTimer::timeout, this, &SpellingWindow::showSuggestions);
    buildLayout();
    enableButtons(false);
}

// Qt's Tab order follows the order in which the widgets are created here, so moving a creation
// line also moves its stop.
void SpellingWindow::buildLayout()
{
    auto *words = new QVBoxLayout;
    m_contextLabel = new QLabel(NotInDictionary, this);
    m_contextLabel->setObjectName(QStringLiteral("NotInDictionary"));
    auto *contextLabel = m_contextLabel;
    m_context = new QTextEdit(this);
    m_context->setObjectName(QStringLiteral("WordInLine"));
    m_context->setReadOnly(true);
    m_context->setAccessibleName(QStringLiteral("Word in its line"));
    m_context->setFixedHeight(m_context->fontMetrics().lineSpacing() * 4);
    m_context->setTabChangesFocus(true);
    contextLabel->setBuddy(m_context);

    auto *changeLabel = new QLabel(QStringLiteral("Change &to:"), this);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("ChangeTo"));
    m_changeTo->setAccessibleName(QStringLiteral("Change to"));
    changeLabel->setBuddy(m_changeTo);

    auto *suggestionsLabel = new QLabel(QStringLiteral("&Suggestions:"), this);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("Suggestions"));
    m_suggestions->setAccessibleName(QStringLiteral("Suggestions"));
    suggestionsLabel->setBuddy(m_suggestions);

    m_status = new StatusLabel(QStringLiteral("Spelling status"), this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    words->addWidget(contextLabel);
    words->addWidget(m_context);
    words->addWidget(changeLabel);
    words->addWidget(m_changeTo);
    words->addWidget(suggestionsLabel);
    words->addWidget(m_suggestions, 1);
    words->addWidget(m_status);

    auto *buttons = new QVBoxLayout;
    m_changeButton = makeButton(QStringLiteral("&Change"), QStringLiteral("ChangeBtn"), this);
    m_changeButton->setDefault(true);
    m_changeAllButton =
        makeButton(QStringLiteral("Change A&ll"), QStringLiteral("ChangeAllBtn"), this);
    m_ignoreButton = makeButton(QStringLiteral("&Ignore"), QStringLiteral("IgnoreBtn"), this);
    m_ignoreAllButton =
        makeButton(QStringLiteral("I&gnore All"), QStringLiteral("IgnoreAllBtn"), this);
    m_addButton = makeButton(QStringLiteral("&Add to Dictionary"), QStringLiteral("AddBtn"), this);
    QPushButton *helpButton = makeButton(QStringLiteral("&Help"), QStringLiteral("HelpBtn"), this);
    QPushButton *closeButton =
        makeButton(QStringLiteral("Close"), QStringLiteral("CloseBtn"), this);
    for (QPushButton *button :
         {m_changeButton, m_changeAllButton, m_ignoreButton, m_ignoreAllButton, m_addButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(helpButton);
    buttons->addWidget(closeButton);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(words, 1);
    layout->addLayout(buttons);

    connect(m_changeButton, &QPushButton::clicked, this, &SpellingWindow::change);
    connect(m_changeAllButton, &QPushButton::clicked, this, &SpellingWindow::changeAll);
    connect(m_ignoreButton, &QPushButton::clicked, this, &SpellingWindow::ignore);
    connect(m_ignoreAllButton, &QPushButton::clicked, this, &SpellingWindow::ignoreAll);
    connect(m_addButton, &QPushButton::clicked, this, &SpellingWindow::addToDictionary);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, and the constructor accepts one.
        if (m_showHelp)
            m_showHelp();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // This also fires when code changes the current row, not only the user: clearing the list or
    // selecting a row overwrites "Change to". showCurrent() and showSuggestions() order their
    // steps around that.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemActivated, this, &SpellingWindow::change);
    connect(m_changeTo, &QLineEdit::returnPressed, this, &SpellingWindow::change);
    resize(460, 300);
}

void SpellingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && m_showHelp) {
        m_showHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString SpellingWindow::status() const
{
    return m_status->text();
}

// Covers the "Change to" field and the suggestions as well; Help and Close stay usable when there
// is no word.
void SpellingWindow::enableButtons(bool enabled)
{
    const QList<QWidget *> controls{m_changeButton,    m_changeAllButton, m_ignoreButton,
                                    m_ignoreAllButton, m_addButton,       m_changeTo,
                                    m_suggestions};
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

// May be called again for another editor or page: the state of the walk before is replaced. The
// checker is fetched once here and used until the next start().
void SpellingWindow::start(TMemo &editor)
{
    m_editor = &editor;
    m_current.reset();
    m_wrapped = false;
    m_findingNs = m_suggestingNs = 0;
    m_finder.emplace(*editor.document());
    // A cursor rather than a number, because it moves with the edits made during the walk and so
    // keeps marking the same place in the text. Taking the start of the selection includes a
    // selected word in the check.
    m_beginning = QTextCursor(editor.document());
    m_beginning.setPosition(editor.textCursor().selectionStart());
    show();
    raise();
    activateWindow();

    const QString language = m_spelling.languageFor(editor.leadingText(LeadingReach));
    m_checker = m_spelling.checker(language);
    if (!m_checker) {
        QString problem = m_spelling.problem(language);
        // With no language there is no dictionary whose problem could be told, so the message
        // names the language that was looked for.
        if (language.isEmpty())
            problem = QStringLiteral("No dictionary is installed for %1.")
                          .arg(m_spelling.wantedLanguage(editor.leadingText(LeadingReach)));
        showMessage(problem);
        return;
    }
    findFrom(m_beginning.position());
}

// Ends the walk or reports why it cannot begin. The timer is stopped and m_current emptied, so no
// late suggestions appear under the message.
void SpellingWindow::showMessage(const QString &message)
{
    m_suggestionTimer->stop();
    m_current.reset();
    m_context->clear();
    m_changeTo->clear();
    m_suggestions->clear();
    showWord(QString());
    m_status->showStatus(message);
    enableButtons(false);
}

// Searches from the position to the end of the document, then once from the top to where the walk
// began. Started at 500, it covers 500 to the end and then 0 to 500.
void SpellingWindow::findFrom(int position)
{
    if (!m_editor || !m_checker || !m_finder) {
        showMessage(QStringLiteral("The document was closed."));
        return;
    }
    m_suggestionTimer->stop();
    QElapsedTimer clock;
    clock.start();
    std::optional<Misspelling> found =
        m_finder->find(*m_checker, position, m_wrapped ? m_beginning.position() : -1);
    // A walk begun at 0 has already covered the whole document. m_wrapped stays set for the later
    // calls, which keeps the walk from going round a second time.
    if (!found && !m_wrapped && m_beginning.position() > 0) {
        m_wrapped = true;
        found = m_finder->find(*m_checker, 0, m_beginning.position());
    }
    m_findingNs += clock.nsecsElapsed();
    if (!found) {
        showMessage(QStringLiteral("The spelling check is complete."));
        if (m_editor)
            m_editor->setFocus();
        return;
    }
    m_current = found;
    showCurrent();
}

// Needs m_current, the editor and the checker to be set, as findFrom() has made sure.
void SpellingWindow::showCurrent()
{
    const Misspelling &word = *m_current;
    QTextDocument *document = m_editor->document();
    m_currentText = QTextCursor(document);
    m_currentText.setPosition(word.position);
    m_currentText.setPosition(word.position + word.length, QTextCursor::KeepAnchor);
    // Kept as it stands in the document, to be compared later by currentStillThere().
    m_currentSource = m_currentText.selectedText();
    m_editor->setTextCursor(m_currentText);
    m_editor->ensureCursorVisible();

    const QTextBlock block = document->findBlock(word.position);
    const QString line = block.text();
    const int at = word.position - block.position();
    // A word of 5 characters at 200 in a line of 1000 shows 120 to 285, 80 on each side; one at 30
    // shows from 0.
    const int from = std::max(0, at - ContextReach);
    const int to = std::min(int(line.size()), at + word.length + ContextReach);
    // The line is page source, so it is escaped to show its tags as text. The three parts go into
    // one arg() call, since chained calls would replace a "%2" found in the line itself.
    m_context->setHtml(QStringLiteral("<p>%1<b><u>%2</u></b>%3</p>")
                           .arg(line.mid(from, at - from).toHtmlEscaped(),
                                line.mid(at, word.length).toHtmlEscaped(),
                                line.mid(at + word.length, to - at - word.length).toHtmlEscaped()));

    // The list is cleared before the word is set, as clearing can blank "Change to".
    m_suggestions->clear();
    m_changeTo->setText(word.word);
    showWord(word.word);
    // Must come before setFocus(), since a disabled field cannot take the focus.
    enableButtons(true);
    m_status->showStatus(QStringLiteral("\"%1\" is not in the %2 dictionary.")
                             .arg(word.word, m_checker->language()));
    m_changeTo->setFocus();
    m_changeTo->selectAll();
    // Suggestions take Hunspell a while: the word shows first, and a button
    // pressed before they come moves on without them.
    m_suggestionTimer->start();
}

// The word by name beside its line, which shows it only in bold: "Not in
// dictionary: Thiss", for the eye and for a screen reader.
void SpellingWindow::showWord(const QString &word)
{
    if (word.isEmpty()) {
        m_contextLabel->setText(NotInDictionary);
        m_context->setAccessibleDescription(QString());
        return;
    }
    // The label has a buddy, so a single "&" would be read as a shortcut mark: "R&D" is passed as
    // "R&&D". The accessible description below takes the word unchanged.
    m_contextLabel->setText(NotInDictionary + u' ' +
                            QString(word).replace(u'&', QStringLiteral("&&")));
    m_context->setAccessibleDescription(QStringLiteral("Not in dictionary: %1").arg(word));
}

void SpellingWindow::showSuggestions()
{
    if (!m_current || !m_checker)
        return;
    QElapsedTimer clock;
    clock.start();
    const QStringList suggestions = m_checker->suggestions(m_current->word);
    m_suggestingNs += clock.nsecsElapsed();
    m_suggestions->addItems(suggestions);
    if (suggestions.isEmpty()) {
        m_status->showStatus(QStringLiteral("\"%1\" is not in the %2 dictionary; no suggestions.")
                                 .arg(m_current->word, m_checker->language()));
        return;
    }
    // Read before the first row is selected, which overwrites the field. If the user has already
    // typed "These" over "Thiss", the row puts "This" there and the typed text is then restored;
    // an untouched field keeps the first suggestion.
    const bool edited = m_changeTo->text() != m_current->word;
    const QString typed = m_changeTo->text();
    m_suggestions->setCurrentRow(0);
    if (edited)
        m_changeTo->setText(typed);
    m_changeTo->selectAll();
}

// The page may have been edited in the editor since the word was found.
bool SpellingWindow::currentStillThere()
{
    // The cursor follows edits elsewhere in the page, so only a change to the word itself makes
    // the texts differ. False for a missing editor too; the callers then reach findFrom(), which
    // reports it.
    return m_editor && m_current && m_currentText.selectedText() == m_currentSource;
}

QString SpellingWindow::replacement() const
{
    return TMemo::normalizedBreaks(m_changeTo->text());
}

void SpellingWindow::change()
{
    if (!m_current)
        return;
    // Nothing is replaced when the word has changed; the search resumes at its start, so what
    // stands there now is checked.
    if (!currentStillThere()) {
        findFrom(m_currentText.selectionStart());
        return;
    }
    // Replaces the selection and leaves the cursor behind the new text, so the search goes on
    // after it and does not check the replacement.
    m_currentText.insertText(replacement());
    m_finder->editedAt(m_currentText.position());
    findFrom(m_currentText.position());
}

void SpellingWindow::changeAll()
{
    if (!m_current)
        return;
    if (!currentStillThere()) {
        findFrom(m_currentText.selectionStart());
        return;
    }
    const QString text = replacement();
    // Marks where to go on, and moves with the replacements. With "Thiss" at 40 and 100 and the
    // second one current, replacing both by "This" takes it from 105 to 103.
    QTextCursor after(m_editor->document());
    after.setPosition(m_currentText.selectionEnd());
    const std::vector<Misspelling> all = m_finder->occurrences(m_current->word);
    {
        EditBlock oneStep(m_editor);
        QTextCursor cursor(m_editor->document());
        // From last to first, so a replacement of another length does not shift the positions
        // still to be visited.
        for (auto occurrence = all.rbegin(); occurrence != all.rend(); ++occurrence) {
            cursor.setPosition(occurrence->position);
            cursor.setPosition(occurrence->position + occurrence->length, QTextCursor::KeepAnchor);
            cursor.insertText(text);
        }
    }
    // The first occurrence is the earliest place changed; with none found there is no front() to
    // read.
    if (!all.empty())
        m_finder->editedAt(all.front().position);
    findFrom(after.position());
}

void SpellingWindow::ignore()
{
    if (m_current)
        findFrom(m_current->position + m_current->length);
}

void SpellingWindow::ignoreAll()
{
    if (!m_current)
        return;
    // Before the search goes on, so that the later occurrences already count as correct.
    m_spelling.ignoreAll(m_current->word);
    findFrom(m_current->position + m_current->length);
}

void SpellingWindow::addToDictionary()
{
    if (!m_current)
        return;
    QString problem;
    const bool written = m_spelling.addToDictionary(m_current->word, &problem);
    findFrom(m_current->position + m_current->length);
    // Set after findFrom(), which writes its own status and would replace this one.
    if (!written)
        m_status->showStatus(
            QStringLiteral("The personal word list %1 could not be written%2; the word counts as "
                           "correct until the program ends.")
                .arg(Spelling::personalListPath(),
                     problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
}

} // namespace orvex::spelling
