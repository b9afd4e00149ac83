#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace orvex {

// How every editor looks: its background, its font and the font's colour.
// The options window edits it; each editor takes it when it is shown.
struct EditorAppearance
{
    QColor EditorBackgroundColor = Qt::white;
    QFont EditorFont = defaultEditorFont();
    QColor EditorFontColor = Qt::black;

    static QFont defaultEditorFont();
    friend bool operator==(const EditorAppearance &, const EditorAppearance &) = default;
};

// Gives an editor (or a sample of one) the colours and font.
void applyEditorAppearance(QWidget &editor, const EditorAppearance &appearance);

} // namespace orvex
