// Points the XDG folders at a temporary folder while it lives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <initializer_list>
#include <utility>
#include <vector>

namespace testsupport {

// Points the named XDG_* variables at folders of the same name inside a
// temporary folder while it lives, and puts the old values back after.
class ScopedXdgHome {
  public:
    explicit ScopedXdgHome(const QTemporaryDir& dir, std::initializer_list<const char*> names = {
                                                         "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        for (const char* name : names) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, dir.filePath(QString::fromLatin1(name)).toUtf8());
        }
    }
    ~ScopedXdgHome() {
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
    }
    ScopedXdgHome(const ScopedXdgHome&) = delete;
    ScopedXdgHome& operator=(const ScopedXdgHome&) = delete;

  private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

} // namespace testsupport
