#include "Wayvista/screens/kit/SheetChrome.h"

#include "Wayvista/screens/kit/SheetBar.h"

#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace wayvista::kit {

SheetChrome::SheetChrome(const QString& title, QWidget* content, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_content(content) {
    setObjectName(QStringLiteral("sheetChrome"));
    setMinimumSize(minimumSheetSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new SheetBar(title, this);
    m_done = m_bar->addButton(tr("Done"));
    m_done->setObjectName(QStringLiteral("sheetDone"));
    layout->addWidget(m_bar);

    if (m_content) {
        m_content->setParent(this);
        layout->addWidget(m_content, 1);
    } else {
        layout->addStretch(1);
    }
    // A screen that needs more room than a sheet's minimum (the local map)
    // widens the sheet rather than being cut off.
    setMinimumSize(minimumSheetSize.expandedTo(layout->minimumSize()));
    connect(m_done, &QPushButton::clicked, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });
}

QString SheetChrome::title() const {
    return m_bar->title();
}

void SheetChrome::limitTo(const QSize& room) {
    if (m_content) {
        const int chrome = m_bar->sizeHint().height();
        m_content->setMinimumSize(m_content->minimumSize().boundedTo(room - QSize(0, chrome)));
    }
    setMinimumSize(minimumSize().boundedTo(room));
}

QSize sheetRoom(const QWidget& anchor) {
    const QWidget* window = anchor.window();
    const QScreen* screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Before the main window shows its frame is unknown: the whole area.
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize();
    return (screen->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
}

void fitSheetToScreen(QWidget& window, QWidget& sheet, const QSize& room) {
    // A screen's minimum is what it prefers, not what it needs: a sheet
    // larger than the screen would put its buttons out of reach, so it
    // takes the room there is and its content scrolls (or, for a map,
    // simply shows less).
    if (auto* chrome = qobject_cast<SheetChrome*>(&sheet))
        chrome->limitTo(room);
    else
        sheet.setMinimumSize(sheet.minimumSize().boundedTo(room));
    // The window's layout takes its minimum from the sheet's.
    if (QLayout* layout = window.layout())
        layout->activate();
    window.resize(sheet.sizeHint().expandedTo(sheet.minimumSize()).boundedTo(room));
}

} // namespace wayvista::kit
