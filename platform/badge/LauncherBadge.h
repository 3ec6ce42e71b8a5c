// The count on the program's launcher icon, sent as the launcher-entry D-Bus signal.
#pragma once

#include <QString>

#include <optional>

namespace platform::badge {

// Docks and panels that show launcher counts listen for the
// com.canonical.Unity.LauncherEntry "Update" signal on the session bus. The
// signal cannot be read back, so the badge remembers the label it last sent.
class LauncherBadge {
  public:
    static inline const QString interfaceName = QStringLiteral("com.canonical.Unity.LauncherEntry");

    // For the program whose desktop file is "<desktopId>.desktop".
    explicit LauncherBadge(const QString& desktopId);
    // The running program's badge, for QGuiApplication::desktopFileName().
    static LauncherBadge& shared();

    const QString& applicationUri() const { return m_applicationUri; }
    // The label on show, as far as this program knows: none when cleared.
    const std::optional<QString>& label() const { return m_label; }
    // A number shows as the count; none or an empty label hides it. Without
    // a session bus nothing is sent, but the label is still remembered.
    void setLabel(const std::optional<QString>& label);

  private:
    QString m_applicationUri;
    std::optional<QString> m_label;
};

} // namespace platform::badge
