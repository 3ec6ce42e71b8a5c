// Opens the program's record store, with fallbacks and a report of what failed.
#pragma once

#include "platform/store/Container.h"
#include "platform/store/StoreError.h"

#include <QString>

#include <memory>
#include <vector>

namespace records {

// Whether the program may sync with the user's private cloud database. No
// such service exists on this system, so the answer is always no.
bool hasCloudKitEntitlement();

inline const QString storeFileName = QStringLiteral("Wayvista.store");

struct ContainerOptions {
    // The application group shared with the widget (the program's
    // "WayvistaAppGroup"); the store lives in its folder.
    QString appGroup;
    // The base data folder; empty means $XDG_DATA_HOME (or its fallback
    // under the home folder).
    QString dataHome;
    bool cloudKitEntitled = false;
};

// Which attempt opened the container and why the ones before it failed, so
// that the application can tell the user when records will not be kept.
struct ContainerReport {
    struct Failure {
        int attempt;
        platform::store::StoreError error;
    };

    int attempt = 0; // 1 or 2: the file on disk; 3: in memory; 0: none
    QString storePath;
    std::vector<Failure> failures;
    // The file opened, but the part of it that holds the photos is damaged.
    bool damagedPhotos = false;
    // The file cannot be written (`whyReadOnly` says why), so it was opened
    // for reading only: its records are shown, and nothing is saved.
    bool readOnly = false;
    QString whyReadOnly;

    bool inMemory() const { return attempt == 3; }
    // One line per failed attempt, empty when the first attempt succeeded.
    QString describe() const;
};

struct OpenedContainer {
    std::unique_ptr<platform::store::Container> container; // null when every attempt failed
    ContainerReport report;
};

// "<data home>/<app group>/Wayvista.store". A group that is empty or not a
// plain folder name is refused.
platform::store::Result<QString> storeFilePath(const ContainerOptions& options);

// Tries, in order: (1) the file on disk, synced when entitled; (2) the file
// on disk, local only, and when it cannot be written, for reading only; (3) a
// store in memory. The group's folder is made open to its owner alone first,
// when it is theirs and more open.
OpenedContainer openModelContainer(const ContainerOptions& options);

// Sets what the shared container opens with; only the first read of
// sharedModelContainer() uses it.
void configureSharedModelContainer(ContainerOptions options);
// The program's one container, opened on first use (safely against
// concurrent first use) and kept for the life of the process. When not even
// the store in memory opens, the program stops with a fatal error.
platform::store::Container& sharedModelContainer();
const ContainerReport& sharedModelContainerReport();

} // namespace records
