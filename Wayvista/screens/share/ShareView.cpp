/*
 * Builds the share sheet and keeps its preview, file name and buttons in step with the chosen
 * shape. A shape picked in the segmented control goes to setFormat, which starts a render; the
 * finished PNG comes back to a callback that stores it and hands it to the preview and the share
 * buttons. m_generation ties a result to the render that asked for it, and refreshProgress works
 * out the spinner from the render flag and the preview's decoding state. Posters are rendered
 * apart from this cycle.
 */
#include "Wayvista/screens/share/ShareView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/share/SaveReports.h"
#include "Wayvista/screens/share/ShareButtons.h"

#include <QDate>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace wayvista {

using sitemere::ShareCard;

namespace {

// Marked here for translation and looked up later by tr(headline). The context string has to match
// the class, or tr finds no translation.
const char* const headline = QT_TRANSLATE_NOOP("wayvista::ShareView", "My places");

} // namespace

QString ShareView::baseName() {
    return tr("%1 \u2013 my places").arg(wayvista::appDisplayName());
}

QString ShareView::imageName(ShareCard::Format format, const QDate& day) {
    // The shape's name without its ratio, which has a colon in it.
    const QString shape = ShareCard::title(format).section(QStringLiteral(" ("), 0, 0);
    // One arg call with three values fills the places in a single pass, so a percent sign and
    // digit inside the app's name are not taken for another place.
    return QStringLiteral("%1 (%2, %3)").arg(baseName(), shape, day.toString(Qt::ISODate));
}

ShareView::ShareView(AppModel& model, platform::share::ShareService& service, EarthTextureCache& textures,
                     ShareRenderer renderer, QWidget* parent)
    : QWidget(parent), m_model(model), m_textures(textures), m_renderer(std::move(renderer)) {
    setObjectName(QStringLiteral("shareView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    m_shape = new kit::SegmentedControl(this);
    m_shape->setObjectName(QStringLiteral("shape"));
    m_shape->setAccessibleName(tr("Shape"));
    QStringList titles;
    for (const ShareCard::Format format : ShareCard::allFormats)
        titles << ShareCard::title(format);
    m_shape->setSegments(titles);
    // Selected before the signal is connected, so setFormat cannot run while the preview, spinner
    // and buttons are still unset pointers.
    m_shape->setCurrentIndex(0);
    m_shape->setMaximumWidth(420);
    connect(m_shape, &kit::SegmentedControl::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(ShareCard::allFormats.size()))
            setFormat(ShareCard::allFormats[size_t(index)]);
    });
    column->addWidget(m_shape, 0, Qt::AlignHCenter);

    // The preview, with the spinner over it while a render runs; an earlier
    // image stays visible underneath.
    auto* preview = new QWidget(this);
    auto* stack = new QGridLayout(preview);
    stack->setContentsMargins(0, 0, 0, 0);
    m_preview = new kit::DataImage(kit::DataImage::ContentMode::fit, preview);
    m_preview->setObjectName(QStringLiteral("sharePreview"));
    m_preview->setAccessibleName(tr("Preview of your share image"));
    // A new shape's image replaces the last one once it is decoded; the
    // preview never blanks in between.
    m_preview->setKeepsImageWhileDecoding(true);
    connect(m_preview, &kit::DataImage::decoded, this, &ShareView::refreshProgress);
    auto* shadow = new QGraphicsDropShadowEffect(m_preview);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    m_preview->setGraphicsEffect(shadow);
    stack->addWidget(m_preview, 0, 0);
    m_spinner = new QProgressBar(preview);
    m_spinner->setObjectName(QStringLiteral("rendering"));
    // An empty range turns the bar into a busy indicator, as a render reports no steps on its way.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(120);
    m_spinner->setAccessibleName(tr("Making the image"));
    stack->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    column->addWidget(preview, 1);

    m_buttons = new ShareButtons(
        service, baseName(), [this] { return makePoster(); },
        [this](const QString& message, bool failed) { reportSave(this, m_model.presentation(), message, failed); },
        this);
    column->addWidget(m_buttons);

    // The first render comes last because it touches the spinner and preview at once, and its
    // callback needs the buttons.
    render();
}

void ShareView::setFormat(ShareCard::Format format) {
    if (format == m_format)
        return;
    // Stored before the control is moved: the control's signal calls setFormat again, which then
    // sees an equal format and returns, so one change starts one render.
    m_format = format;
    const auto index =
        std::find(ShareCard::allFormats.begin(), ShareCard::allFormats.end(), format) - ShareCard::allFormats.begin();
    m_shape->setCurrentIndex(int(index));
    render();
}

void ShareView::render() {
    const quint64 generation = ++m_generation;
    m_rendering = true;
    refreshProgress();
    kit::whenReady(
        renderShareCard(m_textures, m_renderer, m_model.shareInput(tr(headline)), m_format, 1, shareTextureWidth), this,
        [this, generation, format = m_format](std::optional<QByteArray> png) {
            // If render 2 starts while render 1 still runs, the result of 1 finds m_generation at
            // 2 and is dropped. m_rendering stays true, so the spinner keeps turning for render 2.
            if (generation != m_generation)
                return;
            // A failed render arrives here as none and replaces the earlier PNG too; rendered() is
            // emitted in either case.
            m_png = std::move(png);
            m_rendering = false;
            m_preview->setData(m_png);
            m_buttons->setImageName(imageName(format, QDate::currentDate()));
            m_buttons->setPNG(m_png);
            // Called after setData, so the spinner is judged by the preview's state with the new
            // data.
            refreshProgress();
            emit rendered();
        });
}

void ShareView::refreshProgress() {
    // Until the new image is on show, not only until its bytes exist.
    m_spinner->setVisible(m_rendering || m_preview->state() == kit::DataImage::State::decoding);
}

// Leaves m_generation and m_rendering alone, so making a poster neither drops a running preview
// render nor shows the spinner.
QFuture<std::optional<QByteArray>> ShareView::makePoster() {
    // The poster is always the portrait card, whatever shape is chosen.
    return renderShareCard(m_textures, m_renderer, m_model.shareInput(tr(headline)), ShareCard::Format::portrait,
                           posterScale, posterTextureWidth);
}

} // namespace wayvista
