/*
 * Turns the text of a launcher entry into the argument list that opens a page. parseDesktopEntry
 * reads the keys and undoes the escapes of string values, splitExecLine then splits the Exec value
 * into words and undoes its quoting, and commandForPage replaces the field codes word by word. The
 * order matters: a backslash inside a quoted argument is escaped at both levels, so four in the
 * file become two, then one.
 */
#include "tools/desktopentry.h"

namespace orvex::tools {

namespace {

// The escapes of a desktop entry's string values: \s \n \t \r and \\.
QString unescapeValue(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        case '\\':
            result += QLatin1Char('\\');
            break;
        // Unknown escapes keep their backslash, because splitExecLine still needs it: \" inside a
        // quoted argument must arrive there unchanged.
        default:
            result += c;
            result += next;
        }
    }
    return result;
}

bool isExecBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

} // namespace

std::optional<DesktopEntry> parseDesktopEntry(QByteArrayView bytes)
{
    DesktopEntry entry;
    bool inEntryGroup = false;
    bool sawGroup = false;
    bool sawExec = false;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Other groups, such as those of desktop actions, can have an Exec of their own, which
            // must not replace the main one.
            inEntryGroup = line == u"[Desktop Entry]";
            sawGroup = sawGroup || inEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntryGroup || equals < 0)
            continue;
        const QStringView key = line.first(equals).trimmed();
        // Trimming comes before unescaping, so a blank written as \s at either end of the value
        // survives.
        const QString value = unescapeValue(line.sliced(equals + 1).trimmed());
        if (key == u"Exec") {
            entry.exec = value;
            sawExec = true;
        } else if (key == u"Name") {
            entry.name = value;
        } else if (key == u"Icon") {
            entry.icon = value;
        } else if (key == u"Hidden") {
            entry.hidden = value == u"true";
        }
    }
    // An Exec key with an empty value passes here; it later splits into no words and so gives no
    // command.
    if (!sawGroup || !sawExec)
        return std::nullopt;
    return entry;
}

// Returns nullopt only for an unended quote; a blank line gives an empty list. inWord is kept
// apart from word so that "" still counts as an empty argument. Quotes may also sit inside a word:
// a"b c"d becomes the single word ab cd.
std::optional<QStringList> splitExecLine(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec[i + 1])) {
                word += exec[++i];
            } else if (c == QLatin1Char('%')) {
                // A field code inside quotes is not expanded: the page would
                // land inside an argument that a shell may read as commands.
                word += QStringLiteral("%%");
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (isExecBlank(c)) {
            if (inWord)
                words << std::exchange(word, QString());
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

QStringList commandForPage(const QStringList &words, const QString &file, const QString &url,
                           const DesktopEntry &entry, const QString &entryPath)
{
    QStringList command;
    bool pageGiven = false;
    for (const QString &word : words) {
        if (word == u"%F" || word == u"%U" || word == u"%f" || word == u"%u") {
            command << (word.endsWith(u'f', Qt::CaseInsensitive) ? file : url);
            pageGiven = true;
            continue;
        }
        if (word == u"%i") {
            if (!entry.icon.isEmpty())
                command << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString expanded;
        bool dropped = false;
        bool givesPage = false;
        // Inserted text is not scanned again, so a %20 in the address stays as it is, and an
        // address with --url= before it remains one argument.
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            switch (word[++i].unicode()) {
            case '%':
                expanded += QLatin1Char('%');
                break;
            case 'f':
                expanded += file;
                givesPage = true;
                break;
            case 'u':
                expanded += url;
                givesPage = true;
                break;
            case 'c':
                expanded += entry.name;
                break;
            case 'k':
                expanded += entryPath;
                break;
            case 'F':
            case 'U':
            case 'i':
                dropped = true; // these stand only on their own
                break;
            default:
                break; // the codes no longer in use stand for nothing
            }
        }
        // A word that only its codes made empty, such as %c without a name, is left out, while one
        // that was empty from the start is kept. A dropped word does not count as having given the
        // page.
        if (dropped || (expanded.isEmpty() && !word.isEmpty()))
            continue;
        command << expanded;
        pageGiven = pageGiven || givesPage;
    }
    // This test must come before the address is added, or the address would become the program to
    // run.
    if (command.isEmpty())
        return {};
    if (!pageGiven)
        command << url;
    return command;
}

} // namespace orvex::tools
