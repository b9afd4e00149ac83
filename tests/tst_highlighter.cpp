/*
 * Checks the lexer for HTML, CSS and JavaScript and the highlighter that puts its colours into an
 * editor. The lexer tests write roles as letters with roleMap(), or hold the ways of scanning
 * against each other: the full scan, the scan for the state alone, the scan from a restart point
 * and the scan in parts. The editor tests read colours back with colourMap() and compare them with
 * roleMap() of the whole text. Throughout, the state a line ends in is the start state of the
 * next, and -1 begins a text. The random tests use fixed seeds, so a failing round can be
 * repeated.
 */
#include "editor/htmlhighlighter.h"
#include "editor/memo.h"
#include "tags/textops.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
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
    void codeRoles_data();
    void codeRoles();
    void restartPointsReadTheRestAlike();
    void stateAloneMatchesAFullScan();
    void aLineReadInPartsScansAsAWhole();
    void stateAloneSkipsCodeAsItsTokensRead();
    void coloursStayReadable_data();
    void coloursStayReadable();
    void formatsReachTheEditor();
    void neverTouchesTextUndoOrModified();
    void anEditBlockIsReportedWhole();
    void largePageColoursOnlyWhatShows();
    void anEditRecoloursTheLinesBelow();
    void shownLinesMatchAWholePass_data();
    void shownLinesMatchAWholePass();
    void randomScrollsAndEdits_data();
    void randomScrollsAndEdits();
    void aKeyRepaintsItsLineUntilItWraps();
    void theLineTypedInAndItsNeighboursKeepGlyphs();
    void longLineColouredWhereItShows();
    void longLineEditsMatchAWholePass_data();
    void longLineEditsMatchAWholePass();
};

