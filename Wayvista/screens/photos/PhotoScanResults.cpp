#include "Wayvista/screens/photos/PhotoScanResults.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FormSection.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/VisitedMark.h"
#include "Wayvista/screens/photos/PhotoScanTexts.h"
#include "Wayvista/screens/photos/ResultRow.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace wayvista {

namespace {

kit::Label* sectionHeader(const QString& text, QWidget* parent) {
    auto* header = new kit::Label(text, kit::TextStyle::headline, parent);
    header->setWordWrap(true);
    return header;
}

kit::Label* footnote(const QString& text, QWidget* parent) {
    auto* label = new kit::Label(text, kit::TextStyle::footnote, parent);
    label->setSecondary(true);
    label->setWordWrap(true);
    return label;
}

// A detail line that ticks its row's box when clicked, like the name does.
class DetailLabel : public kit::Label {
  public:
    DetailLabel(const QString& text, QCheckBox* box, QWidget* parent)
        : kit::Label(text, kit::TextStyle::caption, parent), m_box(box) {
        setSecondary(true);
        setWordWrap(true);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->click();
    }

  private:
    QCheckBox* m_box;
};

// A row's box: the whole width of the row ticks it, not only the square and
// the name. Says when it takes the keyboard focus.
class RowCheckBox : public QCheckBox {
  public:
    RowCheckBox(const QString& text, std::function<void()> focused, QWidget* parent)
        : QCheckBox(text, parent), m_focused(std::move(focused)) {}

  protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    void focusInEvent(QFocusEvent* event) override {
        QCheckBox::focusInEvent(event);
        m_focused();
    }

  private:
    std::function<void()> m_focused;
};

// Rows made in one go: a few tens of milliseconds at most, so that the
// window keeps answering while a long list fills in.
constexpr int rowsAtATime = 16;
// Rows are made this many views' heights below the view ahead of need.
constexpr int viewsAhead = 2;
// The keyboard reaching one of the last this many rows made makes more.
constexpr int rowsLeftForKeys = 3;

} // namespace

