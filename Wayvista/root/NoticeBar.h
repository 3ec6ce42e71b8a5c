// A bar across the top of the window for a lasting problem the user must know about.
#pragma once

#include "records/SharedModelContainer.h"

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <optional>

namespace wayvista {

// A bar across the top of the window with a problem the user must know
// about for as long as it lasts; it cannot be dismissed.
class NoticeBar : public QFrame {
    Q_OBJECT
  public:
    NoticeBar(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // A button at the bar's end, for the one thing that settles the problem.
    QPushButton* addButton(const QString& text);
    // Makes the text a Tab stop and gives it the keyboard, for when the
    // button that had it goes.
    void focusText();

    // The bar's text when the record store could only be opened in memory,
    // or only for reading, with the reasons the files could not be used, or
    // when its photos are damaged; none otherwise.
    static std::optional<QString> storeNotice(const records::ContainerReport& report);
    // The bar's text when the region file, which holds the borders, could not be loaded.
    static QString regionsNotice(const QString& reason);
    // The bar's text when records kept by an earlier version were left in
    // `folder` because the program's folder holds a store of its own.
    static QString earlierRecordsNotice(const QString& folder);
    // The bar's text once the next start is asked to use them.
    static QString earlierRecordsAskedNotice();
    // The bar's text when a built-in catalog could not be read.
    static std::optional<QString> catalogNotice(const std::optional<QString>& placesError,
                                                const std::optional<QString>& portsError);
};

} // namespace wayvista
