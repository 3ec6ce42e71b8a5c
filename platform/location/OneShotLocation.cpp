/*
 * Answers a single caller with one position fix, or with nothing when none can be had in time. A
 * request starts the timer, runs the optional probe, then creates the position source on first
 * need, keeps it for later requests and asks it for an update. Success, error, timeout,
 * destruction and replacement by a newer request all meet in finish(), which answers the stored
 * waiter at most once. A generation number keeps a late probe reply from acting for a later
 * request.
 */
#include "platform/location/OneShotLocation.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGeoPositionInfoSource>
#include <QTimer>

#include <cmath>
#include <utility>

namespace platform::location {

namespace {

const QString geoclueService = QStringLiteral("org.freedesktop.GeoClue2");

// Asks the system bus for a list of names and answers whether GeoClue is in
// it: among the services the bus can start, or among those running.
void askBus(QObject* context, const QString& method, std::function<void(std::optional<bool>)> answer) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Without a bus the answer comes at once, inside this call; otherwise it comes later, from
        // the event loop.
        answer(std::nullopt);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         const QDBusPendingReply<QStringList> reply = *finished;
                         if (reply.isError())
                             answer(std::nullopt);
                         else
                             answer(reply.value().contains(geoclueService));
                     });
}

} // namespace

OneShotLocation::Options OneShotLocation::geoclue(const QString& desktopID) {
    Options options;
    options.makeSource = [desktopID](QObject* parent) {
        return QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                    {{QStringLiteral("desktopId"), desktopID}}, parent);
    };
    options.probe = [](QObject* context, std::function<void(bool)> present) {
        askBus(context, QStringLiteral("ListActivatableNames"), [context, present](std::optional<bool> activatable) {
            // Only a clear no leads to the second question, since a service the bus cannot start
            // may still be running. A failed query counts as absent without asking again.
            if (!activatable || *activatable) {
                present(activatable.value_or(false));
                return;
            }
            askBus(context, QStringLiteral("ListNames"),
                   [present](std::optional<bool> running) { present(running.value_or(false)); });
        });
    };
    return options;
}

OneShotLocation::OneShotLocation(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_timeout(new QTimer(this)) {
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

OneShotLocation::~OneShotLocation() {
    if (m_source)
        m_source->disconnect(this);
    finish(std::nullopt);
}

void OneShotLocation::request(QObject* context, Answer answer) {
    // The earlier caller gets none rather than waiting for ever.
    finish(std::nullopt);
    // Lets the probe's reply tell whether its own request is still the current one: if request 1
    // is replaced by request 2 while the probe runs, the reply for 1 finds generation 2 waiting
    // and stops.
    const quint64 generation = ++m_generation;
    m_waiter = Waiter{context, std::move(answer), generation};
    // Started before the probe, so that one time limit covers probe and source together.
    m_timeout->start(m_options.timeout);
    if (!m_options.probe) {
        askSource(generation);
        return;
    }
    m_options.probe(this, [this, generation](bool present) {
        if (!m_waiter || m_waiter->generation != generation)
            return;
        if (!present) {
            setAccess(Access::unavailable);
            finish(std::nullopt);
            return;
        }
        askSource(generation);
    });
}

// Drops the waiter without answering it; an update or error that still arrives finds nobody
// waiting and is ignored.
void OneShotLocation::cancel() {
    m_waiter.reset();
    m_timeout->stop();
}

void OneShotLocation::askSource(quint64 generation) {
    if (!m_source && m_options.makeSource) {
        m_source = m_options.makeSource(this);
        if (m_source) {
            // Queued: some sources answer inside requestUpdate(), and a caller
            // is never answered from inside its own request.
            connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &OneShotLocation::positionUpdated,
                    Qt::QueuedConnection);
            connect(
                m_source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error error) { sourceFailed(int(error)); }, Qt::QueuedConnection);
            connect(m_source, &QObject::destroyed, this, &OneShotLocation::sourceDestroyed);
        }
    }
    if (!m_source) {
        setAccess(Access::unavailable);
        finish(std::nullopt);
        return;
    }
    if (!m_waiter || m_waiter->generation != generation)
        return;
    const int timeout = int(m_options.timeout.count());
    // QGeoPositionInfoSource reports an error for a timeout below its minimum interval, so the
    // larger value is passed: 500 ms wanted with a minimum of 1000 gives 1000. The wait itself
    // still ends with m_timeout, after 500.
    m_source->requestUpdate(std::max(timeout, m_source->minimumUpdateInterval()));
}

std::optional<LocationFix> fixFrom(const QGeoPositionInfo& info, const QDateTime& now,
                                   std::chrono::milliseconds maxAge) {
    const QGeoCoordinate coordinate = info.coordinate();
    if (!info.isValid() || !coordinate.isValid())
        return std::nullopt;
    // With a maxAge of 60 seconds, a fix stamped 61 seconds ago is dropped and one of exactly 60
    // passes. A fix without a valid timestamp passes too, as its age cannot be told.
    if (info.timestamp().isValid() && info.timestamp().msecsTo(now) > maxAge.count())
        return std::nullopt;
    LocationFix fix{coordinate.latitude(), coordinate.longitude(), std::nullopt, info.timestamp()};
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)) {
        const double accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
        // A NaN, infinite or negative accuracy leaves the field empty but keeps the fix.
        if (std::isfinite(accuracy) && accuracy >= 0)
            fix.horizontalAccuracy = accuracy;
    }
    return fix;
}

void OneShotLocation::positionUpdated(const QGeoPositionInfo& info) {
    if (!m_waiter)
        return;
    // A stale or empty update is not an answer: keep waiting for a real one
    // until the time runs out.
    auto fix = fixFrom(info, QDateTime::currentDateTimeUtc(), m_options.maxAge);
    if (!fix)
        return;
    // Set before the answer goes out, so that a caller reading the access from inside it sees the
    // new state.
    setAccess(Access::allowed);
    finish(std::move(fix));
}

void OneShotLocation::sourceFailed(int error) {
    if (!m_waiter)
        return;
    // Other errors leave the last known access standing; the caller gets an empty answer in each
    // case.
    switch (QGeoPositionInfoSource::Error(error)) {
    case QGeoPositionInfoSource::AccessError:
        setAccess(Access::denied);
        break;
    case QGeoPositionInfoSource::ClosedError:
        setAccess(Access::unavailable);
        break;
    default:
        break;
    }
    finish(std::nullopt);
}

void OneShotLocation::sourceDestroyed() {
    // Cleared before finish(), whose callback may make a new request: askSource() then creates a
    // fresh source instead of using the one being destroyed.
    m_source = nullptr;
    finish(std::nullopt);
}

void OneShotLocation::finish(std::optional<LocationFix> fix) {
    if (!m_waiter)
        return;
    // Cleared before the answer runs, so that the caller may ask again from
    // inside it.
    Waiter waiter = std::move(*m_waiter);
    m_waiter.reset();
    m_timeout->stop();
    // A request made with a null context is dropped here unanswered.
    if (waiter.context && waiter.answer)
        waiter.answer(std::move(fix));
}

void OneShotLocation::setAccess(Access access) {
    if (m_access == access)
        return;
    m_access = access;
    emit accessChanged();
}

} // namespace platform::location
