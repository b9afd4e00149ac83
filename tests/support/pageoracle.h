#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The bytes the editor should write for the text in the codec (a Python
// codec name), as Python's codecs write them (pageoracle.py); null when
// Python cannot be run. `options` are the oracle's words after the codec and
// the mark ("lf", "as-written").
inline QByteArray oracleBytes(const QString &text, const QString &codec, bool bom = false,
                              const QStringList &options = {})
{
    const QString script =
        qEnvironmentVariable("ORVEX_SOURCE_DIR") + QStringLiteral("/tests/support/pageoracle.py");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{script, codec, bom ? QStringLiteral("1") : QStringLiteral("0")} +
                     options);
    if (!python.waitForStarted())
        return {};
    python.write(text.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished() || python.exitCode() != 0)
        return {};
    QByteArray bytes = python.readAllStandardOutput();
    return bytes.isNull() ? QByteArray("") : bytes;
}
