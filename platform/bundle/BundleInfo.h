// The program's own information dictionary (name, version, application group).
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::bundle {

// The program's own information dictionary: Info.json beside the program in
// the build tree, in "<prefix>/share/wayvista" when installed. Values of the
// wrong type read as absent.
class BundleInfo {
  public:
    BundleInfo() = default;
    explicit BundleInfo(QJsonObject values) : m_values(std::move(values)) {}

    // Reads a dictionary file; a missing or unreadable file gives an empty one.
    static BundleInfo fromFile(const QString& path);

    // The running program's dictionary, read once from Info.json in the
    // executable's folder or else in "../share/wayvista" from it. Tests may
    // replace it before first use.
    static const BundleInfo& main();
    static void setMainForTesting(const BundleInfo& info);

    std::optional<QString> string(const QString& key) const;
    std::optional<QStringList> strings(const QString& key) const;

    std::optional<QString> displayName() const { return string(QStringLiteral("CFBundleDisplayName")); }
    std::optional<QString> name() const { return string(QStringLiteral("CFBundleName")); }
    std::optional<QString> shortVersion() const { return string(QStringLiteral("CFBundleShortVersionString")); }
    std::optional<QString> identifier() const { return string(QStringLiteral("CFBundleIdentifier")); }
    std::optional<QString> appGroup() const { return string(QStringLiteral("WayvistaAppGroup")); }
    // The languages the program is translated into, preferred first.
    QStringList localizations() const;

  private:
    QJsonObject m_values;
};

} // namespace platform::bundle
