/*
 * Lets the user place one pin on a map and turn it into a port of their own. A click goes through
 * dropPin(), which stores the point and asks the geocoder for the place; applyLookup() then fills
 * in country and name, and usePin() emits the finished port. refresh() derives the prompt,
 * caption, button state and map pin from the stored pin and the name field, so it has to run after
 * a change to either. A generation counter ties each answer to the pin that asked for it.
 */
#include "Wayvista/screens/cruises/PinDropView.h"

#include "Wayvista/screens/cruises/CruiseDraft.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProminentButton.h"
#include "Wayvista/screens/kit/Typography.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "platform/maps/MapView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wayvista {

namespace {

const QString pinID = QStringLiteral("pin");
constexpr double pinSize = 30;

// Without ports the map opens on most of the world, so any port is a zoom away.
const platform::maps::MapCamera worldCamera{{25, -30}, 16'000'000, 0, 0};
// Over ports, this far above them at the least, and this many times the
// farthest port's distance from their middle.
constexpr double nearestMetres = 1'500'000;
// Turns kilometres into a camera distance in metres, so 3'000 means three times the farthest
// port's distance.
constexpr double spanFactor = 3'000;

// The ship tile with a white ring, and its title under it on a dark halo so
// it reads over land and sea alike.
void paintPin(QPainter& painter, const QPointF& at, const QString& title) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF tile(at.x() - pinSize / 2, at.y() - pinSize / 2, pinSize, pinSize);
    kit::GlyphTile::paint(painter, tile, sitemere::Glyph::ship, kit::cruiseColor(), true);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and straddles its path, so the inset of 1 puts the ring's outer edge
    // exactly on the tile's edge.
    painter.drawEllipse(tile.adjusted(1, 1, -1, -1));

    const QFont font = kit::font(kit::TextStyle::caption, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(title, Qt::ElideRight, 220);
    const double width = metrics.horizontalAdvance(shown);
    // Text paths start at the baseline, so the ascent is added to get there from the top of the
    // letters. A pin at y 100 has its tile end at 115 and its title begin at 119.
    const QPointF baseline(at.x() - width / 2, tile.bottom() + 4 + metrics.ascent());
    QPainterPath text;
    text.addText(baseline, font, shown);
    // The halo is stroked first and the white fill laid over it. In the other order the inner half
    // of the stroke would darken the letters.
    painter.setPen(QPen(QColor(0, 0, 0, 170), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);
    painter.fillPath(text, Qt::white);
    painter.restore();
}

} // namespace

platform::maps::MapCamera PinDropView::openingCamera(const std::vector<sitemere::GeoPoint>& nearby) {
    if (nearby.empty())
        return worldCamera;
    // The middle is found by adding up direction vectors, not by averaging degrees. Ports at
    // longitudes 179 and -179 average to 0, the wrong side of the globe, while their vectors add
    // up to a point near 180.
    sitemere::Vector3 sum{0, 0, 0};
    for (const sitemere::GeoPoint& point : nearby) {
        const sitemere::Vector3 v = point.unitVector();
        for (std::size_t axis = 0; axis < sum.size(); ++axis)
            sum[axis] += v[axis];
    }
    // Ports all round the world have no middle: the world it is.
    if (std::hypot(sum[0], sum[1], sum[2]) < 1e-6 * double(nearby.size()))
        return worldCamera;
    const sitemere::GeoPoint middle = sitemere::GeoPoint::fromUnitVector(sum);
    double farthestKm = 0;
    for (const sitemere::GeoPoint& point : nearby)
        farthestKm = std::max(farthestKm, middle.distanceKm(point));
    // With the farthest port 1,000 km from the middle the distance is 3,000,000 m. At 400 km the
    // 1,200,000 m is raised to the minimum, and at 6,000 km the 18,000,000 m is cut to the world
    // view's distance. A single port has distance 0 and so gets the minimum.
    const double distance = std::clamp(farthestKm * spanFactor, nearestMetres, worldCamera.distance);
    return {{middle.latitude, middle.longitude}, distance, 0, 0};
}

PinDropView::PinDropView(PortSearchSources sources, std::vector<sitemere::GeoPoint> nearby, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)) {
    setObjectName(QStringLiteral("pinDropView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_map = new platform::maps::MapView(platform::maps::MapView::Mode::interactive, this);
    m_map->setObjectName(QStringLiteral("pinDropMap"));
    m_map->setAccessibleName(tr("Map"));
    m_map->setAccessibleDescription(tr(mapDescription));
    m_map->setCamera(openingCamera(nearby));
    // Reads the name at paint time, so the title follows the field. m_name is assigned further
    // down, so this painter must not run before the constructor has got that far.
    m_map->setPinPainter([this](QPainter& painter, const platform::maps::MapPin&, const QPointF& at, bool) {
        const QString typed = m_name->text();
        paintPin(painter, at, typed.isEmpty() ? tr(unnamedPin) : typed);
    });
    layout->addWidget(m_map, 1);
    connect(m_map, &platform::maps::MapView::mapClicked, this, [this](platform::maps::Coordinate at) {
        if (m_mapReady)
            dropPin({at.latitude, at.longitude});
    });
    // Without a layers source the flag keeps its initial true and clicks work at once. It is
    // lowered before whenReady() is called, so the callback's true is what remains however soon it
    // comes. Only clicks are held back; a direct dropPin() call is not.
    if (m_sources.layers) {
        m_mapReady = false;
        kit::whenReady(m_sources.layers(), m_map, [this](const MapSources::Layers& layers) {
            m_map->setLayers(layers);
            m_mapReady = true;
        });
    }

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("pinDropForm"));
    form->setFixedHeight(150);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 16, 20, 16);
    formLayout->setSpacing(12);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    auto* label = new kit::Label(tr(nameLabel), kit::TextStyle::body, form);
    nameRow->addWidget(label);
    m_name = new QLineEdit(form);
    m_name->setObjectName(QStringLiteral("portName"));
    m_name->setAccessibleName(tr(nameLabel));
    m_name->setPlaceholderText(tr(promptBeforePin));
    label->setBuddy(m_name);
    nameRow->addWidget(m_name, 1);
    formLayout->addLayout(nameRow);

    auto* useRow = new QHBoxLayout;
    m_caption = new kit::Label(tr(captionBeforePin), kit::TextStyle::caption, form);
    m_caption->setObjectName(QStringLiteral("pinCaption"));
    m_caption->setSecondary(true);
    useRow->addWidget(m_caption, 1);
    m_use = new QPushButton(tr(useTitle), form);
    m_use->setObjectName(QStringLiteral("usePin"));
    m_use->setAutoDefault(false);
    m_use->setDefault(true);
    m_use->setMinimumHeight(30);
    kit::styleProminent(m_use, kit::cruiseColor());
    useRow->addWidget(m_use);
    formLayout->addLayout(useRow);
    formLayout->addStretch(1);
    layout->addWidget(form);

    // textEdited reports the user's typing but not setText(), so a name filled in by applyLookup()
    // keeps its mark as a lookup's name until the user changes it.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_nameFromLookup = false;
        refresh();
    });
    // Uses textChanged, which also fires for setText(), so the title on the map is repainted for
    // looked-up names as well as typed ones.
    connect(m_name, &QLineEdit::textChanged, m_map, qOverload<>(&QWidget::update));
    connect(m_use, &QPushButton::clicked, this, &PinDropView::usePin);
    refresh();
}

