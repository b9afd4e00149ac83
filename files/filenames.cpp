/*
 * Cuts names and extensions out of paths and folds the case of ASCII letters alone.
 */
#include "files/filenames.h"

namespace orvex {

QString fileNamePart(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) is the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extensionOf(const QString &path)
{
    const QString name = fileNamePart(path);
    // The last dot counts: "a.tar.gz" gives "gz", ".profile" gives "profile".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : lowerAscii(name.mid(dot + 1));
}

QString displayNameOf(const QString &path)
{
    return lowerAscii(fileNamePart(path));
}

QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}

} // namespace orvex
