/*
 * Opens the record store in up to three attempts, each giving up more than the one before: first
 * sync, then writing, then keeping records on disk at all. The path is worked out once from the
 * options, the attempts run over it in a loop, and whatever failed on the way is gathered in a
 * report handed back with the container. The shared container runs this once per process, on the
 * first call that needs it. Its options have to be set before that call; a mutex guards them
 * together with the flag that says they have been taken.
 */
#include "records/SharedModelContainer.h"

#include <QLoggingCategory>

#include "records/StoreSchema.h"

#include "platform/defaults/PrivateFolder.h"
#include "platform/defaults/XdgPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

namespace records {

namespace {
Q_LOGGING_CATEGORY(containerLog, "records.container")
} // namespace

using platform::store::Configuration;
using platform::store::Container;
using platform::store::StoreError;

bool hasCloudKitEntitlement() {
    return false;
}

QString ContainerReport::describe() const {
    QStringList lines;
    // The message is filled in last, so a "%1" inside it stays as it is. Failures of attempts 1
    // and 2 give two lines, the first beginning "Attempt 1: ".
    for (const Failure& failure : failures)
        lines << QStringLiteral("Attempt %1: %2").arg(failure.attempt).arg(failure.error.message);
    return lines.join(QLatin1Char('\n'));
}

platform::store::Result<QString> storeFilePath(const ContainerOptions& options) {
    const QString& group = options.appGroup;
    // The group names one folder; anything that could leave the data folder
    // is refused rather than followed.
    if (group.isEmpty() || group == QLatin1String(".") || group == QLatin1String("..") ||
        group.contains(QLatin1Char('/')) || group.contains(QChar(0)))
        return StoreError{StoreError::Kind::invalidArgument,
                          group.isEmpty()
                              ? QStringLiteral("No application group is configured for the record store.")
                              : QStringLiteral("The application group \"%1\" is not a valid folder name.").arg(group)};
    const QString base = options.dataHome.isEmpty() ? platform::defaults::xdg::dataHome() : options.dataHome;
    if (base.isEmpty())
        return StoreError{StoreError::Kind::unwritable,
                          QStringLiteral("There is no folder for application data: no home folder is known.")};
    // With the data folder "/tmp/d" and the group "g" this gives "/tmp/d/g/Wayvista.store". The
    // path is only put together here; no folder is made.
    return QDir(base).filePath(group + QLatin1Char('/') + storeFileName);
}

OpenedContainer openModelContainer(const ContainerOptions& options) {
    OpenedContainer opened;
    const auto schema = StoreSchema::schema();
    // An error here does not end the opening. Both attempts on disk record it as their failure,
    // and the loop still reaches the store in memory.
    const auto path = storeFilePath(options);
    if (path) {
        opened.report.storePath = *path;
        // The group's folder is the program's own; earlier versions made it
        // open to everyone.
        const QString folder = QFileInfo(*path).absolutePath();
        if (platform::defaults::keepOwnFolderPrivate(folder))
            qCInfo(containerLog, "The folder %s is now open to its owner alone.", qPrintable(folder));
    }

    struct Attempt {
        Configuration::Storage storage;
        bool sync;
    };
    // A store in memory is never synced: asking for it would only make the
    // last resort fail.
    const Attempt attempts[] = {{Configuration::Storage::onDisk, options.cloudKitEntitled},
                                {Configuration::Storage::onDisk, false},
                                {Configuration::Storage::inMemory, false}};
    // Counted from 1 because the number goes into the report, where inMemory() compares it with 3;
    // the array index is one less.
    for (int number = 1; number <= 3; ++number) {
        const Attempt& attempt = attempts[number - 1];
        if (attempt.storage == Configuration::Storage::onDisk && !path) {
            opened.report.failures.push_back({number, path.error()});
            continue;
        }
        // Without a path only the attempt in memory gets this far, and it has no use for one.
        Configuration configuration{attempt.storage, path ? *path : QString(), attempt.sync};
        auto container = Container::open(schema, configuration);
        // Records that cannot be written are still the person's records:
        // shown as they are, rather than an empty store in their place.
        QString whyReadOnly;
        // Reading only is tried at attempt 2, the last one on disk, and only for a file that
        // exists but cannot be written. A missing file or another kind of error moves on to
        // memory.
        if (!container && number == 2 && container.error().kind == StoreError::Kind::unwritable &&
            QFileInfo::exists(configuration.filePath)) {
            // Copied now, because a successful read-only opening replaces `container` and the
            // error held in it.
            whyReadOnly = container.error().message;
            configuration.readOnly = true;
            // When this fails too, `container` keeps the error about writing, and that one goes
            // into the report; the error about reading is only logged.
            auto reading = Container::open(schema, configuration);
            if (reading)
                container = std::move(reading);
            else
                qCWarning(containerLog, "The record store %s could not be read either: %s",
                          qPrintable(opened.report.storePath), qPrintable(reading.error().message));
        }
        if (container) {
            opened.report.readOnly = !whyReadOnly.isEmpty();
            opened.report.whyReadOnly = whyReadOnly;
            opened.container = std::move(container).value();
            // Earlier failures stay in the report: a store opened by attempt 2 comes with attempt
            // 2 and one failure.
            opened.report.attempt = number;
            opened.report.damagedPhotos = !opened.container->damagedParts().isEmpty();
            if (opened.report.damagedPhotos)
                qCWarning(containerLog, "The record store %s is damaged where it holds photos: %s",
                          qPrintable(opened.report.storePath),
                          qPrintable(opened.container->damagedParts().join(QStringLiteral(", "))));
            return opened;
        }
        opened.report.failures.push_back({number, container.error()});
    }
    // Nothing opened: the container is null, `attempt` is still 0 and the report holds three
    // failures.
    return opened;
}

namespace {

// Guards both sharedOptions() and sharedOpened; hold it for any use of either.
QMutex optionsMutex;
ContainerOptions& sharedOptions() {
    static ContainerOptions options;
    return options;
}
// True once the shared container has taken its options. It is never set back, since a later change
// could not reach the open store.
bool sharedOpened = false;

struct Shared {
    std::unique_ptr<Container> container;
    ContainerReport report;
};

// The language runs the initializer of a local static once and makes other threads wait for it, so
// two first callers cannot open the file twice. Nothing called from the initializer may call
// shared() again.
Shared& shared() {
    static Shared instance = [] {
        ContainerOptions options;
        {
            // Copying the options and setting the flag under one lock means a configuration either
            // arrives in time or is turned away with a warning. The lock ends before the store is
            // opened, so a slow opening does not hold up other callers.
            QMutexLocker lock(&optionsMutex);
            options = sharedOptions();
            sharedOpened = true;
        }
        OpenedContainer opened = openModelContainer(options);
        // qFatal() does not return, which is why sharedModelContainer() can dereference the
        // pointer without a check.
        if (!opened.container)
            qFatal("Could not create ModelContainer: %s", qPrintable(opened.report.describe()));
        if (!opened.report.failures.empty())
            qCWarning(containerLog, "The record store fell back to attempt %d:\n%s", opened.report.attempt,
                      qPrintable(opened.report.describe()));
        return Shared{std::move(opened.container), std::move(opened.report)};
    }();
    return instance;
}

} // namespace

void configureSharedModelContainer(ContainerOptions options) {
    QMutexLocker lock(&optionsMutex);
    if (sharedOpened) {
        qCWarning(containerLog, "The record store container is already open; its configuration stays as it was.");
        return;
    }
    sharedOptions() = std::move(options);
}

Container& sharedModelContainer() {
    return *shared().container;
}

// Asking for the report opens the store too, if nothing has done so yet.
const ContainerReport& sharedModelContainerReport() {
    return shared().report;
}

} // namespace records
