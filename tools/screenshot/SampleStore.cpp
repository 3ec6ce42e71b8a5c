// Fills the record store of a throw-away home with a plausible history (visits over three years, a few wishes, three cruises) for screenshots.
//
//   screenshot-sample <Info.json>
//
// Uses the XDG_* folders of the environment, exactly as the program does;
// tools/screenshot/screenshot runs it in its temporary home when given
// --sample. Never point it at a real home: it adds records.
#include "Wayvista/model/AppModel.h"
#include "Wayvista/model/StartupCatalogs.h"
#include "Wayvista/model/SuiteDefaults.h"
#include "Wayvista/screens/place/PhotoTools.h"
#include "records/SharedModelContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

sitemere::Date day(int year, int month, int dayOfMonth) {
    return sitemere::Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::utc()));
}

std::optional<sitemere::CruisePort> port(const sitemere::PortCatalog& ports, int index) {
    if (ports.ports().empty())
        return std::nullopt;
    return ports.ports()[std::size_t(index) % ports.ports().size()];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot-sample <Info.json>\n");
        return 2;
    }
    QFile infoFile(QString::fromLocal8Bit(argv[1]));
    if (!infoFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "screenshot-sample: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString group = QJsonDocument::fromJson(infoFile.readAll()).object().value("WayvistaAppGroup").toString();

    auto opened = records::openModelContainer({group, QString(), false});
    if (!opened.container) {
        std::fprintf(stderr, "screenshot-sample: no record store could be opened\n");
        return 1;
    }
    QTemporaryDir settings;
    auto defaults = std::make_shared<wayvista::SuiteDefaults>(
        platform::defaults::Suite(settings.filePath(QStringLiteral("defaults.json"))));
    wayvista::AppModel model(defaults, wayvista::StartupCatalogs::fromBundle());
    platform::store::Context& context = opened.container->mainContext();
    model.reload(context);

    // Every seventh zoo and aquarium, every fifth NFL and NBA venue and a few
    // parks, dated across three years; a dozen wishes.
    int visits = 0;
    int wishes = 0;
    const auto visitEvery = [&](const sitemere::CollectionID& collection, int step, int offset) {
        const std::vector<sitemere::Place> members = model.catalog().places(collection);
        for (std::size_t index = std::size_t(offset); index < members.size(); index += std::size_t(step)) {
            const int n = visits++;
            model.addVisit(members[index], day(2023 + n % 3, 1 + n % 12, 1 + n % 27), context);
        }
    };
    visitEvery(sitemere::CollectionID::zoos(), 7, 0);
    visitEvery(sitemere::CollectionID::aquariums(), 7, 3);
    visitEvery(sitemere::CollectionID::league(sitemere::League::nfl), 5, 1);
    visitEvery(sitemere::CollectionID::league(sitemere::League::nba), 5, 2);
    visitEvery(sitemere::CollectionID::usNationalParks(), 4, 0);
    for (const sitemere::Place& place : model.catalog().places(sitemere::CollectionID::worldNationalParks())) {
        if (wishes++ >= 12)
            break;
        model.toggleWantToGo(place, context);
    }

    const sitemere::PortCatalog& ports = model.ports();
    const auto cruise = [&](const char* name, const char* ship, sitemere::CruiseStatus status, sitemere::Date start,
                            sitemere::Date end, int firstPort, int calls) {
        sitemere::Cruise made;
        made.id = QUuid::createUuid();
        made.name = QString::fromUtf8(name);
        made.ship = QString::fromUtf8(ship);
        made.line = QStringLiteral("Northern Star Line");
        made.status = status;
        made.startDate = start;
        made.endDate = end;
        made.start = port(ports, firstPort);
        made.end = port(ports, firstPort);
        for (int call = 1; call <= calls; ++call) {
            if (auto stop = port(ports, firstPort + call * 3))
                made.calls.push_back(*stop);
        }
        model.saveCruise(made, context);
    };
    cruise("Norwegian Fjords", "Aurora", sitemere::CruiseStatus::sailed, day(2024, 6, 2), day(2024, 6, 9), 40, 4);
    cruise("Caribbean Winter", "Seabreeze", sitemere::CruiseStatus::sailed, day(2023, 2, 11), day(2023, 2, 18), 120, 5);
    cruise("Alaska Inside Passage", "Polaris", sitemere::CruiseStatus::booked, day(2026, 7, 5), day(2026, 7, 12), 200,
           4);
    cruise("Greek Isles", "", sitemere::CruiseStatus::wishlist, day(2027, 5, 1), day(2027, 5, 1), 300, 10);

    // The first zoo gets a history worth a look in its detail: a second,
    // rated visit with a note and three photos. And a home, so the bucket
    // list sorts by distance.
    const std::vector<sitemere::Place> zoos = model.catalog().places(sitemere::CollectionID::zoos());
    if (!zoos.empty()) {
        if (auto visit = model.addVisit(zoos.front(), day(2025, 8, 14), context)) {
            visit->setNote(QStringLiteral("Red pandas at feeding time; the new savanna walk is huge."));
            visit->setRating(4);
            for (int i = 0; i < 3; ++i) {
                QImage picture(1200, 900, QImage::Format_RGB32);
                QPainter painter(&picture);
                QLinearGradient sky(0, 0, 0, 900);
                sky.setColorAt(0, QColor::fromHsv(200 + i * 20, 120, 230));
                sky.setColorAt(1, QColor::fromHsv(90 + i * 15, 160, 140));
                painter.fillRect(picture.rect(), sky);
                painter.setBrush(QColor::fromHsv(30 + i * 40, 200, 220));
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QPointF(300 + i * 250, 500), 160, 120);
                painter.end();
                if (auto prepared = wayvista::photos::preparePhoto(wayvista::photos::jpeg(picture, 90))) {
                    records::VisitPhoto photo(prepared->picture, prepared->thumbnail);
                    photo.setCreated(sitemere::Date::now().addingSeconds(i));
                    context.insert(photo);
                    photo.setVisit(*visit);
                }
            }
            model.saveOrRollBack(context);
        }
        std::fprintf(stdout, "screenshot-sample: --select %s shows two visits with photos\n",
                     qPrintable(zoos.front().id));
    }
    model.setHome(QStringLiteral("Denver, Colorado"), 39.74, -104.99, context);

    model.reload(context);
    std::fprintf(stdout, "screenshot-sample: %d visits, %d wishes, %zu cruises\n", visits, std::min(wishes, 12),
                 model.cruises().size());
    return 0;
}
