// What is open in the window: the sheet, the phone tab, the list and the toast.
#pragma once

#include "Wayvista/model/AppEnums.h"
#include "Wayvista/model/AppSheet.h"

#include <QObject>
#include <QString>

#include <optional>

namespace wayvista {

// What is open in the window. Screens assign it directly; every NOTIFY
// signal fires only when the value really changed. Main thread only.
class Presentation : public QObject {
    Q_OBJECT

  public:
    using OptionalSheet = std::optional<AppSheet>;
    using OptionalString = std::optional<QString>;

  private:
    Q_PROPERTY(OptionalSheet sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(wayvista::PhoneTab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool showList READ showList WRITE setShowList NOTIFY showListChanged)
    Q_PROPERTY(OptionalString toast READ toast WRITE setToast NOTIFY toastChanged)

  public:
    explicit Presentation(QObject* parent = nullptr);

    const OptionalSheet& sheet() const { return m_sheet; }
    void setSheet(const OptionalSheet& sheet);
    PhoneTab tab() const { return m_tab; }
    void setTab(PhoneTab tab);
    bool showList() const { return m_showList; }
    void setShowList(bool shown);
    const OptionalString& toast() const { return m_toast; }
    void setToast(const OptionalString& toast);

  signals:
    void sheetChanged();
    void tabChanged();
    void showListChanged();
    void toastChanged();

  private:
    OptionalSheet m_sheet;
    PhoneTab m_tab = PhoneTab::globe;
    bool m_showList = false;
    OptionalString m_toast;
};

} // namespace wayvista
