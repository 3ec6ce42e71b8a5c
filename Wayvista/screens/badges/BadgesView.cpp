/*
 * Shows the badge statuses as a header line above a grid of cards in a scroll area. The view keeps
 * no copy of the statuses: refresh reads them from the progress object, once at construction and
 * again on each badgeStatusChanged, and makes every card anew. The progress object is held by
 * reference and must outlive the view.
 */
#include "Wayvista/screens/badges/BadgesView.h"

#include "Wayvista/model/Progress.h"
#include "Wayvista/screens/badges/BadgeCard.h"
#include "Wayvista/screens/badges/BadgeOrder.h"
#include "Wayvista/screens/kit/AdaptiveGrid.h"
#include "Wayvista/screens/kit/Label.h"

#include <QVBoxLayout>

namespace wayvista {

BadgesView::BadgesView(const Progress& progress, QWidget* parent) : QScrollArea(parent), m_progress(progress) {
    setObjectName(QStringLiteral("badgesView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Tab goes on to the cards, and the area scrolls to each.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    m_header = new kit::Label(QString(), kit::TextStyle::headline, page);
    m_header->setObjectName(QStringLiteral("badgesHeader"));
    m_header->setSecondary(true);
    column->addWidget(m_header);
    m_cards = new QWidget(page);
    m_grid = new kit::AdaptiveGridLayout(minimumColumnWidth, gap, gap, m_cards);
    column->addWidget(m_cards);
    column->addStretch(1);
    setWidget(page);

    connect(&m_progress, &Progress::badgeStatusChanged, this, &BadgesView::refresh);
    refresh();
}

QString BadgesView::headerText() const {
    return m_header->text();
}

// The pointers hold only until the next refresh, which deletes these cards.
std::vector<BadgeCard*> BadgesView::cards() const {
    std::vector<BadgeCard*> shown;
    for (int index = 0; index < m_grid->count(); ++index) {
        if (auto* card = qobject_cast<BadgeCard*>(m_grid->itemAt(index)->widget()))
            shown.push_back(card);
    }
    return shown;
}

void BadgesView::refresh() {
    const Progress::BadgeStatusList& statuses = m_progress.badgeStatus();
    m_header->setText(badges::headerText(statuses));
    // Taking an item out of the layout leaves its widget a child of m_cards, still on screen, so
    // the widget is deleted as well as the item.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const sitemere::BadgeStatus& status : badges::ordered(statuses))
        m_grid->addWidget(new BadgeCard(status, m_cards));
}

} // namespace wayvista
