// The updater's own windows: plain text, window-modal, one answer each, and the promise of daily checks only while they run.
#include "platform/updater/StandardUserDriver.h"
#include "platform/updater/UpdaterWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::updater::StandardUserDriver;
using platform::updater::UpdateChoice;
using platform::updater::UpdateItem;

// Three rounds, because handling one batch of events can post more, and a handler run in one round
// may call deleteLater(). DeferredDelete events are sent explicitly since processEvents() called
// outside a running event loop can leave them queued, and a closed window would then linger.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The main window belongs to the fixture and each driver to a test body, so the host window
// outlives the drivers that point to it.
class StandardDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        main.setGeometry(0, 0, 900, 600);
        main.show();
        settle();
    }
    // The host callback captures the fixture, so a driver must not outlive the test that made it.
    // The flag is captured by value because the parameter is gone once make() returns.
    std::unique_ptr<StandardUserDriver> make(bool checksOnItsOwn) {
        StandardUserDriver::Options options;
        options.hostWindow = [this] { return &main; };
        options.checksOnItsOwn = [checksOnItsOwn] { return checksOnItsOwn; };
        options.appName = "Wayvista";
        options.appVersion = "1.0";
        return std::make_unique<StandardUserDriver>(options);
    }
    // Labels are compared whole, and a label that matches nothing gives nullptr, which callers
    // pass straight to the click. The wording in a test's table must therefore follow the window's
    // wording exactly.
    static QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QMainWindow main;
};

TEST_F(StandardDriver, UpToDatePromisesDailyChecksOnlyWhileTheyRun) {
    const struct {
        bool checksOnItsOwn;
        const char* text;
    } cases[] = {
        {true, "Wayvista 1.0 is the newest version. Wayvista checks for updates on its own and will let you know "
               "when there\u2019s a new one."},
        {false, "Wayvista 1.0 is the newest version."},
    };
    for (const auto& c : cases) {
        auto driver = make(c.checksOnItsOwn);
        int acknowledged = 0;
        // The counter is declared inside the loop, so each row starts from zero and an answer from
        // one window cannot make up for a missing one in the next.
        driver->showUpdateNotFound([&] { ++acknowledged; });
        settle();
        QMessageBox* box = driver->messageWindow();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), StandardUserDriver::upToDateTitle);
        EXPECT_EQ(box->text(), StandardUserDriver::upToDateTitle);
        // The expected text holds a curly apostrophe, which takes several bytes in the narrow
        // string, so it is decoded as UTF-8 before comparing.
        EXPECT_EQ(box->informativeText(), QString::fromUtf8(c.text));
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_TRUE(platform::updater::isUpdaterWindow(box));
        QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
        settle();
        // Exactly one: zero would mean the click was lost, two that the click and the closing of
        // the window each reported.
        EXPECT_EQ(acknowledged, 1);
    }
}

TEST_F(StandardDriver, TheFoundUpdateAnswersOnceWhicheverWayItCloses) {
    UpdateItem item;
    item.version = "2.0";
    // The notes mix a list, a script and a remote image. The details shown must hold no "<" at
    // all, yet keep the word "globe" that stands after the script element.
    item.notes = "<ul><li>Faster <script>x()</script>globe</li></ul><img src='https://tracker.example/p.png'>";
    item.notesFormat = "html";
    const struct {
        const char* button;
        UpdateChoice reply;
    } cases[] = {{"Install Update", UpdateChoice::install},
                 {"Skip This Version", UpdateChoice::skip},
                 {"Remind Me Later", UpdateChoice::dismiss},
                 {nullptr, UpdateChoice::dismiss}};
    for (const auto& c : cases) {
        auto driver = make(true);
        // A list rather than the last value, so that a second answer shows: install followed by
        // dismiss would not equal a list of install alone.
        QList<UpdateChoice> replies;
        driver->showUpdateFound(item, {}, [&](UpdateChoice choice) { replies.append(choice); });
        settle();
        QMessageBox* box = driver->foundWindow();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Wayvista 2.0 is available. You have version 1.0.");
        EXPECT_FALSE(box->detailedText().contains('<'));
        EXPECT_TRUE(box->detailedText().contains("globe"));
        if (c.button)
            QTest::mouseClick(buttonNamed(box, c.button), Qt::LeftButton);
        else
            driver->dismissUpdateInstallation();
        settle();
        // Destroying the driver before comparing also counts an answer given during its
        // destruction. It must go before the list does too: locals die in reverse order, so the
        // callback could otherwise reach a list that no longer exists.
        driver.reset();
        EXPECT_EQ(replies, QList<UpdateChoice>{c.reply}) << (c.button ? c.button : "cycle ended");
    }
}

