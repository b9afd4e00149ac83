#include "builders/imagesizes.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "pages/entities.h"
#include "pages/htmlchars.h"
#include "tags/commands.h"
#include "ui/dialogs.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace orvex::builders {

namespace {

using htmlchars::asciiLower;
using htmlchars::isSpace;

// One attribute of a start tag, as positions in the page's text.
struct Attribute
{
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = -1; // inside the quotes; -1 without a value
    qsizetype valueEnd = -1;
    QChar quote; // '"', '\'' or none
    qsizetype end = 0;
};

struct StartTag
{
    QString name; // lowered
    qsizetype start = 0;
    qsizetype end = 0;   // after its ">", or the end of the text
    bool closed = false; // by a ">"
    std::vector<Attribute> attributes;
};

bool startsWithNoCase(QStringView text, qsizetype at, QLatin1StringView lowered)
{
    if (at + lowered.size() > text.size())
        return false;
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        if (asciiLower(text[at + i]) != char16_t(lowered[i].unicode()))
            return false;
    }
    return true;
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

bool endsName(QChar c)
{
    return isSpace(c) || c == u'>' || c == u'/' || c == u'=';
}

// The attributes of the start tag whose name ends at `at`, up to its ">".
void readAttributes(QStringView text, qsizetype at, StartTag &tag)
{
    while (true) {
        at = skipSpaces(text, at);
        if (at >= text.size()) {
            tag.end = text.size();
            return;
        }
        if (text[at] == u'>') {
            tag.end = at + 1;
            tag.closed = true;
            return;
        }
        if (text[at] == u'/') {
            ++at;
            continue;
        }
        Attribute attribute;
        attribute.nameStart = at;
        ++at; // a name may start with "=", as in the tokenizer
        while (at < text.size() && !endsName(text[at]))
            ++at;
        attribute.nameEnd = at;
        attribute.end = at;
        qsizetype next = skipSpaces(text, at);
        if (next < text.size() && text[next] == u'=') {
            next = skipSpaces(text, next + 1);
            if (next < text.size() && (text[next] == u'"' || text[next] == u'\'')) {
                attribute.quote = text[next];
                const qsizetype close = text.indexOf(attribute.quote, next + 1);
                attribute.valueStart = next + 1;
                attribute.valueEnd = close < 0 ? text.size() : close;
                attribute.end = close < 0 ? text.size() : close + 1;
            } else {
                qsizetype valueEnd = next;
                while (valueEnd < text.size() && !isSpace(text[valueEnd]) && text[valueEnd] != u'>')
                    ++valueEnd;
                attribute.valueStart = next;
                attribute.valueEnd = valueEnd;
                attribute.end = valueEnd;
            }
            at = attribute.end;
        }
        tag.attributes.push_back(attribute);
    }
}

// Every start tag of the text outside comments, scripts and styles.
template <typename Visit> void forEachStartTag(QStringView text, Visit visit)
{
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        if (text.mid(at).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", at + 4);
            if (close < 0)
                return;
            at = close + 3;
            continue;
        }
        qsizetype nameEnd = at + 1;
        if (nameEnd >= text.size() || !htmlchars::isAsciiLetter(text[nameEnd])) {
            ++at;
            continue;
        }
        while (nameEnd < text.size() && !endsName(text[nameEnd]))
            ++nameEnd;
        StartTag tag;
        tag.start = at;
        tag.name = text.mid(at + 1, nameEnd - at - 1).toString().toLower();
        readAttributes(text, nameEnd, tag);
        visit(tag);
        at = tag.end;
        if (tag.name == u"script" || tag.name == u"style") {
            const QString close = QStringLiteral("</") + tag.name;
            const qsizetype end = text.indexOf(close, at, Qt::CaseInsensitive);
            if (end < 0)
                return;
            at = end;
        }
    }
}

const Attribute *attributeNamed(QStringView text, const StartTag &tag, QLatin1StringView lowered)
{
    for (const Attribute &attribute : tag.attributes) {
        if (attribute.nameEnd - attribute.nameStart == lowered.size() &&
            startsWithNoCase(text, attribute.nameStart, lowered))
            return &attribute;
    }
    return nullptr;
}

// An attribute's value with its character references read.
QString valueOf(QStringView text, const Attribute &attribute)
{
    if (attribute.valueStart < 0)
        return {};
    QString value = text.mid(attribute.valueStart, attribute.valueEnd - attribute.valueStart)
                        .toString()
                        .trimmed();
    if (!value.contains(u'&'))
        return value;
    value = entities::entitiesToChars(value).text;
    static const struct
    {
        const char16_t *entity;
        const char16_t *character;
    } Named[] = {{u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&quot;", u"\""}, {u"&apos;", u"'"}};
    for (const auto &named : Named)
        value.replace(QString::fromUtf16(named.entity), QString::fromUtf16(named.character));
    static const QRegularExpression Numeric(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = Numeric.match(value, from)).hasMatch()) {
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code =
            digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        const char32_t character32 = code;
        const QString character = ok && code > 0 && code <= 0x10FFFF
                                      ? QString::fromUcs4(&character32, 1)
                                      : match.captured(0);
        value.replace(match.capturedStart(), match.capturedLength(), character);
        from = match.capturedStart() + character.size();
    }
    return value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The local file an image's address leads to; empty when it leads to none.
