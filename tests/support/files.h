#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

// Small helpers for tests that write and read fixture files.
inline void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of the kind the readers' special-file rows name, made at `path`:
// "fifo", "zero" (a link to /dev/zero), "folder", or "sparse" (a sparse
// file of `size` bytes). False when it cannot be made.
inline bool makeSpecialFile(const QString &path, const QString &kind, qint64 size = 0)
{
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("sparse"))
        return QFile(path).open(QIODevice::WriteOnly) && QFile::resize(path, size);
    return false;
}

// The rows of a reader's special-file test, with the reason it gives: no
// regular file, or larger than it takes (`tooLarge`, for a sparse file).
inline void addSpecialFileRows(const QString &tooLarge)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("it is not a regular file");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << notRegular;
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << notRegular;
    QTest::newRow("folder") << QStringLiteral("folder") << notRegular;
    QTest::newRow("larger than it takes") << QStringLiteral("sparse") << tooLarge;
}
