#include "WayvistaWidget/plugin/ProgressWidgetPlugin.h"

#include "WayvistaWidget/plugin/SnapshotLoading.h"
#include "WayvistaWidget/views/WidgetLayouts.h"
#include "platform/defaults/SharedSuite.h"

Q_DECLARE_METATYPE(sitemere::WidgetSnapshot)

namespace wayvistawidget {

using platform::widgethost::Family;
using platform::widgethost::Timeline;
using platform::widgethost::TimelineEntry;

namespace {

TimelineEntry entry(const QDateTime& date, const sitemere::WidgetSnapshot& snapshot) {
    return {date, QVariant::fromValue(snapshot)};
}

sitemere::WidgetSnapshot snapshotOf(const TimelineEntry& entry) {
    return entry.content.value<sitemere::WidgetSnapshot>();
}

} // namespace

std::vector<platform::widgethost::WidgetKind> ProgressWidgetPlugin::kinds() const {
    return {{progressKind, QStringLiteral("Your progress"),
             QStringLiteral("Places visited and your closest-to-done collections."),
             {Family::small, Family::medium}}};
}

TimelineEntry ProgressWidgetPlugin::placeholder(const QString&, Family) const {
    return entry(QDateTime::currentDateTimeUtc(), sitemere::WidgetSnapshot::sample());
}

TimelineEntry ProgressWidgetPlugin::snapshot(const QString&, Family) const {
    return entry(QDateTime::currentDateTimeUtc(),
                 loadWidgetSnapshot(appGroup(m_folder)).value_or(sitemere::WidgetSnapshot::sample()));
}

Timeline ProgressWidgetPlugin::timeline(const QString&, Family, const QDateTime& now) const {
    return {{entry(now, loadWidgetSnapshot(appGroup(m_folder)).value_or(emptySnapshot()))},
            now.addSecs(reloadSeconds)};
}

QWidget* ProgressWidgetPlugin::createView(const QString&, Family family, const TimelineEntry& timelineEntry,
                                          QWidget* parent) const {
    return new widgetviews::ProgressWidgetView(family, snapshotOf(timelineEntry), parent);
}

void ProgressWidgetPlugin::updateView(QWidget* view, const TimelineEntry& timelineEntry) const {
    if (auto* progress = qobject_cast<widgetviews::ProgressWidgetView*>(view))
        progress->setSnapshot(snapshotOf(timelineEntry));
}

QJsonValue ProgressWidgetPlugin::describe(const TimelineEntry& timelineEntry) const {
    return snapshotOf(timelineEntry).toJson();
}

QStringList ProgressWidgetPlugin::watchedFiles() const {
    const auto group = appGroup(m_folder);
    if (!group)
        return {};
    const auto shared = platform::defaults::SharedSuite::open(*group);
    return shared ? QStringList{shared->stampFilePath()} : QStringList{};
}

} // namespace wayvistawidget