namespace {

// One letter per role: . text, t tag, a attribute name, v value, e entity,
// c comment, d declaration, s the rest of SCRIPT and STYLE; in CSS and
// JavaScript / comment, q string, l template literal, n number, k keyword,
// r regular expression, @ at-rule, x selector, p property, u value,
// ! !important.
const char RoleLetters[] = ".tavecds/qlnkr@xpu!";
// The extra one is the string's closing zero. Letters are picked by the number of the role, so a
// new role needs its letter at the same place as in HtmlRole; this check sees only the count, not
// the order.
static_assert(sizeof(RoleLetters) == HtmlRoleCount + 1);

// Passes the state from line to line and writes one letter for each character, so the map has the
// length and the line breaks of the source and can be compared position by position. What no span
// covers stays a dot: an element b around the letter x gives ttt.tttt.
QString roleMap(const QString &source)
{
    const char *letters = RoleLetters;
    QStringList lines = source.split(QLatin1Char('\n'));
    int state = -1;
    std::vector<RoleSpan> spans;
    for (QString &line : lines) {
        // Emptied for each line, so that no span of the line before can be written onto this one.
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

// Pieces of CSS and JavaScript and of the attributes that hold them, for
// lines made at random: what changes the state inside code.
QStringList codePieces()
{
    // The list is split at the bar, so no piece can hold one. The last piece is a line feed: lines
    // made from these can have a break in their middle, and the scans compared must still agree on
    // it.
    return QStringLiteral("<script>|<script type=|\"module\"|'x/y'|ld+json\">|<style>| onclick=|"
                          " style=\"| type=|/*|*/|//|/|`|${|{|}|\\|@media|:|;|!important|1.5em|"
                          "return |x |&quot;|&amp;|url(|)|\"|'|<|</script>|</style>|\n")
        .split(QLatin1Char('|'));
}

// A start state: one of every packed state, made known by the lexer, or one
// a line of code ends in.
int randomStartState(QRandomGenerator &random)
{
    // The upper bound is exclusive, so this picks from -1 to 8191, whether or not some line would
    // end in that state. The ways of scanning have to agree on each of them.
    if (random.bounded(2))
        return int(random.bounded(-1, 1 << 13));
    std::vector<RoleSpan> spans;
    // The line is cut after a random number of characters, from none to all, and the state at the
    // cut is taken. Cut after 8 characters it is that of a script just opened; after 11, that of
    // an open template literal.
    const QString line = QStringLiteral("<script>x=`${\"<style>a{b:'<a onclick=\"/*");
    return scanHtmlLine(QStringView(line).first(random.bounded(int(line.size()) + 1)), -1, spans);
}

// A line of from `least` up to `most` - 1 pieces, picked at random.
QString randomLine(const QStringList &pieces, QRandomGenerator &random, int least, int most)
{
    // Callers that pass 0 for the least number cover the empty line as well.
    QString line;
    const int count = int(random.bounded(least, most));
    for (int i = 0; i < count; ++i)
        line += pieces.at(random.bounded(int(pieces.size())));
    return line;
}

} // namespace

void TestHighlighter::lexerRoles_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("roles");
    // fromLatin1() makes one character of each byte, so source and roles line up when both are
    // written with the same number of characters and the same line breaks.
    auto row = [](const char *name, const char *source, const char *roles) {
        QTest::newRow(name) << QString::fromLatin1(source) << QString::fromLatin1(roles);
    };
    row("plain text", "just words", "..........");
    row("element", "<b>x</b>", "ttt.tttt");
    row("closing tag with space", "</p >", "ttt.t");
    // The tag role takes the opening bracket with the name, and the closing bracket. The quotes
    // belong to the value, while the blank and the equals sign stay text. That gives tt, a dot,
    // aaaa, a dot, vvv and t.
    row("double quoted", "<a href=\"x\">", "tt.aaaa.vvvt");
    row("single quoted", "<p class='a b'>", "tt.aaaaa.vvvvvt");
    row("unquoted and bare", "<td width=50 nowrap>", "ttt.aaaaa.vv.aaaaaat");
    row("empty element", "<br/>", "ttttt");
    // Named, decimal and hexadecimal references are coloured with their semicolon. The last one
    // has no semicolon and an unknown name, so it stays text: 8 dots at the end, for the blank
    // before it and its 7 characters.
    row("entities", "a &amp; &#233; &#xE9; &nope b", "..eeeee.eeeeee.eeeeee........");
    row("entity in a value", "<a title=\"x&amp;y\">", "tt.aaaaa.vveeeeevvt");
    // A less-than sign followed by a blank or a digit opens no tag.
    row("lone less-than", "a < b <3", "........");
    row("tag across lines", "<img src=\"a.gif\"\n alt=b>", "tttt.aaa.vvvvvvv\n.aaa.vt");
    row("value across lines", "<a title=\"one\ntwo\">x", "tt.aaaaa.vvvv\nvvvvt.");
    // Nothing of the value stands on the first line, so the state has to say that one is awaited.
    // Otherwise x.htm would be read as an attribute name.
    row("equals at a line end", "<a href=\nx.htm>", "tt.aaaa.\nvvvvvt");
    row("comment across lines", "a<!-- x\ny -->b", ".cccccc\nccccc.");
    // In this row and the next two the opening mark is the last thing on its line. No character
    // after it shows what is open, so the state alone must carry it over the break.
    row("comment opened at a line end", "a<!--\n-->", ".cccc\nccc");
    row("value opened at a line end", "<a title=\"\nx\">", "tt.aaaaa.v\nvvt");
    row("declaration opened at a line end", "<!\nx>", "dd\ndd");
    row("tags inside a comment", "<!-- <b> -->", "cccccccccccc");
    row("doctype", "<!DOCTYPE html>x", "ddddddddddddddd.");
    row("processing instruction", "<?xml v?>", "ddddddddd");
    // The type given here is not a JavaScript one, so the content has the single letter s
    // throughout. Scripts that are read as code have their rows in codeRoles_data().
    row("script across lines", "<SCRIPT type=\"t\">\nvar a = '<b>';\n</SCRIPT>",
        "ttttttt.aaaa.vvvt\nssssssssssssss\nttttttttt");
    // The tag itself is split. Which element it opens must be remembered over the break, or the x
    // after the bracket would be read as text.
    row("script tag across lines", "<script\n>x</script>", "ttttttt\ntsttttttttt");
    row("text after a script", "<script></script><b>", "tttttttttttttttttttt");
}

void TestHighlighter::lexerRoles()
{
    QFETCH(QString, source);
    QFETCH(QString, roles);
    QCOMPARE(roleMap(source), roles);
}

// CSS and JavaScript where they stand, and what ends them: a table of
// pieces of source, each with the letter of its role (roleMap()).
void TestHighlighter::codeRoles_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("roles");
    using Piece = std::pair<const char *, char>;
    // Builds the source and its expected map side by side, giving each character of a piece the
    // piece's letter. Line breaks stand for themselves, as roleMap() keeps them. The pieces are
    // decoded before they are counted: U+017F, used in one row, is two bytes in UTF-8 but one
    // character and so one letter.
    auto row = [](const char *name, std::initializer_list<Piece> pieces) {
        QString source, roles;
        for (const auto &[text, letter] : pieces) {
            const QString piece = QString::fromUtf8(text);
            source += piece;
            for (const QChar c : piece)
                roles += c == u'\n' ? u'\n' : QChar::fromLatin1(letter);
        }
        QTest::newRow(name) << source << roles;
    };
    const Piece script{"<script>", 't'}, closer{"</script>", 't'};
    const Piece style{"<style>", 't'}, styleCloser{"</style>", 't'};
    // JavaScript
    row("keywords, names and numbers",
        {script, {"var", 'k'}, {" a = ", 's'}, {"1", 'n'}, {";", 's'}, closer});
    // Inside a script element the less-than sign opens no tag and the ampersand begins no
    // reference, so the string keeps one letter. In an event attribute references are read, as
    // rows further down show.
    row("a less-than sign and a string",
        {script, {"if", 'k'}, {" (a<b) x=", 's'}, {"\"&amp;\"", 'q'}, {";", 's'}, closer});
    row("strings and a line comment", {script,
                                       {"x = ", 's'},
                                       {"\"a\"", 'q'},
                                       {" + ", 's'},
                                       {"'b\\''", 'q'},
                                       {"; ", 's'},
                                       {"// c", '/'},
                                       closer});
    // A slash after a name divides; after an equals sign it starts a regular expression. Neither
    // the escaped slash nor the one in square brackets ends the expression, and the flag g belongs
    // to it.
    row("a regular expression and divisions",
        {script, {"a = b / c / d; r = ", 's'}, {"/x\\/[/]y/g", 'r'}, {".test(s)", 's'}, closer});
    row("a division after a bracket", {script, {"(a) / ", 's'}, {"2", 'n'}, {" / b", 's'}, closer});
    row("a regular expression after a keyword",
        {script, {"return", 'k'}, {" ", 's'}, {"/a/i", 'r'}, {".x", 's'}, closer});
    // The line above ends in a name, after which a slash would divide on the same line. That is
    // not carried over the break: at the start of a line the slash opens a regular expression.
    row("a regular expression starts a line",
        {script, {"x = a\n", 's'}, {"/re/", 'r'}, {".test(y)", 's'}, closer});
    row("numbers", {script,
                    {"0x1F", 'n'},
                    {" + ", 's'},
                    {"1e-3", 'n'},
                    {" + ", 's'},
                    {".5", 'n'},
                    {" + ", 's'},
                    {"10n", 'n'},
                    closer});
    row("a block comment across lines", {script, {"/* a\nb */", '/'}, {" x", 's'}, closer});
    row("a string continued at the next line",
        {script, {"s = ", 's'}, {"\"a\\\nb\"", 'q'}, {";", 's'}, closer});
    // Without a backslash before it, the line break ends the string, and b is plain code again. In
    // the row above the backslash makes the string go on.
    row("a string left open ends with its line",
        {script, {"s = ", 's'}, {"\"a\n", 'q'}, {"b", 's'}, closer});
    // The marks that open and close a substitution have the literal's letter, while what stands
    // between them is read as code. After the closing brace the literal goes on, here over a line
    // break.
    row("a template literal across lines with a substitution", {script,
                                                                {"s = ", 's'},
                                                                {"`a ${", 'l'},
                                                                {"b + ", 's'},
                                                                {"1", 'n'},
                                                                {"}\nc`", 'l'},
                                                                {";", 's'},
                                                                closer});
    // Braces inside the substitution have to be counted. The first closing brace belongs to the
    // one opened in the code; only the second ends the substitution and leads back to the literal.
    row("a substitution across lines", {script,
                                        {"`${", 'l'},
                                        {"a\n+ ", 's'},
                                        {"f", 's'},
                                        {"({", 's'},
                                        {"}", 's'},
                                        {")", 's'},
                                        {"}`", 'l'},
                                        closer});
    // The closing tag ends the script wherever it stands, even in a string. What follows is page
    // text again, so the quote and the semicolon get dots and the second closing tag is an
    // ordinary tag.
    row("the closing tag inside a string",
        {script, {"s = ", 's'}, {"\"", 'q'}, closer, {"\";", '.'}, closer});
    row("the closing tag inside a comment", {script, {"// ", '/'}, closer, {"x", '.'}});
    row("the closing tag inside a template literal", {script, {"`a\n", 'l'}, closer, {"b", '.'}});
    // The name in the closing tag matches in capitals too, and a blank may stand before its
    // bracket.
    row("the closing tag in capitals inside a regular expression",
        {script, {"x(", 's'}, {"/a", 'r'}, {"</SCRIPT", 't'}, {" ", '.'}, {">", 't'}, {"/)", '.'}});
    // Only ASCII letters spell the closing tag: the long s (U+017F) is no "s".
    row("a long s does not close a script", {script, {"'</\u017Fcript>'", 'q'}, closer});
    row("a script never closed", {script, {"\n", 's'}, {"var", 'k'}, {" a", 's'}});
    // The type decides how the content is read. An unquoted module counts as JavaScript, so import
    // and from are keywords.
    row("a module", {{"<script", 't'},
                     {" ", '.'},
                     {"type", 'a'},
                     {"=", '.'},
                     {"module", 'v'},
                     {">", 't'},
                     {"import", 'k'},
                     {" x ", 's'},
                     {"from", 'k'},
                     {" ", 's'},
                     {"\"y\"", 'q'},
                     closer});
    // Element name, attribute name and type are all matched without regard to letter case.
    row("a JavaScript type", {{"<SCRIPT", 't'},
                              {" ", '.'},
                              {"TYPE", 'a'},
                              {"=", '.'},
                              {"'Text/JavaScript'", 'v'},
                              {">", 't'},
                              {"new", 'k'},
                              {" X", 's'},
                              closer});
    // A type ending in +json is read as data: strings, numbers and the word true have letters of
    // their own, and the minus sign belongs to the number.
    row("JSON", {{"<script", 't'},
                 {" ", '.'},
                 {"type", 'a'},
                 {"=", '.'},
                 {"\"application/ld+json\"", 'v'},
                 {">", 't'},
                 {"{", 's'},
                 {"\"a\"", 'q'},
                 {": [", 's'},
                 {"-1", 'n'},
                 {", ", 's'},
                 {"true", 'k'},
                 {"]}", 's'},
                 closer});
    row("another type of script is one colour", {{"<script", 't'},
                                                 {" ", '.'},
                                                 {"type", 'a'},
                                                 {"=", '.'},
                                                 {"\"text/template\"", 'v'},
                                                 {">", 't'},
                                                 {"var <b>{{x}}</b> 'a", 's'},
                                                 closer});
    // The value holds a line break before the word, so it is not the type module. The content
    // keeps the single letter s and var is no keyword.
    row("a type across lines is another type", {{"<script", 't'},
                                                {" ", '.'},
                                                {"type", 'a'},
                                                {"=", '.'},
                                                {"\"\nmodule\"", 'v'},
                                                {">", 't'},
                                                {"var", 's'},
                                                closer});
    // The quotes have the letter of the value and what they enclose is read as JavaScript. The
    // word after the tag gets dots, which shows that the code ends with the value and not later.
    row("an event attribute", {{"<a", 't'},
                               {" ", '.'},
                               {"onclick", 'a'},
                               {"=", '.'},
                               {"\"", 'v'},
                               {"go(", 's'},
                               {"'x'", 'q'},
                               {", ", 's'},
                               {"2", 'n'},
                               {"); ", 's'},
                               {"return", 'k'},
                               {" ", 's'},
                               {"false", 'k'},
                               {"\"", 'v'},
                               {">", 't'},
                               {"text", '.'}});
    // In an attribute HTML references come before JavaScript, so the operator for "and" is written
    // with two of them, and both get the entity letter. Inside a string they take the string's
    // letter.
    row("references in an event attribute", {{"<a", 't'},
                                             {" ", '.'},
                                             {"onClick", 'a'},
                                             {"=", '.'},
                                             {"'", 'v'},
                                             {"a ", 's'},
                                             {"&amp;&amp;", 'e'},
                                             {" b(", 's'},
                                             {"\"&lt;\"", 'q'},
                                             {")", 's'},
                                             {"'", 'v'},
                                             {">", 't'}});
    row("an unquoted event attribute", {{"<a", 't'},
                                        {" ", '.'},
                                        {"onclick", 'a'},
                                        {"=", '.'},
                                        {"go(", 's'},
                                        {"1", 'n'},
                                        {")", 's'},
                                        {">", 't'}});
    row("an event attribute across lines", {{"<a", 't'},
                                            {" ", '.'},
                                            {"onclick", 'a'},
                                            {"=", '.'},
                                            {"\"", 'v'},
                                            {"f(", 's'},
                                            {"`a\nb`", 'l'},
                                            {")", 's'},
                                            {"\"", 'v'},
                                            {">", 't'}});
    // The second double quote ends the value although the code is in the middle of a call. The x
    // is then an attribute name, and the next quoted stretch has the letter of a value.
    row("the value's quote ends its code", {{"<a", 't'},
                                            {" ", '.'},
                                            {"onclick", 'a'},
                                            {"=", '.'},
                                            {"\"", 'v'},
                                            {"f(", 's'},
                                            {"\"", 'v'},
                                            {"x", 'a'},
                                            {"\")\"", 'v'},
                                            {">", 't'}});
    // The state must keep over the break that the waiting value is code, and must drop that at the
    // next attribute: the same f() under title is one plain value.
    row("an attribute's name on the line before its value", {{"<a", 't'},
                                                             {" ", '.'},
                                                             {"onclick", 'a'},
                                                             {"\n=", '.'},
                                                             {"\"", 'v'},
                                                             {"f", 's'},
                                                             {"\"", 'v'},
                                                             {" ", '.'},
                                                             {"title", 'a'},
                                                             {"=", '.'},
                                                             {"\"f()\"", 'v'},
                                                             {">", 't'}});
    // CSS
    row("a rule", {style,
                   {"p.x,", 'x'},
                   {" ", 's'},
                   {"a:hover", 'x'},
                   {" { ", 's'},
                   {"color", 'p'},
                   {": ", 's'},
                   {"#f00", 'n'},
                   {"; ", 's'},
                   {"margin", 'p'},
                   {": ", 's'},
                   {"0", 'n'},
                   {" ", 's'},
                   {"-1.5em", 'n'},
                   {" ", 's'},
                   {"!important", '!'},
                   {" }", 's'},
                   styleCloser});
    // The place within the rule is part of the state. The word serif stands alone on its line and
    // is still a value, because the colon came on the line before.
    row("a rule across lines", {style,
                                {"\n", 's'},
                                {"p", 'x'},
                                {" {\n  ", 's'},
                                {"font-size", 'p'},
                                {": ", 's'},
                                {"50%", 'n'},
                                {";\n  ", 's'},
                                {"font-family", 'p'},
                                {":\n    ", 's'},
                                {"serif", 'u'},
                                {"\n}\n", 's'},
                                {"h1", 'x'},
                                styleCloser});
    // What a block holds depends on its at-rule. After @media it holds rules, so h1 is a selector;
    // after @font-face it holds declarations, so src is a property. An address in url() counts as
    // a string even without quotes.
    row("at-rules", {style,          {"@import", '@'},   {" ", 's'},       {"\"x.css\"", 'q'},
                     {";\n", 's'},   {"@media", '@'},    {" ", 's'},       {"screen", 'u'},
                     {" (", 's'},    {"min-width", 'u'}, {": ", 's'},      {"600px", 'n'},
                     {") {\n", 's'}, {"h1", 'x'},        {" { ", 's'},     {"top", 'p'},
                     {": ", 's'},    {"2em", 'n'},       {" }\n}\n", 's'}, {"@font-face", '@'},
                     {" { ", 's'},   {"src", 'p'},       {": ", 's'},      {"url(a/b.woff)", 'q'},
                     {" }", 's'},    styleCloser});
    row("a comment across lines",
        {style, {"/* a\n b */", '/'}, {" ", 's'}, {"p", 'x'}, {" { }", 's'}, styleCloser});
    // Only the closing tag of the style element itself could end the comment early. Any other
    // closing tag stays part of it.
    row("a comment never closed", {style, {"/* a\n</b>", '/'}});
    row("the closing tag inside a comment", {style, {"/* ", '/'}, styleCloser, {"x", '.'}});
    row("a string continued at the next line", {style,
                                                {"a", 'x'},
                                                {" { ", 's'},
                                                {"content", 'p'},
                                                {": ", 's'},
                                                {"'a\\\nb'", 'q'},
                                                {" }", 's'},
                                                styleCloser});
    // A style attribute holds declarations without braces around them, so reading begins at a
    // property and not at a selector.
    row("a style attribute", {{"<p", 't'},
                              {" ", '.'},
                              {"style", 'a'},
                              {"=", '.'},
                              {"\"", 'v'},
                              {"color", 'p'},
                              {": ", 's'},
                              {"red", 'u'},
                              {"; ", 's'},
                              {"width", 'p'},
                              {": ", 's'},
                              {"10px", 'n'},
                              {"\"", 'v'},
                              {">", 't'}});
    row("a style attribute across lines with a reference", {{"<p", 't'},
                                                            {" ", '.'},
                                                            {"STYLE", 'a'},
                                                            {"=", '.'},
                                                            {"'", 'v'},
                                                            {"font", 'p'},
                                                            {":\n", 's'},
                                                            {"a", 'u'},
                                                            {"&amp;", 'e'},
                                                            {" ", 's'},
                                                            {"\"b\"", 'q'},
                                                            {"'", 'v'},
                                                            {">", 't'}});
}

