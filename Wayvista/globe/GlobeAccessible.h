#pragma once
// The globe as assistive technology sees it: an element named "Globe" whose
// value, readable as its text, says what the globe shows (the selected place
// or cruise, the progress, the season's note), whose description adds how to
// work it from the keyboard, and whose children are the cards drawn over it.
#include "platform/access/ValueText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>

namespace wayvista {

class GlobeView;

class GlobeAccessible : public QAccessibleWidget, public platform::access::ValueText {
  public:
    explicit GlobeAccessible(GlobeView* view);
    // Gives every globe view this interface; does nothing the second time.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The cards shown over the globe, top first; the drawing itself is not
    // offered separately.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    using ValueText::text;

  protected:
    // The value, which is also read as the element's text.
    QString valueText() const override;

  private:
    const GlobeView* view() const;
    QList<QWidget*> overlays() const;
};

} // namespace wayvista
