#include "Wayvista/app/Updater.h"

#include "platform/bundle/BundleInfo.h"
#include "updates/state/UpdateBanner.h"

#include <QMessageBox>
#include <QPointer>

namespace wayvista {

Updater& Updater::shared() {
    static Updater* const updater = new Updater(
        platform::updater::UpdateBackend::forRunningProgram(),
        [](const QUrl& feed, platform::updater::FeedProbe::Done done) {
            platform::updater::FeedProbe::start(feed, std::move(done));
        },
        [] {
            // The signed-feed updater itself is not part of this version; a
            // copy configured for it says so rather than pretending to look.
            Updater::shared().showResult(resultTitle, unavailableText);
        });
    return *updater;
}

Updater::Updater(platform::updater::UpdateBackend backend, Probe probe, std::function<void()> interactiveCheck)
    : m_backend(std::move(backend)), m_probe(std::move(probe)), m_interactiveCheck(std::move(interactiveCheck)) {
    // The bar's state exists from the start, so it knows which window was
    // active last when an update arrives.
    updates::UpdateBanner::shared();
}

QString Updater::appName() {
    const platform::bundle::BundleInfo& info = platform::bundle::BundleInfo::main();
    return info.displayName().value_or(info.name().value_or(QStringLiteral("This app")));
}

void Updater::checkForUpdates() {
    if (m_checking)
        return;
    if (!m_backend.checksTheNetwork()) {
        showResult(resultTitle, m_backend.explanation(appName()));
        return;
    }
    m_checking = true;
    QPointer<Updater> self(this);
    m_probe(m_backend.feedURL, [self](platform::updater::FeedProbeResult result) {
        if (!self)
            return;
        self->m_checking = false;
        switch (result) {
        case platform::updater::FeedProbeResult::reachable:
            self->m_interactiveCheck();
            break;
        case platform::updater::FeedProbeResult::nothingPublished:
            // A wrong or removed feed address is not "up to date".
            self->showResult(failedTitle, nothingPublishedText);
            break;
        case platform::updater::FeedProbeResult::failed:
            self->showResult(failedTitle, failedText);
            break;
        }
    });
}

void Updater::showResult(const QString& title, const QString& text) {
    // One answer on screen at a time.
    if (m_result)
        m_result->close();
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("updateCheckResult"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    m_result = box;
    box->open();
}

void Updater::previewUpdateBar(const QString& version) {
    updates::UpdateBanner::shared().preview(
        version, QStringLiteral("Faster start-up on large place lists.\n\u2022 Cruise routes keep their colour "
                                "after a reload.\n\u2022 The globe spins more smoothly on high-resolution screens."));
}

} // namespace wayvista
