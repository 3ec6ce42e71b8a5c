/*
 * Looks up a typed city and stores it as the user's home. find() trims the text, marks the editor
 * busy and asks the geocoder. Its answer goes to apply(), which shows a failure text, offers
 * choices or goes straight to choose(). A click on an offered choice also ends in choose(), so the
 * home is stored in one place only. The sheet is dismissed from there, after the model is seen to
 * hold the new home.
 */
#include "Wayvista/screens/bucket/HomeEditor.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SheetChrome.h"
#include "Wayvista/screens/kit/WhenReady.h"
#include "Wayvista/screens/maps/MapSources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// The search runs on this computer over a list of cities: it finds a city,
// optionally with its state or country, and no street address.
const char* const fieldHint = QT_TRANSLATE_NOOP("wayvista::HomeEditor", "City, optionally with its state or country");

// The context is spelled out because a free function has no tr(); it must match the class name for
// the translation to be found.
QString failureText(const QString& query) {
    return QCoreApplication::translate(
               "wayvista::HomeEditor",
               "Couldn't find \u201c%1\u201d. Type a city, optionally with its state or country, like "
               "\u201cPortland, Oregon\u201d or \u201cLyon France\u201d. Street addresses can't be "
               "searched on this computer.")
        .arg(query);
}

// Names both area and country, unlike homeName(), so that places sharing a name can be told apart
// in the list. A part already present is left out: name "Singapore", no area and country
// "Singapore" give just "Singapore".
QString choiceText(const platform::geocode::Placemark& mark) {
    QStringList parts{mark.name};
    for (const QString& part : {mark.administrativeArea, mark.country}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Moves two indexes inwards and copies once. "  Lyon" followed by a tab has size 7: start stops at
// 2, end at 6, and mid(2, 4) is "Lyon". For text that is all blanks start reaches end, the second
// loop doesn't run and the result is empty.
QString HomeEditor::trimmedQuery(const QString& text) {
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Either part may be missing: a mark with only a country is named by that country alone. The query
// is used only when locality, area and country are all empty.
QString HomeEditor::homeName(const platform::geocode::Placemark& mark, const QString& query) {
    QStringList parts;
    if (!mark.locality.isEmpty())
        parts << mark.locality;
    // The area wins over the country, so "Portland" with "Oregon" and "United States" becomes
    // "Portland, Oregon".
    const QString region = !mark.administrativeArea.isEmpty() ? mark.administrativeArea : mark.country;
    if (!region.isEmpty())
        parts << region;
    return parts.isEmpty() ? query : parts.join(QStringLiteral(", "));
}

HomeEditor::HomeEditor(ScreenEnvironment environment, std::shared_ptr<platform::geocode::Geocoder> geocoder,
                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_geocoder(std::move(geocoder)), m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("homeEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    auto* row = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QCoreApplication::translate("wayvista::HomeEditor", fieldHint));
    m_field->setAccessibleName(tr("City"));
    m_field->setAccessibleDescription(QCoreApplication::translate("wayvista::HomeEditor", fieldHint));
    m_field->setClearButtonEnabled(true);
    // Filled in before textChanged is connected below, so this text doesn't reach
    // refreshFindButton() by signal; the call at the end of the constructor sets the button's
    // first state.
    if (const auto& home = environment.model.home())
        m_field->setText(home->name());
    row->addWidget(m_field, 1);
    m_find = new QPushButton(tr("Find"), this);
    m_find->setObjectName(QStringLiteral("findHome"));
    m_find->setDefault(true);
    row->addWidget(m_find);
    layout->addLayout(row);

    m_choices = new QWidget(this);
    m_choiceList = new QVBoxLayout(m_choices);
    m_choiceList->setContentsMargins(0, 0, 0, 0);
    m_choiceList->setSpacing(4);
    m_choices->hide();
    layout->addWidget(m_choices);

    m_footer = new kit::Label(tr(footerText), kit::TextStyle::footnote, this);
    m_footer->setObjectName(QStringLiteral("homeFooter"));
    m_footer->setSecondary(true);
    m_footer->setWordWrap(true);
    layout->addWidget(m_footer);
    layout->addStretch(1);

    connect(m_field, &QLineEdit::textChanged, this, &HomeEditor::refreshFindButton);
    // In a dialog, Return can both emit this signal and press the default button. While a search
    // runs, find() drops the second call.
    connect(m_field, &QLineEdit::returnPressed, this, &HomeEditor::find);
    connect(m_find, &QPushButton::clicked, this, &HomeEditor::find);
    refreshFindButton();
}

QDialog* HomeEditor::open(ScreenEnvironment environment, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("homeEditorSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Home"));
    dialog->setWindowModality(Qt::WindowModal);
    // The closure is handed to both the editor and the sheet frame, and the dialog deletes itself
    // on close. The guarded pointer turns a late call into a no-op instead of a use of a deleted
    // dialog.
    QPointer<QDialog> guard(dialog);
    auto dismiss = [guard] {
        if (guard)
            guard->close();
    };
    auto geocoder = MapSources::shared().geocoder(environment.model.catalog(), environment.model.ports());
    auto* editor = new HomeEditor(environment, std::move(geocoder), dismiss);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new kit::SheetChrome(tr("Home"), editor, dismiss, dialog));
    dialog->resize(520, 320);
    // open() doesn't block, so the caller gets the pointer while the dialog is still up. It
    // dangles after the close; keep it in a QPointer if it is needed later.
    dialog->open();
    return dialog;
}

QList<QPushButton*> HomeEditor::choiceButtons() const {
    return m_choices->findChildren<QPushButton*>();
}

// The flag must be set before refreshFindButton(), which reads it.
void HomeEditor::setBusy(bool busy) {
    m_busy = busy;
    m_find->setText(busy ? tr("Finding…") : tr("Find"));
    refreshFindButton();
}

// Runs on each text change and each busy change, so typing during a search doesn't enable the
// button again.
void HomeEditor::refreshFindButton() {
    m_find->setEnabled(!m_busy && !trimmedQuery(m_field->text()).isEmpty());
}

void HomeEditor::find() {
    const QString query = trimmedQuery(m_field->text());
    // Checked here as well as on the button, because Return in the field and direct callers don't
    // go through the button's enabled state. Without a geocoder the call does nothing.
    if (query.isEmpty() || m_busy || !m_geocoder)
        return;
    setBusy(true);
    // The callback keeps its own copy of this number and of the query. The answer is thus matched
    // to its search, and texts and names use what was looked up, not what has been typed since.
    const int generation = ++m_generation;
    // Continued on this widget: once the sheet is gone the answer is dropped.
    kit::whenReady(m_geocoder->forward(query, choiceCount), this,
                   [this, generation, query](const platform::geocode::GeocodeAnswer& answer) {
                       if (generation != m_generation)
                           return;
                       // Busy ends before the answer is applied, since apply() may close the
                       // sheet. answered() comes last so that listeners see the finished state; a
                       // dialog from open() is deleted through the event loop, so this widget
                       // still exists then.
                       setBusy(false);
                       apply(answer, query);
                       emit answered();
                   });
}

void HomeEditor::apply(const platform::geocode::GeocodeAnswer& answer, const QString& query) {
    // Has to come first: it guarantees at least one placemark for front() below.
    if (answer.error || answer.placemarks.empty()) {
        m_footer->setText(failureText(query));
        return;
    }
    if (answer.ambiguous) {
        showChoices(answer.placemarks, query);
        return;
    }
    choose(answer.placemarks.front(), query);
}

void HomeEditor::showChoices(const std::vector<platform::geocode::Placemark>& marks, const QString& query) {
    // Clears the prompt and buttons of an earlier search. Direct children only: deleting one also
    // deletes what is inside it, and a nested widget in the list would be deleted twice. A deleted
    // widget leaves its layout by itself.
    qDeleteAll(m_choices->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* prompt = new kit::Label(tr("Several places are called \u201c%1\u201d. Which one?").arg(query),
                                  kit::TextStyle::callout, m_choices);
    prompt->setWordWrap(true);
    m_choiceList->addWidget(prompt);
    for (const platform::geocode::Placemark& mark : marks) {
        auto* button = new QPushButton(choiceText(mark), m_choices);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; }"));
        // Mark and query are captured by value, because the answer they belong to may be gone when
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, mark, query] { choose(mark, query); });
        m_choiceList->addWidget(button);
    }
    m_choices->show();
}

void HomeEditor::choose(const platform::geocode::Placemark& mark, const QString& query) {
    const QString name = homeName(mark, query);
    AppModel& model = m_environment.model;
    model.setHome(name, mark.latitude, mark.longitude, m_environment.context);
    // The sheet closes only once the home is stored; the model's toast says why not.
    const bool stored = model.home() && model.home()->name() == name && model.home()->latitude() == mark.latitude &&
                        model.home()->longitude() == mark.longitude;
    // An earlier home can still be in the model when storing fails, so having a home isn't enough:
    // name and both coordinates must match. Two places with the same name differ by their
    // coordinates.
    if (stored && m_dismiss)
        m_dismiss();
}

} // namespace wayvista
