/*
 * Shows one calendar year of visits as a year picker, a block of figures and a rendered share
 * image, and keeps the three in step. Picking another year or a change of the visit log leads to
 * refresh(), which recomputes the recap, rebuilds the figures and then asks for a new image if the
 * card's content differs. Image and poster are both made from cardInput(), which reads m_recap, so
 * the recap has to be current before either is asked for. A render ends later, and a generation
 * number decides whether its result still belongs on show.
 */
#include "Wayvista/screens/share/RecapView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/DataImage.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/screens/kit/SegmentedControl.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/share/RecapCard.h"
#include "Wayvista/screens/share/SaveReports.h"
#include "Wayvista/screens/share/ShareButtons.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wayvista {

using sitemere::ShareCard;

namespace {

// Caps the rows of the sheet alone; recapCardInput gives the card a row for each collection of the
// recap.
constexpr int collectionRowsShown = 6;

// Asks the same calendar that sorts the visits into years, so both agree on where a year begins.
// If it gives no components, the computer's local date decides.
int currentYear(const sitemere::Calendar& calendar) {
    const auto components = calendar.components(sitemere::Date::fromDateTime(QDateTime::currentDateTimeUtc()));
    return components ? components->year : QDate::currentDate().year();
}

QString countedWord(qint64 count, const char* singular, const char* plural) {
    return kit::groupedInteger(count) + QLatin1Char(' ') + recapWord(count, singular, plural);
}

} // namespace

// Needs the years newest first, since front() is taken as the newest. With visits in 2023 and
// 2021, a current year of 2024 opens on 2023 and a current year of 2021 on 2021; with no visits at
// all, 2024 stays 2024.
int RecapView::openingYear(const std::vector<int>& yearsWithVisits, int year) {
    if (yearsWithVisits.empty() ||
        std::find(yearsWithVisits.begin(), yearsWithVisits.end(), year) != yearsWithVisits.end())
        return year;
    return yearsWithVisits.front();
}

QString RecapView::baseName(int year) {
    return tr("%1 \u2013 my %2").arg(wayvista::appDisplayName(), QString::number(year));
}

RecapView::RecapView(AppModel& model, platform::share::ShareService& service, EarthTextureCache& textures,
                     ShareRenderer renderer, sitemere::Calendar calendar, QWidget* parent)
    : QWidget(parent), m_model(model), m_textures(textures), m_renderer(std::move(renderer)),
      m_calendar(std::move(calendar)) {
    setObjectName(QStringLiteral("recapView"));
    m_years = sitemere::YearRecap::years(m_model.log(), m_calendar);
    m_year = openingYear(m_years, currentYear(m_calendar));

    m_column = kit::scrollingColumn(this, QMargins(18, 18, 18, 18), 16);
    QWidget* body = m_column->parentWidget();

    m_picker = new kit::SegmentedControl(body);
    m_picker->setObjectName(QStringLiteral("year"));
    m_picker->setAccessibleName(tr("Year"));
    // Segment positions match m_years because refresh() fills the picker from that list; an index
    // outside it is ignored.
    connect(m_picker, &kit::SegmentedControl::activated, this, [this](int index) {
        if (index >= 0 && index < int(m_years.size()))
            setYear(m_years[size_t(index)]);
    });
    m_column->addWidget(m_picker, 0, Qt::AlignLeft);

    // The image of the year, with a progress indicator over it while it is
    // made; the last image stays on show until the next one replaces it.
    m_imageArea = new QWidget(body);
    m_imageArea->setObjectName(QStringLiteral("recapImageArea"));
    auto* stack = new QGridLayout(m_imageArea);
    stack->setContentsMargins(0, 0, 0, 0);
    m_image = new kit::DataImage(kit::DataImage::ContentMode::fit, m_imageArea);
    m_image->setObjectName(QStringLiteral("recapImage"));
    m_image->setAccessibleName(tr("Your year as a share image"));
    m_image->setMinimumHeight(320);
    m_image->setMaximumHeight(520);
    m_image->setKeepsImageWhileDecoding(true);
    // The indicator also covers decoding, which goes on after the PNG has arrived, so the area is
    // looked at again when that ends.
    connect(m_image, &kit::DataImage::decoded, this, &RecapView::refreshImageArea);
    stack->addWidget(m_image, 0, 0);
    m_progress = new QProgressBar(m_imageArea);
    m_progress->setObjectName(QStringLiteral("rendering"));
    // A range from 0 to 0 makes this a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(120);
    m_progress->setAccessibleName(tr("Making the image"));
    stack->addWidget(m_progress, 0, 0, Qt::AlignCenter);
    m_column->addWidget(m_imageArea);

    // The poster shows the card as it stands when the button is pressed: the closure calls
    // cardInput() then, not here, where m_recap is not filled yet.
    m_buttons = new ShareButtons(
        service, baseName(m_year),
        [this] {
            return renderShareCard(m_textures, m_renderer, cardInput(), ShareCard::Format::portrait, posterScale,
                                   posterTextureWidth);
        },
        [this](const QString& message, bool failed) { reportSave(this, m_model.presentation(), message, failed); },
        body);
    m_column->addWidget(m_buttons);
    m_column->addStretch(1);

    connect(&m_model.progress(), &Progress::logChanged, this, &RecapView::refresh);
    // Has to come last: it uses the picker, the column, the image and the buttons, whose pointers
    // are set above.
    refresh();
}