void TestHighlighter::codeRoles()
{
    QFETCH(QString, source);
    QFETCH(QString, roles);
    QCOMPARE(roleMap(source), roles);
}

// From a restart point the lexer reads the rest of a line as it does coming
// from the line's start: the same stretches from the asked position on, the
// same state at the end.
void TestHighlighter::restartPointsReadTheRestAlike()
{
    // Pieces of markup, parted by "|".
    const QStringList pieces =
        QStringLiteral("<b>|</b>|text |&amp;|&#233;|<a href=\"x\">|<p class='a b'>|<!-- | -->|"
                       "<!DOCTYPE html>|<?x?>|<script>|</script>|<style>|</style>|a<b| = |\"|'|>|"
                       "<|-|<td width=50 nowrap>|<br/>")
            .split(QLatin1Char('|')) +
        codePieces();
    QRandomGenerator random(23);
    for (int round = 0; round < 400; ++round) {
        const QString line = randomLine(pieces, random, 1, 40);
        // The first 200 rounds start from the small numbers -1 to 7, the other 200 from states
        // that may lie inside code.
        const int start = round < 200 ? int(random.bounded(-1, 8)) : randomStartState(random);
        const int n = int(line.size());
        std::vector<RoleSpan> whole;
        const int end = scanHtmlLine(line, start, whole);
        // The position n, just behind the last character, is asked for as well. Nothing is left to
        // colour there, but the end state must still come out right.
        for (int position = 0; position <= n; ++position) {
            // The point may lie before the asked position, so that reading can begin at a place
            // where the state alone says enough, but never behind it, or characters would be
            // missed.
            const ScanPoint point = restartPointBefore(line, start, position);
            QVERIFY(point.position >= 0 && point.position <= position);
            std::vector<RoleSpan> expected, again;
            scanHtmlLinePart(line, start, position, n, expected);
            // The lexer gets the line without its head, so positions are made smaller by the
            // point's position on the way in, and the spans are moved back below. With the point
            // at 12 and the position at 15, spans are wanted from 3 on, and one that starts at 3
            // is put back at 15.
            const int endAgain =
                scanHtmlLinePart(QStringView(line).sliced(point.position), point.state,
                                 position - point.position, n - point.position, again);
            for (RoleSpan &span : again)
                span.start += point.position;
            QVERIFY2(again == expected && endAgain == end,
                     qPrintable(QStringLiteral("%1 at %2").arg(line).arg(position)));
        }
    }
}

