#include "platform/share/ShareMenu.h"

#include <QFileInfo>
#include <QPointer>

namespace platform::share {

ShareMenu::ShareMenu(ShareService& service, ShareItem::Kind kind, ItemSource item, Report report, QWidget* parent)
    : QMenu(parent), m_service(service), m_item(std::move(item)), m_report(std::move(report)) {
    setObjectName(QStringLiteral("shareMenu"));
    const bool image = kind == ShareItem::Kind::image;

    QAction* copy = addAction(image ? QStringLiteral("Copy Image") : QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("shareCopy"));
    connect(copy, &QAction::triggered, this, [this] { run([this](const ShareItem& i) { m_service.copy(i); }); });

    QAction* save = addAction(QStringLiteral("Save\u2026"));
    save->setObjectName(QStringLiteral("shareSave"));
    connect(save, &QAction::triggered, this, [this] {
        run([this](const ShareItem& i) {
            const SaveOutcome outcome = m_service.save(i, parentWidget());
            if (outcome.status == SaveOutcome::Status::failed)
                m_report(outcome.error, true);
            else if (outcome.status == SaveOutcome::Status::saved)
                m_report(QStringLiteral("Saved \u201c%1\u201d").arg(QFileInfo(outcome.path).fileName()), false);
        });
    });

    QAction* open = addAction(image ? QStringLiteral("Open in Image Viewer") : QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("shareOpen"));
    connect(open, &QAction::triggered, this, [this] {
        run([this](const ShareItem& i) {
            // The desktop may say only later that nothing opened the file.
            const QPointer<ShareMenu> menu(this);
            const auto failedLater = [menu](const QString& reason) {
                if (menu)
                    menu->m_report(reason, false);
            };
            if (const auto error = m_service.open(i, failedLater))
                m_report(*error, false);
        });
    });

    QAction* email = addAction(QStringLiteral("Email\u2026"));
    email->setObjectName(QStringLiteral("shareEmail"));
    connect(email, &QAction::triggered, this, [this] {
        run([this](const ShareItem& i) {
            if (const auto error = m_service.email(i))
                m_report(*error, true);
        });
    });
}

void ShareMenu::run(const std::function<void(const ShareItem&)>& action) {
    const std::optional<ShareItem> item = m_item();
    if (!item)
        return;
    action(*item);
}

} // namespace platform::share
