#include "Wayvista/screens/kit/SheetChrome.h"

#include "Wayvista/screens/kit/Label.h"

#include <QHBoxLayout>
#include <QPushButton>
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

    auto* bar = new QWidget(this);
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

} // namespace wayvista