// The state-only scan skips what cannot change the state; over lines made
// of the pieces that do change it, it ends where the scan with colours ends.
void TestHighlighter::stateAloneMatchesAFullScan()
{
    const QStringList pieces =
        QStringList{
            QStringLiteral("<"),        QStringLiteral(">"),        QStringLiteral("/"),
            QStringLiteral("/>"),       QStringLiteral("="),        QStringLiteral("\""),
            QStringLiteral("'"),        QStringLiteral(" "),        QStringLiteral("\t"),
            QStringLiteral("<!--"),     QStringLiteral("-->"),      QStringLiteral("--"),
            QStringLiteral("-"),        QStringLiteral("<!"),       QStringLiteral("<?"),
            QStringLiteral("</"),       QStringLiteral("<script"),  QStringLiteral("</SCRIPT"),
            QStringLiteral("<style"),   QStringLiteral("</style>"), QStringLiteral("<b"),
            QStringLiteral("a"),        QStringLiteral("&amp;"),    QStringLiteral("x=y"),
            QStringLiteral("<scripts"), QStringLiteral("\u00e9"),
        } +
        codePieces();
    QRandomGenerator random(7);
    std::vector<RoleSpan> spans;
    for (int round = 0; round < 40000; ++round) {
        const QString line = randomLine(pieces, random, 0, 12);
        // Odd rounds use states from randomStartState(). Even rounds pair one of the line states 0
        // to 7 with one of the raw elements 0 to 4 by chance, whether or not a line would leave
        // that pair behind.
        const int state = round % 2 ? randomStartState(random)
                                    : packLineState(HtmlLineState(random.bounded(8)),
                                                    RawElement(random.bounded(5)));
        spans.clear();
        QVERIFY2(lineEndState(line, state) == scanHtmlLine(line, state, spans),
                 qPrintable(QStringLiteral("state %1, line %2").arg(state).arg(line)));
    }
}

// A long line is scanned in parts from points the state-only scan stops at,
// each part as short as the scan allows: the states and the colours are
// those of a scan over the whole line, wherever the parts are cut.
void TestHighlighter::aLineReadInPartsScansAsAWhole()
{
    const QStringList pieces =
        QStringList{
            QStringLiteral("<"),        QStringLiteral(">"),         QStringLiteral("/>"),
            QStringLiteral("="),        QStringLiteral("\""),        QStringLiteral("'"),
            QStringLiteral(" "),        QStringLiteral("<!--"),      QStringLiteral("-->"),
            QStringLiteral("-"),        QStringLiteral("<!"),        QStringLiteral("</"),
            QStringLiteral("<script>"), QStringLiteral("</script>"), QStringLiteral("<style "),
            QStringLiteral("</STYLE"),  QStringLiteral("<b"),        QStringLiteral("text"),
            QStringLiteral("&amp;"),    QStringLiteral("&#233"),     QStringLiteral("&eacute"),
            QStringLiteral("x=y"),
        } +
        codePieces();
    QRandomGenerator random(11);
    for (int round = 0; round < 6000; ++round) {
        const QString line = randomLine(pieces, random, 1, 41);
        const int n = int(line.size());
        const int start = round % 2 ? randomStartState(random)
                                    : packLineState(HtmlLineState(random.bounded(8)),
                                                    RawElement(random.bounded(5)));
        std::vector<RoleSpan> whole;
        const int end = scanHtmlLine(line, start, whole);
        // A part from `at` of at least `length` characters, longer when the
        // scan needs more.
        auto partFrom = [&](int at, int length) {
            // A part carries its characters, the place in the line where they begin, and whether
            // they reach the line's end. The last lets a scan tell a token cut off by the part
            // from one that the line itself ends.
            const int stop = std::min(n, at + length);
            return LinePart{QStringView(line).sliced(at, stop - at), at, stop == n};
        };
        const QString context = QStringLiteral("state %1, line %2").arg(start).arg(line);

        ScanPoint point{0, start};
        std::vector<ScanPoint> points{point};
        while (point.position < n) {
            // The goal lies 1 to 12 characters ahead and so may be past the line's end, which is
            // why the check below compares with the smaller of the goal and n.
            const int until = point.position + 1 + random.bounded(12);
            std::optional<ScanPoint> next;
            // No result means that the part was too short to decide, and the next try takes twice
            // the length: 3, then 6, then 12. The loop relies on getting an answer once the part
            // reaches the end of the line.
            for (int length = 1 + random.bounded(8); !next; length *= 2)
                next = scanLineStates(partFrom(point.position, length), point, until);
            QVERIFY2(next->position >= std::min(until, n), qPrintable(context));
            point = *next;
            points.push_back(point);
        }
        QVERIFY2(point.state == end, qPrintable(context));

        // Colours from any of those points, cut to a stretch after it.
        const ScanPoint from = points.at(random.bounded(qsizetype(points.size())));
        // Both ends of the stretch may fall in the middle of a token, and the stretch may be
        // empty.
        const int keepFrom = from.position + random.bounded(n - from.position + 1);
        const int until = keepFrom + random.bounded(n - keepFrom + 1);
        std::vector<RoleSpan> expected;
        // Cuts the spans of the whole line down to the stretch: a span from 10 to 20 becomes one
        // of length 3 at 12 when the stretch runs from 12 to 15. Spans that lie outside it are
        // dropped, so the scan in parts must not report empty ones.
        for (const RoleSpan &span : whole) {
            const int first = std::max(span.start, keepFrom);
            const int last = std::min(span.start + span.length, until);
            if (last > first)
                expected.push_back({first, last - first, span.role});
        }
        std::vector<RoleSpan> part;
        ScanPoint at = from;
        while (at.position < until) { // in scans one after the other
            // Each scan takes up the point where the last one stopped and adds to the same list. A
            // token that lies across a stop must still come out as one span, since the expected
            // list comes from a single scan.
            const int stop = std::min(until, at.position + 1 + random.bounded(10));
            std::optional<ScanPoint> next;
            for (int length = 1 + random.bounded(8); !next; length *= 2)
                next = scanHtmlLineFrom(partFrom(at.position, length), at, keepFrom, until, stop,
                                        part);
            at = *next;
        }
        QVERIFY2(part == expected, qPrintable(context));
        // A length of n always reaches the end of the line, so the result is read without asking
        // whether there is one. It shows that the point where colouring stopped is also a sound
        // start for the states that follow.
        QVERIFY2(scanLineStates(partFrom(at.position, n), at, n)->state == end,
                 qPrintable(context));
    }
}

