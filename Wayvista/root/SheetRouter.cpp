#include "Wayvista/root/SheetRouter.h"

#include "Wayvista/model/Presentation.h"
#include "Wayvista/model/Progress.h"
#include "Wayvista/root/ToastView.h"
#include "Wayvista/screens/kit/SheetChrome.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace wayvista {

SheetRouter::SheetRouter(ScreenEnvironment environment, QWidget* window)
    : QObject(window), m_environment(environment), m_window(window) {
    connect(&m_environment.presentation(), &Presentation::sheetChanged, this, &SheetRouter::follow);
    connect(&m_environment.progress(), &Progress::cruisesChanged, this, &SheetRouter::cruisesChanged);
    follow();
}

// A cruise's sheet shows the cruise as it is now: after an edit its new
// value, after a delete nothing (so its Edit can no longer open the editor
// on a cruise that is gone).
void SheetRouter::cruisesChanged() {
    const auto& sheet = m_environment.presentation().sheet();
    if (!m_dialog || !sheet || sheet->kind != AppSheet::Kind::cruise)
        return;
    closeCurrent();
    follow();
}

SheetRouter::~SheetRouter() {
    closeCurrent();
}

void SheetRouter::follow() {
    Presentation& presentation = m_environment.presentation();
    const auto& sheet = presentation.sheet();
    if (!sheet) {
        closeCurrent();
        return;
    }
    const QString id = sheet->id();
    if (m_dialog && id == m_shownID)
        return;
    closeCurrent();
    if (!windowPlaced())
        return;

    auto* dialog = new QDialog(m_window);
    dialog->setObjectName(QStringLiteral("sheet"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(screens::sheetTitle(*sheet, m_environment.model));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* screen = screens::sheet(
        *sheet, m_environment, [&presentation] { presentation.setSheet(std::nullopt); }, dialog);
    layout->addWidget(screen);
    // The layout holds the dialog at the screen's minimum; it opens at the
    // screen's ideal size, or at what the screen it opens on has room for.
    kit::fitSheetToScreen(*dialog, *screen, kit::sheetRoom(*m_window));
    // The sheet covers the window's own toast, so what a screen in it says
    // (a file saved, nothing to open it with) shows on the sheet as well.
    new ToastView(presentation, dialog);

    // Closed by the user (Escape, the window's close button): the sheet is
    // gone, so the model's sheet is cleared.
    connect(dialog, &QDialog::finished, this, [this, dialog, &presentation] {
        if (dialog != m_dialog)
            return;
        m_dialog = nullptr;
        m_shownID.clear();
        presentation.setSheet(std::nullopt);
    });
    m_dialog = dialog;
    m_shownID = id;
    dialog->open();
}

bool SheetRouter::windowPlaced() {
    QWidget* window = m_window->window();
    QWindow* handle = window->windowHandle();
    if (handle && handle->isExposed())
        return true;
    // Heard again once the window shows and once it is on screen.
    window->removeEventFilter(this);
    window->installEventFilter(this);
    if (handle) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    return false;
}

bool SheetRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Expose) {
        // After the event itself, once the window knows it is exposed.
        QMetaObject::invokeMethod(this, &SheetRouter::follow, Qt::QueuedConnection);
        if (QWindow* handle = m_window->window()->windowHandle(); handle && handle->isExposed()) {
            m_window->window()->removeEventFilter(this);
            handle->removeEventFilter(this);
        } else if (handle && watched != handle) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SheetRouter::closeCurrent() {
    if (!m_dialog)
        return;
    QDialog* dialog = m_dialog;
    m_dialog = nullptr;
    m_shownID.clear();
    dialog->close();
}

} // namespace wayvista
