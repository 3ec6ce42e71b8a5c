#include "Wayvista/screens/photos/PhotoScanResults.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FormSection.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/VisitedMark.h"
#include "Wayvista/screens/photos/PhotoScanTexts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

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
// the name.
class RowCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

} // namespace

PhotoScanResults::PhotoScanResults(AppModel& model, Mark mark, QWidget* parent)
    : QWidget(parent), m_model(model), m_markAction(std::move(mark)) {
    setObjectName(QStringLiteral("photoScanResults"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sections = new QWidget(scroll);
    m_sections = new QVBoxLayout(sections);
    m_sections->setContentsMargins(20, 16, 20, 16);
    m_sections->setSpacing(16);
    scroll->setWidget(sections);
    layout->addWidget(scroll, 1);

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
    connect(&m_model, &AppModel::logChanged, this, &PhotoScanResults::rebuild);
    connect(&m_model, &AppModel::useMilesChanged, this, &PhotoScanResults::rebuild);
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

QString PhotoScanResults::summaryText() const {
    return photoscantexts::summary(m_result, int(newHits().size()));
}

QString PhotoScanResults::barText() const {
    const std::size_t count = tickedHits().size();
    return count == 0 ? nothingTickedText : QStringLiteral("%1 ticked").arg(count);
}

QString PhotoScanResults::markTitle() const {
    const std::size_t count = tickedHits().size();
    if (count == 0)
        return QStringLiteral("Mark Visited");
    if (count == 1)
        return QStringLiteral("Mark 1 Place Visited");
    return QStringLiteral("Mark %1 Places Visited").arg(count);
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
    if (m_content) {
        m_sections->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(m_sections->parentWidget());
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_tickAll = nullptr;

    m_summary = new kit::Label(summaryText(), kit::TextStyle::callout, m_content);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setSecondary(true);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    if (m_limited) {
        addNote(QStringLiteral("limitedNote"),
                m_skipped.folders > 0 ? photoscantexts::unopenedFolders(m_skipped.folders, m_skipped.firstFolder)
                                      : limitedText,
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
        const QString text = !m_result.places.empty() ? allVisitedText
                             : partly                 ? noneFoundAmongReadText
                                                      : noneFoundText;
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
    header->addWidget(sectionHeader(placesHeader, section), 1);
    m_tickAll = new QPushButton(section);
    m_tickAll->setObjectName(QStringLiteral("tickAll"));
    m_tickAll->setFlat(true);
    m_tickAll->setFont(kit::font(kit::TextStyle::caption));
    connect(m_tickAll, &QPushButton::clicked, this, &PhotoScanResults::toggleAll);
    header->addWidget(m_tickAll);
    layout->addLayout(header);

    auto* rows = new kit::FormSection(QString(), section);
    const auto distance = [this](double km) { return m_model.formatDistance(km); };
    for (const auto& hit : hits) {
        auto* row = new QWidget(rows->panel());
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        rowLayout->setSpacing(2);
        // A check box's text is never rich text, whatever the name holds.
        auto* box = new RowCheckBox(hit.place.name, row);
        box->setProperty("placeID", hit.id());
        box->setFont(kit::font(kit::TextStyle::body, QFont::Medium));
        box->setChecked(m_ticked.contains(hit.id()));
        const QString details = photoscantexts::placeDetails(hit, distance);
        box->setAccessibleDescription(details + QStringLiteral(". Tick to mark as visited"));
        box->setToolTip(QStringLiteral("Tick to mark as visited"));
        connect(box, &QCheckBox::toggled, this, [this, id = hit.id()](bool on) { setTicked(id, on); });
        rowLayout->addWidget(box);
        auto* detail = new DetailLabel(details, box, row);
        detail->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6, 0, 0, 0);
        rowLayout->addWidget(detail);
        rows->addRow(row);
    }
    layout->addWidget(rows);
    layout->addWidget(footnote(QStringLiteral("A photo counts for a place when it was taken close by: about 1 km for "
                                              "a stadium or zoo, more for parks. Check the distance; a place next "
                                              "door can show up too."),
                               section));
    return section;
}

QWidget* PhotoScanResults::regionsSection() {
    auto* section = new QWidget(m_content);
    section->setObjectName(QStringLiteral("regions"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(sectionHeader(regionsHeader, section));

    const QSet<QString> visitedCountries = m_model.catalog().visitedCountries(m_model.log());
    auto* rows = new kit::FormSection(QString(), section);
    const auto addRow = [&](const sitemere::PhotoMatch::RegionHit& hit) {
        auto* row = new QWidget(rows->panel());
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new kit::Label(photoscantexts::regionTitle(hit.region), kit::TextStyle::body, row);
        title->setWordWrap(true);
        texts->addWidget(title);
        auto* detail = new kit::Label(photoscantexts::regionDetails(hit), kit::TextStyle::caption, row);
        detail->setSecondary(true);
        texts->addWidget(detail);
        rowLayout->addLayout(texts, 1);
        const bool onGlobe =
            hit.region.kind == sitemere::GeoRegion::Kind::country && visitedCountries.contains(hit.region.id);
        if (onGlobe) {
            auto* mark = new QLabel(row);
            mark->setObjectName(QStringLiteral("onYourGlobe"));
            mark->setPixmap(visitedMark(20));
            mark->setAccessibleName(QStringLiteral("On your globe"));
            mark->setToolTip(QStringLiteral("On your globe"));
            rowLayout->addWidget(mark);
        }
        row->setAccessibleName(title->text() + QStringLiteral(", ") + detail->text() +
                               (onGlobe ? QStringLiteral(", on your globe") : QString()));
        rows->addRow(row);
    };
    for (const auto& hit : m_result.countries)
        addRow(hit);
    for (const auto& hit : m_result.states)
        addRow(hit);
    layout->addWidget(rows);
    layout->addWidget(footnote(
        QStringLiteral("For reference: your globe counts a country once you've marked a place there."), section));
    return section;
}

void PhotoScanResults::setTicked(const QString& placeID, bool ticked) {
    if (ticked)
        m_ticked.insert(placeID);
    else
        m_ticked.remove(placeID);
    updateBar();
}

void PhotoScanResults::toggleAll() {
    const auto hits = newHits();
    const bool allTicked = tickedHits().size() == hits.size();
    QSet<QString> ticked;
    if (!allTicked) {
        for (const auto& hit : hits)
            ticked.insert(hit.id());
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
    // A failed save keeps every tick, so nothing the user chose is lost.
    if (m_markAction(hits))
        m_ticked.clear();
}

void PhotoScanResults::updateBar() {
    m_barText->setText(barText());
    m_mark->setText(markTitle());
    m_mark->setEnabled(!tickedHits().empty());
    if (m_tickAll) {
        const bool allTicked = tickedHits().size() == newHits().size();
        m_tickAll->setText(allTicked ? QStringLiteral("Untick All") : QStringLiteral("Tick All"));
    }
}

} // namespace wayvista
