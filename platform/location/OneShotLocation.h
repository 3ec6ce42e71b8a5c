// One location fix on request: the desktop's location service turned into a
// single answer, a fix or none, delivered once to the one caller that waits.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QGeoPositionInfo;
class QGeoPositionInfoSource;
class QTimer;

namespace platform::location {

struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    // Radius of the likely position in metres; none when the service gave
    // none or gave something that is not a number.
    std::optional<double> horizontalAccuracy;
    QDateTime timestamp;
};

// What the last request learnt about the service.
enum class Access {
    unknown,     // nothing asked yet, or the last request ran out of time
    allowed,     // a fix came
    denied,      // the service refused this program
    unavailable, // there is no location service on this computer
};

class OneShotLocation : public QObject {
    Q_OBJECT
  public:
    using Answer = std::function<void(std::optional<LocationFix>)>;
    // Makes the position source; null when there is none.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;
    // Finds out, without blocking, whether a location service can be reached.
    using ServiceProbe = std::function<void(QObject* context, std::function<void(bool present)>)>;

    struct Options {
        SourceFactory makeSource;
        ServiceProbe probe; // none: the source alone decides
        std::chrono::milliseconds timeout{30000};
        // A fix older than this is a cached one, not where the user is now.
        std::chrono::milliseconds maxAge{120000};
    };

    // The GeoClue2 plug-in, asked for by name so that no other source (which
    // might probe serial ports) is ever tried, with the desktop id under
    // which the service shows and remembers the user's permission.
    static Options geoclue(const QString& desktopID);

    explicit OneShotLocation(Options options, QObject* parent = nullptr);
    // A caller still waiting is answered with none.
    ~OneShotLocation() override;

    // Asks for one fix. `answer` is called once, on this thread, unless
    // `context` is gone by then: later with what the service says, or at once
    // with none when there is no service to ask. A caller already waiting is
    // answered with none first.
    void request(QObject* context, Answer answer);
    bool isWaiting() const { return m_waiter.has_value(); }
    // Forgets the waiting caller without answering it: for a caller that is
    // going away and owns this service, so its answer would come too late.
    void cancel();

    Access access() const { return m_access; }
    bool isDenied() const { return m_access == Access::denied; }

  signals:
    void accessChanged();

  private:
    struct Waiter {
        QPointer<QObject> context;
        Answer answer;
        quint64 generation = 0;
    };

    void askSource(quint64 generation);
    void positionUpdated(const QGeoPositionInfo& info);
    void sourceFailed(int error);
    void sourceDestroyed();
    void finish(std::optional<LocationFix> fix);
    void setAccess(Access access);

    Options m_options;
    QGeoPositionInfoSource* m_source = nullptr;
    QTimer* m_timeout;
    std::optional<Waiter> m_waiter;
    quint64 m_generation = 0;
    Access m_access = Access::unknown;
};

// Reads a fix out of a position update: none for an invalid coordinate, or
// for a timestamp older than `maxAge` before `now`.
std::optional<LocationFix> fixFrom(const QGeoPositionInfo& info, const QDateTime& now,
                                   std::chrono::milliseconds maxAge);

} // namespace platform::location