// Always written with a decimal point, whatever the locale: 60.39299 and 5.32412 give "60.3930,
// 5.3241".
QString PinDropView::coordinateText(const sitemere::GeoPoint& point) {
    return QString::asprintf("%.4f, %.4f", point.latitude, point.longitude);
}

QString PinDropView::name() const {
    return m_name->text();
}

bool PinDropView::canUse() const {
    // A name of blanks alone does not count. usePin() relies on this check before it dereferences
    // m_pin.
    return m_pin && !trimmedSpacesAndTabs(m_name->text()).isEmpty();
}

void PinDropView::refresh() {
    m_name->setPlaceholderText(m_pin ? tr(promptWithPin) : tr(promptBeforePin));
    m_caption->setText(m_pin ? coordinateText(*m_pin) : tr(captionBeforePin));
    m_use->setEnabled(canUse());
    if (m_pin)
        m_map->setPins({platform::maps::MapPin{pinID, {m_pin->latitude, m_pin->longitude}, -1}});
    else
        m_map->setPins({});
}

void PinDropView::dropPin(const sitemere::GeoPoint& point) {
    if (!sitemere::CruisePort::isValidCoordinate(point.latitude, point.longitude))
        return;
    m_pin = point;
    refresh();
    // If a second pin is dropped while the first lookup runs, the counter goes from 1 to 2, and
    // the first answer, still carrying 1, no longer matches.
    const quint64 generation = ++m_generation;
    if (!m_sources.geocoder) {
        // Takes the same path as a failed lookup, so the country is cleared and lookupFinished()
        // is emitted, here before dropPin() returns.
        applyLookup({{}, false, QStringLiteral("no geocoder")});
        return;
    }
    // The view owns the continuation: once it is gone the answer is dropped.
    m_sources.geocoder->reverse(point.latitude, point.longitude)
        .then(this, [this, generation](const platform::geocode::GeocodeAnswer& answer) {
            // A newer pin is waiting for its own answer.
            if (generation != m_generation) {
                emit lookupFinished();
                return;
            }
            applyLookup(answer);
        });
}

void PinDropView::applyLookup(const platform::geocode::GeocodeAnswer& answer) {
    if (answer.error || answer.placemarks.empty()) {
        m_country.clear();
    } else {
        const platform::geocode::Placemark& mark = answer.placemarks.front();
        m_country = mark.isoCountryCode;
        // The town is preferred, and the placemark's own name is the fallback. When both are empty
        // the name field is left as it is.
        const QString found = !mark.locality.isEmpty() ? mark.locality : mark.name;
        // A name the user typed stays whatever the pin does.
        if (!found.isEmpty() && (m_name->text().isEmpty() || m_nameFromLookup)) {
            m_name->setText(found);
            m_nameFromLookup = true;
        }
    }
    refresh();
    emit lookupFinished();
}

void PinDropView::usePin() {
    if (!canUse())
        return;
    // custom() can refuse the values; nothing is emitted then and the view stays as it was.
    const auto port = sitemere::CruisePort::custom(trimmedSpacesAndTabs(m_name->text()), m_country, *m_pin);
    if (port)
        emit picked(*port);
}

void PinDropView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return is this view's default action, also from the name field;
        // while the pin cannot be used it does nothing at all.
        usePin();
        // Accepted even when usePin() did nothing, so the key does not travel on to a parent
        // dialog, where Return could press a default button.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace wayvista
