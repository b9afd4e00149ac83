// A page built from the tool bar's elements is well-formed enough for tidy.
#include "commandsfixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageFromToolBarParses();

private:
    void caretBefore(CommandsFixture &f, const QString &text);
};

void TestPage::caretBefore(CommandsFixture &f, const QString &text)
{
    const qsizetype at = f.memo()->text().indexOf(text);
    QVERIFY(at >= 0);
    f.memo()->setSelStart(int(at));
}

void TestPage::pageFromToolBarParses()
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed");
    CommandsFixture f;
    f.addDocument(QString());
    ScriptedDialogs &d = *f.dialogs;
    CommandsFixture &form = f; // the tool bar, without its window

    form.TagBtnClick(1); // HTML
    form.TagBtnClick(2); // HEAD with its title
    d.inputAnswers << QStringLiteral("A \"quoted\" title");
    form.runCommand(orvex::Command::SetTitle);
    caretBefore(f, QStringLiteral("</HEAD>"));
    form.runCommand(orvex::Command::InsertBaseFont);
    f.memo()->setSelStart(f.memo()->text().indexOf(QStringLiteral("</HEAD>")) + 7);
    form.TagBtnClick(4); // BODY
    d.colorAnswers << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(0, 128, 0);
    form.runCommand(orvex::Command::SetTextColor);
    form.runCommand(orvex::Command::SetLinkColor);
    form.runCommand(orvex::Command::SetBackgroundColor);
    d.fileAnswers << QStringLiteral("/pics/Back.GIF");
    form.runCommand(orvex::Command::SetBackgroundGraphic);

    const QString bodyEnd = QStringLiteral("\r\n</BODY>");
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("top");
    form.runCommand(orvex::Command::InsertAnchor);
    form.runCommand(orvex::Command::InsertUnorderedList);
    form.runCommand(orvex::Command::InsertListItem);
    form.InsertTag(f.memo()->selStart(), QStringLiteral("one"));
    caretBefore(f, bodyEnd);
    form.runCommand(orvex::Command::InsertDescriptiveList);
    form.runCommand(orvex::Command::InsertDescriptiveTerm);
    form.runCommand(orvex::Command::InsertDescription);
    caretBefore(f, bodyEnd);
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    form.runCommand(orvex::Command::InsertLink);
    d.fileAnswers << QStringLiteral("/pics/Logo.GIF");
    form.runCommand(orvex::Command::InsertGraphic);
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("/cgi-bin/go");
    form.runCommand(orvex::Command::InsertForm);
    for (const char *name : {"field", "secret", "box"})
        d.inputAnswers << QString::fromLatin1(name);
    form.runCommand(orvex::Command::InsertInput);
    form.runCommand(orvex::Command::InsertPassword);
    form.runCommand(orvex::Command::InsertCheckBox);
    d.inputAnswers << QStringLiteral("grp") << QStringLiteral("2");
    form.runCommand(orvex::Command::InsertRadioButtons);
    d.inputAnswers << QStringLiteral("choice") << QStringLiteral("Red");
    form.runCommand(orvex::Command::InsertSelect);
    form.runCommand(orvex::Command::InsertSelectOption);
    caretBefore(f, QStringLiteral("\r\n</FORM>"));
    d.inputAnswers << QStringLiteral("Go") << QStringLiteral("Clear");
    form.runCommand(orvex::Command::InsertSubmitButton);
    form.runCommand(orvex::Command::InsertResetButton);
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("map1");
    form.runCommand(orvex::Command::InsertMap);
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    form.runCommand(orvex::Command::InsertMapArea);
    caretBefore(f, bodyEnd);
    form.runCommand(orvex::Command::EnlargeFirstLetter);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(f.memo()->text().toLatin1());
    file.close();

    QProcess run;
    run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), path});
    QVERIFY(run.waitForFinished(10000));
    const QString report = QString::fromLocal8Bit(run.readAllStandardError());
    // Exit code 2 means errors; warnings (1) are fine for pages of this era.
    QVERIFY2(run.exitCode() < 2, qPrintable(f.memo()->text() + QLatin1Char('\n') + report));
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
