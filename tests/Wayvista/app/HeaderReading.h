// Checks that the globe screen's header reads in full: title, subtitle, filter (or its menu) and search, each
// inside the screen and clear of the others.
#pragma once

#include "Wayvista/screens/kit/SegmentedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace apptest {

inline QRect within(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The header's pieces, found by name; any may be null.
struct HeaderPieces {
    QLabel* title;
    QLabel* subtitle;
    wayvista::kit::SegmentedControl* filter;
    QLineEdit* search;
    QToolButton* menu;

    bool complete() const { return title && subtitle && filter && search && menu; }
};

inline HeaderPieces headerPieces(const QWidget& screen) {
    return {screen.findChild<QLabel*>(QStringLiteral("globeTitle")),
            screen.findChild<QLabel*>(QStringLiteral("globeSubtitle")),
            screen.findChild<wayvista::kit::SegmentedControl*>(QStringLiteral("showFilter")),
            screen.findChild<QLineEdit*>(QStringLiteral("globeSearch")),
            screen.findChild<QToolButton*>(QStringLiteral("showFilterMenu"))};
}

inline void expectHeaderReadable(QWidget* screen) {
    const auto [title, subtitle, filter, search, menu] = headerPieces(*screen);
    ASSERT_TRUE(title && subtitle && filter && search && menu);
    for (const QLabel* words : {title, subtitle})
        EXPECT_GE(words->contentsRect().width(), words->fontMetrics().horizontalAdvance(words->text()))
            << words->text().toStdString();
    // The filter's segments in full, or a menu that names the choice.
    EXPECT_NE(filter->isVisible(), menu->isVisible());
    if (filter->isVisible()) {
        for (int index = 0; index < filter->count(); ++index) {
            const QToolButton* segment = filter->segment(index);
            EXPECT_GE(segment->width(), segment->sizeHint().width()) << segment->text().toStdString();
        }
    } else {
        EXPECT_TRUE(menu->text().startsWith(QLatin1String("Show: "))) << menu->text().toStdString();
        EXPECT_GE(menu->width(), menu->sizeHint().width());
    }
    EXPECT_GE(search->width(), 130);

    // Every piece lies inside the screen and clear of the others.
    std::vector<QWidget*> pieces{title, subtitle, search};
    if (filter->isVisible())
        pieces.push_back(filter);
    else
        pieces.push_back(menu);
    for (QToolButton* button : screen->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->parentWidget()->objectName() == QLatin1String("globeHeader"))
            pieces.push_back(button);
    }
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        const QRect rect = within(pieces[a], screen);
        EXPECT_TRUE(screen->rect().contains(rect)) << pieces[a]->objectName().toStdString();
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            if (pieces[b] == pieces[a])
                continue;
            EXPECT_FALSE(rect.intersects(within(pieces[b], screen)))
                << pieces[a]->objectName().toStdString() << " / " << pieces[b]->objectName().toStdString();
        }
    }
}

} // namespace apptest
