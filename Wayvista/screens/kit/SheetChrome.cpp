#include "Wayvista/screens/kit/SheetChrome.h"

#include "Wayvista/screens/kit/Label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace wayvista {

SheetChrome::SheetChrome(const QString& title, QWidget* content, std::function<void()> dismiss,
                         QWidget* parent)
    : QWidget(parent), m_content(content) {
    setObjectName(QStringLiteral("sheetChrome"));
    setMinimumSize(minimumSheetSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = m_bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(18, 12, 12, 12);
    auto* heading = new kit::Label(title, kit::TextStyle::title3, bar);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setElideMode(Qt::ElideRight);
    m_title = heading;
    m_done = new QPushButton(QStringLiteral("Done"), bar);
    m_done->setObjectName(QStringLiteral("sheetDone"));
    m_done->setAutoDefault(false);
    m_done->setDefault(false);
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_done);
    layout->addWidget(bar);

    auto* rule = new QFrame(this);
    m_rule = rule;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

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
    return m_title->text();
}

void SheetChrome::limitTo(const QSize& room) {
    if (m_content) {
        const int chrome = m_bar->sizeHint().height() + m_rule->sizeHint().height();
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

} // namespace wayvista