// Ignoring the close event makes QWidget::close() return false and leaves the window visible. A
// close event starts out accepted, so with refuse off the empty path lets the window close.
class RefusingWindow : public QWidget {
  public:
    bool refuse = true;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuse)
            event->ignore();
    }
};

TEST(UpdaterWindows, TheProgramsWindowsCloseThroughTheirOwnCloseHandling) {
    QWidget plain;
    RefusingWindow editing;
    QWidget updater;
    platform::updater::markUpdaterWindow(&updater);
    // The cast gives all three pointers one type, without which the braced list has no common
    // element type to deduce.
    for (QWidget* window : {&plain, static_cast<QWidget*>(&editing), &updater})
        window->show();
    settle();
    // One refusing window is enough for false. Whether the plain window has already closed at this
    // point is left open; only the final state is checked for it.
    EXPECT_FALSE(platform::updater::closeProgramWindows());
    EXPECT_TRUE(editing.isVisible());
    editing.refuse = false;
    EXPECT_TRUE(platform::updater::closeProgramWindows());
    EXPECT_FALSE(plain.isVisible());
    EXPECT_FALSE(editing.isVisible());
    EXPECT_TRUE(updater.isVisible());
    // Nothing is started that is not a program.
    EXPECT_FALSE(platform::updater::launchDetached(QStringLiteral("/nonexistent/bin/Wayvista")));
}

// The shell that starts `program` once `waitedFor` has ended, if it runs.
std::optional<QString> waiterOf(qint64 waitedFor, const QString& program) {
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& id : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine(processes.filePath(id + QStringLiteral("/cmdline")));
        // Folders in /proc that are not processes have no cmdline, and a process may end after the
        // listing, so a file that fails to open is passed over.
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the arguments with NUL bytes. Splitting there compares whole
        // arguments, so process 123 is not mistaken for 1234.
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (arguments.contains(QByteArray::number(waitedFor)) && arguments.contains(QFile::encodeName(program)))
            return id;
    }
    return std::nullopt;
}

// Whether that shell runs a `sleep` of its waiting loop: it looked and found
// the old process still running. Its children are read straight from the
// kernel, because each `sleep` lives only a fifth of a second, shorter than
// a walk through every process on a busy machine.
bool sleeps(const QString& waiter) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(waiter));
    if (!children.open(QIODevice::ReadOnly))
        return false;
    // The list of children is separated by spaces and may end with one, which yields an empty
    // piece that the check below skips.
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "sleep")
            return true;
    }
    return false;
}

TEST(UpdaterWindows, TheNewProgramStartsOnlyOnceTheOldProcessHasEnded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("relaunched"));
    const QString started = folder.filePath(QStringLiteral("started"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script finds its folder from its own path, so the marker lands beside it whatever
    // working directory it is started in.
    script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    // Closing flushes the script and ends the write access; Linux refuses to execute a file that
    // is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess oldProcess;
    // Thirty seconds outlasts the ten-second wait below, so the old process ends when the test
    // kills it and not by itself.
    oldProcess.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(oldProcess.waitForStarted());
    ASSERT_TRUE(platform::updater::launchDetachedAfter(program, oldProcess.processId()));
    // Its waiting loop sleeps only after it found the old process running.
    std::optional<QString> waiter;
    // The waiter is looked up until found and then remembered, so later rounds only poll its
    // children, which is quick enough to catch a short sleep.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!waiter)
                waiter = waiterOf(oldProcess.processId(), program);
            return waiter && sleeps(*waiter);
        },
        10000));
    EXPECT_FALSE(QFile::exists(started)) << "started while the old process still ran";

    oldProcess.kill();
    // A killed child keeps its process id until its parent collects it, which this call does. Only
    // then is the old process gone for anyone who looks it up.
    ASSERT_TRUE(oldProcess.waitForFinished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 10000));
}

} // namespace
