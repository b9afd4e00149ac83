#include "platform/htmlhighlighter.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace orvex;

// The colouring lexer and the highlighter that applies it to an editor.
class TestHighlighter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lexerRoles_data();
    void lexerRoles();
    void coloursStayReadable_data();
    void coloursStayReadable();
    void formatsReachTheEditor();
    void neverTouchesTextUndoOrModified();
    void largePageIsColouredInSlices();
    void anEditRecoloursTheLinesBelow();
};

namespace {

// One letter per character: . text, t tag, a attribute name, v value,
// e entity, c comment, d declaration, s SCRIPT or STYLE contents.
QString roleMap(const QString &source)
{
    static const char letters[] = ".tavecds";
    QStringList lines = source.split(QLatin1Char('\n'));
    int state = -1;
    std::vector<RoleSpan> spans;
    for (QString &line : lines) {
        spans.clear();
        state = scanHtmlLine(line, state, spans);
        QString map(line.size(), QLatin1Char('.'));
        for (const RoleSpan &span : spans) {
            for (int i = span.start; i < span.start + span.length; ++i)
                map[i] = QLatin1Char(letters[int(span.role)]);
        }
        line = map;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestHighlighter::lexerRoles_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("roles");
    auto row = [](const char *name, const char *source, const char *roles) {
        QTest::newRow(name) << QString::fromLatin1(source) << QString::fromLatin1(roles);
    };
    row("plain text", "just words", "..........");
    row("element", "<b>x</b>", "ttt.tttt");
    row("closing tag with space", "</p >", "ttt.t");
    row("double quoted", "<a href=\"x\">", "tt.aaaa.vvvt");
    row("single quoted", "<p class='a b'>", "tt.aaaaa.vvvvvt");
    row("unquoted and bare", "<td width=50 nowrap>", "ttt.aaaaa.vv.aaaaaat");
    row("empty element", "<br/>", "ttttt");
    row("entities", "a &amp; &#233; &#xE9; &nope b", "..eeeee.eeeeee.eeeeee........");
    row("entity in a value", "<a title=\"x&amp;y\">", "tt.aaaaa.vveeeeevvt");
    row("lone less-than", "a < b <3", "........");
    row("tag across lines", "<img src=\"a.gif\"\n alt=b>", "tttt.aaa.vvvvvvv\n.aaa.vt");
    row("value across lines", "<a title=\"one\ntwo\">x", "tt.aaaaa.vvvv\nvvvvt.");
    row("equals at a line end", "<a href=\nx.htm>", "tt.aaaa.\nvvvvvt");
    row("comment across lines", "a<!-- x\ny -->b", ".cccccc\nccccc.");
    row("tags inside a comment", "<!-- <b> -->", "cccccccccccc");
    row("doctype", "<!DOCTYPE html>x", "ddddddddddddddd.");
    row("processing instruction", "<?xml v?>", "ddddddddd");
    row("script as one block", "<script>if (a<b) x=\"&amp;\";</script>",
        "ttttttttsssssssssssssssssssttttttttt");
    row("script across lines", "<SCRIPT type=\"t\">\nvar a = '<b>';\n</SCRIPT>",
        "ttttttt.aaaa.vvvt\nssssssssssssss\nttttttttt");
    row("style across lines", "<style>\np { color: red }\n</style>x",
        "ttttttt\nssssssssssssssss\ntttttttt.");
    row("script tag across lines", "<script\n>x</script>", "ttttttt\ntsttttttttt");
    row("text after a script", "<script></script><b>", "tttttttttttttttttttt");
}

void TestHighlighter::lexerRoles()
{
    QFETCH(QString, source);
    QFETCH(QString, roles);
    QCOMPARE(roleMap(source), roles);
}

void TestHighlighter::coloursStayReadable_data()
{
    QTest::addColumn<QColor>("background");
    for (const char *name : {"white", "black", "#808080", "#767676", "yellow", "navy", "silver",
                             "teal", "red", "#ffffe0", "#202040", "lime"})
        QTest::newRow(name) << QColor(QString::fromLatin1(name));
}

void TestHighlighter::coloursStayReadable()
{
    QFETCH(QColor, background);
    const auto colours = htmlRoleColours(background);
    for (int role = 1; role < HtmlRoleCount; ++role)
        QVERIFY2(contrastRatio(colours[role], background) >= 4.5,
                 qPrintable(QStringLiteral("role %1 on %2").arg(role).arg(background.name())));
    QVERIFY(colours[int(HtmlRole::Tag)] != colours[int(HtmlRole::AttributeName)]);
}

namespace {

QColor foregroundAt(const QTextBlock &block, int offset)
{
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

} // namespace

void TestHighlighter::formatsReachTheEditor()
{
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("<p class=x>&amp;\n<!-- note\n-->"));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    highlighter.finishPending();
    const auto colours = htmlRoleColours(editor.palette().color(QPalette::Base));
    const QTextBlock first = editor.document()->firstBlock();
    QCOMPARE(foregroundAt(first, 0), colours[int(HtmlRole::Tag)]);
    QCOMPARE(foregroundAt(first, 3), colours[int(HtmlRole::AttributeName)]);
    QCOMPARE(foregroundAt(first, 9), colours[int(HtmlRole::AttributeValue)]);
    QCOMPARE(foregroundAt(first, 11), colours[int(HtmlRole::Entity)]);
    QCOMPARE(foregroundAt(first.next().next(), 0), colours[int(HtmlRole::Comment)]);

    // A new background gives new colours.
    QPalette dark = editor.palette();
    dark.setColor(QPalette::Base, Qt::black);
    editor.setPalette(dark);
    highlighter.finishPending();
    QCOMPARE(foregroundAt(editor.document()->firstBlock(), 0),
             htmlRoleColours(Qt::black)[int(HtmlRole::Tag)]);

    highlighter.detach();
    QVERIFY(editor.document()->firstBlock().layout()->formats().isEmpty());
}

void TestHighlighter::neverTouchesTextUndoOrModified()
{
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("<html>\n<body bgcolor=\"#ffffff\">\n</body>"));
    editor.document()->setModified(false);
    QTest::keyClicks(&editor, QStringLiteral("<b>"));
    const QString text = editor.toPlainText();
    const int undoSteps = editor.document()->availableUndoSteps();
    const int caret = editor.textCursor().position();
    editor.document()->setModified(false);

    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    highlighter.finishPending();
    QCoreApplication::processEvents();
    QPalette dark = editor.palette();
    dark.setColor(QPalette::Base, Qt::darkBlue);
    editor.setPalette(dark);
    highlighter.finishPending();
    highlighter.detach();

    QCOMPARE(editor.toPlainText(), text);
    QCOMPARE(editor.document()->availableUndoSteps(), undoSteps);
    QCOMPARE(editor.textCursor().position(), caret);
    QVERIFY(!editor.document()->isModified());

    // Typing while colouring: one key, one undo step.
    highlighter.attach();
    QTest::keyClick(&editor, Qt::Key_A);
    QCOMPARE(editor.document()->availableUndoSteps(), undoSteps + 1);
    editor.undo();
    QCOMPARE(editor.toPlainText(), text);
}

void TestHighlighter::largePageIsColouredInSlices()
{
    QPlainTextEdit editor;
    editor.resize(400, 300);
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("<p class=\"c%1\">line %1 &amp; more</p>").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    editor.show();
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QCoreApplication::processEvents(); // the base class would colour it all here
    const QTextBlock last = editor.document()->lastBlock();
    QVERIFY(editor.document()->firstBlock().userState() != -1); // what shows first
    QCOMPARE(last.userState(), -1);
    QVERIFY(highlighter.hasPendingLines());
    QTRY_VERIFY_WITH_TIMEOUT(!highlighter.hasPendingLines(), 20000);
    QCOMPARE(lineStateOf(last.userState()), HtmlLineState::Text);
    QVERIFY(!last.layout()->formats().isEmpty());
}

void TestHighlighter::anEditRecoloursTheLinesBelow()
{
    QPlainTextEdit editor;
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("<td>%1</td>").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    highlighter.finishPending();
    QTextBlock last = editor.document()->lastBlock();
    QCOMPARE(lineStateOf(last.userState()), HtmlLineState::Text);

    // An opened comment runs to the end of the page: beyond the lines one
    // edit recolours, the slices carry it on.
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("<!--"));
    QVERIFY(highlighter.hasPendingLines());
    highlighter.finishPending();
    QCOMPARE(lineStateOf(editor.document()->lastBlock().userState()), HtmlLineState::Comment);

    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    highlighter.finishPending();
    QCOMPARE(lineStateOf(editor.document()->lastBlock().userState()), HtmlLineState::Text);
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
