// The bucket list: the wanted places by distance from home with a quick "Been here", the home row, and the closest new place of eight collections.
//
//   return new kit::SheetChrome("Bucket List", new BucketListView(environment), dismiss, parent);
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"

#include <QScrollArea>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace wayvista {

namespace kit {
class Label;
}

class BucketListView : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr const char* emptyHint = QT_TR_NOOP("Click \u2605 Want to go on any place to add it here.");
    // The first collections of the checklists that get a closest-new entry.
    static constexpr int closestCollections = 8;

    explicit BucketListView(ScreenEnvironment environment, QWidget* parent = nullptr);

    QPushButton* homeButton() const { return m_homeButton; }
    kit::Label* homeLabel() const { return m_homeLabel; }
    kit::Label* bucketHeader() const { return m_bucketHeader; }
    // Place ids of the bucket rows and of the closest-new entries, in order.
    QStringList rowIDs() const;
    QStringList closestIDs() const;
    // The "Been here" button of a row.
    QPushButton* beenHereButton(const QString& placeID) const;
    // The button that selects a row's place.
    QAbstractButton* rowButton(const QString& placeID) const;

  private:
    void refresh();
    void select(const QString& placeID);

    ScreenEnvironment m_environment;
    kit::Label* m_homeLabel;
    QPushButton* m_homeButton;
    kit::Label* m_bucketHeader;
    QVBoxLayout* m_bucketRows;
    QWidget* m_closest;
    QVBoxLayout* m_closestRows;
};

} // namespace wayvista
