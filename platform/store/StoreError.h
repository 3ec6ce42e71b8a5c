// Why the store could not do what was asked.
#pragma once

#include <QString>

namespace platform::store {

// Why the store could not do what was asked. `message` is a full sentence
// that names the file where there is one, fit to show to the user.
struct StoreError {
    enum class Kind {
        corrupt,         // the file is damaged or not a database at all
        newerSchema,     // written by a newer schema; left alone
        notAStore,       // a readable database that is not one of our stores
        unreadable,      // the file cannot be read
        unwritable,      // the file or its folder cannot be written
        diskFull,        // the disk (or the user's share of it) has no room left
        busy,            // another process held the store for too long
        io,              // any other failure of the database engine
        unsupported,     // a configuration this system cannot provide
        invalidArgument, // a misuse by the caller, such as a foreign object
    };

    Kind kind = Kind::io;
    QString message;
};

} // namespace platform::store
