// Stores of the app's schema in a temporary home for the records tests.
#pragma once

#include "records/StoreSchema.h"
#include "tests/support/StoreHome.h"

namespace storetest {

class TempHomeTest : public StoreHomeTest {
  protected:
    using StoreHomeTest::open;
    std::unique_ptr<platform::store::Container> open(const QString& file) {
        return open(records::StoreSchema::schema(), file);
    }
    std::unique_ptr<platform::store::Container> open() { return open(storePath()); }
};

} // namespace storetest
