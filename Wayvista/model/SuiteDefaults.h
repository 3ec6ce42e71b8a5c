// The domain's user-defaults view of a platform defaults suite.
#pragma once

#include "domain/support/UserDefaults.h"
#include "platform/defaults/Suite.h"

#include <memory>

namespace wayvista {

// The domain's view of a platform defaults suite. A write that the suite
// refuses is logged; settings have no other way to report it.
class SuiteDefaults : public sitemere::UserDefaults {
  public:
    explicit SuiteDefaults(platform::defaults::Suite suite) : m_suite(std::move(suite)) {}
    // The program's standard user defaults.
    static std::shared_ptr<SuiteDefaults> standard();

    const platform::defaults::Suite& suite() const { return m_suite; }
    std::optional<QJsonValue> value(const QString& key) const override { return m_suite.value(key); }
    void setValue(const QString& key, const QJsonValue& value) override;

  private:
    platform::defaults::Suite m_suite;
};

} // namespace wayvista
