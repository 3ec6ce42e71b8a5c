/*
 * Offers a share image and, on request, a print-size poster, each through a share menu and a save
 * button. The owner pushes in the image, its name and whether it is current, while the poster is
 * made here through the PosterMaker it supplied. The setters that affect what can be used, and
 * each step of the poster's making, end in refresh(), which derives the state of the buttons from
 * the members. Files are named and built only when they are asked for, so they carry the names and
 * bytes held at that moment.
 */
#include "Wayvista/screens/share/ShareButtons.h"

#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "platform/share/ShareMenu.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

using platform::share::ShareItem;

// Both sharing and saving build their item here, so a name passes through safeFileName on either
// path.
ShareItem pngItem(const QByteArray& png, const QString& fileName) {
    return {ShareItem::Kind::image, png, platform::share::safeFileName(fileName), QString()};
}

} // namespace

ShareButtons::ShareButtons(platform::share::ShareService& service, QString name, PosterMaker poster, Report report,
                           QWidget* parent)
    : QWidget(parent), m_service(service), m_name(std::move(name)), m_makePoster(std::move(poster)),
      m_report(std::move(report)) {
    setObjectName(QStringLiteral("shareButtons"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_imageRow = new QWidget(this);
    auto* imageRow = new QHBoxLayout(m_imageRow);
    imageRow->setContentsMargins(0, 0, 0, 0);
    imageRow->setSpacing(12);
    imageRow->addStretch(1);
    m_share = new QToolButton(m_imageRow);
    m_share->setObjectName(QStringLiteral("share"));
    m_share->setText(tr("Share"));
    m_share->setIcon(kit::symbolIcon(kit::Symbol::shareUp, palette().buttonText().color()));
    m_share->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_share->setPopupMode(QToolButton::InstantPopup);
    m_share->setMinimumWidth(120);
    // The menu gets a closure instead of the bytes, so it can be built before there is an image
    // and offers whatever is held when it asks. The test for nothing to offer is the one refresh()
    // uses to disable the button.
    m_share->setMenu(new platform::share::ShareMenu(
        m_service, ShareItem::Kind::image,
        [this]() -> std::optional<ShareItem> {
            if (!m_png || !m_imageCurrent)
                return std::nullopt;
            return pngItem(*m_png, imageName() + QStringLiteral(".png"));
        },
        [this](const QString& message, bool failed) { m_report(message, failed); }, m_share));
    imageRow->addWidget(m_share);
    m_save = new QPushButton(tr("Save\u2026"), m_imageRow);
    m_save->setObjectName(QStringLiteral("save"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_png && m_imageCurrent)
            save(*m_png, imageName() + QStringLiteral(".png"));
    });
    imageRow->addWidget(m_save);
    imageRow->addStretch(1);
    column->addWidget(m_imageRow);

    m_makePosterButton = new QPushButton(this);
    m_makePosterButton->setObjectName(QStringLiteral("makePoster"));
    m_makePosterButton->setIcon(kit::symbolIcon(kit::Symbol::photo, palette().buttonText().color()));
    connect(m_makePosterButton, &QPushButton::clicked, this, &ShareButtons::makePoster);
    column->addWidget(m_makePosterButton, 0, Qt::AlignHCenter);

    m_posterRow = new QWidget(this);
    auto* posterRow = new QHBoxLayout(m_posterRow);
    posterRow->setContentsMargins(0, 0, 0, 0);
    posterRow->addStretch(1);
    auto* sharePoster = new QToolButton(m_posterRow);
    sharePoster->setObjectName(QStringLiteral("sharePoster"));
    sharePoster->setText(tr("Share poster (3240 \u00d7 4050)"));
    sharePoster->setIcon(kit::symbolIcon(kit::Symbol::photo, palette().buttonText().color()));
    sharePoster->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sharePoster->setPopupMode(QToolButton::InstantPopup);
    sharePoster->setMenu(new platform::share::ShareMenu(
        m_service, ShareItem::Kind::image,
        [this]() -> std::optional<ShareItem> {
            if (!m_poster)
                return std::nullopt;
            return pngItem(*m_poster, posterName() + QStringLiteral(".png"));
        },
        [this](const QString& message, bool failed) { m_report(message, failed); }, sharePoster));
    posterRow->addWidget(sharePoster);
    auto* savePoster = new QPushButton(tr("Save poster\u2026"), m_posterRow);
    savePoster->setObjectName(QStringLiteral("savePoster"));
    connect(savePoster, &QPushButton::clicked, this, [this] {
        if (m_poster)
            save(*m_poster, posterName() + QStringLiteral(".png"));
    });
    posterRow->addWidget(savePoster);
    posterRow->addStretch(1);
    column->addWidget(m_posterRow);
    refresh();
}

void ShareButtons::setPNG(const std::optional<QByteArray>& png) {
    m_png = png;
    refresh();
}

void ShareButtons::setImageCurrent(bool current) {
    m_imageCurrent = current;
    refresh();
}

// Needs no refresh(): no control shows the name, and imageName() is read when a file is shared or
// saved.
void ShareButtons::setImageName(const QString& name) {
    m_imageName = name;
}

QString ShareButtons::imageName() const {
    return m_imageName.isEmpty() ? m_name : m_imageName;
}

// m_posterDay is set when a poster arrives and is an invalid date before that, which would leave
// the day blank; the callers in this class check m_poster first.
QString ShareButtons::posterName() const {
    // Named as the share images are, by shape and by the day it was made.
    return tr("%1 (Poster, %2)").arg(m_name, m_posterDay.toString(Qt::ISODate));
}

// Setting the same name again changes nothing, so a finished poster stays on offer.
void ShareButtons::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    m_poster.reset();
    m_makingPoster = false;
    // Work already started is not cancelled. A poster begun as number 1 finds 2 here when it ends
    // and is ignored, while the button is free for a new one at once.
    ++m_posterGeneration;
    refresh();
}

