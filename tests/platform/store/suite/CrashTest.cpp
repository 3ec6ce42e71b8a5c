#include "tests/platform/store/writer/KillDuringCreation.h"
#include "tests/support/StoreHome.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

class CrashTest : public storetest::StoreHomeTest {};

// The numbers the writer printed: each one a save that had returned.
std::vector<int> confirmedSaves(const QByteArray& output) {
    std::vector<int> saves;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) // the last piece may be cut off
        saves.push_back(lines[i].toInt());
    return saves;
}

} // namespace

// Kills a writing process at many points, mid-save included, and checks
// after each kill that the file is sound and holds every save that returned.
TEST_F(CrashTest, AKilledWriterLosesNothingThatWasSaved) {
    const QString file = storePath();
    qint64 confirmedTotal = 0;
    const int runs = 18;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const QString tag = QStringLiteral("run%1").arg(run);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QStringLiteral(STORE_CRASH_WRITER), {file, tag});
        ASSERT_TRUE(writer.waitForStarted());
        // Every third run is killed early, while the file is opened or made;
        // the others after their first save, at a point that differs from run
        // to run so that kills land inside saves.
        QByteArray output;
        const bool early = run % 3 == 0;
        if (!early) {
            while (!output.contains('\n') && writer.state() == QProcess::Running && writer.waitForReadyRead(10000))
                output += writer.readAllStandardOutput();
        }
        const int lifetimeMs = early ? 5 + run : (run * 37) % 60;
        QElapsedTimer alive;
        alive.start();
        while (alive.elapsed() < lifetimeMs && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(2);
            output += writer.readAllStandardOutput();
        }
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished());
        output += writer.readAllStandardOutput();
        ASSERT_TRUE(writer.readAllStandardError().isEmpty());
        const std::vector<int> saves = confirmedSaves(output);
        confirmedTotal += qint64(saves.size());

        if (!QFileInfo::exists(file)) { // killed before it made the file
            ASSERT_TRUE(saves.empty());
            continue;
        }
        storetest::RawFile store(file);
        ASSERT_EQ(store.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const qint64 stored = store
                                  .text(QStringLiteral("SELECT count(*) FROM Note n JOIN Line l ON "
                                                       "l.note = n._pk AND l.body = n.title "
                                                       "WHERE n.title LIKE '%1-%'")
                                            .arg(tag))
                                  .toLongLong();
        // Every returned save is there; at most the one cut off may be too.
        ASSERT_GE(stored, qint64(saves.size()));
        ASSERT_LE(stored, qint64(saves.size()) + 1);
        for (size_t i = 0; i < saves.size(); ++i)
            ASSERT_EQ(saves[i], int(i));
        const qint64 halfSaved = store
                                     .text(QStringLiteral("SELECT count(*) FROM Note n WHERE NOT EXISTS "
                                                          "(SELECT 1 FROM Line l WHERE l.note = n._pk)"))
                                     .toLongLong();
        ASSERT_EQ(halfSaved, 0);
    }
    EXPECT_GT(confirmedTotal, 0);
}

// Kills the writer at points spread over the making of a new store; each
// time, the next launch must open a working store and leave no temporary file.
// bench_store_creation_kills does the same a hundred times and more.
TEST_F(CrashTest, AKillWhileANewStoreIsMadeNeverLocksTheNextLaunchOut) {
    const auto measured =
        storekill::run(STORE_CRASH_WRITER, path(QStringLiteral("measure/Wayvista.store")), std::nullopt);
    ASSERT_TRUE(measured.writerOpened);
    const int runs = 8;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const auto delay = measured.openingTook * run / (runs - 1);
        const auto outcome =
            storekill::run(STORE_CRASH_WRITER, path(QStringLiteral("run%1/Wayvista.store").arg(run)), delay);
        ASSERT_TRUE(outcome.started);
        EXPECT_EQ(outcome.refused, std::nullopt);
        EXPECT_FALSE(outcome.leftovers);
    }
}
