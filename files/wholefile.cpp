#include "files/wholefile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace orvex {

WholeFileWrite writeWholeFile(const QString &path, QByteArrayView bytes,
                              QFileDevice::Permissions permissions)
{
    if (QFileInfo(path).isDir())
        return WholeFileWrite::CannotCreate;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WholeFileWrite::CannotCreate;
    if (permissions)
        file.setPermissions(permissions);
    // commit() does not notice a failed write of the buffered bytes: it would
    // put a truncated file in place of the old one. flush() does.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return WholeFileWrite::WriteFailed;
    }
    return file.commit() ? WholeFileWrite::Written : WholeFileWrite::WriteFailed;
}

} // namespace orvex
