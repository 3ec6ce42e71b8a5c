// The state behind the update bar: the offer on show, the pending answer and the launcher badge.
#pragma once

#include "updates/logic/UpdateOffer.h"

#include <QObject>

#include <functional>
#include <optional>

namespace platform::badge {
class LauncherBadge;
}

namespace updates {

// Lives on the GUI thread. Holds at most one offer; whoever showed it gets
// exactly one answer: the user's choice, or `dismiss` when the offer is
// replaced or this object goes first. It knows no window: whoever puts the
// bar into one hears of each step by a signal.
class UpdateBanner : public QObject {
    Q_OBJECT
  public:
    using Offer = UpdateOffer;
    using Handler = std::function<void(UpdateBannerChoice)>;

    explicit UpdateBanner(platform::badge::LauncherBadge& badge, QObject* parent = nullptr);
    ~UpdateBanner() override;

    const std::optional<Offer>& offer() const { return m_offer; }
    // Observers hear only of a real change.
    void setOffer(const std::optional<Offer>& offer);

    // When off, every update goes to the updater's own window.
    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    // When off, an offer is held but put into no window.
    bool attachesToWindows() const { return m_attachesToWindows; }
    void setAttachesToWindows(bool attaches) { m_attachesToWindows = attaches; }
    // Switches both the launcher badge and the announcement.
    bool usesDockBadge() const { return m_usesDockBadge; }
    void setUsesDockBadge(bool uses) { m_usesDockBadge = uses; }

    bool badgeIsOurs() const { return m_badgeIsOurs; }
    bool hasHandler() const { return bool(m_handler); }

    // Shows the offer: badge, then `offerShown`. A handler waiting before is
    // answered `dismiss`.
    void show(const Offer& offer, Handler handler);
    // Ends the offer: `offerAnswered`, offer dropped, `offerClosed`, badge
    // cleared, then the handler called once with the choice.
    void finish(UpdateBannerChoice choice);
    // Takes the offer away without an answer (its requester has gone):
    // offer and handler dropped, `offerClosed`, our badge cleared.
    void withdraw();

    void setDockBadge();
    void clearDockBadge();

    // The program's name as people see it.
    static QString appName();
    // Shows a sample offer without any updater, for looking at the bar.
    void preview(const QString& version, const QString& notes);

  signals:
    void offerChanged();
    // An offer is on show, its badge set; the bar goes into a window now.
    void offerShown(const updates::UpdateOffer& offer);
    // The person answered, while the offer and its bar are still in place.
    void offerAnswered();
    // The offer has ended or was taken away; the bar goes.
    void offerClosed();

  private:
    std::optional<Offer> m_offer;
    Handler m_handler;
    platform::badge::LauncherBadge& m_badge;
    bool m_isEnabled = true;
    bool m_attachesToWindows = true;
    bool m_badgeIsOurs = false;
    bool m_usesDockBadge = true;
};

} // namespace updates
