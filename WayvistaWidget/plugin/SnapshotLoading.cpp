#include "WayvistaWidget/plugin/SnapshotLoading.h"

#include "WayvistaWidget/plugin/SnapshotBounds.h"

#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/SharedSuite.h"

#include <QDir>
#include <QLoggingCategory>

namespace wayvistawidget {

namespace {

Q_LOGGING_CATEGORY(snapshotLog, "wayvista.widget")

// Said once per damaged value, not on every six-hour reload.
void reportUnreadable(const QByteArray& stored, const QString& why) {
    static QByteArray reported;
    if (reported == stored)
        return;
    reported = stored;
    qCWarning(snapshotLog) << "the stored widget snapshot cannot be read:" << why;
}

} // namespace

std::optional<QString> appGroup(const QString& pluginFolder) {
    const auto info = platform::bundle::BundleInfo::fromFile(QDir(pluginFolder).filePath(QStringLiteral("Info.json")));
    return info.appGroup();
}

StoredSnapshot loadWidgetSnapshot(const std::optional<QString>& group) {
    if (!group)
        return {};
    const auto shared = platform::defaults::SharedSuite::open(*group);
    if (!shared)
        return {};
    // A value of another type under the key is as damaged as text that does not decode.
    if (!shared->value(sitemere::WidgetSnapshot::defaultsKey))
        return {};
    const auto stored = shared->stringValue(sitemere::WidgetSnapshot::defaultsKey);
    if (!stored)
        return {std::nullopt, true};
    const QByteArray bytes = stored->toUtf8();
    auto decoded = sitemere::WidgetSnapshot::decode(bytes);
    if (!decoded) {
        reportUnreadable(bytes, decoded.error().describe());
        return {std::nullopt, true};
    }
    // Numbers no history can have are as damaged as text that does not decode.
    if (const auto impossible = impossibleNumbers(decoded.value())) {
        reportUnreadable(bytes, *impossible);
        return {std::nullopt, true};
    }
    return {std::move(decoded).value(), false};
}

sitemere::WidgetSnapshot emptySnapshot() {
    sitemere::WidgetSnapshot empty;
    empty.updated = sitemere::Date::now();
    return empty;
}

} // namespace wayvistawidget
