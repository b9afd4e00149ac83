/*
 * Builds the default font and puts an appearance's colours and font on a widget.
 */
#include "editor/editorappearance.h"

#include <QPalette>
#include <QWidget>

namespace orvex {

QFont EditorAppearance::defaultEditorFont()
{
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is missing, Qt looks for another monospaced font.
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    return font;
}

void applyEditorAppearance(QWidget &editor, const EditorAppearance &appearance)
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, appearance.EditorBackgroundColor);
    palette.setColor(QPalette::Text, appearance.EditorFontColor);
    // A new Base colour makes an attached HtmlHighlighter recompute its colours.
    editor.setPalette(palette);
    editor.setFont(appearance.EditorFont);
}

} // namespace orvex
