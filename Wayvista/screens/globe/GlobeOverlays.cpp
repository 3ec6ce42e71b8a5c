/*
 * Builds the translucent cards laid over the globe and fills them from the model, from a list of
 * collections or from fixed texts. The chip copies what it shows into its labels on refresh().
 * Both legends hand their entries to a flow layout held by their base class; the owner asks
 * sizeFor() for a size, resizes the legend, and only then does rows() describe that width. The
 * fold button changes nothing but its own check state: the owner listens, shows or hides the
 * legend and passes its words on.
 */
#include "Wayvista/screens/globe/GlobeOverlays.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FlowLayout.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProgressRing.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace wayvista {

ProgressChip::ProgressChip(QWidget* parent) : kit::TranslucentCard(16, parent) {
    setObjectName(QStringLiteral("progressChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_ring = new kit::ProgressRing({}, kit::brandAccent(), 46, true, this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new kit::Label(QString(), kit::TextStyle::headline, this);
    m_line = new kit::Label(QString(), kit::TextStyle::subheadline, this);
    m_line->setSecondary(true);
    m_hint = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_hint->setTextColor(kit::withOpacity(palette().color(QPalette::WindowText), 0.85));
    for (kit::Label* label : {m_title, m_line, m_hint})
        column->addWidget(label);
    row->addLayout(column);
}

// The labels are filled first because the accessible name is read back from them. Without a focus
// the ring takes the accent colour and the title is "Everything".
void ProgressChip::refresh(const AppModel& model) {
    const std::optional<sitemere::CollectionID>& focus = model.focus();
    const QColor color = focus ? kit::collectionColor(*focus) : kit::brandAccent();
    m_ring->setProgress(model.focusProgress());
    m_ring->setColor(color);
    m_title->setText(focus ? focus->title() : tr("Everything"));
    m_line->setText(globetexts::chipLine(model));
    const std::optional<QString> hint = globetexts::progressHint(model);
    m_hint->setText(hint.value_or(QString()));
    // Hidden, not just emptied: the column layout skips a hidden label, so no blank line or
    // spacing is left.
    m_hint->setVisible(hint.has_value());
    QString spoken = m_title->text() + QStringLiteral(", ") + m_line->text();
    if (hint)
        spoken += QStringLiteral(", ") + *hint;
    setAccessibleName(spoken);
    // New words change the size hint, and the card may stand where no outer layout would resize
    // it.
    adjustSize();
}

QString ProgressChip::titleText() const {
    return m_title->text();
}

QString ProgressChip::lineText() const {
    return m_line->text();
}

QString ProgressChip::hintText() const {
    // Asks whether the hint would show if the chip did, so the answer also holds while the chip
    // itself is hidden.
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

GlobeLegend::GlobeLegend(QWidget* parent) : kit::TranslucentCard(14, parent) {
    m_flow = new kit::FlowLayout({12, 4, kit::FlowLayout::Rows::evenedCentred}, this);
    m_flow->setContentsMargins(12, 7, 12, 7);
}

void GlobeLegend::addEntry(QWidget* entry) {
    m_flow->addWidget(entry);
    // Shown now rather than when the layout gets round to it, so the
    // legend's size is right as soon as its entries change.
    entry->show();
}

// The taken item and its widget belong to the caller, and the widget must be read before its item
// goes. Entries die at once, so never call this from an entry's own event handler.
void GlobeLegend::clearEntries() {
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QSize GlobeLegend::sizeFor(int available) const {
    // maximumWidth is the class constant, which hides QWidget's method of that name. With a hint
    // of 1300, 1400 free gives 1000 and 700 free gives 700; a negative width, left by insets on a
    // tiny globe, gives 0.
    const int width = std::max(0, std::min({m_flow->sizeHint().width(), maximumWidth, available}));
    return {width, m_flow->heightForWidth(width)};
}

std::vector<std::vector<int>> GlobeLegend::rows() const {
    const QMargins margins = m_flow->contentsMargins();
    // The layout wants the width inside the margins: a legend 700 wide is split at 676.
    return m_flow->rows(width() - margins.left() - margins.right());
}

namespace {

// A sample and its words, side by side, as one entry of a legend.
QWidget* legendEntry(QWidget* sample, const QString& text, kit::TextStyle style, QWidget* parent) {
    auto* entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("legendEntry"));
    auto* pair = new QHBoxLayout(entry);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(5);
    if (sample) {
        // Samples arrive without a parent; from here the entry owns them.
        sample->setParent(entry);
        pair->addWidget(sample, 0, Qt::AlignVCenter);
    }
    auto* label = new kit::Label(text, style, entry);
    label->setObjectName(QStringLiteral("legendText"));
    pair->addWidget(label, 0, Qt::AlignVCenter);
    // Layouts count a hidden widget as empty, and new or reparented children start hidden. Shown
    // here, they are in the entry's size hint from the start.
    for (QWidget* part : {sample, static_cast<QWidget*>(label)}) {
        if (part)
            part->show();
    }
    return entry;
}

// The route samples of the cruise legend: one solid dash, or three short ones.
class RouteSample : public QWidget {
  public:
    // Three dashes of 5, starting every 7, end at 2 * 7 + 5 = 19; the solid one is 18 wide.
    explicit RouteSample(bool dashed) : m_dashed(dashed) { setFixedSize(dashed ? 19 : 18, 12); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::cruiseColor());
        // Centres the 3 pixel stroke: (12 - 3) / 2 = 4.5.
        const double top = (height() - 3) / 2.0;
        if (!m_dashed) {
            painter.drawRoundedRect(QRectF(0, top, 18, 3), 1.5, 1.5);
            return;
        }
        for (int dash = 0; dash < 3; ++dash)
            painter.drawRoundedRect(QRectF(dash * 7, top, 5, 3), 1.5, 1.5);
    }

  private:
    bool m_dashed;
};

} // namespace

LegendStrip::LegendStrip(QWidget* parent) : GlobeLegend(parent) {
    setObjectName(QStringLiteral("legendStrip"));
}

void LegendStrip::setCollections(const std::vector<sitemere::CollectionID>& collections) {
    // The same list in the same order keeps its entries and leaves visibility as the owner last
    // set it.
    if (collections == m_collections)
        return;
    m_collections = collections;
    clearEntries();
    QStringList names;
    for (const sitemere::CollectionID& collection : collections) {
        addEntry(legendEntry(new kit::GlyphTile(collection.glyph(), kit::collectionColor(collection), 16, true),
                             collection.title(), kit::TextStyle::caption, this));
        names << collection.title();
    }
    setAccessibleName(tr("Legend: %1").arg(names.join(QStringLiteral(", "))));
    setVisible(!collections.empty());
}

CruiseLegend::CruiseLegend(QWidget* parent) : GlobeLegend(parent) {
    setObjectName(QStringLiteral("cruiseLegend"));
    addEntry(legendEntry(new kit::GlyphTile(sitemere::Glyph::ship, kit::cruiseColor(), 18, true), tr("Start / End"),
                         kit::TextStyle::caption, this));
    addEntry(legendEntry(new kit::GlyphTile(sitemere::Glyph::ship, kit::cruiseColor(), 12, true), tr("Port of call"),
                         kit::TextStyle::caption, this));
    addEntry(legendEntry(new RouteSample(false), tr("Sailed"), kit::TextStyle::caption, this));
    addEntry(legendEntry(new RouteSample(true), tr("Booked or wishlist"), kit::TextStyle::caption, this));
    QWidget* note =
        legendEntry(nullptr, tr("Routes are drawn as smooth arcs, not sea lanes."), kit::TextStyle::caption2, this);
    // This entry has no sample, so its only label is the text.
    note->findChild<kit::Label*>()->setSecondary(true);
    addEntry(note);
    // Comes last, since texts() gathers the words from the entries already added.
    setAccessibleName(texts().join(QStringLiteral(", ")));
}

QStringList CruiseLegend::texts() const {
    QStringList words;
    // Finds the labels by the name legendEntry() gives them, at any depth; an entry label without
    // that name would be missing here and in the accessible name.
    for (const kit::Label* label : findChildren<kit::Label*>(QStringLiteral("legendText")))
        words << label->text();
    return words;
}

LegendFold::LegendFold(QWidget* parent) : kit::TranslucentCard(14, parent) {
    setObjectName(QStringLiteral("legendFold"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("legendFoldButton"));
    m_button->setText(tr("Legend"));
    m_button->setAccessibleName(tr("Legend"));
    m_button->setCheckable(true);
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setToolTip(tr("Show or hide what the pins' colours and signs mean"));
    row->addWidget(m_button);
    // toggled also fires when the check is set from code. The signal drops the state, so listeners
    // ask expanded().
    connect(m_button, &QToolButton::toggled, this, &LegendFold::expandedChanged);
    // Starts hidden until the owner finds the legend must fold. Hiding leaves the button's check
    // alone, so a legend opened once is still open when it folds again.
    hide();
}

bool LegendFold::expanded() const {
    return m_button->isChecked();
}

void LegendFold::setLegendText(const QString& text) {
    // Set as the description, so the button's name stays "Legend".
    m_button->setAccessibleDescription(text);
}

} // namespace wayvista
