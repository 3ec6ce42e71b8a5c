// One cruise in full: its name, ship, status and dates, the route with every stop, the notes, and Edit (Ctrl+E) and Delete behind a confirmation.
//
//   auto* detail = new CruiseDetailView(cruise, environment, parent);   // the inspector and the cruise sheet
//
// The view shows the cruise value it was made with; its container makes a
// new view when the cruise changes or goes (the inspector follows the
// selection, the sheet finds no cruise with the id).
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/cruises/Cruise.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

class QPushButton;
class QShortcut;

namespace wayvista {

class CruiseStopsList;
namespace kit {
class Label;
} // namespace kit

class CruiseDetailView : public QScrollArea {
    Q_OBJECT
  public:
    CruiseDetailView(const sitemere::Cruise& cruise, ScreenEnvironment environment, QWidget* parent = nullptr);

    const sitemere::Cruise& cruise() const { return m_cruise; }

    // "<u> port(s) · <c> port(s) of call", counting a port visited twice once.
    static QString countLine(const sitemere::Cruise& cruise);

    kit::Label* nameLabel() const { return m_name; }
    kit::Label* countLabel() const { return m_count; }
    // None when the cruise has no notes.
    kit::Label* notesLabel() const { return m_notes; }
    CruiseStopsList* stops() const { return m_stops; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QShortcut* editShortcut() const { return m_editKey; }
    // The delete confirmation while it is open.
    QMessageBox* deleteConfirmation() const { return m_confirmation; }

  private:
    QWidget* buildHeader();
    QWidget* buildStatus();
    QWidget* buildRoute();
    QWidget* buildNotes();
    QWidget* buildButtons();
    void edit();
    void confirmDelete();

    sitemere::Cruise m_cruise;
    ScreenEnvironment m_environment;
    kit::Label* m_name = nullptr;
    kit::Label* m_count = nullptr;
    kit::Label* m_notes = nullptr;
    CruiseStopsList* m_stops = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QShortcut* m_editKey = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace wayvista
