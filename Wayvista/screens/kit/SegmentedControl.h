// A row of exclusive, checkable segments (the show filter "All / Visited / Not Visited / Want to Go").
//
//   auto* filter = new kit::SegmentedControl(this);
//   filter->setSegments({"All", "Visited", "Not Visited", "Want to Go"});
//   filter->setCurrentIndex(0);
//   connect(filter, &kit::SegmentedControl::activated, this, [](int index) { ... });
//
// activated() fires when the user picks a segment (also the current one
// again); currentIndexChanged() fires on every real change, also from
// setCurrentIndex(). Setting the segments again keeps the current index
// when it still exists.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

namespace wayvista::kit {

class SegmentedControl : public QWidget {
    Q_OBJECT
  public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void setSegments(const QStringList& titles);
    QStringList segments() const;
    int count() const { return int(m_buttons.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QToolButton* segment(int index) const;

  signals:
    void activated(int index);
    void currentIndexChanged(int index);

  private:
    QHBoxLayout* m_layout;
    QButtonGroup* m_group;
    std::vector<QToolButton*> m_buttons;
    int m_current = -1;
};

} // namespace wayvista::kit