// The state-only scan passes in one search over the code between the
// characters that can change its state. Over lines of CSS and JavaScript
// made of pieces around those characters, from states that code leaves
// behind, it ends where the scan with colours ends, and where it stops
// inside a line the scan with colours reads the rest as from the start.
void TestHighlighter::stateAloneSkipsCodeAsItsTokensRead()
{
    // Put side by side at random, these pieces make tokens whose kind or end depends on a
    // neighbour. After a number a slash divides, after return it opens a regular expression, and
    // url followed by a bracket may begin an address while 5url is a different token.
    const QStringList pieces =
        QStringLiteral(
            "x|return|in|typeof| "
            "|\t|1|1e|1e+|1e-|1e+in|.in|1.in|1.|0x1F|.5|a.b|+|-|.|)|]|(|=|,|;|:|/|*|\"|'|`|"
            "${|{|}|\\|<|</script>|</style>|<b>|url|URL|5url|-url|rgba|@media|@import|"
            "!important|#f0a|a:hover|\u00e9")
            .split(QLatin1Char('|'));
    // These leave the lexer in script code, before a selector, among declarations, in a value and
    // inside an @media block, which are the places the random code then goes on from.
    const QStringList openings = {QStringLiteral("<script>"), QStringLiteral("<style>"),
                                  QStringLiteral("<style>a{"), QStringLiteral("<style>a{b:"),
                                  QStringLiteral("<style>@media x{")};
    QRandomGenerator random(31);
    for (int round = 0; round < 20000; ++round) {
        const QString before =
            openings.at(random.bounded(int(openings.size()))) + randomLine(pieces, random, 0, 8);
        std::vector<RoleSpan> whole;
        // This first scan serves only for its end state. The list is emptied before the second
        // one, so that spans of the text before do not mix with those of the line.
        const int start = scanHtmlLine(before, -1, whole);
        const QString line = randomLine(pieces, random, 0, 24);
        const int n = int(line.size());
        whole.clear();
        const int end = scanHtmlLine(line, start, whole);
        const QString context = QStringLiteral("after %1, line %2").arg(before, line);
        QVERIFY2(lineEndState(line, start) == end, qPrintable(context));

        ScanPoint point{0, start};
        while (point.position < n) {
            // The goal lies at least one character past the point and at most at n. As the scan
            // must reach it, each round moves on and the loop ends.
            const int until = point.position + 1 + random.bounded(n - point.position);
            // The part is the whole line, so the scan cannot lack characters and its result is
            // used at once.
            point = *scanLineStates(LinePart{line}, point, until);
            QVERIFY2(point.position >= until, qPrintable(context));
            std::vector<RoleSpan> rest, expected;
            const auto again = scanHtmlLineFrom(LinePart{line}, point, point.position, n, n, rest);
            for (const RoleSpan &span : whole) {
                // A token that began before the point is expected only from the point on, as the
                // second scan has not seen its beginning.
                const int first = std::max(span.start, point.position);
                if (span.start + span.length > first)
                    expected.push_back({first, span.start + span.length - first, span.role});
            }
            QVERIFY2(again->state == end && rest == expected,
                     qPrintable(context + QStringLiteral(" at %1").arg(point.position)));
        }
        QVERIFY2(point.state == end, qPrintable(context));
    }
}

void TestHighlighter::coloursStayReadable_data()
{
    QTest::addColumn<QColor>("background");
    // Backgrounds of middling brightness are the hard cases. On #808080 white text reaches a
    // contrast of only about 3.9 and black about 5.3; on #767676 both pass 4.5 just barely, at
    // about 4.5 and 4.6, which leaves little room for colours that differ.
    for (const char *name : {"white", "black", "#808080", "#767676", "yellow", "navy", "silver",
                             "teal", "red", "#ffffe0", "#202040", "lime"})
        QTest::newRow(name) << QColor(QString::fromLatin1(name));
}

void TestHighlighter::coloursStayReadable()
{
    QFETCH(QColor, background);
    const auto colours = htmlRoleColours(background);
    // Role 0 is plain text and is left out of both loops. A contrast of 4.5 to 1 is the usual
    // minimum for text of normal size.
    for (int role = 1; role < HtmlRoleCount; ++role)
        QVERIFY2(contrastRatio(colours[role], background) >= 4.5,
                 qPrintable(QStringLiteral("role %1 on %2").arg(role).arg(background.name())));
    // Each kind of text is told from the others by its colour alone.
    for (int role = 1; role < HtmlRoleCount; ++role) {
        // Each pair is compared once. Distinct colours also matter to this program itself, as
        // colourMap() tells a role by nothing but its colour.
        for (int other = role + 1; other < HtmlRoleCount; ++other)
            QVERIFY2(colours[role] != colours[other],
                     qPrintable(QStringLiteral("roles %1 and %2").arg(role).arg(other)));
    }
}

namespace {

// Qt's own layout of the lines, and the program's editor with its own.
void editorRows()
{
    // The flag picks the class of editor a test makes, so that the same steps run on both layouts.
    QTest::addColumn<bool>("programEditor");
    QTest::newRow("QPlainTextEdit") << false;
    QTest::newRow("TMemo") << true;
}

QColor foregroundAt(const QTextBlock &block, int offset)
{
    // The colours are looked for in the layout's extra formats, which are not part of the
    // document's content. The first range that holds the offset wins, its end not included.
    // Without one the result is an invalid colour, which equals no role's colour.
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
    // The editor is never shown, so no paint can bring the colours. finishPending() does the
    // waiting work at once.
    highlighter.finishPending();
    const auto colours = htmlRoleColours(editor.palette().color(QPalette::Base));
    const QTextBlock first = editor.document()->firstBlock();
    // The offsets pick one character of each kind: 0 is the opening bracket, 3 the c of class, 9
    // the value x and 11 the ampersand. The third line holds only the end of the comment, so its
    // colour depends on the state passed down from the second.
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
    // Detaching must take the colours out of the layouts too, not just stop adding new ones.
    QVERIFY(editor.document()->firstBlock().layout()->formats().isEmpty());
}

// A compound edit (a tool-bar button wrapping the selection in a list) moves
// the caret while its edit block is open, and the editor asks for a repaint:
// colouring the lines then would make the document drop the report of the
// whole edit, and the first line it inserted stayed uncoloured.
void TestHighlighter::anEditBlockIsReportedWhole()
{
    TMemo editor;
    editor.resize(400, 300);
    editor.setText(QStringLiteral("<HTML>\r\n<BODY>\r\nline one\r\n</BODY>\r\n</HTML>"));
    editor.setColouring(true);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    int reports = 0;
    // The document reports a change once for a whole edit block. The count shows that wrapping the
    // selection arrives as a single report, neither split up nor lost.
    connect(editor.document(), &QTextDocument::contentsChange, this, [&reports] { ++reports; });
    const QTextBlock line = editor.document()->findBlockByNumber(2);
    QTextCursor selection(line);
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    // Blocks are counted from 0, so the selected text is block 2. The opening tag put in before it
    // takes over that number and the text moves down to block 3, which is why block 2 is looked up
    // anew afterwards.
    wrapWith(editor, QStringLiteral("<UL>\r\n"), QStringLiteral("\r\n</UL>"));
    QCOMPARE(reports, 1);
    QCoreApplication::processEvents();
    const QTextBlock list = editor.document()->findBlockByNumber(2);
    QCOMPARE(list.text(), QStringLiteral("<UL>"));
    QCOMPARE(foregroundAt(list, 1),
             htmlRoleColours(editor.palette().color(QPalette::Base))[int(HtmlRole::Tag)]);
}

void TestHighlighter::neverTouchesTextUndoOrModified()
{
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("<html>\n<body bgcolor=\"#ffffff\">\n</body>"));
    editor.document()->setModified(false);
    // Typing first gives the document undo steps and moves the caret, so the comparisons below
    // have something to lose. The modified flag is cleared once more after it, so that only the
    // highlighter's doing could set it again.
    QTest::keyClicks(&editor, QStringLiteral("<b>"));
    const QString text = editor.toPlainText();
    const int undoSteps = editor.document()->availableUndoSteps();
    const int caret = editor.textCursor().position();
    editor.document()->setModified(false);

    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    highlighter.finishPending();
    QCoreApplication::processEvents();
    // A change of palette makes every colour wrong at once. Recolouring for it must leave text,
    // undo steps, caret and flag alone just as the first colouring does.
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
    // A step added by the highlighter would raise the count by more than one, and a single undo
    // would no longer give the text back.
    QCOMPARE(editor.document()->availableUndoSteps(), undoSteps + 1);
    editor.undo();
    QCOMPARE(editor.toPlainText(), text);
}

