#pragma once

#include "builders/buildercontext.h"

#include <functional>

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvex {

class TReferenceDlg;

namespace builders {

// The protocol list of the reference dialog; the first row stands for none.
QStringList referenceProtocols();

// The link address: the protocol (unless none or the first row is chosen),
// the remote address and the local file, one after another.
QString linkAddress(int protocolRow, const QString &remote, const QString &local);

QString linkOpenText(const QString &address);
inline constexpr const char *LinkCloseText = "</A>";

// A file as pages refer to it: the name after the last "/", the letters A
// to Z lowered.
QString fileReference(const QString &path);

QString imageText(const QString &path);
// With WIDTH and HEIGHT after ALT.
QString imageText(const QString &path, QSize size);
inline constexpr const char *ImageSizesBoxText = "Width and height from the file";

inline constexpr const char *ImageDialogTitle = "Choose Image";
inline constexpr const char *ImageFilter =
    "Image Files (*.gif, *.jpg, *.jpeg)|*.gif;*.jpg;*.jpeg|"
    "Web Images (*.gif, *.jpg, *.jpeg, *.png, *.svg, *.webp)|*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp|"
    "All Files (*.*)|*.*";

// Asks for a picture with the main window's image chooser; nullopt on Cancel.
// Given sizesFromFile, the chooser shows the "Width and height from the
// file" box with it and leaves the user's choice there.
std::optional<QString> chooseImage(const BuilderContext &context, bool *sizesFromFile = nullptr);

// The reference dialog comes from window(), made when first needed.
void insertLink(const BuilderContext &context, const std::function<TReferenceDlg &()> &window);
void insertImage(const BuilderContext &context);

} // namespace builders
} // namespace orvex
