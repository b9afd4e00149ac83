#pragma once

#include <QString>

#include <stdexcept>

namespace orvex {

// A failure reported by a platform service (a file that cannot be opened,
// created or written, a number that does not convert, a printer error). It
// ends the command that raised it; the main window shows it in an error box.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace orvex
