/*
 * Turns the store's write signals into one message for a run of failures. The first writeFailed()
 * shows it and sets m_failing, which silences later failures until fileWritten() clears the flag
 * and dismisses the bar.
 */
#include "recovery/recoverynotice.h"

#include "recovery/recovery.h"
#include "ui/notificationbar.h"

#include <QDir>
#include <QFileInfo>

namespace orvex {

// The bar is the QObject parent, so it also deletes this notice.
RecoveryFailureNotice::RecoveryFailureNotice(RecoveryStore &store, NotificationBar &bar)
    : QObject(&bar), m_store(store), m_bar(bar)
{
    bar.setObjectName(QStringLiteral("RecoveryNotificationBar"));
    bar.setAccessibleName(QStringLiteral("Recovery notification"));
    connect(&store, &RecoveryStore::writeFailed, this, &RecoveryFailureNotice::writeFailed);
    connect(&store, &RecoveryStore::fileWritten, this, &RecoveryFailureNotice::fileWritten);
}

void RecoveryFailureNotice::writeFailed(const QString &file)
{
    if (m_failing)
        return;
    // The OK button has no action that resets this flag, so further failures stay quiet until a
    // write has succeeded.
    m_failing = true;
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // Why, when the folder itself is the reason.
    const QString where = m_store.problem().isEmpty()
                              ? folder
                              : QStringLiteral("%1 (%2)").arg(folder, m_store.problem());
    m_bar.showMessage(
        QStringLiteral("Cannot write recovery files in %1: unsaved changes are not safe from a "
                       "crash. Save your work.")
            .arg(where),
        {{QStringLiteral("&OK"), {}}});
}

void RecoveryFailureNotice::fileWritten()
{
    if (!m_failing)
        return;
    m_failing = false;
    m_bar.dismiss();
}

} // namespace orvex