PhotoScanResults::PhotoScanResults(AppModel& model, Mark mark, QWidget* parent)
    : QWidget(parent), m_model(model), m_markAction(std::move(mark)) {
    setObjectName(QStringLiteral("photoScanResults"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes straight to the controls inside, which the area scrolls to:
    // as a stop of its own it says nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* sections = new QWidget(m_scroll);
    m_sections = new QVBoxLayout(sections);
    m_sections->setContentsMargins(20, 16, 20, 16);
    m_sections->setSpacing(16);
    m_scroll->setWidget(sections);
    layout->addWidget(m_scroll, 1);
    // Scrolled or made taller, the view may come near the rows not made yet.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PhotoScanResults::scheduleFill);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PhotoScanResults::scheduleFill);

    // The bar stays put under the list, which scrolls above it.
    m_bar = new QFrame(this);
    m_bar->setObjectName(QStringLiteral("markBar"));
    m_bar->setAutoFillBackground(true);
    m_bar->setBackgroundRole(QPalette::AlternateBase);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(12, 12, 12, 12);
    m_barText = new kit::Label(QString(), kit::TextStyle::body, m_bar);
    m_barText->setSecondary(true);
    bar->addWidget(m_barText, 1);
    m_mark = new QPushButton(m_bar);
    m_mark->setObjectName(QStringLiteral("markVisited"));
    // Return marks, but only while the button is enabled.
    m_mark->setDefault(true);
    bar->addWidget(m_mark);
    layout->addWidget(m_bar);
    connect(m_mark, &QPushButton::clicked, this, &PhotoScanResults::markTicked);

    // A visit recorded elsewhere takes its place off the list at once.
    connect(&m_model.progress(), &Progress::logChanged, this, &PhotoScanResults::rebuild);
    connect(&m_model.settings(), &UserSettings::useMilesChanged, this, &PhotoScanResults::rebuild);
}

void PhotoScanResults::setResult(const sitemere::PhotoMatch::Result& result, bool limited,
                                 const PhotoScanSkips& skipped) {
    m_result = result;
    m_limited = limited;
    m_skipped = skipped;
    rebuild();
}

std::vector<sitemere::PhotoMatch::PlaceHit> PhotoScanResults::newHits() const {
    std::vector<sitemere::PhotoMatch::PlaceHit> hits;
    for (const auto& hit : m_result.places) {
        if (!m_model.log().visited(hit.id()))
            hits.push_back(hit);
    }
    return hits;
}

std::vector<sitemere::PhotoMatch::PlaceHit> PhotoScanResults::tickedHits() const {
    std::vector<sitemere::PhotoMatch::PlaceHit> hits;
    for (const auto& hit : newHits()) {
        if (m_ticked.contains(hit.id()))
            hits.push_back(hit);
    }
    return hits;
}

int PhotoScanResults::newCount() const {
    return int(std::count_if(m_result.places.begin(), m_result.places.end(),
                             [this](const auto& hit) { return !m_model.log().visited(hit.id()); }));
}

int PhotoScanResults::tickedCount() const {
    return int(std::count_if(m_result.places.begin(), m_result.places.end(), [this](const auto& hit) {
        return m_ticked.contains(hit.id()) && !m_model.log().visited(hit.id());
    }));
}

QString PhotoScanResults::summaryText() const {
    return photoscantexts::summary(m_result, newCount());
}

QString PhotoScanResults::barText() const {
    return barText(tickedCount());
}

QString PhotoScanResults::barText(int count) {
    return count == 0 ? tr(nothingTickedText) : tr("%1 ticked").arg(count);
}

QString PhotoScanResults::markTitle() const {
    return markTitle(tickedCount());
}

QString PhotoScanResults::markTitle(int count) {
    if (count == 0)
        return tr("Mark Visited");
    if (count == 1)
        return tr("Mark 1 Place Visited");
    return tr("Mark %1 Places Visited").arg(count);
}

QCheckBox* PhotoScanResults::rowFor(const QString& placeID) const {
    if (!m_content)
        return nullptr;
    for (QCheckBox* box : m_content->findChildren<QCheckBox*>()) {
        if (box->property("placeID").toString() == placeID)
            return box;
    }
    return nullptr;
}

void PhotoScanResults::rebuild() {
    if (m_marking) {
        m_rebuildAfterMarking = true;
        return;
    }
    if (m_content) {
        m_sections->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(m_sections->parentWidget());
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_tickAll = nullptr;
    m_rows = nullptr;
    m_listed.clear();
    m_madeRows = 0;
    m_lastRow = nullptr;
    m_regions = nullptr;
    m_regionRows = nullptr;
    m_madeRegionRows = 0;

    m_summary = new kit::Label(summaryText(), kit::TextStyle::callout, m_content);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setSecondary(true);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    if (m_limited) {
        addNote(QStringLiteral("limitedNote"),
                m_skipped.folders > 0 ? photoscantexts::unopenedFolders(m_skipped.folders, m_skipped.firstFolder)
                                      : tr(limitedText),
                layout);
    }
    if (m_skipped.photos > 0) {
        addNote(QStringLiteral("unreadableNote"),
                photoscantexts::unreadablePhotos(m_skipped.photos, m_skipped.firstPhotoFolder), layout);
    }

    const auto hits = newHits();
    if (!hits.empty()) {
        layout->addWidget(placesSection(hits));
    } else {
        const bool partly = m_limited || m_skipped.photos > 0;
        const QString text = !m_result.places.empty() ? tr(allVisitedText)
                             : partly                 ? tr(noneFoundAmongReadText)
                                                      : tr(noneFoundText);
        auto* none = new kit::Label(text, kit::TextStyle::body, m_content);
        none->setObjectName(QStringLiteral("placesEmpty"));
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    // States alone do not make the section: they say little without their country.
    if (!m_result.countries.empty())
        layout->addWidget(regionsSection());
    layout->addStretch(1);
    m_sections->addWidget(m_content);

    m_bar->setVisible(!hits.empty());
    updateBar();
    scheduleFill();
}

void PhotoScanResults::addNote(const QString& name, const QString& text, QVBoxLayout* layout) {
    auto* note = new kit::Label(text, kit::TextStyle::callout, m_content);
    note->setObjectName(name);
    note->setTextColor(kit::systemOrange());
    // Wraps inside a long folder path too, which must not widen the sheet.
    note->setLineLimit(0);
    layout->addWidget(note);
}

QWidget* PhotoScanResults::placesSection(const std::vector<sitemere::PhotoMatch::PlaceHit>& hits) {
    auto* section = new QWidget(m_content);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->addWidget(sectionHeader(tr(placesHeader), section), 1);
    m_tickAll = new QPushButton(section);
    m_tickAll->setObjectName(QStringLiteral("tickAll"));
    m_tickAll->setFlat(true);
    m_tickAll->setFont(kit::font(kit::TextStyle::caption));
    connect(m_tickAll, &QPushButton::clicked, this, &PhotoScanResults::toggleAll);
    header->addWidget(m_tickAll);
    // The list is made after the button under it: the keys still reach the
    // button last, as it stands.
    setTabOrder(m_tickAll, m_mark);
    layout->addLayout(header);

    m_rows = new kit::FormSection(QString(), section);
    m_listed = hits;
    makeRows();
    layout->addWidget(m_rows);
    layout->addWidget(footnote(tr("A photo counts for a place when it was taken close by: about 1 km for "
                                  "a stadium or zoo, more for parks. Check the distance; a place next "
                                  "door can show up too."),
                               section));
    return section;
}

void PhotoScanResults::makeRows() {
    const int regions = regionCount();
    if (m_madeRows >= int(m_listed.size()) && m_madeRegionRows >= regions)
        return;
    // Laid out once for the whole batch, not once for each row shown.
    const std::array<QLayout*, 2> panels{m_rows ? m_rows->rowLayout() : nullptr,
                                         m_regionRows ? m_regionRows->rowLayout() : nullptr};
    for (QLayout* panel : panels) {
        if (panel)
            panel->setEnabled(false);
    }
    int made = 0;
    for (; made < rowsAtATime && m_madeRows < int(m_listed.size()); ++made, ++m_madeRows)
        makePlaceRow(m_listed[std::size_t(m_madeRows)], m_madeRows);
    for (; made < rowsAtATime && m_madeRegionRows < regions; ++made, ++m_madeRegionRows) {
        const std::size_t index = std::size_t(m_madeRegionRows);
        makeRegionRow(index < m_result.countries.size() ? m_result.countries[index]
                                                        : m_result.states[index - m_result.countries.size()]);
    }
    for (QLayout* panel : panels) {
        if (panel)
            panel->setEnabled(true);
    }
    if (m_regions && m_madeRegionRows > 0)
        m_regions->show();
}

void PhotoScanResults::makePlaceRow(const sitemere::PhotoMatch::PlaceHit& hit, int index) {
    auto* row = new ResultRow(m_rows->panel());
    // A check box's text is never rich text, whatever the name holds.
    auto* box = new RowCheckBox(
        hit.place.name,
        [this, index] {
            if (index + rowsLeftForKeys >= m_madeRows)
                makeRows();
        },
        row);
    box->setProperty("placeID", hit.id());
    box->setFont(kit::font(kit::TextStyle::body, QFont::Medium));
    box->setChecked(m_ticked.contains(hit.id()));
    const QString details = photoscantexts::placeDetails(hit, [this](double km) { return m_model.formatDistance(km); });
    box->setAccessibleDescription(tr("%1. Tick to mark as visited").arg(details));
    box->setToolTip(tr("Tick to mark as visited"));
    connect(box, &QCheckBox::toggled, this, [this, id = hit.id()](bool on) { setTicked(id, on); });
    row->addLine(box);
    auto* detail = new DetailLabel(details, box, row);
    row->addLine(detail, box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6);
    m_rows->addRow(row);
    row->show();
    // Tab goes from row to row in list order, whenever each was made.
    if (m_lastRow)
        setTabOrder(m_lastRow, box);
    else if (m_tickAll)
        setTabOrder(m_tickAll, box);
    setTabOrder(box, m_mark);
    m_lastRow = box;
}

void PhotoScanResults::scheduleFill() {
    if (m_fillScheduled || (m_madeRows >= int(m_listed.size()) && m_madeRegionRows >= regionCount()))
        return;
    m_fillScheduled = true;
    QMetaObject::invokeMethod(this, &PhotoScanResults::fillView, Qt::QueuedConnection);
}

void PhotoScanResults::fillView() {
    m_fillScheduled = false;
    if (!isVisible())
        return;
    // No row is lower than a name and a detail line: as many rows as that
    // height goes into the view and the views ahead are surely enough.
    const int lowest = QFontMetrics(kit::font(kit::TextStyle::body, QFont::Medium)).height() +
                       QFontMetrics(kit::font(kit::TextStyle::caption)).height();
    const int reach = m_scroll->verticalScrollBar()->value() + (1 + viewsAhead) * m_scroll->viewport()->height();
    const int wanted = std::min(int(m_listed.size()) + regionCount(), reach / std::max(lowest, 1) + 1);
    if (m_madeRows + m_madeRegionRows >= wanted)
        return;
    makeRows();
    if (m_madeRows + m_madeRegionRows < wanted)
        scheduleFill();
}

void PhotoScanResults::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleFill();
}

QWidget* PhotoScanResults::regionsSection() {
    m_regions = new QWidget(m_content);
    m_regions->setObjectName(QStringLiteral("regions"));
    auto* layout = new QVBoxLayout(m_regions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(sectionHeader(tr(regionsHeader), m_regions));
    m_visitedCountries = m_model.catalog().visitedCountries(m_model.log());
    m_regionRows = new kit::FormSection(QString(), m_regions);
    layout->addWidget(m_regionRows);
    layout->addWidget(
        footnote(tr("For reference: your globe counts a country once you've marked a place there."), m_regions));
    // Shown with its first rows, which come after every place's.
    m_regions->hide();
    return m_regions;
}

int PhotoScanResults::regionCount() const {
    return m_regionRows ? int(m_result.countries.size() + m_result.states.size()) : 0;
}

void PhotoScanResults::makeRegionRow(const sitemere::PhotoMatch::RegionHit& hit) {
    auto* row = new ResultRow(m_regionRows->panel());
    auto* title = new kit::Label(photoscantexts::regionTitle(hit.region), kit::TextStyle::body, row);
    title->setWordWrap(true);
    row->addLine(title);
    auto* detail = new kit::Label(photoscantexts::regionDetails(hit), kit::TextStyle::caption, row);
    detail->setSecondary(true);
    row->addLine(detail);
    const bool onGlobe =
        hit.region.kind == sitemere::GeoRegion::Kind::country && m_visitedCountries.contains(hit.region.id);
    if (onGlobe) {
        auto* mark = new QLabel(row);
        mark->setObjectName(QStringLiteral("onYourGlobe"));
        mark->setPixmap(visitedMark(20));
        mark->setAccessibleName(tr("On your globe"));
        mark->setToolTip(tr("On your globe"));
        row->setMark(mark);
    }
    row->setAccessibleName(title->text() + QStringLiteral(", ") + detail->text() +
                           (onGlobe ? tr(", on your globe") : QString()));
    m_regionRows->addRow(row);
    row->show();
}

void PhotoScanResults::setTicked(const QString& placeID, bool ticked) {
    if (ticked)
        m_ticked.insert(placeID);
    else
        m_ticked.remove(placeID);
    updateBar();
}

void PhotoScanResults::toggleAll() {
    const bool allTicked = tickedCount() == newCount();
    QSet<QString> ticked;
    if (!allTicked) {
        for (const auto& hit : m_result.places) {
            if (!m_model.log().visited(hit.id()))
                ticked.insert(hit.id());
        }
    }
    m_ticked = ticked;
    for (QCheckBox* box : m_content->findChildren<QCheckBox*>()) {
        const QSignalBlocker quiet(box);
        box->setChecked(m_ticked.contains(box->property("placeID").toString()));
    }
    updateBar();
}

void PhotoScanResults::markTicked() {
    const auto hits = tickedHits();
    if (hits.empty() || !m_markAction)
        return;
    // The new visits take their places off the list, which is made again
    // only once marking is done and the sheet has closed: made at once, it
    // would disable the mark button under the keyboard and send the focus
    // wandering over the rows on their way out.
    m_marking = true;
    const bool marked = m_markAction(hits);
    m_marking = false;
    // A failed save keeps every tick, so nothing the user chose is lost.
    if (marked)
        m_ticked.clear();
    if (std::exchange(m_rebuildAfterMarking, false))
        rebuild();
}

void PhotoScanResults::updateBar() {
    const int ticked = tickedCount();
    m_barText->setText(barText(ticked));
    m_mark->setText(markTitle(ticked));
    m_mark->setEnabled(ticked > 0);
    if (m_tickAll) {
        const bool allTicked = ticked == newCount();
        m_tickAll->setText(allTicked ? tr("Untick All") : tr("Tick All"));
    }
}

} // namespace wayvista
