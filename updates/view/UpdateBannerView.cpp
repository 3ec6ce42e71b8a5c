/*
 * Draws the bar and keeps its row of widgets in step with the banner's current offer. A change of
 * offer leads to rebuild, which discards the old buttons, makes one for each action of the new
 * offer and chooses a headline; a resize chooses the headline again. Clicks report a choice to the
 * banner through finish, except for the release notes, which open in a popover or, when there is
 * only a link, outside the program. Without an offer the contents are hidden and nothing is
 * painted, but the widget does not hide itself.
 */
#include "updates/view/UpdateBannerView.h"

#include "platform/look/TextStyles.h"
#include "updates/logic/UpdateBanner.h"
#include "updates/logic/UpdateStrings.h"
#include "updates/view/UpdateNotesPopover.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace updates {

namespace {

// Lower limit in pixels for both size hints, so the bar keeps its height when its contents ask for
// less.
constexpr int barMinimumHeight = 30;

struct ButtonSpec {
    QString title;
    QString hint;
    Qt::Key key;
    const char* name;
};

// Alt with the first letter that names the button in English; the desktop
// and the program's own Ctrl+Alt shortcuts keep theirs.
QKeySequence shortcutFor(UpdateBannerAction action) {
    switch (action) {
    case UpdateBannerAction::whatsNew:
        return QKeySequence(Qt::ALT | Qt::Key_N);
    case UpdateBannerAction::skip:
        return QKeySequence(Qt::ALT | Qt::Key_S);
    case UpdateBannerAction::later:
        return QKeySequence(Qt::ALT | Qt::Key_L);
    case UpdateBannerAction::install:
        return QKeySequence(Qt::ALT | Qt::Key_I);
    }
    return {};
}

// button() looks buttons up by these names, so each action needs a different one.
const char* objectNameFor(UpdateBannerAction action) {
    switch (action) {
    case UpdateBannerAction::whatsNew:
        return "whatsNew";
    case UpdateBannerAction::skip:
        return "skip";
    case UpdateBannerAction::later:
        return "later";
    case UpdateBannerAction::install:
        return "install";
    }
    return "";
}

// Marks the shortcut's letter in the title when the title has it, so the
// underline shows which key it is; "&" in a title is doubled first.
QString withMnemonic(QString title, QChar letter) {
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype at = title.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0)
        title.insert(at, QLatin1Char('&'));
    return title;
}

QPixmap downloadSymbol(const QColor& color, qreal devicePixelRatio) {
    const int size = 16;
    // The pixmap is allocated in device pixels and then told its ratio, so the drawing below can
    // use 16 by 16 coordinates on any screen. At a ratio of 2 it holds 32 by 32 pixels.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Inset by 1 so the outline is not cut off: the circle runs from 1 to 15, and half of the 1.4
    // pen reaches 0.3 and 15.7.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    const QPointF top(size / 2.0, 4.5);
    const QPointF bottom(size / 2.0, 11.5);
    painter.drawLine(top, bottom);
    // The two strokes of the arrow head go back up from the tip at (8, 11.5) to (5, 8.5) and (11,
    // 8.5).
    painter.drawLine(bottom, bottom + QPointF(-3, -3));
    painter.drawLine(bottom, bottom + QPointF(3, -3));
    return pixmap;
}

} // namespace

