/*
 * Turns a text label into a count and broadcasts it on the session bus, tagged with the
 * application URI built once in the constructor. The label is stored before the bus is checked, so
 * label() answers the same with or without a bus.
 */
#include "platform/badge/LauncherBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace platform::badge {

LauncherBadge::LauncherBadge(const QString& desktopId)
    : m_applicationUri(QStringLiteral("application://") + desktopId + QStringLiteral(".desktop")) {}

LauncherBadge& LauncherBadge::shared() {
    // Evaluated on the first call alone, so the desktop file name or application name must be set
    // before then.
    static LauncherBadge badge(QGuiApplication::desktopFileName().isEmpty() ? QGuiApplication::applicationName()
                                                                            : QGuiApplication::desktopFileName());
    return badge;
}

void LauncherBadge::setLabel(const std::optional<QString>& label) {
    m_label = label && !label->isEmpty() ? label : std::nullopt;
    bool isNumber = false;
    const qint64 count = m_label ? m_label->toLongLong(&isNumber) : 0;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The path only has to be valid; listeners match on the interface and
    // the application URI.
    const QString path = QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(qHash(m_applicationUri));
    QDBusMessage signal = QDBusMessage::createSignal(path, interfaceName, QStringLiteral("Update"));
    // "12" sends 12 and visible; "0" sends 0 and hidden; "new" is no number and also sends 0 and
    // hidden. Both branches are qint64, so the count keeps one D-Bus type.
    const QVariantMap properties{{QStringLiteral("count"), isNumber ? count : qint64(0)},
                                 {QStringLiteral("count-visible"), isNumber && count > 0}};
    signal << m_applicationUri << properties;
    bus.send(signal);
}

} // namespace platform::badge