QString localFileOf(const QUrl &base, const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return {};
    const QUrl target = base.resolved(url);
    return target.isLocalFile() ? target.toLocalFile() : QString();
}

QString caseAsIn(QStringView text, const Attribute &model, const char *upperName)
{
    const QString name = QString::fromLatin1(upperName);
    const QStringView modelName = text.mid(model.nameStart, model.nameEnd - model.nameStart);
    return modelName == modelName.toString().toLower() ? name.toLower() : name;
}

QString quoted(QChar quote, int number)
{
    const QString digits = QString::number(number);
    return quote.isNull() ? digits : quote + digits + quote;
}

// The edits that give one IMG tag the size, its SRC the model of the case
// and the quotes of what is added.
void addSizeEdits(QStringView text, const StartTag &tag, const Attribute &source, QSize size,
                  std::vector<TextEdit> &edits)
{
    QString added;
    const auto set = [&](const char *upperName, QLatin1StringView lowered, int number) {
        const Attribute *old = attributeNamed(text, tag, lowered);
        if (!old) {
            added += u' ' + caseAsIn(text, source, upperName) + u'=' + quoted(source.quote, number);
        } else if (old->valueStart < 0) {
            edits.push_back({int(old->nameStart), int(old->nameEnd - old->nameStart),
                             text.mid(old->nameStart, old->nameEnd - old->nameStart).toString() +
                                 u'=' + quoted(source.quote, number)});
        } else {
            const QString value = QString::number(number);
            if (text.mid(old->valueStart, old->valueEnd - old->valueStart) != value)
                edits.push_back(
                    {int(old->valueStart), int(old->valueEnd - old->valueStart), value});
        }
    };
    set("WIDTH", QLatin1StringView("width"), size.width());
    set("HEIGHT", QLatin1StringView("height"), size.height());
    if (!added.isEmpty())
        edits.push_back({int(tag.attributes.back().end), 0, added});
}

} // namespace

std::optional<QSize> imageFileSize(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

ImageSizeUpdate imageSizeEdits(const QString &text, const QString &pageFolder)
{
    ImageSizeUpdate update;
    QUrl base = QUrl::fromLocalFile(pageFolder.endsWith(u'/') ? pageFolder : pageFolder + u'/');
    bool baseSeen = false;
    forEachStartTag(text, [&](const StartTag &tag) {
        if (tag.name == u"base" && !baseSeen) {
            if (const Attribute *href = attributeNamed(text, tag, QLatin1StringView("href"))) {
                baseSeen = true;
                base = base.resolved(QUrl(valueOf(text, *href)));
            }
            return;
        }
        if (tag.name != u"img" || !tag.closed)
            return;
        const Attribute *source = attributeNamed(text, tag, QLatin1StringView("src"));
        if (!source)
            return;
        const QString address = valueOf(text, *source);
        if (address.isEmpty())
            return;
        const QString file = localFileOf(base, address);
        const std::optional<QSize> size = file.isEmpty() ? std::nullopt : imageFileSize(file);
        if (!size) {
            update.unread << address;
            return;
        }
        addSizeEdits(text, tag, *source, *size, update.edits);
    });
    std::sort(update.edits.begin(), update.edits.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.position < b.position; });
    return update;
}

void updateImageSizes(DocumentList &documents, Dialogs &dialogs)
{
    TDocInfo *doc = documents.currentDoc();
    if (!doc || !doc->Editor)
        return;
    if (!doc->Saved || doc->Path.isEmpty()) {
        dialogs.messageBox(MsgType::Information,
                           QStringLiteral("Save the page first: its images are found from the "
                                          "page's folder."),
                           MsgButtons::Ok);
        return;
    }
    TMemo &editor = *doc->Editor;
    const ImageSizeUpdate update =
        imageSizeEdits(editor.text(), QFileInfo(doc->Path).absolutePath());
    applyEdits(editor, update.edits);
    if (!update.unread.isEmpty()) {
        dialogs.messageBox(MsgType::Warning,
                           QStringLiteral("The size of these images could not be read:\n%1")
                               .arg(update.unread.join(u'\n')),
                           MsgButtons::Ok);
    }
}

void registerImageSizeCommand(CommandTable &table, DocumentList &documents, Dialogs &dialogs)
{
    table.add(Command::UpdateImageSizes, {"UpdateImageSizes1", "Update &Image Sizes"},
              [&documents, &dialogs] {
                  guarded(dialogs, [&] { updateImageSizes(documents, dialogs); });
              });
}

} // namespace orvex::builders