void RecapView::setYear(int year) {
    if (year == m_year)
        return;
    m_year = year;
    refresh();
}

// The years are read again as well, since a log change can add or remove one. The recap is made
// before the statistics and the render because both read it.
void RecapView::refresh() {
    m_years = sitemere::YearRecap::years(m_model.log(), m_calendar);
    m_recap = sitemere::YearRecap::make(m_year, m_model.catalog(), m_model.log(), m_calendar);

    QStringList titles;
    for (const int year : m_years)
        titles << QString::number(year);
    m_picker->setSegments(titles);
    // The year on show need not be in the list, for example when its last visit was removed; the
    // picker then gets -1. With the years 2024, 2023 and 2021, the year 2021 gives index 2.
    const auto shown = std::find(m_years.begin(), m_years.end(), m_year);
    m_picker->setCurrentIndex(shown == m_years.end() ? -1 : int(shown - m_years.begin()));
    m_picker->setVisible(m_years.size() >= 2);

    m_buttons->setName(baseName(m_year));
    rebuildStatistics();
    renderIfChanged();
}

// Builds a whole new block from m_recap and swaps it for the old one at the end, so optional lines
// can come and go without any label being updated in place.
void RecapView::rebuildStatistics() {
    auto* statistics = new QWidget(m_picker->parentWidget());
    statistics->setObjectName(QStringLiteral("recapStatistics"));
    auto* lines = new QVBoxLayout(statistics);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);

    const qint64 newPlaces = qint64(m_recap.newPlaces.size());
    auto* headline = new QHBoxLayout;
    headline->setSpacing(10);
    auto* number = new kit::Label(kit::groupedInteger(newPlaces), kit::TextStyle::largeTitle, statistics);
    number->setObjectName(QStringLiteral("newPlaceCount"));
    QFont big = kit::font(kit::TextStyle::largeTitle, QFont::Bold);
    big.setPixelSize(56);
    number->setFont(big);
    headline->addWidget(number, 0, Qt::AlignBottom);
    // The words bring their own trailing space because the year is appended straight after them: a
    // large "3", then "new places in 2024".
    auto* caption = new kit::Label(recapWord(newPlaces, QT_TRANSLATE_NOOP("wayvista::recap", "new place in "),
                                             QT_TRANSLATE_NOOP("wayvista::recap", "new places in ")) +
                                       QString::number(m_year),
                                   kit::TextStyle::title3, statistics);
    caption->setObjectName(QStringLiteral("newPlaceCaption"));
    caption->setSecondary(true);
    headline->addWidget(caption, 0, Qt::AlignBottom);
    headline->addStretch(1);
    lines->addLayout(headline);

    // The visits always; the others only when there are some, as on the card.
    QStringList facts = {countedWord(m_recap.visits, QT_TRANSLATE_NOOP("wayvista::recap", "visit"),
                                     QT_TRANSLATE_NOOP("wayvista::recap", "visits"))};
    const std::pair<qint64, std::pair<const char*, const char*>> counts[] = {
        {qint64(m_recap.countries.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "country"), QT_TRANSLATE_NOOP("wayvista::recap", "countries")}},
        {qint64(m_recap.continents.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "continent"), QT_TRANSLATE_NOOP("wayvista::recap", "continents")}},
        {qint64(m_recap.sports.size()),
         {QT_TRANSLATE_NOOP("wayvista::recap", "sport"), QT_TRANSLATE_NOOP("wayvista::recap", "sports")}},
    };
    for (const auto& [count, words] : counts) {
        if (count > 0)
            facts << countedWord(count, words.first, words.second);
    }
    auto* factLine = new kit::Label(facts.join(QStringLiteral(" \u00b7 ")), kit::TextStyle::body, statistics);
    factLine->setObjectName(QStringLiteral("recapFacts"));
    factLine->setTextColor(kit::brandAccent());
    factLine->setWordWrap(true);
    lines->addWidget(factLine);

    if (m_recap.busiestMonth) {
        auto* month =
            new kit::Label(tr("Busiest month: %1").arg(QLocale().monthName(*m_recap.busiestMonth, QLocale::LongFormat)),
                           kit::TextStyle::body, statistics);
        month->setObjectName(QStringLiteral("busiestMonth"));
        month->setSecondary(true);
        lines->addWidget(month);
    }

    const int rows = std::min<int>(collectionRowsShown, int(m_recap.byCollection.size()));
    for (int index = 0; index < rows; ++index) {
        const auto& entry = m_recap.byCollection[size_t(index)];
        const QColor color = kit::collectionColor(entry.collection);
        auto* row = new QWidget(statistics);
        row->setObjectName(QStringLiteral("recapCollection"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new kit::GlyphTile(entry.collection.glyph(), color, 20, true, row));
        rowLayout->addWidget(new kit::Label(entry.collection.title(), kit::TextStyle::body, row));
        rowLayout->addStretch(1);
        auto* count = new kit::Label(QStringLiteral("+") + kit::groupedInteger(entry.count), kit::TextStyle::body,
                                     QFont::DemiBold, row);
        count->setTextColor(color);
        rowLayout->addWidget(count);
        row->setAccessibleName(tr("%1, plus %2").arg(entry.collection.title(), QString::number(entry.count)));
        lines->addWidget(row);
    }

    if (!m_recap.newPlaces.empty()) {
        // The front entry is presented as the year's first, so this relies on the recap listing
        // its new places oldest first.
        const auto& first = m_recap.newPlaces.front();
        auto* firstLine = new kit::Label(
            tr("First new place: %1, %2").arg(first.place.name, kit::mediumDate(first.date, m_calendar.timeZone)),
            kit::TextStyle::callout, statistics);
        firstLine->setObjectName(QStringLiteral("firstNewPlace"));
        firstLine->setSecondary(true);
        firstLine->setWordWrap(true);
        lines->addWidget(firstLine);
    }

    if (m_statistics) {
        // The layout hands back the item that held the old block: it is ours.
        delete m_column->replaceWidget(m_statistics, statistics);
        delete m_statistics;
    } else {
        // Index 1 lies right after the picker and above the image area; later blocks inherit the
        // position through replaceWidget.
        m_column->insertWidget(1, statistics);
    }
    m_statistics = statistics;
}

