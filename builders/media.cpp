/*
 * Inserts a video or audio element for a file picked in a dialog. The kind selects a table row,
 * which supplies the element name, dialog title and file filter, so both kinds share one path
 * through the code.
 */
#include "builders/media.h"

#include "builders/buildercontext.h"
#include "builders/references.h"
#include "editor/memo.h"
#include "tags/edits.h"
#include "ui/dialogs.h"

namespace orvex::builders {

namespace {

struct MediaRow
{
    Media kind;
    const char *element;
    const char *dialogTitle;
    const char *filter;
};

constexpr MediaRow MediaRows[] = {
    {Media::Video, "VIDEO", "Choose Video",
     "Video Files (*.mp4, *.webm, *.ogv)|*.mp4;*.webm;*.ogv|All Files (*.*)|*.*"},
    {Media::Audio, "AUDIO", "Choose Audio",
     "Audio Files (*.mp3, *.ogg, *.wav)|*.mp3;*.ogg;*.wav|All Files (*.*)|*.*"},
};

// The row numbers are fixed here, so the table must keep video first and audio second.
const MediaRow &rowOf(Media kind)
{
    return kind == Media::Video ? MediaRows[0] : MediaRows[1];
}

} // namespace

QString mediaText(Media kind, const QString &path)
{
    const QString element = QString::fromLatin1(rowOf(kind).element);
    // Both values go in with one call, so a "%1" in the file name stays as it is; the element name
    // fills both the opening and the closing tag.
    return QStringLiteral("<%1 SRC=\"%2\" CONTROLS></%1>")
        .arg(element, typedValue(fileReference(path)));
}

void insertMedia(const BuilderContext &context, Media kind)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const MediaRow &row = rowOf(kind);
    const std::optional<QString> path = context.dialogs.openFileName(
        {QString::fromLatin1(row.dialogTitle), QString::fromLatin1(row.filter), {}, {}});
    if (!path)
        return;
    insertAtCaret(*editor, mediaText(kind, *path));
}

} // namespace orvex::builders
