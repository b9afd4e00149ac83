// A page built from the tool bar's elements is well-formed enough for tidy.
#include "commandsfixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Builds a page by commands alone, queuing the dialog answers just ahead of the commands that use
// them, then saves it and lets the tidy program judge it. Answers are used in order, so moving a
// command means moving its answers too.
class TestPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageFromToolBarParses();
};

namespace {

// Puts the caret before the text; false when the page does not hold it.
bool caretBefore(CommandsFixture &f, const QString &text)
{
    const qsizetype at = f.memo()->text().indexOf(text);
    if (at < 0)
        return false;
    f.memo()->setSelStart(int(at));
    return true;
}

// Runs the tool-bar command and tells whether it wrote into the page.
bool adds(CommandsFixture &f, orvex::CommandId command)
{
    const QString before = f.memo()->text();
    f.runCommand(command);
    return f.memo()->text() != before;
}

// The text has to grow. Unlike adds(), a change that keeps the length does not count.
bool addsTag(CommandsFixture &f, int tagNumber)
{
    const qsizetype before = f.memo()->text().size();
    f.TagBtnClick(tagNumber);
    return f.memo()->text().size() > before;
}

} // namespace

using Tag = orvex::TagCommand;
using Builder = orvex::builders::BuilderCommand;

// Stops the test, naming the command, when it wrote nothing.
#define ADDS(command) QVERIFY2(adds(f, command), #command)

void TestPage::pageFromToolBarParses()
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed");
    CommandsFixture f;
    f.addDocument(QString());
    ScriptedDialogs &d = *f.dialogs;

    QVERIFY(addsTag(f, 1)); // HTML
    QVERIFY(addsTag(f, 2)); // HEAD with its title
    d.inputAnswers << QStringLiteral("A \"quoted\" title");
    ADDS(Builder::SetTitle);
    QVERIFY(caretBefore(f, QStringLiteral("</HEAD>")));
    ADDS(Tag::InsertBaseFont);
    QVERIFY(caretBefore(f, QStringLiteral("</HEAD>")));
    // The HEAD end tag is 7 characters long, so this moves the caret from before it to just behind
    // it, where BODY belongs.
    f.memo()->setSelStart(f.memo()->selStart() + 7);
    QVERIFY(addsTag(f, 4)); // BODY
    // The three colours go to text, link and background, in the order of the commands below.
    d.colorAnswers << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(0, 128, 0);
    ADDS(Builder::SetTextColor);
    ADDS(Builder::SetLinkColor);
    ADDS(Builder::SetBackgroundColor);
    d.fileAnswers << QStringLiteral("/pics/Back.GIF");
    ADDS(Builder::SetBackgroundGraphic);

    // The line break is part of the marker, so the caret lands at the end of the last body line
    // and not at the start of the end tag's line.
    const QString bodyEnd = QStringLiteral("\r\n</BODY>");
    QVERIFY(caretBefore(f, bodyEnd));
    d.inputAnswers << QStringLiteral("top");
    ADDS(Builder::InsertAnchor);
    ADDS(Tag::InsertUnorderedList);
    ADDS(Tag::InsertListItem);
    f.InsertTag(f.memo()->selStart(), QStringLiteral("one"));
    QVERIFY(caretBefore(f, bodyEnd));
    ADDS(Tag::InsertDescriptiveList);
    ADDS(Tag::InsertDescriptiveTerm);
    ADDS(Tag::InsertDescription);
    QVERIFY(caretBefore(f, bodyEnd));
    // Accepts the dialog at once, with its fields as they were when it opened.
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    ADDS(Builder::InsertLink);
    d.fileAnswers << QStringLiteral("/pics/Logo.GIF");
    ADDS(Builder::InsertGraphic);
    QVERIFY(caretBefore(f, bodyEnd));
    d.inputAnswers << QStringLiteral("/cgi-bin/go");
    ADDS(Builder::InsertForm);
    // One name each for the input, the password and the check box.
    for (const char *name : {"field", "secret", "box"})
        d.inputAnswers << QString::fromLatin1(name);
    ADDS(Builder::InsertInput);
    ADDS(Builder::InsertPassword);
    ADDS(Builder::InsertCheckBox);
    // Both answers are for the one command that follows.
    d.inputAnswers << QStringLiteral("grp") << QStringLiteral("2");
    ADDS(Builder::InsertRadioButtons);
    d.inputAnswers << QStringLiteral("choice") << QStringLiteral("Red");
    ADDS(Builder::InsertSelect);
    ADDS(Builder::InsertSelectOption);
    QVERIFY(caretBefore(f, QStringLiteral("\r\n</FORM>")));
    d.inputAnswers << QStringLiteral("Go") << QStringLiteral("Clear");
    ADDS(Builder::InsertSubmitButton);
    ADDS(Builder::InsertResetButton);
    QVERIFY(caretBefore(f, bodyEnd));
    d.inputAnswers << QStringLiteral("map1");
    ADDS(Builder::InsertMap);
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    ADDS(Builder::InsertMapArea);
    QVERIFY(caretBefore(f, bodyEnd));
    ADDS(Tag::EnlargeFirstLetter);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    // Opened without the Text flag, so the CR LF pairs reach the file as they stand in the editor.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(f.memo()->text().toLatin1());
    file.close();

    QProcess run;
    run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), path});
    // Also false when tidy could not be started, so the exit code below comes from a finished run.
    QVERIFY(run.waitForFinished(10000));
    // tidy writes its findings to standard error; with -e it prints no page.
    const QString report = QString::fromLocal8Bit(run.readAllStandardError());
    // Exit code 2 means errors; warnings (1) are fine for pages of this era.
    QVERIFY2(run.exitCode() < 2, qPrintable(f.memo()->text() + QLatin1Char('\n') + report));
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
