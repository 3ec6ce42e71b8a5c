// Numbers no history could have, stored in the widget's snapshot: the real host
// draws the widget saying it couldn't read the progress, never the numbers.
#include "tests/platform/widgethost/HostRun.h"
#include "tests/support/TempHome.h"

#include "PlacesData/PlacesData.h"
#include "WayvistaWidget/plugin/SnapshotBounds.h"
#include "domain/widget/WidgetSnapshot.h"
#include "platform/defaults/SharedSuite.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using widgethosttest::HostRun;
using widgethosttest::runHost;

namespace {

// The group the plug-in's information file names.
const QString group = QStringLiteral("Wayvista");

// Stores `json` as the widget's snapshot in `home` and renders the small widget.
QImage renderSmall(const QTemporaryDir& home, const QString& json) {
    {
        const testsupport::ScopedXdgHome xdg(home);
        auto shared = platform::defaults::SharedSuite::open(group);
        if (!shared || !shared->set(sitemere::WidgetSnapshot::defaultsKey, json))
            return {};
    }
    const QString out = QDir(home.path()).filePath(QStringLiteral("small.png"));
    QFile::remove(out);
    const HostRun run = runHost({"--render", "small", out}, home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

using Change = std::function<void(QJsonObject&)>;

Change set(const char* key, double value) {
    return [key, value](QJsonObject& snapshot) { snapshot.insert(QLatin1String(key), value); };
}

// The first row's counts.
Change firstRow(double visited, double total) {
    return [visited, total](QJsonObject& snapshot) {
        QJsonArray rows = snapshot.value("rows").toArray();
        QJsonObject row = rows.at(0).toObject();
        row.insert("visited", visited);
        row.insert("total", total);
        rows.replace(0, row);
        snapshot.insert("rows", rows);
    };
}

QString sampleWith(const Change& change) {
    QJsonObject snapshot = sitemere::WidgetSnapshot::sample().toJson();
    change(snapshot);
    return QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(WidgetSnapshotBounds, ImpossibleNumbersShowCouldNotReadYourProgress) {
    QTemporaryDir home;
    // What the widget shows for a snapshot that does not decode at all.
    const QImage unreadable = renderSmall(home, QStringLiteral("{\"placesVisited\": \"lots\"}"));
    ASSERT_FALSE(unreadable.isNull());

    const struct {
        const char* name;
        Change change;
    } impossible[] = {
        {"negative places", set("placesVisited", -5)},
        {"negative countries", set("countries", -1000000000)},
        {"negative continents", set("continents", -1)},
        {"more continents than the world has", set("continents", 8)},
        {"more countries than two letters can name", set("countries", 677)},
        {"more places than anyone visits", set("placesVisited", 1000000000)},
        {"one place beyond the bound", set("placesVisited", double(wayvistawidget::maximumPlaceCount + 1))},
        {"a fraction of a place", set("placesVisited", 2.5)},
        {"a number too large to be whole", set("placesVisited", 1e308)},
        {"more visited than the collection holds", firstRow(500, 30)},
        {"negative visited", firstRow(-3, 30)},
        {"a negative total", firstRow(0, -30)},
        {"a collection larger than any", firstRow(22, 1e12)},
        {"a fraction of a visit", firstRow(0.5, 30)},
    };
    for (const auto& test : impossible) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(renderSmall(home, sampleWith(test.change)) == unreadable) << "the numbers were drawn";
    }

    // Numbers at the edges of what can be are drawn.
    const struct {
        const char* name;
        Change change;
    } possible[] = {
        {"the sample", [](QJsonObject&) {}},
        {"every place of a collection", firstRow(30, 30)},
        {"an empty collection", firstRow(0, 0)},
        {"every continent", set("continents", 7)},
        {"the most places shown", set("placesVisited", double(wayvistawidget::maximumPlaceCount))},
        {"the largest collection shown",
         firstRow(double(wayvistawidget::maximumPlaceCount), double(wayvistawidget::maximumPlaceCount))},
    };
    for (const auto& test : possible) {
        SCOPED_TRACE(test.name);
        const QImage drawn = renderSmall(home, sampleWith(test.change));
        EXPECT_FALSE(drawn.isNull());
        EXPECT_FALSE(drawn == unreadable) << "drawn as unreadable";
    }
}

// The bound on places stays clear of the catalog, which every collection is
// drawn from and every visit is recorded against.
TEST(WidgetSnapshotBounds, TheShippedCatalogStaysWithinThePlaceBound) {
    const auto catalog = placesdata::loadPlaceCatalog();
    ASSERT_TRUE(catalog) << catalog.error().describe().toStdString();
    EXPECT_LE(qint64(catalog.value().places().size()), wayvistawidget::maximumPlaceCount);
}