UpdateBannerView::UpdateBannerView(UpdateBanner& banner, QWidget* parent) : QWidget(parent), m_banner(banner) {
    setObjectName(QStringLiteral("UpdateBanner"));
    setAccessibleName(UpdateStrings::text(UpdateStrings::updateAvailable));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The buttons and labels inside take it on.
    setFont(platform::look::font(platform::look::TextStyle::callout));

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 5, 12, 5);
    m_row->setSpacing(8);

    m_icon = new QLabel(this);
    m_icon->setPixmap(downloadSymbol(palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    m_icon->setAccessibleName(QString());
    m_row->addWidget(m_icon);

    m_headlineBox = new QWidget(this);
    auto* headlineRow = new QHBoxLayout(m_headlineBox);
    headlineRow->setContentsMargins(0, 0, 0, 0);
    headlineRow->setSpacing(4);
    m_headline = new QLabel(m_headlineBox);
    m_headline->setObjectName(QStringLiteral("updateHeadline"));
    // The headline contains values from the offer; as plain text, any tags in them show as
    // characters and are not interpreted.
    m_headline->setTextFormat(Qt::PlainText);
    m_headline->setFont(platform::look::font(platform::look::TextStyle::callout, QFont::Medium));
    m_installed = new QLabel(m_headlineBox);
    m_installed->setObjectName(QStringLiteral("updateInstalledVersion"));
    m_installed->setTextFormat(Qt::PlainText);
    m_installed->setForegroundRole(QPalette::PlaceholderText);
    headlineRow->addWidget(m_headline);
    headlineRow->addWidget(m_installed);
    headlineRow->addStretch(1);
    // Ignored keeps the text's own width out of the layout, so the box gets just what the buttons
    // leave over. Otherwise a long headline would push the row wider, and fitHeadline would be
    // measuring a width that its own text had set.
    m_headlineBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row->addWidget(m_headlineBox, 1);
    m_row->addSpacing(6);

    connect(&m_banner, &UpdateBanner::offerChanged, this, &UpdateBannerView::rebuild);
    // Picks up an offer that was already there before the signal was connected.
    rebuild();
}

QString UpdateBannerView::installTitle(UpdateBannerStage stage) {
    return UpdateStrings::text(stage == UpdateBannerStage::installing ? UpdateStrings::restartToUpdate
                                                                      : UpdateStrings::install);
}

// Needs a current offer, which is read without a check; rebuild calls this only after making sure
// there is one.
QPushButton* UpdateBannerView::makeButton(UpdateBannerAction action) {
    const UpdateOffer& offer = *m_banner.offer();
    QString title;
    QString hint;
    switch (action) {
    case UpdateBannerAction::whatsNew:
        title = UpdateStrings::text(UpdateStrings::whatsNew);
        hint = UpdateStrings::text(UpdateStrings::whatsNewHint, {offer.version});
        break;
    case UpdateBannerAction::skip:
        title = UpdateStrings::text(UpdateStrings::skip);
        hint = UpdateStrings::text(UpdateStrings::skipHint, {offer.version});
        break;
    case UpdateBannerAction::later:
        title = UpdateStrings::text(UpdateStrings::later);
        hint = UpdateStrings::text(UpdateStrings::laterHint);
        break;
    case UpdateBannerAction::install:
        title = installTitle(offer.stage);
        hint = UpdateStrings::text(UpdateStrings::installHint, {offer.appName});
        break;
    }
    const QKeySequence shortcut = shortcutFor(action);
    // Takes the key without its modifier: Alt+N gives "N", the letter to underline.
    const QChar letter = QKeySequence(shortcut[0].key()).toString().back();
    auto* button = new QPushButton(withMnemonic(title, letter), this);
    button->setObjectName(QLatin1String(objectNameFor(action)));
    // Must follow the text, because setting a button's text also resets its shortcut to the marked
    // letter, or to none if there is no mark. Set here, the key works even when the title lacks
    // the letter.
    button->setShortcut(shortcut);
    button->setToolTip(shortcut.toString(QKeySequence::NativeText));
    // Screen readers get the title without the "&" marks.
    button->setAccessibleName(title);
    button->setAccessibleDescription(hint);
    // In a dialog, a focused push button would otherwise become the one that Return presses.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    if (action == UpdateBannerAction::whatsNew) {
        button->setFlat(true);
        button->setForegroundRole(QPalette::Link);
        button->setCursor(Qt::PointingHandCursor);
    }
    if (action == UpdateBannerAction::install) {
        // Starts from the button's own palette and changes only two colours, so the other roles
        // stay as they were.
        QPalette prominent = button->palette();
        prominent.setColor(QPalette::Button, palette().color(QPalette::Highlight));
        prominent.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
        button->setPalette(prominent);
    }
    connect(button, &QPushButton::clicked, this, [this, action] {
        switch (action) {
        case UpdateBannerAction::whatsNew:
            showWhatsNew();
            break;
        case UpdateBannerAction::skip:
            m_banner.finish(UpdateBannerChoice::skip);
            break;
        case UpdateBannerAction::later:
            m_banner.finish(UpdateBannerChoice::later);
            break;
        case UpdateBannerAction::install:
            m_banner.finish(UpdateBannerChoice::install);
            break;
        }
    });
    return button;
}

