// The share layer: whole-file saves, hand-off files for other programs, the
// clipboard and the menu that drives them.
#include "platform/share/DesktopShareService.h"
#include "platform/share/FileWriting.h"
#include "platform/share/RecordingShareService.h"
#include "platform/share/ShareMenu.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform::share;

namespace {

// A missing or unreadable file reads as empty bytes, so a comparison with expected content fails
// as an ordinary mismatch.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes the picture afresh on every call. The clipboard test compares the bytes of two separate
// calls, so the result has to stay the same each time: fixed size, one colour, nothing that
// varies.
QByteArray tinyPng() {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which therefore has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The last field is the subject: the email test finds "My places" again after --subject. The name
// is passed on unaltered, so a test can hand in one that is not fit for a file.
ShareItem pngItem(const QString& name) {
    return {ShareItem::Kind::image, tinyPng(), name, QStringLiteral("My places")};
}

} // namespace

TEST(ShareFileNames, AreSafeWhateverTheNameHolds) {
    // Slashes and control characters become dashes, and a name that is empty or starts with a dot
    // gets "shared" in front. So "../../etc/passwd" first turns into "..-..-etc-passwd" and then,
    // because of its leading dot, into "shared..-..-etc-passwd". Spaces and the en dash stay.
    const std::pair<QString, QString> cases[] = {
        {"Wayvista \u2013 my places.png", "Wayvista \u2013 my places.png"},
        {"AC/DC tour.png", "AC-DC tour.png"},
        {"../../etc/passwd", "shared..-..-etc-passwd"},
        {".hidden.png", "shared.hidden.png"},
        {"", "shared"},
        {"tab\there.csv", "tab-here.csv"},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(safeFileName(name), safe) << name.toStdString();
}

TEST(WholeFileWrites, ReplaceTheFileOrLeaveTheOldOneAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("visits.csv");
    // The result is an optional error message, so false means that the write succeeded.
    ASSERT_FALSE(writeWholeFile(path, "old"));
    ASSERT_FALSE(writeWholeFile(path, "new"));
    EXPECT_EQ(readAll(path), "new");

    // A folder in the way cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    const auto error = writeWholeFile(dir.filePath("taken.png"), "x");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith("Couldn't save \u201ctaken.png\u201d")) << error->toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.png")).isDir());
}

TEST(WholeFileWrites, InAReadOnlyFolderFailAndLeaveTheFolderAsItWas) {
    // Permission bits do not hold the superuser back, so the write expected to fail below would
    // succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    QTemporaryDir dir;
    const QString path = dir.filePath("poster.png");
    ASSERT_FALSE(writeWholeFile(path, "before"));
    // The folder can still be listed and entered, but no entry can be added, renamed or removed.
    // The file itself stays writable, so the failure expected next comes from the folder: the new
    // content may not be written over the old file in place.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(writeWholeFile(path, "after"));
    EXPECT_EQ(readAll(path), "before");
    // Hidden files are counted too, so a temporary file left behind under a dot name would make
    // this two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Write permission has to come back before `dir` goes out of scope, or the temporary folder
    // could not delete its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DesktopShare, SaveWritesWhereThePersonChoseAndCancelWritesNothing) {
    QTemporaryDir dir;
    DesktopShareService service(dir.filePath("handoff"));
    QString chosen = dir.filePath("chosen.png");
    ShareItem offered;
    // Stands in for the file dialog. It captures `chosen` by reference, so changing that variable
    // later changes the answer to the next save.
    service.askWhereToSave = [&](QWidget*, const ShareItem& item) {
        offered = item;
        return chosen;
    };
    const ShareItem item = pngItem("Wayvista \u2013 my places.png");
    SaveOutcome outcome = service.save(item, nullptr);
    EXPECT_EQ(outcome.status, SaveOutcome::Status::saved);
    EXPECT_EQ(readAll(chosen), item.data);
    EXPECT_EQ(offered.fileName, item.fileName);

    // An empty path is how the dialog reports that the person cancelled.
    chosen.clear();
    outcome = service.save(item, nullptr);
    EXPECT_EQ(outcome.status, SaveOutcome::Status::cancelled);
    // The one file is chosen.png from the first save; the filter leaves folders out, so a hand-off
    // folder would not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(DesktopShare, OpenAndEmailHandAFileInTheCacheToTheDesktop) {
    QTemporaryDir dir;
    const QString handOff = dir.filePath("handoff");
    DesktopShareService service(handOff);
    QUrl opened;
    std::function<void()> failLater;
    // Returning true means the desktop took the request. The failure callback is kept rather than
    // called, so the test can play a desktop that answers only later.
    service.openUrl = [&](const QUrl& url, std::function<void()> failed) {
        opened = url;
        failLater = std::move(failed);
        return true;
    };
    QString program;
    QStringList arguments;
    service.startProgram = [&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    };
    const ShareItem item = pngItem("AC/DC.png");
    QStringList later;
    // No error at this point says only that the hand-over worked; `later` collects what is
    // reported afterwards.
    EXPECT_FALSE(service.open(item, [&](const QString& reason) { later << reason; }));
    ASSERT_TRUE(opened.isLocalFile());
    EXPECT_TRUE(opened.toLocalFile().startsWith(handOff + "/"));
    // The slash in "AC/DC.png" would otherwise name a subfolder, so the file goes by its cleaned
    // name.
    EXPECT_TRUE(opened.toLocalFile().endsWith("/AC-DC.png"));
    EXPECT_EQ(readAll(opened.toLocalFile()), item.data);

    if (QStandardPaths::findExecutable("xdg-email").isEmpty())
        GTEST_SKIP() << "xdg-email is not installed";
    EXPECT_FALSE(service.email(item));
    EXPECT_TRUE(program.endsWith("/xdg-email"));
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--subject", "My places", "--attach"}));
    EXPECT_NE(arguments.at(3), opened.toLocalFile()); // a file of its own
    EXPECT_EQ(readAll(arguments.at(3)), item.data);

    // Nothing that can open it is a message, not silence: at once, or when
    // the desktop answers later.
    ASSERT_TRUE(failLater);
    EXPECT_TRUE(later.isEmpty());
    // Plays the late answer, which has to reach the callback given to open() and name the file as
    // it was handed over.
    failLater();
    ASSERT_EQ(later.size(), 1);
    EXPECT_TRUE(later.front().contains("AC-DC.png"));
    // Now the desktop refuses at once, so the reason comes back as the return value and the
    // callback can be empty.
    service.openUrl = [](const QUrl&, std::function<void()>) { return false; };
    const auto error = service.open(item, {});
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("AC-DC.png"));

    DesktopShareService::removeLeftovers(handOff);
    // Holds whether the hand-off folder was emptied or removed altogether, since a folder that
    // does not exist lists no entries.
    EXPECT_TRUE(QDir(handOff).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(DesktopShare, CopyPutsAPngOrTextOnTheClipboard) {
    QTemporaryDir dir;
    DesktopShareService service(dir.filePath("handoff"));
    service.copy(pngItem("x.png"));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->data("image/png"), tinyPng());
    // The picture has to be offered as an image as well as raw PNG bytes, for programs that ask
    // for one or the other.
    EXPECT_TRUE(mime->hasImage());

    service.copy({ShareItem::Kind::text, "Place,Date\nZoo,2024-01-02\n", "Wayvista visits.csv", {}});
    EXPECT_EQ(QApplication::clipboard()->text(), "Place,Date\nZoo,2024-01-02\n");
}

TEST(ShareMenu, EachActionSharesTheItemOfTheMomentAndReportsFailures) {
    RecordingShareService service;
    service.openError = QStringLiteral("No program to open it was found.");
    std::optional<ShareItem> current = pngItem("first.png");
    std::vector<std::pair<QString, bool>> reports;
    // The menu gets a function instead of an item, and `current` is captured by reference, so each
    // action sees the value at the moment it is triggered.
    ShareMenu menu(
        service, ShareItem::Kind::image, [&] { return current; },
        [&](const QString& message, bool failed) { reports.emplace_back(message, failed); });

    QStringList titles;
    for (QAction* action : menu.actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Copy Image", "Save\u2026", "Open in Image Viewer", "Email\u2026"}));

    current = pngItem("second.png");
    // Actions are looked up by object name. If one is renamed, findChild returns null and this
    // line crashes instead of failing a check.
    menu.findChild<QAction*>("shareSave")->trigger();
    menu.findChild<QAction*>("shareOpen")->trigger();
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0].kind, RecordingShareService::Call::Kind::save);
    EXPECT_EQ(service.calls[0].item.fileName, "second.png");
    ASSERT_EQ(reports.size(), 2u);
    // The message names here.png although the item is second.png: it goes by where the file was
    // saved, not by the name that was offered.
    EXPECT_EQ(reports[0], std::make_pair(QStringLiteral("Saved \u201chere.png\u201d"), false));
    // A file no program opened loses nothing: a notice, not an alarm.
    EXPECT_EQ(reports[1], std::make_pair(*service.openError, false));

    // Nothing to share yet: the actions do nothing.
    current.reset();
    menu.findChild<QAction*>("shareCopy")->trigger();
    // Still the two calls from before: with no item, the copy never reaches the service.
    EXPECT_EQ(service.calls.size(), 2u);
}
