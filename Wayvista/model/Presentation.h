// What is open in the window: the sheet, the list and the toast.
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
    Q_PROPERTY(bool showList READ showList WRITE setShowList NOTIFY showListChanged)
    Q_PROPERTY(OptionalString toast READ toast WRITE setToast NOTIFY toastChanged)

  public:
    explicit Presentation(QObject* parent = nullptr);

    const OptionalSheet& sheet() const { return m_sheet; }
    void setSheet(const OptionalSheet& sheet);
    bool showList() const { return m_showList; }
    void setShowList(bool shown);
    const OptionalString& toast() const { return m_toast; }
    void setToast(const OptionalString& toast);

  signals:
    void sheetChanged();
    void showListChanged();
    void toastChanged();

  private:
    OptionalSheet m_sheet;
    bool m_showList = false;
    OptionalString m_toast;
};

} // namespace wayvista
