// The content of the main window: sidebar, globe, inspector, toast and notices.
#pragma once

#include "Wayvista/root/Screens.h"
#include "records/RecordCounts.h"
#include "records/SharedModelContainer.h"

#include <QWidget>

#include <functional>
#include <optional>

class QSplitter;

namespace wayvista {

class InspectorPanel;
class SheetRouter;
class ToastView;

// The content of the main window: the collections sidebar, the globe screen
// and the inspector side by side, bars for problems the user must know
// about, the one sheet and the toast. It keeps the app model in step with the
// store: it reloads when first shown, when the number of place records,
// visits and cruise records changes, and when the application becomes active.
class RootView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int sidebarMinimumWidth = 250;
    static constexpr int sidebarIdealWidth = 290;
    static constexpr int sidebarMaximumWidth = 360;

    // `store` says how the record store was opened, so that a store that
    // keeps nothing is pointed out.
    RootView(ScreenEnvironment environment, const records::ContainerReport& store, QWidget* parent = nullptr);

    // A bar that says records kept by an earlier version were left in
    // `folder`, with a button that calls `use`, which gives the error when
    // the next start could not be asked to use them. `asked`: it already is.
    void offerEarlierRecords(const QString& folder, bool asked, std::function<std::optional<QString>()> use);

    // The widest the content may be on the window's screen. Where that is
    // too narrow for the sidebar, the globe and the details side by side, the
    // details take the sidebar's place while they are open; the collections
    // come back when the details close. 0: any width.
    void setRoomWidth(int width);
    // The sidebar is folded away for the details.
    bool sidebarFolded() const;

    QWidget* sidebar() const { return m_sidebar; }
    QWidget* globeScreen() const { return m_globeScreen; }
    InspectorPanel* inspector() const { return m_inspector; }
    SheetRouter* sheetRouter() const { return m_sheetRouter; }
    ToastView* toast() const { return m_toast; }

  signals:
    // After every reload this view started.
    void reloaded();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Says the place whose details have just opened, once, short.
    void sayPickedPlace();
    void reload();
    // A bar that says why the maps have no borders, once.
    void showRegionsNotice(const QString& reason);
    // Makes `stop` the window's first Tab stop, for a bar put above the rest.
    void putFirstInTabOrder(QWidget* stop);
    void countsChanged();
    // Folds the sidebar away, or brings it back, by the room and the details.
    void fitColumns();
    int countSum() const;

    ScreenEnvironment m_environment;
    records::RecordCounts m_counts;
    int m_lastCountSum = 0;
    // The place whose details were last said to be open.
    std::optional<QString> m_spokenPlace;
    bool m_shownOnce = false;
    int m_roomWidth = 0;
    QSplitter* m_splitter = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_globeScreen = nullptr;
    InspectorPanel* m_inspector = nullptr;
    SheetRouter* m_sheetRouter = nullptr;
    ToastView* m_toast = nullptr;
};

} // namespace wayvista
