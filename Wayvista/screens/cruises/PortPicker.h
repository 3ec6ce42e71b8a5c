// The port picker, a dialog over the cruise editor: search the catalog and the user's own ports, browse the catalog by region, search the map, or drop a pin.
//
//   auto* picker = new PortPicker(QStringLiteral("Start Port"), QString(), model, sources, editorWindow);
//   connect(picker, &PortPicker::picked, this, [](const sitemere::CruisePort& port) { ... });
//   picker->open();
//
// Picking a port, a map hit or a dropped pin emits picked() once and closes
// the dialog; Cancel and Escape close it without. Return in the search field
// searches the map at once when no listed port matches. Only the newest map
// search's answer is shown, and none once the query changed or the picker
// closed.
#pragma once

#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/cruises/PortPickerRows.h"
#include "Wayvista/screens/cruises/PortSearchSources.h"
#include "domain/cruises/CruisePort.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace wayvista {

class AppModel;

namespace kit {
class SheetBar;
}

class PortPicker : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* searchPlaceholder = QT_TR_NOOP("Search ports: Cozumel, Juneau, Santorini\u2026");
    static constexpr const char* searchFailedText = QT_TR_NOOP("Couldn't search the map. You can drop a pin instead.");
    static constexpr const char* backTitle = QT_TR_NOOP("Back");
    static constexpr int mapHitLimit = 12;
    static constexpr QSize minimumPickerSize{520, 600};
    static constexpr QSize idealPickerSize{560, 700};

    // "Nothing found for “<trimmed query>”."
    static QString nothingFoundText(const QString& trimmedQuery);

    PortPicker(const QString& title, const QString& initialQuery, const AppModel& model, PortSearchSources sources,
               QWidget* parent = nullptr);

    QString title() const;
    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    const PortPickerRows& rows() const { return *m_rows; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* backButton() const { return m_back; }
    // The pushed pin-drop view; null while the list shows.
    PinDropView* pinDropView() const { return m_pinDrop; }

    bool searchingMaps() const { return m_searching; }
    const std::vector<MapHit>& mapResults() const { return m_hits; }
    const QString& mapStatus() const { return m_status; }

    // Return in the search field: the map at once when nothing listed matches.
    void submit();
    void searchMaps();
    // What a click on a row does.
    void activate(int row);
    void showPinDrop();
    void goBack();

    // The cruise's ports so far, over which the pin-drop map opens.
    void setNearbyPorts(std::vector<sitemere::GeoPoint> ports) { m_nearby = std::move(ports); }

    QSize sizeHint() const override { return idealPickerSize; }

  signals:
    void picked(const sitemere::CruisePort& port);
    // A map search's answer was applied or dropped (tests wait for it).
    void mapSearchFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void queryEdited();
    void rebuildRows();
    void pick(const sitemere::CruisePort& port);

    const AppModel& m_model;
    PortSearchSources m_sources;
    std::vector<sitemere::CruisePort> m_customPorts;
    std::vector<sitemere::GeoPoint> m_nearby;

    kit::SheetBar* m_bar;
    QPushButton* m_cancel;
    QPushButton* m_back;
    QStackedWidget* m_pages;
    QLineEdit* m_search;
    QListView* m_list;
    PortPickerRows* m_rows;
    QPointer<PinDropView> m_pinDrop;

    std::vector<MapHit> m_hits;
    QString m_status;
    bool m_searching = false;
    bool m_picked = false;
    quint64 m_searchGeneration = 0;
};

} // namespace wayvista
