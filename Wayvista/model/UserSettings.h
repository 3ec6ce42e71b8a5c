// The settings the user changes in the program, written the moment they change.
#pragma once

#include "Wayvista/model/AppEnums.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace sitemere {
class UserDefaults;
}

namespace wayvista {

// The look, spin, seasonal scenes, units and photo folders, read from the
// user defaults at the start. Every assignment of the first four writes the
// setting and announces it (the globe takes it again), even when the value is
// the same; their NOTIFY signals fire only on a real change. Main thread only.
class UserSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(wayvista::GlobeLook look READ look WRITE setLook NOTIFY lookChanged)
    Q_PROPERTY(bool spin READ spin WRITE setSpin NOTIFY spinChanged)
    Q_PROPERTY(bool seasonal READ seasonal WRITE setSeasonal NOTIFY seasonalChanged)
    Q_PROPERTY(bool useMiles READ useMiles WRITE setUseMiles NOTIFY useMilesChanged)

  public:
    explicit UserSettings(std::shared_ptr<sitemere::UserDefaults> defaults, QObject* parent = nullptr);
    ~UserSettings() override;

    GlobeLook look() const { return m_look; }
    void setLook(GlobeLook look);
    // Shows a look for this run alone (one a start was asked for), announced
    // as an assignment but not written: the saved choice stays the person's.
    void showLookForThisRun(GlobeLook look);
    bool spin() const { return m_spin; }
    void setSpin(bool spin);
    bool seasonal() const { return m_seasonal; }
    void setSeasonal(bool seasonal);
    bool useMiles() const { return m_useMiles; }
    void setUseMiles(bool useMiles);
    // The folders the user added to the photo scan, beside the Pictures
    // folder; written only when they change.
    const QStringList& photoFolders() const { return m_photoFolders; }
    void setPhotoFolders(const QStringList& folders);

  signals:
    void lookChanged();
    void spinChanged();
    void seasonalChanged();
    void useMilesChanged();
    void photoFoldersChanged();

    // A setting the globe shows was assigned, also to the same value.
    void lookAssigned();
    void spinAssigned();
    void seasonalAssigned();

  private:
    std::shared_ptr<sitemere::UserDefaults> m_defaults;
    GlobeLook m_look = GlobeLook::day;
    bool m_spin = true;
    bool m_seasonal = true;
    bool m_useMiles = false;
    QStringList m_photoFolders;
};

} // namespace wayvista
