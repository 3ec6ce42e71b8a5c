/*
 * Keeps a row of checkable tool buttons and one current index in step. Clicks and code both go
 * through setCurrentIndex(), which checks the button, stores the index and then emits, so a
 * listener reads the new state; a click adds activated() after that. A button's id in the group is
 * its position, which lets the group's signal serve directly as the index.
 */
#include "Wayvista/screens/kit/SegmentedControl.h"

#include "platform/access/RadioButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace wayvista::kit {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // idClicked comes from clicks, not from setChecked(), so an index set by code emits no
    // activated().
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        setCurrentIndex(index);
        emit activated(index);
    });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The chosen segment must stand out from the others at a glance.
    setStyleSheet(
        QStringLiteral("QToolButton { padding: 3px 10px; border: 1px solid palette(mid); background: palette(button); }"
                       "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text); }"
                       // Keyboard focus is a 2-pixel ring (the padding gives way, so the
                       // segment keeps its size), dark on the chosen segment, whose fill is
                       // the highlight colour itself.
                       "QToolButton:focus { border: 2px solid palette(highlight); padding: 2px 9px; }"
                       "QToolButton:checked:focus { border-color: palette(highlighted-text); }"));
}

void SegmentedControl::setSegments(const QStringList& titles) {
    if (titles == segments())
        return;
    for (QToolButton* button : m_buttons) {
        m_group->removeButton(button);
        // The buttons go at once, and with them the pointers that segment() gave out.
        delete button;
    }
    m_buttons.clear();
    for (int index = 0; index < titles.size(); ++index) {
        auto* button = new QToolButton(this);
        button->setText(titles.at(index));
        button->setAccessibleName(titles.at(index));
        button->setCheckable(true);
        // One choice among several: radio buttons to a screen reader.
        platform::access::exposeAsRadioButton(button);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A tool button takes focus by Tab but not by click unless told to; this adds the click.
        button->setFocusPolicy(Qt::StrongFocus);
        m_group->addButton(button, index);
        m_layout->addWidget(button);
        m_buttons.push_back(button);
    }
    // Index 3 with two new titles becomes -1 here and 0 below; index 1 stays 1.
    const int keep = m_current < count() ? m_current : -1;
    // Forgetting the old index makes setCurrentIndex() emit even when the number stays the same.
    m_current = -1;
    setCurrentIndex(keep < 0 && count() > 0 ? 0 : keep);
}

QStringList SegmentedControl::segments() const {
    QStringList titles;
    for (const QToolButton* button : m_buttons)
        titles << button->text();
    return titles;
}

void SegmentedControl::setCurrentIndex(int index) {
    // With four segments, -1 to 3 pass and other values are ignored.
    if (index < -1 || index >= count())
        return;
    if (index >= 0)
        m_buttons[std::size_t(index)]->setChecked(true);
    if (index == m_current)
        return;
    m_current = index;
    emit currentIndexChanged(index);
}

QToolButton* SegmentedControl::segment(int index) const {
    return index >= 0 && index < count() ? m_buttons[std::size_t(index)] : nullptr;
}

} // namespace wayvista::kit
