// The domain's user-defaults view of a platform defaults suite.
#pragma once

#include "domain/support/UserDefaults.h"
#include "platform/defaults/Suite.h"

#include <QThreadPool>

#include <map>
#include <memory>
#include <mutex>

namespace wayvista {

// The domain's view of a platform defaults suite. A value set is answered at
// once and written on a thread of its own: a settings file that is synced to
// disk can take a slow disk a good part of a second, which no click on a
// setting should wait for. Writes land in the order they were made; one
// that the suite refuses is logged, as settings have no other way to report
// it. Going away waits for the writes still under way.
class SuiteDefaults : public sitemere::UserDefaults {
  public:
    explicit SuiteDefaults(platform::defaults::Suite suite);
    ~SuiteDefaults() override;
    SuiteDefaults(const SuiteDefaults&) = delete;
    SuiteDefaults& operator=(const SuiteDefaults&) = delete;

    // The program's standard user defaults.
    static std::shared_ptr<SuiteDefaults> standard();

    const platform::defaults::Suite& suite() const { return m_suite; }
    std::optional<QJsonValue> value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;

    // Waits until every value set so far has been written (or refused).
    void flush();

  private:
    void writePending();

    platform::defaults::Suite m_suite;
    mutable std::mutex m_mutex;
    // Values set and not yet written; a null removes its key.
    std::map<QString, QJsonValue> m_pending;
    bool m_writeQueued = false;
    // One thread, so that writes keep their order.
    QThreadPool m_writer;
};

} // namespace wayvista
