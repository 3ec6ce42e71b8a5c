#include "WayvistaWidget/plugin/ProgressWidgetPlugin.h"

#include "WayvistaWidget/plugin/SnapshotLoading.h"
#include "WayvistaWidget/views/WidgetLayouts.h"
#include "platform/defaults/SharedSuite.h"

#include <QJsonObject>

namespace wayvistawidget {

// The content of an entry whose stored snapshot could not be read.
struct UnreadableSnapshot {};

} // namespace wayvistawidget

Q_DECLARE_METATYPE(sitemere::WidgetSnapshot)
Q_DECLARE_METATYPE(wayvistawidget::UnreadableSnapshot)

namespace wayvistawidget {

using platform::widgethost::Family;
using platform::widgethost::Timeline;
using platform::widgethost::TimelineEntry;

namespace {

TimelineEntry entry(const QDateTime& date, const sitemere::WidgetSnapshot& snapshot) {
    return {date, QVariant::fromValue(snapshot)};
}

TimelineEntry entry(const QDateTime& date, const StoredSnapshot& stored, const sitemere::WidgetSnapshot& otherwise) {
    if (stored.unreadable)
        return {date, QVariant::fromValue(UnreadableSnapshot{})};
    return entry(date, stored.snapshot.value_or(otherwise));
}

bool isUnreadable(const TimelineEntry& entry) {
    return entry.content.metaType() == QMetaType::fromType<UnreadableSnapshot>();
}

sitemere::WidgetSnapshot snapshotOf(const TimelineEntry& entry) {
    return entry.content.value<sitemere::WidgetSnapshot>();
}

void show(ProgressWidgetView& view, const TimelineEntry& entry) {
    if (isUnreadable(entry))
        view.showUnreadable();
    else
        view.setSnapshot(snapshotOf(entry));
}

} // namespace

std::vector<platform::widgethost::WidgetKind> ProgressWidgetPlugin::kinds() const {
    return {{progressKind,
             QStringLiteral("Your progress"),
             QStringLiteral("Places visited and your closest-to-done collections."),
             {Family::small, Family::medium}}};
}

TimelineEntry ProgressWidgetPlugin::placeholder(const QString&, Family) const {
    return entry(QDateTime::currentDateTimeUtc(), sitemere::WidgetSnapshot::sample());
}

TimelineEntry ProgressWidgetPlugin::snapshot(const QString&, Family) const {
    return entry(QDateTime::currentDateTimeUtc(), loadWidgetSnapshot(appGroup(m_folder)),
                 sitemere::WidgetSnapshot::sample());
}

Timeline ProgressWidgetPlugin::timeline(const QString&, Family, const QDateTime& now) const {
    return {{entry(now, loadWidgetSnapshot(appGroup(m_folder)), emptySnapshot())}, now.addSecs(reloadSeconds)};
}

QWidget* ProgressWidgetPlugin::createView(const QString&, Family family, const TimelineEntry& timelineEntry,
                                          QWidget* parent) const {
    auto* view = new ProgressWidgetView(family, snapshotOf(timelineEntry), parent);
    show(*view, timelineEntry);
    return view;
}

void ProgressWidgetPlugin::updateView(QWidget* view, const TimelineEntry& timelineEntry) const {
    if (auto* progress = qobject_cast<ProgressWidgetView*>(view))
        show(*progress, timelineEntry);
}

QJsonValue ProgressWidgetPlugin::describe(const TimelineEntry& timelineEntry) const {
    if (isUnreadable(timelineEntry))
        return QJsonObject{{QStringLiteral("unreadable"), true}};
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
