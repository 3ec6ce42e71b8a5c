#include "Wayvista/screens/kit/StarRating.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "platform/access/RadioButton.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

namespace wayvista::kit {

StarRating::StarRating(int rating, int size, QWidget* parent)
    : QWidget(parent), m_rating(std::clamp(rating, 0, 5)), m_size(size) {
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
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(value == 1 ? QStringLiteral("1 star") : QStringLiteral("%1 stars").arg(value));
        button->setToolTip(button->accessibleName());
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

void StarRating::refresh() {
    const QColor outline = secondaryText(palette());
    for (int value = 1; value <= 5; ++value) {
        QToolButton* button = m_buttons[std::size_t(value - 1)];
        const bool lit = m_rating >= value;
        button->setIcon(symbolIcon(lit ? Symbol::starFill : Symbol::star, lit ? systemYellow() : outline));
        button->setChecked(m_rating == value);
    }
}

} // namespace wayvista::kit