void UpdateBannerView::rebuild() {
    // Later, not now: this may run inside one of these buttons' own clicks.
    for (QPushButton* old : std::as_const(m_buttons)) {
        m_row->removeWidget(old);
        // The button remains a child of the bar until the event loop deletes it, so it has to be
        // out of sight now.
        old->hide();
        old->deleteLater();
    }
    // Forgets the buttons awaiting deletion; their names are the same as those of new ones, and
    // button() could otherwise return one of them.
    m_buttons.clear();
    // The popover shows the old offer and is a child of an old button, so it must not outlive this
    // change.
    if (m_popover)
        m_popover->close();
    const auto& offer = m_banner.offer();
    for (QWidget* part : {static_cast<QWidget*>(m_icon), m_headlineBox})
        part->setVisible(offer.has_value());
    if (!offer) {
        update();
        return;
    }
    // The offer decides which buttons appear and in what order.
    for (UpdateBannerAction action : offer->actions()) {
        QPushButton* button = makeButton(action);
        m_row->addWidget(button);
        m_buttons.append(button);
    }
    fitHeadline();
    update();
}

QPushButton* UpdateBannerView::button(UpdateBannerAction action) const {
    const QString name = QLatin1String(objectNameFor(action));
    for (QPushButton* button : m_buttons) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

// The longest headline that fits on one line: with the installed version,
// without it, or the short "Version n".
void UpdateBannerView::fitHeadline() {
    const auto& offer = m_banner.offer();
    if (!offer)
        return;
    const QString full = UpdateStrings::text(UpdateStrings::headline, {offer->appName, offer->version});
    const QString installed = UpdateStrings::text(UpdateStrings::installedVersion, {offer->currentVersion});
    const QString brief = UpdateStrings::text(UpdateStrings::shortHeadline, {offer->version});
    const QFontMetrics headlineMetrics(m_headline->font());
    const QFontMetrics installedMetrics(m_installed->font());
    const int available = std::max(0, m_headlineBox->width());

    // The 4 is the spacing between the two labels in the headline row. With a full headline of 200
    // and an installed version of 80, both need 284: a box 300 wide shows both, one of 250 only
    // the headline, and one of 150 the short form.
    const int withInstalled =
        headlineMetrics.horizontalAdvance(full) + 4 + installedMetrics.horizontalAdvance(installed);
    if (withInstalled <= available) {
        m_headline->setText(full);
        m_installed->setText(installed);
        m_installed->show();
    } else if (headlineMetrics.horizontalAdvance(full) <= available) {
        m_headline->setText(full);
        m_installed->hide();
    } else {
        // The last resort, set without measuring whether it fits.
        m_headline->setText(brief);
        m_installed->hide();
    }
    m_headlineBox->setAccessibleName(m_installed->isVisible() ? full + QLatin1Char(' ') + installed
                                                              : m_headline->text());
}

void UpdateBannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The headline box has its new width only once the layout has run.
    m_row->activate();
    fitHeadline();
}

void UpdateBannerView::showWhatsNew() {
    const auto& offer = m_banner.offer();
    if (!offer)
        return;
    const auto link = offer->safeNotesURL();
    // The link opens directly only when there are no notes. With notes, the popover offers the
    // link as a button; with neither, the popover still opens, with an empty text.
    if (offer->notes.isEmpty() && link) {
        QDesktopServices::openUrl(*link);
        return;
    }
    if (m_popover)
        m_popover->close();
    // This runs from a click on that very button, so it exists. It becomes the popover's parent as
    // well as the point it hangs from.
    QPushButton* anchor = button(UpdateBannerAction::whatsNew);
    // The view owns the button and the button owns the popover, so the captured view outlives the
    // callback.
    m_popover = new UpdateNotesPopover(
        *offer, [this] { m_banner.finish(UpdateBannerChoice::install); }, anchor);
    m_popover->popUp(anchor);
}

// The vertical policy is fixed, so this height is the one a layout uses: contents asking for 24
// give a bar of 30, contents asking for 36 give 36.
QSize UpdateBannerView::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    return {hint.width(), std::max(barMinimumHeight, hint.height())};
}

QSize UpdateBannerView::minimumSizeHint() const {
    // Zero width means the bar does not stop its window from being narrowed; the headline gives
    // way instead.
    return {0, barMinimumHeight};
}

void UpdateBannerView::paintEvent(QPaintEvent*) {
    if (!m_banner.offer())
        return;
    QPainter painter(this);
    // A slightly raised band with a hairline below, like a bar of the window.
    painter.fillRect(rect(), palette().color(QPalette::Window).lighter(118));
    painter.setPen(palette().color(QPalette::Dark));
    // The bottom of a QRect is its last row inside, y = 29 in a bar 30 high, so the hairline lies
    // within the widget.
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

} // namespace updates
