// What the record store says of the user's progress: the visit log, records, home, badges and cruises.
#pragma once

#include "domain/cruises/Cruise.h"
#include "domain/cruises/CruiseTally.h"
#include "domain/progress/Badge.h"
#include "domain/progress/VisitLog.h"
#include "records/CruiseRecord.h"
#include "records/HomeSetting.h"
#include "records/PlaceRecords.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::store {
class Context;
}

namespace sitemere {
class PlaceCatalog;
}

namespace wayvista {

class Presentation;
class Selection;

// Everything derived from the record store, rebuilt by every reload. Every
// NOTIFY signal fires only when the value really changed. Main thread only.
//
// A reload also keeps the rest in step: a cruise that is gone is no longer
// selected, a newly earned badge is toasted, and the globe is asked to show
// the records again.
class Progress : public QObject {
    Q_OBJECT

  public:
    using RecordMap = std::map<QString, records::PlaceRecord>;
    using CruiseRecordMap = std::map<QUuid, records::CruiseRecord>;
    using OptionalHome = std::optional<records::HomeSetting>;
    using BadgeStatusList = std::vector<sitemere::BadgeStatus>;
    using CruiseList = std::vector<sitemere::Cruise>;

  private:
    Q_PROPERTY(sitemere::VisitLog log READ log NOTIFY logChanged)
    Q_PROPERTY(RecordMap records READ records NOTIFY recordsChanged)
    Q_PROPERTY(OptionalHome home READ home NOTIFY homeChanged)
    Q_PROPERTY(BadgeStatusList badgeStatus READ badgeStatus NOTIFY badgeStatusChanged)
    Q_PROPERTY(CruiseList cruises READ cruises NOTIFY cruisesChanged)
    Q_PROPERTY(CruiseRecordMap cruiseRecords READ cruiseRecords NOTIFY cruiseRecordsChanged)
    Q_PROPERTY(sitemere::CruiseTally cruiseTally READ cruiseTally NOTIFY cruiseTallyChanged)

  public:
    // The catalog, selection and presentation must outlive it.
    Progress(const sitemere::PlaceCatalog& catalog, Selection& selection, Presentation& presentation,
             QObject* parent = nullptr);
    ~Progress() override;

    const sitemere::VisitLog& log() const { return m_log; }
    const RecordMap& records() const { return m_records; }
    const OptionalHome& home() const { return m_home; }
    const BadgeStatusList& badgeStatus() const { return m_badgeStatus; }
    const CruiseList& cruises() const { return m_cruises; }
    const CruiseRecordMap& cruiseRecords() const { return m_cruiseRecords; }
    const sitemere::CruiseTally& cruiseTally() const { return m_cruiseTally; }

    // The reload cycle: rebuilds every derived field from the context. Merges
    // and deletions of duplicates stay pending; the reload never saves. When
    // the records cannot be read everything stays as it was (and the log
    // says so).
    void reload(platform::store::Context& context);
    static CruiseList cruises(const CruiseRecordMap& records);
    // The last step of every reload that read the records.
    void setAfterReload(std::function<void()> step) { m_afterReload = std::move(step); }

    // A record of the place just inserted in a context, known at once so
    // that the next look-up for the place finds it.
    void addRecord(const QString& placeID, const records::PlaceRecord& record);

    // Computed on every call: the ports of the cruises that are not in the
    // port catalog, by name, and the cruise tally in one line.
    std::vector<sitemere::CruisePort> customPorts() const;
    QString cruiseTallyText() const;

  signals:
    void logChanged();
    void recordsChanged();
    void homeChanged();
    void badgeStatusChanged();
    void cruisesChanged();
    void cruiseRecordsChanged();
    void cruiseTallyChanged();

    // The pins, the log or the cruises may have changed.
    void globeContentChanged(bool frame);

  private:
    // Reloading the cruises: the newest record of each cruise (older
    // duplicates are deleted in the context), then what they give.
    struct CruiseReload;
    static CruiseRecordMap newestCruiseRecords(platform::store::Context& context);
    void applyCruises(CruiseReload reloaded);
    void setLog(sitemere::VisitLog log);
    void setRecords(RecordMap records);
    void setHome(OptionalHome home);
    void setBadgeStatus(BadgeStatusList status);
    void setCruises(CruiseList cruises);
    void setCruiseRecords(CruiseRecordMap records);
    void setCruiseTally(sitemere::CruiseTally tally);

    const sitemere::PlaceCatalog& m_catalog;
    Selection& m_selection;
    Presentation& m_presentation;
    std::function<void()> m_afterReload;

    sitemere::VisitLog m_log;
    RecordMap m_records;
    OptionalHome m_home;
    BadgeStatusList m_badgeStatus;
    CruiseList m_cruises;
    CruiseRecordMap m_cruiseRecords;
    sitemere::CruiseTally m_cruiseTally;
};

} // namespace wayvista
