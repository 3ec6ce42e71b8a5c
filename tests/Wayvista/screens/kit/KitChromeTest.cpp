// The kit's chrome that screens share instead of drawing their own: the sheet bar and the search field.
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SearchField.h"
#include "Wayvista/screens/kit/SheetBar.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace wayvista;

// Position comes from the adding method and not from the order of calls: Back is added last, yet
// must lie left of the title, while Cancel and Save stay right of it in the order they were added.
TEST(KitSheetBar, ButtonsSitAroundTheTitleAndReturnInAFieldPressesNone) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // The title holds markup on purpose. The bar must show the tags as typed, so a title taken
    // from user text cannot change its own formatting.
    auto* bar = new kit::SheetBar(QStringLiteral("<b>Edit Cruise</b>"), &dialog);
    QPushButton* cancel = bar->addButton(QStringLiteral("Cancel"));
    QPushButton* save = bar->addButton(QStringLiteral("Save"));
    QPushButton* back = bar->addLeadingButton(QStringLiteral("Back"));
    auto* field = new QLineEdit(&dialog);
    layout->addWidget(bar);
    layout->addWidget(field);
    dialog.resize(600, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(bar->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->title(), QStringLiteral("<b>Edit Cruise</b>"));
    // Geometry means something only once the layout has run, hence the wait for exposure above.
    const int title = bar->titleLabel()->geometry().left();
    EXPECT_LT(back->geometry().right(), title);
    EXPECT_LT(title, cancel->geometry().left());
    EXPECT_LT(cancel->geometry().right(), save->geometry().left());

    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy backed(back, &QPushButton::clicked);
    field->setFocus();
    // In a QDialog, push buttons are auto-default unless told otherwise, and Return in a line edit
    // then clicks one. The three spies must stay at zero, and the dialog must not close either.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(cancelled.count() + saved.count() + backed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(KitSearchField, TheClearButtonShowsWithTextAndEmptiesTheFieldOnce) {
    kit::SearchField search(QStringLiteral("Search ports"), QStringLiteral("Cozumel"));
    QLineEdit* field = search.lineEdit();
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Search ports"));
    EXPECT_FALSE(search.clearAction()->isVisible());

    QTest::keyClicks(field, QStringLiteral("Juneau"));
    EXPECT_TRUE(search.clearAction()->isVisible());
    // The spy starts after the typing, so it counts only what triggering the action emits.
    QSignalSpy cleared(&search, &kit::SearchField::cleared);
    search.clearAction()->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(search.clearAction()->isVisible());
}
