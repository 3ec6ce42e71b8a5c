#include "platform/access/Announcement.h"

#include "platform/access/AccessibleRole.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform::access {

namespace {

const QString spotName = QStringLiteral("accessibilityAnnouncement");
// Long enough for a screen reader to ask about the alert it heard of, and
// about as long as a toast stays.
constexpr int alertShowMilliseconds = 3000;

Announcer& announcerSlot() {
    static Announcer announcer = postAccessibilityAlert;
    return announcer;
}

// The window's one alert. It shows while an announcement is fresh, and the
// descriptions it lent its targets are taken back as it hides.
class AnnouncementSpot : public QWidget {
  public:
    explicit AnnouncementSpot(QWidget* window) : QWidget(window) {
        setObjectName(spotName);
        setAccessibleRole(this, QAccessible::AlertMessage);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // Nothing to see: the alert is for screen readers alone.
        setGeometry(0, 0, 0, 0);
        hide();
        m_expiry.setSingleShot(true);
        m_expiry.setInterval(alertShowMilliseconds);
        connect(&m_expiry, &QTimer::timeout, this, [this] { expire(); });
    }

    void say(QWidget* target, const QString& text) {
        const auto lent =
            std::find_if(m_lent.begin(), m_lent.end(), [target](const Lent& each) { return each.target == target; });
        if (lent == m_lent.end())
            m_lent.push_back({target, target->accessibleDescription(), text});
        else
            lent->said = text;
        target->setAccessibleDescription(text);
        hide();
        setAccessibleName(text);
        show();
        m_expiry.start();
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }

  private:
    struct Lent {
        QPointer<QWidget> target;
        QString before;
        QString said;
    };

    void expire() {
        for (const Lent& each : m_lent) {
            // A description set since is the target's own.
            if (each.target && each.target->accessibleDescription() == each.said)
                each.target->setAccessibleDescription(each.before);
        }
        m_lent.clear();
        hide();
    }

    QTimer m_expiry;
    std::vector<Lent> m_lent;
};

} // namespace

QWidget* announcementSpot(const QWidget* window) {
    return window ? window->findChild<QWidget*>(spotName, Qt::FindDirectChildrenOnly) : nullptr;
}

void postAccessibilityAlert(QWidget* target, const QString& text) {
    if (!target)
        return;
    QWidget* window = target->window();
    auto* spot = dynamic_cast<AnnouncementSpot*>(announcementSpot(window));
    if (!spot)
        spot = new AnnouncementSpot(window);
    spot->say(target, text);
}

void announce(QWidget* target, const QString& text) {
    announcerSlot()(target, text);
}

Announcer setAnnouncer(Announcer announcer) {
    Announcer previous = std::move(announcerSlot());
    announcerSlot() = announcer ? std::move(announcer) : Announcer(postAccessibilityAlert);
    return previous;
}

} // namespace platform::access
