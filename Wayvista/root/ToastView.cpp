/*
 * Turns the presentation's toast text into a floating label. Each toastChanged runs showToast,
 * which either shows the new text and restarts a single-shot wait, or takes the label away. When
 * the wait runs out the label does not hide itself: it clears the presentation's toast, and the
 * signal from that leads back into showToast, which fades the label because a flag marks the
 * clearing as its own. Event filters on the parent and on the widgets to keep clear of place the
 * label again while it is visible.
 */
#include "Wayvista/root/ToastView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/Presentation.h"
#include "platform/access/Announcement.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace wayvista {

ToastView::ToastView(Presentation& presentation, QWidget* parent) : QLabel(parent), m_presentation(presentation) {
    setObjectName(QStringLiteral("toast"));
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont toastFont = font();
    toastFont.setWeight(QFont::DemiBold);
    setFont(toastFont);
    const QColor accent = wayvista::brandAccent();
    setStyleSheet(QStringLiteral("QLabel#toast { background: rgba(30, 34, 44, 215); color: white;"
                                 " border: 1px solid rgba(%1, %2, %3, 128); border-radius: 19px;"
                                 " padding: 11px 18px; }")
                      .arg(accent.red())
                      .arg(accent.green())
                      .arg(accent.blue()));
    hide();

    m_wait = new QTimer(this);
    m_wait->setObjectName(QStringLiteral("toastWait"));
    m_wait->setSingleShot(true);
    m_wait->setInterval(showMilliseconds);
    // The flag is up only during this call, so the fade depends on toastChanged arriving before
    // setToast returns.
    connect(m_wait, &QTimer::timeout, this, [this] {
        m_clearingAfterWait = true;
        m_presentation.setToast(std::nullopt);
        m_clearingAfterWait = false;
    });

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(250);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    // An animation stopped halfway does not emit finished, so a toast that interrupts the fade is
    // not hidden by it.
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    connect(&m_presentation, &Presentation::toastChanged, this, &ToastView::showToast);
    parent->installEventFilter(this);
    // Picks up a toast set before this view existed, for which no signal will come.
    showToast();
}

void ToastView::showToast() {
    const auto& text = m_presentation.toast();
    // A fade, running or finished, leaves the label partly or wholly transparent, so the opacity
    // is put back before anything shows.
    m_fade->stop();
    m_opacity->setOpacity(1);
    if (!text || text->isEmpty()) {
        m_wait->stop();
        // With two views on one presentation, the one whose wait ends first fades and the other
        // hides at once.
        if (m_clearingAfterWait && isVisible())
            m_fade->start();
        else
            hide();
        return;
    }
    // Said before the label changes: it shows with its own words as its
    // description, never the previous toast's.
    platform::access::announce(this, *text);
    // A new text gets a wait of its own; an unchanged text sends no signal
    // and so keeps the running one.
    setText(*text);
    m_wait->start();
    place();
    show();
    raise();
}

// The widget must sit somewhere inside the toast's parent, because place() maps its corner to that
// parent.
void ToastView::keepClearOf(QWidget* widget) {
    m_keepClearOf.emplace_back(widget);
    widget->installEventFilter(this);
}

void ToastView::place() {
    adjustSize();
    const QWidget* host = parentWidget();
    QRect rect((host->width() - width()) / 2, host->height() - height() - bottomMargin, width(), height());
    for (const QPointer<QWidget>& other : m_keepClearOf) {
        if (!other || !other->isVisible())
            continue;
        const QRect covered = QRect(other->mapTo(host, QPoint(0, 0)), other->size())
                                  .adjusted(-clearance, -clearance, clearance, clearance);
        // A widget whose top is at 530 gives a covered top of 520, so the toast's last row becomes
        // 519.
        if (rect.intersects(covered))
            rect.moveBottom(covered.top() - 1);
    }
    move(rect.topLeft());
}

bool ToastView::eventFilter(QObject* watched, QEvent* event) {
    const bool host = watched == parentWidget() && event->type() == QEvent::Resize;
    // A legend that grows, moves, shows or hides while the toast is up.
    const bool kept = watched != parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                                                    event->type() == QEvent::Show || event->type() == QEvent::Hide);
    if ((host || kept) && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

} // namespace wayvista
