#include "builders/bodyattributes.h"

#include "builders/references.h"
#include "editor/memo.h"
#include "tags/markupcase.h"
#include "tags/textops.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QTextDocument>

namespace orvex::builders {

namespace {

const QString BodyOpen = QStringLiteral("<BODY");
const QString BackgroundName = QStringLiteral(" BACKGROUND=\"");
const QLatin1Char Quote('"');

// The position after an attribute value that starts at start.
int valueEnd(const QString &text, int start)
{
    if (start < text.size() && text.at(start) == Quote) {
        const qsizetype closing = text.indexOf(Quote, start + 1);
        if (closing >= 0)
            return int(closing) + 1;
    }
    int end = start;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n') || c == QLatin1Char('>'))
            break;
        ++end;
    }
    return end;
}

// A name of the BODY tag ("<BODY", " BGCOLOR=") in the forms the editor
// may have written it.
QStringList formsOf(const QString &markup, TagCase tagCase)
{
    return writtenForms(markup, tagCase,
                        markup.startsWith(QLatin1Char('<')) ? QStringView()
                                                            : QStringView(BodyOpen));
}

Occurrence firstIn(const QString &text, const QString &markup, TagCase tagCase)
{
    return findFirstOf(text, formsOf(markup, tagCase));
}

std::optional<TextEdit> afterBodyOpen(const QString &text, const QString &attribute,
                                      TagCase tagCase)
{
    const Occurrence body = firstIn(text, BodyOpen, tagCase);
    if (body.position < 0)
        return std::nullopt;
    return TextEdit{body.position + body.length, 0, attribute};
}

// Whether the text holds all of the value that starts at start: its closing
// quote, or the character that ends an unquoted one.
bool valueEndsWithin(const QString &text, int start)
{
    if (start >= text.size())
        return false;
    if (text.at(start) == Quote)
        return text.indexOf(Quote, start + 1) >= 0;
    return valueEnd(text, start) < text.size();
}

// The attribute (name as " TEXT=") on the BODY tag: the first occurrence of
// the name anywhere in the text gets the value in place of its whole old
// value (a quoted value with its quotes, or an unquoted one up to the next
// blank, line break or ">"); without one, name and value go in right after
// "<BODY". Nothing to do without either. No more of the editor's text is
// read than the edit needs: a name near the start is found in a leading
// part, and so is the end of its value.
std::optional<TextEdit> attributeEditIn(const TMemo &editor, const QString &name,
                                        const QString &value)
{
    const TagCase tagCase = insertedTagCase(editor);
    const Occurrence found = findFirstOf(editor, formsOf(name, tagCase));
    if (found.position < 0) {
        const Occurrence body = findFirstOf(editor, formsOf(BodyOpen, tagCase));
        if (body.position < 0)
            return std::nullopt;
        return TextEdit{body.position + body.length, 0, name + value};
    }
    const int start = found.position + found.length;
    const int characters = editor.document()->characterCount() - 1;
    for (qint64 count = qint64(start) + 1024;; count *= 8) {
        const QString text = editor.leadingText(int(qMin<qint64>(count, characters)));
        if (count >= characters || valueEndsWithin(text, start))
            return TextEdit{start, valueEnd(text, start) - start, value};
    }
}

void applyIfAny(TMemo &editor, const std::optional<TextEdit> &edit)
{
    if (edit)
        applyEdit(editor, *edit);
}

} // namespace

QString colorText(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<TextEdit> backgroundEdit(const QString &text, const QString &path, TagCase tagCase)
{
    const QString attribute = BackgroundName + typedValue(fileReference(path)) + Quote;
    const Occurrence found = firstIn(text, BackgroundName, tagCase);
    if (found.position < 0)
        return afterBodyOpen(text, attribute, tagCase);
    const int closing = findOccurrence(text, QString(Quote), found.position + found.length - 1);
    if (closing < 0)
        return std::nullopt;
    return TextEdit{found.position, closing + 1 - found.position, attribute};
}

std::optional<TextEdit> watermarkEdit(const QString &text, bool checked, TagCase tagCase)
{
    const QString attribute = QString::fromLatin1(WatermarkAttribute);
    const Occurrence found = firstIn(text, attribute, tagCase);
    if (checked)
        return found.position >= 0 ? std::nullopt : afterBodyOpen(text, attribute, tagCase);
    if (found.position < 0)
        return std::nullopt;
    return TextEdit{found.position, found.length, QString()};
}

void insertAttribute(const BuilderContext &context, const QString &name, const QString &value)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const std::optional<TextEdit> edit = attributeEditIn(*editor, name, value);
    if (!edit)
        return;
    editor->setFocus();
    applyEdit(*editor, *edit);
}

void colorAttribute(const BuilderContext &context, ColorDialog dialog, const char *name)
{
    if (!context.editor)
        return;
    QColor &kept = context.state.color(dialog);
    const std::optional<QColor> chosen = context.dialogs.chooseColor(kept);
    if (!chosen)
        return;
    kept = *chosen;
    insertAttribute(context, QString::fromLatin1(name), colorText(*chosen));
}

void backgroundGraphic(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const std::optional<QString> path = chooseImage(context);
    if (!path)
        return;
    applyIfAny(*editor, backgroundEdit(editor->text(), *path, insertedTagCase(*editor)));
}

void watermark(const BuilderContext &context, QAction &item)
{
    bool &checked = context.state.watermarkChecked;
    TMemo *editor = context.editor;
    if (editor) {
        checked = !checked;
        applyIfAny(*editor, watermarkEdit(editor->text(), checked, insertedTagCase(*editor)));
    }
    // The menu item toggles itself when chosen; the flag is what counts.
    item.setChecked(checked);
}

void hexColor(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    QColor &kept = context.state.color(ColorDialog::MiscColor);
    const std::optional<QColor> chosen = context.dialogs.chooseColor(kept);
    if (!chosen)
        return;
    kept = *chosen;
    insertAtCaret(*editor, colorText(*chosen));
}

} // namespace orvex::builders