// The headline is passed empty because recapCardInput writes its own.
ShareCard::Input RecapView::cardInput() const {
    return recapCardInput(m_recap, m_model.shareInput(QString()), m_model.catalog(), m_model.log());
}

// The input is noted when a render is asked for, not when it ends, so a refresh with the same
// content starts no second render meanwhile. A render that gave nothing is likewise not repeated
// until the content changes.
void RecapView::renderIfChanged() {
    ShareCard::Input input = cardInput();
    if (m_renderedInput && *m_renderedInput == input)
        return;
    m_renderedInput = input;
    // If 2023 is chosen while the image of 2024 is being made as number 1, m_generation becomes 2.
    // The result carrying 1 is then dropped, and m_rendering stays true until number 2 arrives.
    const quint64 generation = ++m_generation;
    m_rendering = true;
    // The image on show is another year's (or older) until the new one
    // arrives: it is not offered under this year's name.
    m_buttons->setImageCurrent(false);
    refreshImageArea();
    kit::whenReady(
        renderShareCard(m_textures, m_renderer, std::move(input), ShareCard::Format::portrait, 1, shareTextureWidth),
        this, [this, generation](std::optional<QByteArray> png) {
            if (generation != m_generation)
                return;
            m_png = std::move(png);
            m_rendering = false;
            m_image->setData(m_png);
            // The PNG is handed over before it is called current; the other way round, the buttons
            // would be enabled on the former image for a moment.
            m_buttons->setPNG(m_png);
            m_buttons->setImageCurrent(true);
            refreshImageArea();
            emit rendered();
        });
}

void RecapView::refreshImageArea() {
    const bool decoding = m_image->state() == kit::DataImage::State::decoding;
    m_progress->setVisible(m_rendering || decoding);
    // Before the first image the area holds only the indicator; a render
    // that gave nothing leaves no empty frame behind.
    m_imageArea->setVisible(m_rendering || decoding || m_png.has_value());
}

} // namespace wayvista