namespace {

// Role letters as roleMap() writes them, read back from the colours a line
// holds in the editor.
QString colourMap(const QTextBlock &block, const QColor &background)
{
    const char *letters = RoleLetters;
    const auto colours = htmlRoleColours(background);
    QString map(block.text().size(), QLatin1Char('.'));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // The question mark stands for a colour that belongs to no role, and below also for a
        // comment that is not in italics. It is not among the role letters, so either case differs
        // from what roleMap() writes.
        QChar letter = QLatin1Char('?');
        for (int role = 1; role < HtmlRoleCount; ++role) {
            if (range.format.foreground().color() == colours[role])
                letter = QLatin1Char(letters[role]);
        }
        if ((letter == QLatin1Char('c') || letter == QLatin1Char('/')) &&
            !range.format.fontItalic())
            letter = QLatin1Char('?');
        // The second bound keeps a range that reaches past the text from writing outside the map.
        for (int i = range.start; i < range.start + range.length && i < map.size(); ++i)
            map[i] = letter;
    }
    return map;
}

// The lines in view, first and last.
std::pair<QTextBlock, QTextBlock> linesInView(QPlainTextEdit &editor)
{
    // The corners lie inside the viewport, so a line that shows only in part counts as in view.
    const QRect area = editor.viewport()->rect();
    return {editor.cursorForPosition(area.topLeft()).block(),
            editor.cursorForPosition(area.bottomRight()).block()};
}

// Every line in view holds the colours of a pass over the whole text;
// returns the first line that does not, or -1.
int firstWrongLine(QPlainTextEdit &editor)
{
    // The whole text is read, because a line's colours depend on what was left open above it,
    // maybe far out of view. Lines and blocks are numbered alike, so a block's number finds its
    // map.
    const QStringList expected = roleMap(editor.toPlainText()).split(QLatin1Char('\n'));
    const QColor background = editor.palette().color(QPalette::Base);
    const auto [first, last] = linesInView(editor);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (colourMap(block, background) != expected.at(block.blockNumber()))
            return block.blockNumber();
        if (block == last)
            break;
    }
    return -1;
}

void showLine(QPlainTextEdit &editor, int line)
{
    // The caret moves to the line as well, so a test that edits at textCursor() afterwards works
    // there. Events run at the end, so that the paint after the scroll has taken place before
    // colours are read.
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(line)));
    editor.centerCursor();
    QCoreApplication::processEvents();
}

} // namespace

void TestHighlighter::largePageColoursOnlyWhatShows()
{
    QPlainTextEdit editor;
    editor.resize(400, 300);
    QStringList lines;
    // The page is far longer than a view 300 pixels high can show. A highlighter that coloured all
    // of it would be caught by the check that the last line has no formats yet.
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("<p class=\"c%1\">line %1 &amp; more</p>").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QCoreApplication::processEvents();
    QCOMPARE(firstWrongLine(editor), -1);
    QVERIFY(!highlighter.hasPendingLines()); // nothing is left for later
    const QTextBlock last = editor.document()->lastBlock();
    QVERIFY(last.layout()->formats().isEmpty());

    // The end of the page is right at once.
    editor.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    // The lines between the first view and this one were never shown, and the states needed here
    // must be right all the same.
    QCOMPARE(firstWrongLine(editor), -1);
    QVERIFY(!last.layout()->formats().isEmpty());
    QVERIFY(!highlighter.hasPendingLines());
}

void TestHighlighter::anEditRecoloursTheLinesBelow()
{
    QPlainTextEdit editor;
    editor.resize(400, 300);
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("<td>%1</td>").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    const int lastLine = editor.blockCount() - 1;
    // The last line is far below the view and has not been painted. lineEndState() has to give its
    // state when asked, whether or not the line holds colours.
    QCOMPARE(lineStateOf(highlighter.lineEndState(lastLine)), HtmlLineState::Text);

    // An opened comment runs to the end of the page: what shows follows at
    // once, the rest when it is needed.
    QTextCursor cursor(editor.document());
    // No line of the page holds the end of a comment, so these four characters change the end
    // state of all 3000 lines.
    cursor.insertText(QStringLiteral("<!--"));
    QCoreApplication::processEvents();
    QCOMPARE(firstWrongLine(editor), -1);
    QCOMPARE(lineStateOf(highlighter.lineEndState(lastLine)), HtmlLineState::Comment);
    showLine(editor, lastLine);
    QCOMPARE(firstWrongLine(editor), -1);

    cursor.setPosition(0);
    // Selects exactly the four characters put in above. Without them each line ends in plain text
    // again.
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCoreApplication::processEvents();
    // The view still stands at the end of the page, far from the edit at its start. The lines
    // there must lose the comment colour without being scrolled.
    QCOMPARE(firstWrongLine(editor), -1);
    QCOMPARE(lineStateOf(highlighter.lineEndState(lastLine)), HtmlLineState::Text);
    showLine(editor, 0);
    QCOMPARE(firstWrongLine(editor), -1);
}

void TestHighlighter::shownLinesMatchAWholePass_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::newRow("comment over lines") << QStringLiteral("<p>a<!-- one\ntwo <b>\nthree -->b</p>");
    QTest::newRow("script over lines")
        << QStringLiteral("<script type=\"t\">\nif (a < b) x = '<p>';\n</script><i>x</i>");
    QTest::newRow("style over lines") << QStringLiteral("<STYLE>\np { color: red }\n</STYLE>");
    QTest::newRow("attribute over lines")
        << QStringLiteral("<a href=\"x.htm\"\n title='one\ntwo &amp; three'\n>link</a>");
    // In a page of copies the open quote is closed only by the opening quote of the next copy. The
    // copies are thus read in turn as starting a value and as ending one, though their text is the
    // same.
    QTest::newRow("unclosed value") << QStringLiteral("<img alt=\"never closed\n<p>text</p>");
    QTest::newRow("doctype and entities")
        << QStringLiteral("<!DOCTYPE html>\n&eacute;&#233;&#xE9; &nope\n<?xml v?>");
}

// A page of many copies of the snippet, between ordinary lines, looked at
// in several places: every line in view is coloured as a pass over the
// whole text colours it.
void TestHighlighter::shownLinesMatchAWholePass()
{
    QFETCH(QString, snippet);
    QStringList parts;
    for (int i = 0; i < 400; ++i)
        parts << snippet << QStringLiteral("<p class=x>filler %1</p>").arg(i);
    QPlainTextEdit editor;
    editor.resize(500, 300);
    editor.setPlainText(parts.join(QLatin1Char('\n')));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QCoreApplication::processEvents();
    QCOMPARE(firstWrongLine(editor), -1);
    const int lines = editor.blockCount();
    // The jump to the last line comes first, when nothing between has been shown. The later ones
    // go back up and down again, so lines are reached from both sides of what was in view before.
    for (const int line : {lines - 1, lines / 2, 7, lines / 3 + 1, 0}) {
        showLine(editor, line);
        QCOMPARE(firstWrongLine(editor), -1);
    }
}

// Scrolls to random places of a page and edits there, with pieces that
// open and close comments, values and scripts: after each edit the lines in
// view hold the colours of a whole pass.
void TestHighlighter::randomScrollsAndEdits_data()
{
    editorRows();
}

