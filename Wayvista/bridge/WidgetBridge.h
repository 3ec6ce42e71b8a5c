// The application's side of the widget: the snapshot it publishes and the reload it asks for.
#pragma once

#include "Wayvista/model/Progress.h"
#include "domain/places/PlaceCatalog.h"
#include "domain/support/Date.h"
#include "records/SharedModelContainer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace wayvista {

class AppModel;

// The application's side of the widget: after every reload it leaves a
// snapshot of the user's progress in the defaults it shares with the widget
// program, and asks the widget host to reload when the snapshot changed.
//
// The snapshot's compact JSON text is kept, as a string, under
// WidgetSnapshot::defaultsKey of the application group's shared suite.
class WidgetBridge {
  public:
    enum class Outcome {
        noAppGroup,  // no usable "WayvistaAppGroup": nothing written
        unchanged,   // the stored bytes are the same: nothing written, no reload asked
        written,     // stored, and the widget host told to reload
        writeFailed, // the shared defaults refused the write; the old value stays
    };

    // The program's "WayvistaAppGroup" when it is a string (an empty string
    // is returned as it is).
    static std::optional<QString> appGroupID();

    // The catalog name of the place with the newest visit: per record its
    // first visit in sorted order (dated before undated), its date or else its
    // creation time; the latest wins, the first met on a tie. None when no
    // record has a visit or the winner is not in the catalog.
    static std::optional<QString> latestPlaceName(const Progress::RecordMap& records,
                                                  const sitemere::PlaceCatalog& catalog);

    // The encoded snapshot of the model at `now`.
    static QByteArray snapshotBytes(const AppModel& model, sitemere::Date now);

    // Writes the snapshot of the model into the group's shared defaults when
    // its bytes differ from the stored ones.
    static Outcome publish(const AppModel& model, const std::optional<QString>& appGroup, sitemere::Date now);
    // Writes a snapshot's bytes so; any thread.
    static Outcome store(const QByteArray& bytes, const QString& appGroup);

    // Waits until the snapshots that the hook below handed over are stored.
    static void waitForPublishing();

    // The hook to give the app model. A store that had to be opened in memory
    // holds none of the user's records, so its empty snapshot would wipe the
    // widget's real one: with such a store nothing is published. Nor with one
    // that is only read: nothing in it changes, and its folder stays as it is.
    static std::function<void(AppModel&)> publisherFor(const records::ContainerReport& store);
};

// The program's group, the current time. The snapshot is made at once and
// stored on the thread pool, in the order made; the program waits for the
// pool before it ends.
void publishWidgetSnapshot(AppModel& model);

} // namespace wayvista
