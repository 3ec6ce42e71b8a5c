// The main window from the keyboard: menu mnemonics, F10 and Escape.
#include "tests/Wayvista/app/AppFixture.h"

#include "Wayvista/root/InspectorPanel.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

using apptest::AppTest;
using apptest::settle;

// The text must start with the '&' that Qt turns into the Alt letter, so a title with its mark
// further in fails too. Separators in the bar carry no title and are passed over.
TEST_F(AppTest, EveryMenuHasAnAltLetterAndF10OpensTheFirst) {
    auto window = openWindow(storeReport);
    window->show();
    settle();
    QMenuBar* bar = window->menuBar();
    for (QAction* menu : bar->actions()) {
        if (menu->isSeparator())
            continue;
        EXPECT_TRUE(menu->text().startsWith('&')) << menu->text().toStdString();
    }

    QTest::keyClick(window.get(), Qt::Key_F10);
    settle();
    // first() may not be called on an empty list, so an empty bar has to stop the test here.
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
}

TEST_F(AppTest, EscapeInTheInspectorHidesTheDetails) {
    auto window = openWindow(storeReport);
    window->show();
    model->setShowDetail(true);
    settle();
    auto* inspector = window->findChild<wayvista::InspectorPanel*>();
    ASSERT_TRUE(inspector);
    auto* close = inspector->findChild<QToolButton*>(QStringLiteral("closeInspector"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->accessibleName(), "Hide Details");
    // The key goes to a button inside the panel rather than to the window, which covers Escape
    // while the focus is within the details.
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(model->showDetail());
}

TEST_F(AppTest, EveryMenuItemHasAnAltLetterOfItsOwnInItsMenu) {
    auto window = openWindow(storeReport);
    for (QAction* title : window->menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (!menu)
            continue;
        SCOPED_TRACE(title->text().toStdString());
        // The letters start afresh for each menu, so two menus may share one but two items of the
        // same menu may not.
        QString letters;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QString text = item->text();
            const qsizetype mark = text.indexOf('&');
            // The mark needs a character after it, or at(mark + 1) would read past the end. "Show
            // &List" has its mark at 5 and yields 'l'; lower case makes "&List" and "&look" clash.
            ASSERT_TRUE(mark >= 0 && mark + 1 < text.size()) << text.toStdString();
            const QChar letter = text.at(mark + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters.append(letter);
        }
    }
}

TEST_F(AppTest, F1OpensTheAboutBox) {
    auto window = openWindow(storeReport);
    window->show();
    // Qt runs a window's shortcuts while that window is active, so the key has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    settle();
    auto* box = window->findChild<QDialog*>(QStringLiteral("aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    box->close();
}
