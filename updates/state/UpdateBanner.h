// The state behind the update bar: the offer on show, the pending answer, the launcher badge and the announcement.
#pragma once

#include "updates/state/UpdateOffer.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform::badge {
class LauncherBadge;
}

namespace updates {

class UpdateBannerHost;

// Lives on the GUI thread. Holds at most one offer; whoever showed it gets
// exactly one answer: the user's choice, or `dismiss` when the offer is
// replaced or this object goes first.
class UpdateBanner : public QObject {
    Q_OBJECT
  public:
    using Offer = UpdateOffer;
    using Handler = std::function<void(UpdateBannerChoice)>;

    // The program's one banner, with the program's launcher badge.
    static UpdateBanner& shared();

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

    UpdateBannerHost& host();
    // The frame of the window that held the bar when the last offer ended.
    const std::optional<QRect>& lastFrame() const { return m_lastFrame; }
    bool badgeIsOurs() const { return m_badgeIsOurs; }
    bool hasHandler() const { return bool(m_handler); }

    // Shows the offer: badge, bar in the window the rules pick (or the next
    // one that becomes active), announcement. A handler waiting before is
    // answered `dismiss`.
    void show(const Offer& offer, Handler handler);
    // Ends the offer: frame kept, bar taken out, badge cleared, then the
    // handler called once with the choice.
    void finish(UpdateBannerChoice choice);
    // Takes the offer away without an answer (its requester has gone):
    // offer and handler dropped, bar taken out, our badge cleared; the last
    // frame stays as it was.
    void withdraw();
    // The window that held the bar when the last offer ended, while it exists.
    QWidget* lastWindow() const { return m_lastWindow; }

    void setDockBadge();
    void clearDockBadge();

    // The program's name as people see it.
    static QString appName();
    // Shows a sample offer without any updater, for looking at the bar.
    void preview(const QString& version, const QString& notes);

  signals:
    void offerChanged();

  private:
    void announce(const Offer& offer);

    std::optional<Offer> m_offer;
    Handler m_handler;
    platform::badge::LauncherBadge& m_badge;
    std::unique_ptr<UpdateBannerHost> m_host;
    std::optional<QRect> m_lastFrame;
    QPointer<QWidget> m_lastWindow;
    bool m_isEnabled = true;
    bool m_attachesToWindows = true;
    bool m_badgeIsOurs = false;
    bool m_usesDockBadge = true;
};

} // namespace updates
