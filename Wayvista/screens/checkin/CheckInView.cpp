/*
 * Turns one location fix into a list of nearby catalog places that can be checked in to. find()
 * starts the lookup, and answered() either fills m_found or shows a note that says why there is no
 * fix. rebuildRows() then draws the list from m_found and the model's visit log. It runs again
 * whenever the log or the distance unit changes, so a saved check-in updates its row through the
 * model's signal and not directly. Rows are found again by the place id stored on them, since a
 * rebuild replaces the widgets.
 */
#include "Wayvista/screens/checkin/CheckInView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FormSection.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/screens/kit/SearchRow.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/VisitedMark.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

namespace wayvista {

using platform::location::Access;
using platform::location::LocationFix;
using platform::location::OneShotLocation;

// A function and not a constant like the other texts, because the program's name is filled in when
// it is called.
QString CheckInView::deniedText() {
    return tr("%1 isn't allowed to use your location. Allow it in your desktop's privacy settings, or mark "
              "visits from the globe.")
        .arg(wayvista::appDisplayName());
}

CheckInView::CheckInView(ScreenEnvironment environment, QWidget* parent)
    : CheckInView(environment, OneShotLocation::geoclue(QGuiApplication::desktopFileName()), parent) {}

CheckInView::CheckInView(ScreenEnvironment environment, OneShotLocation::Options location, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_locator(new OneShotLocation(std::move(location), this)) {
    setObjectName(QStringLiteral("checkInView"));
    QVBoxLayout* layout = kit::scrollingColumn(this, QMargins(20, 16, 20, 16), 12);
    // The column's layout sits on an inner page, not on this view; the widgets below take that
    // page as parent so that they scroll with it.
    QWidget* page = layout->parentWidget();

    auto* intro =
        new kit::Label(tr("Find the zoo, aquarium, park or stadium you're at and check in with today's date."),
                       kit::TextStyle::body, page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* privacy = new kit::Label(tr(privacyText), kit::TextStyle::callout, page);
    privacy->setObjectName(QStringLiteral("privacy"));
    privacy->setSecondary(true);
    privacy->setWordWrap(true);
    layout->addWidget(privacy);

    m_find = new QPushButton(kit::symbolIcon(kit::Symbol::mapPin, palette().color(QPalette::ButtonText)), tr(findTitle),
                             page);
    m_find->setObjectName(QStringLiteral("findPlaces"));
    m_find->setMinimumHeight(32);
    connect(m_find, &QPushButton::clicked, this, &CheckInView::find);
    layout->addWidget(m_find, 0, Qt::AlignLeft);

    m_note = new kit::Label(QString(), kit::TextStyle::callout, page);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setTextColor(kit::systemOrange());
    m_note->hide();
    layout->addWidget(m_note);

    m_header = new kit::Label(QString(), kit::TextStyle::headline, page);
    m_header->setObjectName(QStringLiteral("resultsHeader"));
    m_header->hide();
    layout->addWidget(m_header);
    m_rows = new kit::FormSection(QString(), page);
    m_rows->setObjectName(QStringLiteral("candidates"));
    m_rowsLayout = m_rows->rowLayout();
    m_rows->hide();
    layout->addWidget(m_rows);
    layout->addStretch(1);

    // A check-in made here, or a visit recorded elsewhere, turns its row's
    // button into the check mark.
    connect(&m_environment.model.progress(), &Progress::logChanged, this, &CheckInView::rebuildRows);
    // The found candidates keep their distance in kilometres, so a change of unit only needs new
    // texts, not a new lookup.
    connect(&m_environment.model.settings(), &UserSettings::useMilesChanged, this, &CheckInView::rebuildRows);
}

CheckInView::~CheckInView() {
    // The service is a child, destroyed after this view's own members: an
    // answer then would reach a view that is no longer whole.
    m_locator->cancel();
}

// Visibility is asked relative to this view, so the result is right even while the sheet itself
// isn't on screen. The label keeps its old text when hidden, which is why the text alone doesn't
// tell.
QString CheckInView::noteText() const {
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

QString CheckInView::sectionTitle() const {
    return m_header->isVisibleTo(this) ? m_header->text() : QString();
}

void CheckInView::find() {
    if (m_busy)
        return;
    // The busy state is set before the request is made, so that answered() is the one to end it,
    // however soon the answer comes.
    m_busy = true;
    m_find->setText(tr(lookingTitle));
    m_find->setEnabled(false);
    // The answer comes back through this view; once the sheet is closed the
    // lookup is cancelled and no answer comes.
    m_locator->request(this, [this](std::optional<LocationFix> fix) { answered(std::move(fix)); });
}

void CheckInView::answered(std::optional<LocationFix> fix) {
    m_busy = false;
    m_find->setText(tr(findTitle));
    m_find->setEnabled(true);
    if (fix) {
        // An accuracy the service did not give widens nothing.
        m_accuracyMetres = fix->horizontalAccuracy;
        // Metres to kilometres: an accuracy of 400 widens the search by 0.4 km, a missing one by
        // 0.
        m_accuracyKm = fix->horizontalAccuracy.value_or(0) / 1000;
        m_found = sitemere::CheckIn::candidates({fix->latitude, fix->longitude}, m_accuracyKm,
                                                m_environment.model.catalog(), candidateLimit);
        m_note->hide();
    } else {
        // No fix is not "nothing close by": say why there is no list.
        m_found.reset();
        switch (m_locator->access()) {
        case Access::denied:
            m_note->setText(deniedText());
            break;
        case Access::unavailable:
            m_note->setText(tr(noServiceText));
            break;
        // Neither state explains the missing fix, so both get the general text that suggests
        // another try.
        case Access::unknown:
        case Access::allowed:
            m_note->setText(tr(noFixText));
            break;
        }
        m_note->show();
    }
    rebuildRows();
}

// Builds the text in the user's unit. With an accuracy of 400 m, which is above the limit of 250,
// a place gets its distance and then "give or take" the text for 0.4 km; at exactly 250 m nothing
// is added.
QString CheckInView::distanceLine(double km) const {
    const QString distance = m_environment.model.formatDistance(km);
    // "0.0 km away" reads like a fault.
    QString text = distance == m_environment.model.formatDistance(0) ? tr("Right here") : tr("%1 away").arg(distance);
    // The first test guards the dereference in the second.
    if (m_accuracyMetres && *m_accuracyMetres > coarseAccuracyMetres)
        text += tr(", give or take %1").arg(m_environment.model.formatDistance(*m_accuracyMetres / 1000));
    return text;
}

// Replaces all rows and sets which parts are visible: no search result hides header and list, an
// empty result shows only the header, and a filled one shows both.
void CheckInView::rebuildRows() {
    // Later, not now: the rebuild can come from inside a row's own button.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The old row stays a child of the panel until the event loop deletes it. The mark
            // makes checkInButton() and distanceText() skip it, as a new row with the same id may
            // already exist.
            widget->setProperty("deleting", true);
            // Hidden at once, or old and new rows would be on screen together until the deletion.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller; deleting it doesn't delete the
        // widget.
        delete item;
    }
    if (!m_found) {
        m_header->hide();
        m_rows->hide();
        return;
    }
    m_header->setText(m_found->empty() ? tr("Nothing close by") : tr("Close by"));
    m_header->show();
    m_rows->setVisible(!m_found->empty());
    const sitemere::VisitLog& log = m_environment.model.log();
    for (const sitemere::CheckIn::Candidate& candidate : *m_found) {
        const kit::SearchRow::Content content = kit::SearchRow::content(candidate.place, log);
        // The parent has to be the panel itself, because the lookups by id search only its direct
        // children.
        auto* row = new QWidget(m_rows->panel());
        row->setProperty("placeID", candidate.place.id);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(new kit::GlyphTile(content.glyph, content.color, 28, content.filled, row), 0,
                          Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = new kit::Label(content.title, kit::TextStyle::body, QFont::Medium, row);
        name->setElideMode(Qt::ElideRight);
        texts->addWidget(name);
        if (!content.subtitle.isEmpty()) {
            auto* subtitle = new kit::Label(content.subtitle, kit::TextStyle::caption, row);
            subtitle->setSecondary(true);
            subtitle->setElideMode(Qt::ElideRight);
            texts->addWidget(subtitle);
        }
        auto* distance = new kit::Label(distanceLine(candidate.km), kit::TextStyle::caption, row);
        distance->setObjectName(QStringLiteral("distance"));
        distance->setSecondary(true);
        texts->addWidget(distance);
        layout->addLayout(texts, 1);

        // One sentence for screen readers, made from the same texts as the row: title, distance
        // and, for a visited place, "been here".
        QString accessible = content.title + QStringLiteral(", ") + distance->text();
        if (log.visited(candidate.place.id)) {
            auto* mark = new QLabel(row);
            mark->setObjectName(QStringLiteral("visitedMark"));
            mark->setPixmap(visitedMark(22));
            mark->setAccessibleName(tr("Been here"));
            layout->addWidget(mark, 0, Qt::AlignVCenter);
            accessible += tr(", been here");
        } else {
            auto* button = new QPushButton(tr("Check in"), row);
            button->setObjectName(QStringLiteral("checkIn"));
            button->setAccessibleName(tr("Check in at %1").arg(content.title));
            // A rebuild during a save makes a new button; it starts disabled so that the place
            // can't be checked in twice.
            button->setEnabled(!m_checkingIn.contains(candidate.place.id));
            // The place is copied into the closure, because a later search replaces the candidates
            // it came from.
            connect(button, &QPushButton::clicked, this, [this, place = candidate.place] { checkIn(place); });
            layout->addWidget(button, 0, Qt::AlignVCenter);
        }
        row->setAccessibleName(accessible);
        m_rowsLayout->addWidget(row);
    }
}

// Saves a visit dated now. The place's id stays in m_checkingIn for the length of the save, so a
// repeated call returns early. A visited place is refused too.
void CheckInView::checkIn(const sitemere::Place& place) {
    if (m_checkingIn.contains(place.id) || m_environment.model.log().visited(place.id))
        return;
    m_checkingIn.insert(place.id);
    if (QPushButton* button = checkInButton(place.id))
        button->setEnabled(false);
    const bool added = m_environment.model.addVisit(place, sitemere::Date::now(), m_environment.context).has_value();
    // Removed before the button is enabled again, since checkIn() would otherwise turn the next
    // click away.
    m_checkingIn.remove(place.id);
    // A failed save leaves the button to try again (the toast says why).
    if (!added) {
        // Looked up afresh instead of reusing the pointer from above: the save may have caused a
        // rebuild that replaced the row.
        if (QPushButton* button = checkInButton(place.id))
            button->setEnabled(true);
    }
}

// Gives null for a place that isn't listed and also for a visited one, whose row has a check mark
// instead of the button.
QPushButton* CheckInView::checkInButton(const QString& placeID) const {
    for (QWidget* row : m_rows->panel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (row->property("placeID").toString() == placeID && !row->property("deleting").toBool())
            return row->findChild<QPushButton*>(QStringLiteral("checkIn"));
    }
    return nullptr;
}

QString CheckInView::distanceText(const QString& placeID) const {
    for (QWidget* row : m_rows->panel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (row->property("placeID").toString() == placeID && !row->property("deleting").toBool())
            if (auto* label = row->findChild<kit::Label*>(QStringLiteral("distance")))
                return label->text();
    }
    return {};
}

} // namespace wayvista
