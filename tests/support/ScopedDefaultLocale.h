// Sets the default QLocale while it lives, and puts the previous one back after.
#pragma once

#include <QLocale>

namespace testsupport {

// Tests of one suite share a process: a test that needs another locale must
// not leave it behind for the tests after it.
class ScopedDefaultLocale {
  public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(m_saved); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

  private:
    const QLocale m_saved;
};

} // namespace testsupport
