#include "Wayvista/root/NoticeBar.h"

#include "Wayvista/AppIdentity.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace wayvista {

NoticeBar::NoticeBar(const QString& objectName, const QString& text, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    // The text's frame shows only while it has the keyboard, which it can
    // once a button has done its work and gone (focusText).
    setStyleSheet(QStringLiteral("QFrame#%1 { background: #7c2d12; }"
                                 " QFrame#%1 QLabel { color: #fff7ed; border: 1px solid transparent; }"
                                 " QFrame#%1 QLabel:focus { border-color: #fff7ed; }")
                      .arg(objectName));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("noticeText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 1);
}

QString NoticeBar::text() const {
    return findChild<QLabel*>(QStringLiteral("noticeText"))->text();
}

void NoticeBar::setText(const QString& text) {
    findChild<QLabel*>(QStringLiteral("noticeText"))->setText(text);
}

void NoticeBar::focusText() {
    auto* label = findChild<QLabel*>(QStringLiteral("noticeText"));
    label->setFocusPolicy(Qt::TabFocus);
    label->setFocus(Qt::OtherFocusReason);
}

QPushButton* NoticeBar::addButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    static_cast<QHBoxLayout*>(layout())->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

QString NoticeBar::earlierRecordsNotice(const QString& folder) {
    QString shown = QDir::cleanPath(folder);
    const QString home = QDir::homePath();
    if (shown.startsWith(home + QLatin1Char('/')))
        shown = QStringLiteral("~") + shown.mid(home.size());
    return tr("Records from an earlier version of %1 were found in %2. They are not shown: this folder "
              "holds a record store of its own.")
        .arg(wayvista::appDisplayName(), shown);
}

QString NoticeBar::earlierRecordsAskedNotice() {
    return tr("The earlier records will be used from the next start of %1. The records shown now are "
              "kept aside beside them, not deleted.")
        .arg(wayvista::appDisplayName());
}

std::optional<QString> NoticeBar::storeNotice(const records::ContainerReport& report) {
    if (report.readOnly)
        return tr("Nothing will be kept this time: the record store can only be read, so your records "
                  "are shown as they were stored, and nothing you add or change is saved. %1")
            .arg(report.whyReadOnly)
            .trimmed();
    if (!report.inMemory() && report.damagedPhotos)
        return tr("Some photos can't be shown: the part of the record store that holds them is "
                  "damaged. Everything else was read, and a visit with such a photo can still be "
                  "removed.");
    if (!report.inMemory())
        return std::nullopt;
    QStringList reasons;
    for (const records::ContainerReport::Failure& failure : report.failures) {
        if (!failure.error.message.isEmpty() && !reasons.contains(failure.error.message))
            reasons << failure.error.message;
    }
    QString text = tr("Nothing will be kept this time: the record store could not be opened, so the "
                      "places, visits and cruises you add are lost when %1 quits.")
                       .arg(wayvista::appDisplayName());
    if (!reasons.isEmpty())
        text += QLatin1Char(' ') + reasons.join(QLatin1Char(' '));
    return text;
}

QString NoticeBar::regionsNotice(const QString& reason) {
    return tr("Country and state borders can't be drawn on the maps: %1").arg(reason);
}

std::optional<QString> NoticeBar::catalogNotice(const std::optional<QString>& placesError,
                                                const std::optional<QString>& portsError) {
    QStringList lines;
    // The reason says whether the file is missing, unreadable or damaged.
    if (placesError)
        lines << tr("The place catalog could not be loaded, so no places can be shown: %1").arg(*placesError);
    if (portsError)
        lines << tr("The cruise port catalog could not be loaded, so no ports can be picked: %1").arg(*portsError);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

} // namespace wayvista