// A second press during the making does nothing, and neither does a press when no maker was
// supplied. The flag is set and shown before the maker runs, so the button is already disabled by
// then.
void ShareButtons::makePoster() {
    if (m_makingPoster || !m_makePoster)
        return;
    m_makingPoster = true;
    refresh();
    const quint64 generation = ++m_posterGeneration;
    kit::whenReady(m_makePoster(), this, [this, generation](std::optional<QByteArray> poster) {
        if (generation != m_posterGeneration)
            return;
        m_makingPoster = false;
        // A maker that failed leaves this empty, so refresh() brings the button back and the
        // person can try again.
        m_poster = std::move(poster);
        m_posterDay = QDate::currentDate();
        refresh();
    });
}

void ShareButtons::save(const QByteArray& png, const QString& fileName) {
    using Status = platform::share::SaveOutcome::Status;
    // A status other than failed or saved is passed over without a message. On success the name is
    // taken from the path actually written, which can differ from the one proposed.
    const auto outcome = m_service.save(pngItem(png, fileName), window());
    if (outcome.status == Status::failed)
        m_report(outcome.error, true);
    else if (outcome.status == Status::saved)
        m_report(tr("Saved \u201c%1\u201d").arg(QFileInfo(outcome.path).fileName()), false);
}

void ShareButtons::refresh() {
    // The row stays in place, so the buttons do not jump when the first
    // image arrives.
    const bool offered = m_png.has_value() && m_imageCurrent;
    m_share->setEnabled(offered);
    m_save->setEnabled(offered);
    // The button and the poster row take turns: one is visible exactly when the other is hidden.
    m_makePosterButton->setVisible(!m_poster);
    m_makePosterButton->setEnabled(!m_makingPoster);
    m_makePosterButton->setText(m_makingPoster ? tr("Making the poster\u2026") : tr("Make a print-size poster"));
    m_posterRow->setVisible(m_poster.has_value());
}

} // namespace wayvista