void TestHighlighter::randomScrollsAndEdits()
{
    QFETCH(bool, programEditor);
    const QStringList pieces = {
        QStringLiteral("<!--"),    QStringLiteral("-->"),       QStringLiteral("\""),
        QStringLiteral("'"),       QStringLiteral("<script>"),  QStringLiteral("</script>"),
        QStringLiteral("<b "),     QStringLiteral(">"),         QStringLiteral("\n"),
        QStringLiteral("x=&amp;"), QStringLiteral("<style>\n"), QStringLiteral("</style>"),
    };
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        switch (i % 7) {
        case 0:
            lines << QStringLiteral("<a href=\"p%1.htm\"").arg(i);
            break;
        case 1:
            lines << QStringLiteral(" title='x'>link %1</a>").arg(i);
            break;
        case 3:
            lines << QStringLiteral("<!-- note %1").arg(i);
            break;
        case 4:
            lines << QStringLiteral("end --> &eacute;");
            break;
        default:
            lines << QStringLiteral("<p>text %1 <b>bold</b></p>").arg(i);
        }
    }
    // Both kinds are handled through their common base. setColouring() is not called on the TMemo:
    // the highlighter tested is the one made below.
    const std::unique_ptr<QPlainTextEdit> owned =
        programEditor ? std::make_unique<TMemo>() : std::make_unique<QPlainTextEdit>();
    QPlainTextEdit &editor = *owned;
    editor.resize(500, 300);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QRandomGenerator random(23);
    for (int round = 0; round < 60; ++round) {
        showLine(editor, random.bounded(editor.blockCount()));
        QTextCursor cursor = editor.textCursor();
        // The caret goes up to 11 characters to the right, which may lead into one of the next
        // lines.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, random.bounded(12));
        if (random.bounded(4) == 0) {
            // Removes 1 to 6 characters in about one round of four. A line break may be among
            // them, so lines can join just as the pieces with a break can split them.
            cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 1 + random.bounded(6));
            cursor.removeSelectedText();
        } else {
            cursor.insertText(pieces.at(random.bounded(pieces.size())));
        }
        QCoreApplication::processEvents();
        QVERIFY2(firstWrongLine(editor) == -1, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

namespace {

// The area of the viewport painted since the last look.
struct PaintWatch : QObject
{
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // One key can lead to several paint events, so their regions are added up until the test
        // empties the sum. Returning false lets the viewport go on and paint.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

// A key repaints its own line only, while the colours of the line change
// with it; when the line wraps onto one more row the lines below move and
// are painted again.
void TestHighlighter::aKeyRepaintsItsLineUntilItWraps()
{
    TMemo editor;
    editor.resize(400, 300);
    editor.setText(QStringLiteral("<p class=\"a\">one</p>\r\n<p>\r\n<b>three</b>\r\n<i>four</i>"));
    editor.setColouring(true);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    editor.setFocus();
    PaintWatch watch;
    editor.viewport()->installEventFilter(&watch);
    const QTextBlock line = editor.document()->findBlockByNumber(1);
    const QTextBlock below = line.next();
    // The measure for how much a key may repaint. Three rows leave some room around the line typed
    // in, while painting the whole view would go well beyond that.
    const int rowHeight = editor.fontMetrics().height();
    bool wrapped = false;
    // Every ninth key is a blank, so the line has places to wrap. The limit of 200 keys only keeps
    // the loop finite: a line that has not wrapped by then fails the check after it.
    for (int key = 0; key < 200 && !wrapped; ++key) {
        const int rows = line.lineCount();
        watch.painted = {};
        QTest::keyClick(&editor, key % 9 == 8 ? Qt::Key_Space : Qt::Key_Q);
        QCoreApplication::processEvents();
        // A second call gives events posted during the first a chance to be handled, so that their
        // painting is counted with this key.
        QCoreApplication::processEvents();
        wrapped = line.lineCount() > rows;
        // Taken after the key, so it is where the line below stands now and not where it stood
        // before. A caret's rectangle is a narrow stripe, so it is widened by 200 pixels to cover
        // some of the text.
        const QRect belowNow = editor.cursorRect(QTextCursor(below)).adjusted(0, 0, 200, 0);
        if (wrapped)
            QVERIFY2(watch.painted.contains(belowNow), "the line below was not repainted");
        else
            QVERIFY2(watch.painted.boundingRect().height() <= 3 * rowHeight,
                     qPrintable(QStringLiteral("key %1 repainted %2 px")
                                    .arg(key)
                                    .arg(watch.painted.boundingRect().height())));
    }
    QVERIFY(wrapped);
    const QColor background = editor.palette().color(QPalette::Base);
    QCOMPARE(colourMap(line, background), roleMap(line.text()));
}

// The line being typed in and the lines beside it keep their shaped glyphs
// for the paints that follow; lines kept before give them back, laid out as
// they were, and a very long line never keeps them.
void TestHighlighter::theLineTypedInAndItsNeighboursKeepGlyphs()
{
    TMemo editor;
    editor.resize(400, 300);
    // Nine characters a thousand times over give a line of 9000, long enough to count as a very
    // long one in the checks below.
    const QString longLine = QStringLiteral("<b>x</b> ").repeated(1000);
    editor.setText(QStringLiteral("<p class=\"a\">one</p>\r\n<i>two</i>\r\n<b>three</b>\r\n"
                                  "<u>four</u>\r\n") +
                   longLine);
    editor.setColouring(true);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFocus();
    // The caret is set without a key first and then one letter is typed, as a user would. Events
    // run afterwards, so the paint for the key is done when the flags are read.
    const auto typeAtEndOf = [&editor](int blockNumber) {
        QTextCursor cursor(editor.document()->findBlockByNumber(blockNumber));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(cursor);
        QTest::keyClick(&editor, Qt::Key_Q);
        QCoreApplication::processEvents();
    };
    const auto keeping = [&editor] {
        QList<int> lines;
        for (QTextBlock line = editor.document()->firstBlock(); line.isValid();
             line = line.next()) {
            // The layout's cache flag tells whether it keeps its shaped glyphs between paints.
            if (line.layout()->cacheEnabled())
                lines << line.blockNumber();
        }
        return lines;
    };
    const QTextBlock first = editor.document()->firstBlock();
    typeAtEndOf(0);
    // The first line has no neighbour above, so only it and the line below are kept.
    QCOMPARE(keeping(), QList<int>({0, 1}));
    // Measured after the key, since typing may itself change the size of the line. From here on
    // only the giving back of its glyphs could alter it.
    const QRectF firstRect = editor.document()->documentLayout()->blockBoundingRect(first);
    typeAtEndOf(3);
    QCOMPARE(keeping(), QList<int>({2, 3})); // never the long line
    // Switching the cache off must not throw away the line breaking as well. The line still has
    // its rows and the same rectangle as before.
    QVERIFY(first.layout()->lineCount() > 0);
    QCOMPARE(editor.document()->documentLayout()->blockBoundingRect(first), firstRect);
    typeAtEndOf(4);
    // Now the long line itself is typed in. Even then it is not kept, while its neighbour above
    // is.
    QCOMPARE(keeping(), QList<int>({3}));
    QCOMPARE(editor.document()->lastBlock().text(), longLine + u'q');

    // The line typed in goes when the text is replaced; the next key lays
    // out no line that is gone (the sanitizer build watches).
    for (int round = 0; round < 20; ++round) {
        // The text has 1 to 7 copies by turns, so the new one is at times longer and at times much
        // shorter than the last. The blocks of the line typed in before are gone after each
        // replacement.
        editor.setText(QStringLiteral("<b>a</b>\r\n").repeated(1 + round % 7));
        typeAtEndOf(round % 3);
    }
    QVERIFY(editor.textCursor().block().layout()->cacheEnabled());
}

// Of a long line only the part around what shows holds colours, and they
// are those of a pass over the whole line, also after a key typed there.
void TestHighlighter::longLineColouredWhereItShows()
{
    QString line;
    // The running number makes the copies differ, so colours put at the wrong place in the line
    // are more likely to show.
    for (int i = 0; line.size() < 300000; ++i)
        line += QStringLiteral("<a href=\"p%1.htm\">x &amp; y</a><!-- c%1 --> ").arg(i);
    QPlainTextEdit editor;
    editor.resize(500, 300);
    editor.setPlainText(QStringLiteral("<p>\n") + line + QStringLiteral("\n<b>end</b>"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QCoreApplication::processEvents();

    const QTextBlock longLine = editor.document()->findBlockByNumber(1);
    const QString expected = roleMap(editor.toPlainText()).split(QLatin1Char('\n')).at(1);
    // Only the stretch between the two corners of the view is compared, as the rest of the line
    // may be uncoloured. At the top of the page the first corner lies in the short line above, at
    // position 0, which serves as the start of the long line too.
    auto checkInView = [&] {
        const QColor background = editor.palette().color(QPalette::Base);
        const QRect area = editor.viewport()->rect();
        const int from = editor.cursorForPosition(area.topLeft()).positionInBlock();
        const int to = editor.cursorForPosition(area.bottomRight()).positionInBlock();
        const QString map = colourMap(longLine, background);
        return map.mid(from, to - from) == expected.mid(from, to - from);
    };
    QVERIFY(checkInView());
    const QList<QTextLayout::FormatRange> formats = longLine.layout()->formats();
    QVERIFY(!formats.isEmpty());
    // The last coloured range ends in the first half of the line, which proves that not all of it
    // was coloured.
    QVERIFY(formats.last().start + formats.last().length < longLine.length() / 2);

    QTextCursor middle(editor.document());
    middle.setPosition(longLine.position() + longLine.length() / 2);
    editor.setTextCursor(middle);
    editor.ensureCursorVisible();
    QCoreApplication::processEvents();
    QVERIFY(checkInView());
    QTest::keyClicks(&editor, QStringLiteral("<i>"));
    QCoreApplication::processEvents();
    // The expected roles are worked out anew, because the three characters typed may have landed
    // in a tag, a value or a comment and change what follows them.
    const QString typed = roleMap(editor.toPlainText()).split(QLatin1Char('\n')).at(1);
    const QColor background = editor.palette().color(QPalette::Base);
    const int caret = editor.textCursor().positionInBlock();
    // Compares 200 characters on each side of the caret. The caret is near the middle of a line of
    // more than 300000 characters, so the stretch lies well inside it.
    QCOMPARE(colourMap(longLine, background).mid(caret - 200, 400), typed.mid(caret - 200, 400));
    // The state for the line below has to pass through all of the long line, the parts without
    // colours included.
    QCOMPARE(lineStateOf(highlighter.lineEndState(2)), HtmlLineState::Text);
}

void TestHighlighter::longLineEditsMatchAWholePass_data()
{
    QTest::addColumn<bool>("programEditor");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rounds");
    QString markup;
    for (int i = 0; markup.size() < 60000; ++i)
        markup += QStringLiteral("<a href=\"p%1.htm\" title='x'>x &amp; y</a><!-- c --> t ").arg(i);
    // The script has no closing tag, so the state at the end of the long line is one inside code
    // and the line below is read as script too.
    QString script = QStringLiteral("<script>");
    for (int i = 0; script.size() < 60000; ++i)
        script += QStringLiteral("var a%1 = \"x\" /* c */ + `t ${u}` + /re/g.test(b) / 2; ").arg(i);
    // A value of a megabyte, of JavaScript and of CSS.
    QString handler = QStringLiteral("<p onclick=\"");
    // The first value grows to 1 << 20, that is 1048576 characters, and the second loop goes on to
    // twice that. Neither value holds the kind of quote that encloses it, or it would end early.
    while (handler.size() < 1 << 20)
        handler += QStringLiteral("f('a', 1) / 2; /* c */ x = /r/; ");
    handler += QStringLiteral("\" style='");
    while (handler.size() < 2 << 20)
        handler += QStringLiteral("color: red; margin: 1.5em !important; /* c */ ");
    handler += QStringLiteral("'>x</p>");
    for (const bool programEditor : {false, true}) {
        const char *name = programEditor ? "TMemo" : "QPlainTextEdit";
        QTest::addRow("markup, %s", name) << programEditor << markup << 60;
        // The shorter lines get 60 rounds each. The row with the megabyte values gets 8, since
        // each round reads the whole text several times.
        QTest::addRow("a script, %s", name) << programEditor << script << 60;
        if (programEditor) // slow to lay out: in the program's own editor alone
            QTest::addRow("attribute values of a megabyte, %s", name)
                << programEditor << handler << 8;
    }
}

// Edits in a long line, in view and out of it, and many of them just by a
// checkpoint of the lexer (every 4096 characters), with pieces that change
// the state to the line's end or only for a while: the colours in view and
// the line's end state are those of a whole pass after each.
void TestHighlighter::longLineEditsMatchAWholePass()
{
    QFETCH(bool, programEditor);
    QFETCH(QString, line);
    QFETCH(int, rounds);
    const std::unique_ptr<QPlainTextEdit> owned =
        programEditor ? std::make_unique<TMemo>() : std::make_unique<QPlainTextEdit>();
    QPlainTextEdit &editor = *owned;
    editor.resize(500, 300);
    editor.setPlainText(QStringLiteral("<p>\n") + line + QStringLiteral("\n<b>end</b>"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    HtmlHighlighter highlighter(&editor);
    highlighter.attach();
    QCoreApplication::processEvents();
    const QStringList pieces = {
        QStringLiteral("<!--"),  QStringLiteral("-->"),      QStringLiteral("\""),
        QStringLiteral("'"),     QStringLiteral("<script>"), QStringLiteral("</script>"),
        QStringLiteral("<b "),   QStringLiteral(">"),        QStringLiteral("x"),
        QStringLiteral("&amp;"), QStringLiteral("/*"),       QStringLiteral("*/"),
        QStringLiteral("`"),     QStringLiteral("/"),        QStringLiteral(";"),
    };
    const QTextBlock longLine = editor.document()->findBlockByNumber(1);
    QRandomGenerator random(5);
    for (int round = 0; round < rounds; ++round) {
        // QTextBlock::length() counts the separator at the end of the block, so one is taken off
        // to get the number of characters.
        const int length = longLine.length() - 1;
        // About half the places are spread over the whole line, the others lie from 6 characters
        // before to 5 after a multiple of 4096. With the third multiple, 12288, that is 12282 to
        // 12293. The line must have at least 4096 characters for a multiple to exist.
        int at = random.bounded(2) ? random.bounded(length)
                                   : std::min(length, 4096 * random.bounded(1, length / 4096 + 1) +
                                                          random.bounded(-6, 6));
        if (round % 3 == 0) { // where the caret is, in view
            // Before the caret is first moved it stands at position 0 of the line above, so round
            // 0 edits the very start of the long line.
            at = editor.textCursor().positionInBlock();
        }
        QTextCursor cursor(editor.document());
        cursor.setPosition(longLine.position() + at);
        if (random.bounded(4) == 0) {
            cursor.setPosition(longLine.position() + std::min(length, at + 1 + random.bounded(5)),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            cursor.insertText(pieces.at(random.bounded(pieces.size())));
        }
        if (round % 5 == 0) { // look elsewhere in the line
            // In the other rounds the edit goes through a cursor of its own, so caret and view
            // stay put and the edit may happen out of sight.
            editor.setTextCursor(cursor);
            editor.ensureCursorVisible();
        }
        QCoreApplication::processEvents();

        const QString context = QStringLiteral("round %1 at %2").arg(round).arg(at);
        const QStringList lines = editor.toPlainText().split(QLatin1Char('\n'));
        // Works the state out from the text alone: from -1 through the short first line, then
        // through the long one. The highlighter, which was told only of the edits, must have
        // arrived at the same number.
        int state = -1;
        for (int i = 0; i < 2; ++i)
            state = lineEndState(lines.at(i), state);
        QVERIFY2(highlighter.lineEndState(1) == state, qPrintable(context));
        const QString expected = roleMap(editor.toPlainText()).split(QLatin1Char('\n')).at(1);
        const QRect area = editor.viewport()->rect();
        const int from = editor.cursorForPosition(area.topLeft()).positionInBlock();
        const int to = editor.cursorForPosition(area.bottomRight()).positionInBlock();
        // The colours are read back from the layout after the events have run, and compared only
        // between the corners of the view. An edit out of sight, before that stretch, can still
        // change every role in it.
        const QString map = colourMap(longLine, editor.palette().color(QPalette::Base));
        QVERIFY2(map.mid(from, to - from) == expected.mid(from, to - from), qPrintable(context));
    }
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
