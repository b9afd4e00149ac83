#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

namespace orvex {

enum class WholeFileWrite { Written, CannotCreate, WriteFailed };

// Writes the bytes to a new file that takes the place of the one at path
// only when the whole write succeeded, so a failed write leaves the old
// content whole. Permissions, when given, are set on the new file.
WholeFileWrite writeWholeFile(const QString &path, QByteArrayView bytes,
                              QFileDevice::Permissions permissions = {});

} // namespace orvex
