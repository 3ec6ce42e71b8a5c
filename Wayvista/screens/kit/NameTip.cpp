/*
 * Shows a widget's name on hover through an event filter, while the widget's own tooltip stays
 * empty so long as it would only repeat that name. The filter is a child of the widget and is
 * deleted with it.
 */
#include "Wayvista/screens/kit/NameTip.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace wayvista::kit {

namespace {

QString nameOf(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

class NameTip : public QObject {
  public:
    explicit NameTip(QWidget* widget) : QObject(widget), m_widget(widget) {
        widget->setToolTip(QString());
        widget->installEventFilter(this);
    }

  protected:
    // Clearing the tooltip sends another ToolTipChange, which the empty check ends. The change
    // itself is passed on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget)
            return false;
        if (event->type() == QEvent::ToolTip) {
            // The name is read at each hover, so a later rename shows without another call.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), nameOf(m_widget), m_widget);
            // Keeps the event from the widget, whose own handling would use its tooltip.
            return true;
        }
        // A tool button takes its action's tooltip, its text, again whenever
        // the action changes.
        if (event->type() == QEvent::ToolTipChange && !m_widget->toolTip().isEmpty() &&
            m_widget->toolTip() == nameOf(m_widget))
            m_widget->setToolTip(QString());
        return false;
    }

  private:
    QWidget* m_widget;
};

} // namespace

void showNameAsToolTip(QWidget* widget) {
    new NameTip(widget);
}

} // namespace wayvista::kit
