/*
 * Loads the settings once at construction, then passes each change on in a fixed order: member,
 * change signal, defaults, assigned signal. The photo folders differ, being written before their
 * signal and skipped when equal.
 */
#include "Wayvista/model/UserSettings.h"

#include "Wayvista/model/AppSettings.h"
#include "Wayvista/model/NotifyingAssign.h"
#include "Wayvista/model/SuiteDefaults.h"

#include <utility>

namespace wayvista {

UserSettings::UserSettings(std::shared_ptr<sitemere::UserDefaults> defaults, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)) {
    // Without defaults from the caller the standard ones are used; this must come before the read
    // below, which dereferences the pointer.
    if (!m_defaults)
        m_defaults = SuiteDefaults::standard();
    const AppSettings settings = AppSettings::read(*m_defaults);
    // Set directly rather than through the setters, so loading writes nothing back and emits no
    // signals.
    m_look = settings.look;
    m_spin = settings.spin;
    m_seasonal = settings.seasonal;
    m_useMiles = settings.useMiles;
    m_photoFolders = settings.photoFolders;
}

UserSettings::~UserSettings() = default;

void UserSettings::setLook(GlobeLook look) {
    assignAndNotify(this, m_look, look, &UserSettings::lookChanged);
    AppSettings::writeLook(*m_defaults, m_look);
    emit lookAssigned();
}

void UserSettings::showLookForThisRun(GlobeLook look) {
    // The defaults keep the earlier look until setLook is called, which writes even when it is
    // given the look already shown.
    assignAndNotify(this, m_look, look, &UserSettings::lookChanged);
    emit lookAssigned();
}

void UserSettings::setSpin(bool spin) {
    assignAndNotify(this, m_spin, spin, &UserSettings::spinChanged);
    AppSettings::writeSpin(*m_defaults, m_spin);
    emit spinAssigned();
}

void UserSettings::setSeasonal(bool seasonal) {
    assignAndNotify(this, m_seasonal, seasonal, &UserSettings::seasonalChanged);
    AppSettings::writeSeasonal(*m_defaults, m_seasonal);
    emit seasonalAssigned();
}

void UserSettings::setUseMiles(bool useMiles) {
    assignAndNotify(this, m_useMiles, useMiles, &UserSettings::useMilesChanged);
    AppSettings::writeMiles(*m_defaults, m_useMiles);
}

void UserSettings::setPhotoFolders(const QStringList& folders) {
    // The comparison includes order, so the same folders rearranged count as a change.
    if (m_photoFolders == folders)
        return;
    m_photoFolders = folders;
    AppSettings::writePhotoFolders(*m_defaults, m_photoFolders);
    emit photoFoldersChanged();
}

} // namespace wayvista
