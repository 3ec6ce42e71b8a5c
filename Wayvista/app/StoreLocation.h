// Where the record store is opened: the application group's folder, after moving in the records of the folder used before.
#pragma once

#include "records/SharedModelContainer.h"

#include <QString>

namespace wayvista {

// The folder, under the data home, where the records were kept before they
// moved to the application group's folder.
inline const QString formerStoreFolder = QStringLiteral("group.app.wayvista");

// The options to open the store with for the application group `group`.
// Records still in `formerFolder` are moved into the group's folder first, by
// renaming alone; when they cannot be moved yet (the store is open, was not
// closed cleanly, or a rename failed), they are opened where they are.
// `dataHome` empty means the user's data home.
records::ContainerOptions storeOptionsMovingFormerRecords(const QString& group, const QString& formerFolder,
                                                          const QString& dataHome = {});

} // namespace wayvista
