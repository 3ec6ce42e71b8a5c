#include "Wayvista/screens/kit/StarRating.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "platform/access/AccessibleRole.h"
#include "platform/access/RadioButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace wayvista::kit {

StarRating::StarRating(int rating, int size, QWidget* parent)
    : QWidget(parent), m_rating(std::clamp(rating, 0, 5)), m_size(size) {
    // One choice among five, read as one group.
    platform::access::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(tr("Rating"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Plain stars: the checked state is for assistive technology, not a
    // pressed look; keyboard focus still shows.
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid transparent; background: transparent; padding: 0; }"
                                 "QToolButton:focus { border-color: palette(highlight); border-radius: 4px; }"));
    for (int value = 1; value <= 5; ++value) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setCheckable(true);
        // One rating among five: radio buttons to a screen reader.
        platform::access::exposeAsRadioButton(button);
        button->setIconSize(QSize(size, size));
        button->setAccessibleName(tr("%1 of 5 stars").arg(value));
        button->setToolTip(value == 1 ? tr("1 star") : tr("%1 stars").arg(value));
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, value] {
            const int before = m_rating;
            m_rating = ratingAfterPressing(m_rating, value);
            refresh();
            if (m_rating != before)
                emit ratingChanged(m_rating);
        });
        layout->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons[std::size_t(value - 1)] = button;
    }
    refresh();
}

int StarRating::ratingAfterPressing(int rating, int value) {
    return rating == value ? 0 : value;
}

void StarRating::setRating(int rating) {
    rating = std::clamp(rating, 0, 5);
    if (rating == m_rating)
        return;
    m_rating = rating;
    refresh();
    emit ratingChanged(m_rating);
}

void StarRating::choose(int rating) {
    rating = std::clamp(rating, 0, 5);
    const QPointer<QToolButton> star = m_buttons[std::size_t(std::max(rating, 1) - 1)];
    setRating(rating);
    // The owner may have saved and refreshed meanwhile; the star stays.
    if (star)
        star->setFocus(Qt::OtherFocusReason);
}

bool StarRating::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (found == m_buttons.end() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    const int value = int(found - m_buttons.begin()) + 1;
    std::optional<int> chosen;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        chosen = m_rating + 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        chosen = m_rating - 1;
        break;
    case Qt::Key_Home:
        chosen = 1;
        break;
    case Qt::Key_End:
        chosen = 5;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button would click on the key's release, and a click on the
        // chosen star clears it: the keyboard chooses, it never clears.
        chosen = value;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress)
        choose(*chosen);
    return true;
}

void StarRating::refresh() {
    const QColor outline = secondaryText(palette());
    for (int value = 1; value <= 5; ++value) {
        QToolButton* button = m_buttons[std::size_t(value - 1)];
        const bool lit = m_rating >= value;
        button->setIcon(symbolIcon(lit ? Symbol::starFill : Symbol::star, lit ? systemYellow() : outline));
        button->setChecked(m_rating == value);
        // One Tab stop for the five: the chosen star, or the first.
        button->setFocusPolicy(value == std::max(m_rating, 1) ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

} // namespace wayvista::kit
