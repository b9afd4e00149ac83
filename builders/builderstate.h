#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstddef>

namespace orvex::builders {

// The main window's colour dialogs, one per colour command.
enum class ColorDialog { BGColor, TextColor, LinkColor, ALinkColor, VLinkColor, MiscColor };
inline constexpr std::size_t ColorDialogCount = 6;

// The builders' choices that the settings file keeps.
struct BuilderOptions
{
    bool imageSizesFromFile = false; // "Width and height from the file"
};

// What the element builders' dialogs remember for the life of the main
// window: the last file of each file chooser, the last colour of each colour
// dialog, and the watermark check mark; of it only the options are saved.
struct BuilderState
{
    BuilderOptions options;
    QString imageFile; // "Choose Image", shared by images and the background graphic
    QString soundFile; // "Choose File", the background sound
    std::array<QColor, ColorDialogCount> colors{Qt::black, Qt::black, Qt::black,
                                                Qt::black, Qt::black, Qt::black};
    bool watermarkChecked = false;

    QColor &color(ColorDialog dialog) { return colors[static_cast<std::size_t>(dialog)]; }
};

} // namespace orvex::builders
