// The cruise editor sheet: a grouped form over a draft of a new or stored cruise (name, ship, line, status, dates, start and end port, ports of call, notes), saved whole by Save.
//
//   auto* editor = new CruiseEditor(existingCruise /* or std::nullopt */, environment, dismiss, sources, parent);
//
// Nothing is written until Save (Ctrl+S), which hands the draft to the app
// model and closes the sheet only once the model reports it stored; a failed
// save leaves everything as typed (the model's toast says why). Cancel and
// Escape close without saving. Ports come from the port picker, a dialog of
// its own over the editor.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/cruises/CruiseDraft.h"
#include "Wayvista/screens/cruises/PortPicker.h"
#include "Wayvista/screens/cruises/PortSearchSources.h"
#include "Wayvista/screens/kit/DateField.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace wayvista {

class PortSlotButton;
class PortsOfCallList;

namespace kit {
class Label;
class SegmentedControl;
class SheetBar;
} // namespace kit

class CruiseEditor : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* newTitle = QT_TR_NOOP("New Cruise");
    static constexpr const char* editTitle = QT_TR_NOOP("Edit Cruise");
    static constexpr const char* callsFooter =
        QT_TR_NOOP("Use the arrows (or drag) to put them in the order you sailed.");
    static constexpr QSize minimumEditorSize{560, 640};
    static constexpr QSize idealEditorSize{620, 780};

    // The picker's title for a slot: "Start Port", "End Port", "Add a Port of Call".
    static QString pickerTitle(PortSlot slot);

    CruiseEditor(const std::optional<sitemere::Cruise>& cruise, ScreenEnvironment environment,
                 std::function<void()> dismiss, PortSearchSources sources, QWidget* parent = nullptr);

    const CruiseDraft& draft() const { return m_draft; }
    QString title() const;
    // The draft can be saved, and every date shown is allowed.
    bool canSave() const;

    // Save: the model stores the draft; the sheet closes once it did.
    void save();
    void cancel();
    // Opens the port picker for a slot over the editor.
    void openPicker(PortSlot slot);
    // What the picker's choice does.
    void pick(const sitemere::CruisePort& port, PortSlot slot);

    // The open picker, and the slot it chooses for; none while it is closed.
    PortPicker* picker() const { return m_picker; }
    std::optional<PortSlot> pickingSlot() const { return m_picking; }

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* shipField() const { return m_ship; }
    QLineEdit* lineField() const { return m_line; }
    kit::SegmentedControl* statusControl() const { return m_status; }
    QCheckBox* datesToggle() const { return m_dates; }
    kit::DateField* startDateEdit() const { return m_startDate; }
    kit::DateField* endDateEdit() const { return m_endDate; }
    PortSlotButton* startButton() const { return m_start; }
    PortSlotButton* endButton() const { return m_end; }
    QCheckBox* roundTripToggle() const { return m_roundTrip; }
    PortsOfCallList* callsList() const { return m_calls; }
    QPushButton* addCallButton() const { return m_addCall; }
    QPlainTextEdit* notesEdit() const { return m_notes; }

    QSize sizeHint() const override { return idealEditorSize; }

  private:
    QWidget* buildCruiseSection(QWidget* page);
    QWidget* buildDatesSection(QWidget* page);
    QWidget* buildPortsSection(QWidget* page);
    QWidget* buildCallsSection(QWidget* page);
    QWidget* buildNotesSection(QWidget* page);
    // Shows the draft's dates, ports and calls, and what may be pressed.
    void refresh();
    void refreshDates();
    // The reason an end typed is not taken, and whether Save may be pressed.
    void refreshDateProblem();
    void fitNotes();
    void moveCalls(std::set<int> from, int to);

    ScreenEnvironment m_environment;
    std::function<void()> m_dismiss;
    PortSearchSources m_sources;
    CruiseDraft m_draft;
    QPointer<PortPicker> m_picker;
    std::optional<PortSlot> m_picking;
    bool m_saving = false;
    // Set while the controls are filled from the draft, so their change
    // signals write nothing back.
    bool m_filling = false;

    kit::SheetBar* m_bar;
    QPushButton* m_cancel;
    QPushButton* m_save;
    QScrollArea* m_scroll;
    QLineEdit* m_name;
    QLineEdit* m_ship;
    QLineEdit* m_line;
    kit::SegmentedControl* m_status;
    QCheckBox* m_dates;
    QWidget* m_startDateRow;
    QWidget* m_endDateRow;
    kit::DateField* m_startDate;
    kit::DateField* m_endDate;
    kit::Label* m_dateProblem;
    PortSlotButton* m_start;
    QCheckBox* m_roundTrip;
    PortSlotButton* m_end;
    PortsOfCallList* m_calls;
    QPushButton* m_addCall;
    QPlainTextEdit* m_notes;
};

} // namespace wayvista
