/*
 * Builds a popup with an offer's notes, a link button if there is a link, and buttons to close and
 * to install. Everything is read from the offer in the constructor and no reference to it is kept.
 * popUp then sizes the popup, places it below its anchor and shows it. Closing it also deletes it,
 * so whoever keeps a pointer needs one that clears itself, such as the view's QPointer.
 */
#include "updates/view/UpdateNotesPopover.h"

#include "platform/look/TextStyles.h"
#include "updates/logic/UpdateStrings.h"
#include "updates/view/UpdateBannerView.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace updates {

namespace {

constexpr int popoverWidth = 380;
constexpr int inset = 14;
constexpr int maximumNotesHeight = 320;

} // namespace

UpdateNotesPopover::UpdateNotesPopover(const UpdateOffer& offer, std::function<void()> install, QWidget* anchor)
    : QDialog(anchor, Qt::Popup) {
    setObjectName(QStringLiteral("updateNotesPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(popoverWidth);

    auto* title = new QLabel(UpdateStrings::text(UpdateStrings::notesTitle, {offer.appName, offer.version}), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(platform::look::font(platform::look::TextStyle::headline));

    // Notes come from the update feed: plain text, never markup.
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("updateNotes"));
    m_notes->setReadOnly(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notes->setPlainText(offer.notes);
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_notes->setAccessibleName(UpdateStrings::text(UpdateStrings::whatsNew));
    // As tall as the wrapped notes, scrolling beyond the limit.
    const QFontMetrics metrics = m_notes->fontMetrics();
    // The width left for text: 380 less two insets of 14, two document margins and 4 more. With
    // Qt's default margin of 4 that is 340.
    const int textWidth = popoverWidth - 2 * inset - 2 * int(m_notes->document()->documentMargin()) - 4;
    // The huge height keeps the measurement from being limited vertically; only the width matters
    // for wrapping.
    const int wrapped = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, offer.notes).height();
    const int padding = 2 * int(m_notes->document()->documentMargin()) + 4;
    // With a padding of 12, notes 100 high give 112 and notes 500 high stop at 320. Empty notes
    // still get the height of one line.
    m_notes->setFixedHeight(std::clamp(wrapped + padding, metrics.lineSpacing() + padding, maximumNotesHeight));

    auto* row = new QHBoxLayout;
    // Without a link no button is made, and openLinkButton() returns null.
    if (const auto link = offer.safeNotesURL()) {
        m_openLink = new QPushButton(UpdateStrings::text(UpdateStrings::openReleaseNotes), this);
        m_openLink->setObjectName(QStringLiteral("openReleaseNotes"));
        m_openLink->setFlat(true);
        m_openLink->setAutoDefault(false);
        m_openLink->setForegroundRole(QPalette::Link);
        // The address is copied into the handler, since the offer may be gone by the time of the
        // click.
        connect(m_openLink, &QPushButton::clicked, this, [url = *link] { QDesktopServices::openUrl(url); });
        row->addWidget(m_openLink);
    }
    row->addStretch(1);
    m_close = new QPushButton(UpdateStrings::text(UpdateStrings::close), this);
    m_close->setObjectName(QStringLiteral("closeNotes"));
    // Keeps Return on Install even while this button has the focus.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close);
    m_install = new QPushButton(UpdateBannerView::installTitle(offer.stage), this);
    m_install->setObjectName(QStringLiteral("installFromNotes"));
    m_install->setDefault(true);
    connect(m_install, &QPushButton::clicked, this, [this, install = std::move(install)] {
        // Closes first, so the popup is gone before the install begins. Its deletion waits for the
        // event loop, so the captured callback is still valid on the next line.
        accept();
        install();
    });
    row->addWidget(m_install);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(m_notes);
    column->addLayout(row);
}

void UpdateNotesPopover::popUp(QWidget* anchor) {
    // Settles the width that the placement below depends on.
    adjustSize();
    QPoint origin = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // Shifts the popup left if it would pass the screen's right edge: with x from 0 to 1919
        // and a width of 380, an anchor at 1700 gives 1539. The inner max keeps the limits in
        // order when the popup is wider than the screen.
        origin.setX(std::clamp(origin.x(), available.left(), std::max(available.left(), available.right() - width())));
    }
    move(origin);
    show();
    m_install->setFocus();
}

} // namespace updates
