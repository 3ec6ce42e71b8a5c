#include "Wayvista/screens/kit/DialogTitle.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

namespace wayvista::kit {

namespace {

// Room for the title bar's close, maximise and minimise buttons, its icon
// and its margins.
constexpr int titleBarControls = 150;

} // namespace

int titleBarWidth(const QWidget& window) {
    QString title = window.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.contains(program))
        title += QStringLiteral(" \u2014 ") + program;
    // Title bars set their text in bold.
    QFont font = window.font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + titleBarControls;
}

void fitTitle(QDialog* dialog) {
    const int width = titleBarWidth(*dialog);
    // A message box sizes itself to its text whenever it shows, over any
    // minimum width; a spacer across its grid holds it wider.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                          1, grid->columnCount());
            return;
        }
    }
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), width));
}

} // namespace wayvista::kit
