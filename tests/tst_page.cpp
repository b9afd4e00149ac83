// A page built from the tool bar's elements is well-formed enough for tidy.
#include "formfixture.h"
#include "ui_tform1.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

class TestPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageFromToolBarParses();

private:
    void caretBefore(FormFixture &f, const QString &text);
};

void TestPage::caretBefore(FormFixture &f, const QString &text)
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
    FormFixture f;
    f.addDocument(QString());
    ScriptedDialogs &d = *f.dialogs;
    orvex::TForm1 &form = *f.form;

    form.TagBtnClick(1); // HTML
    form.TagBtnClick(2); // HEAD with its title
    d.inputAnswers << QStringLiteral("A \"quoted\" title");
    form.Title1Click();
    caretBefore(f, QStringLiteral("</HEAD>"));
    form.BaseFontBtnClick();
    f.memo()->setSelStart(f.memo()->text().indexOf(QStringLiteral("</HEAD>")) + 7);
    form.TagBtnClick(4); // BODY
    d.colorAnswers << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(0, 128, 0);
    form.TextColor1Click();
    form.LinkColor1Click();
    form.Background1Click();
    d.fileAnswers << QStringLiteral("/pics/Back.GIF");
    form.BackgroundGif1Click();

    const QString bodyEnd = QStringLiteral("\r\n</BODY>");
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("top");
    form.NameBtnClick();
    form.ListBtnClick();
    form.LIBtnClick();
    form.InsertTag(f.memo()->selStart(), QStringLiteral("one"));
    caretBefore(f, bodyEnd);
    form.DLBtnClick();
    form.DTBtnClick();
    form.DDBtnClick();
    caretBefore(f, bodyEnd);
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    form.LinkBtnClick();
    d.fileAnswers << QStringLiteral("/pics/Logo.GIF");
    form.GIFBtnClick();
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("/cgi-bin/go");
    form.FormBtnClick();
    for (const char *name : {"field", "secret", "box"})
        d.inputAnswers << QString::fromLatin1(name);
    form.InputBtnClick();
    form.PasswordBtnClick();
    form.CheckBtnClick();
    d.inputAnswers << QStringLiteral("grp") << QStringLiteral("2");
    form.RadioBtnClick();
    d.inputAnswers << QStringLiteral("choice") << QStringLiteral("Red");
    form.SelectBtnClick();
    form.SelectOptBtnClick();
    caretBefore(f, QStringLiteral("\r\n</FORM>"));
    d.inputAnswers << QStringLiteral("Go") << QStringLiteral("Clear");
    form.SubmitBtnClick();
    form.ResetBtnClick();
    caretBefore(f, bodyEnd);
    d.inputAnswers << QStringLiteral("map1");
    form.MapBtnClick();
    d.dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    form.AreaBtnClick();
    caretBefore(f, bodyEnd);
    form.LFLBtnClick();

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
