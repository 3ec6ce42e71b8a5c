/*
 * Shows where the app's data comes from and under which licences, and offers mails for reporting
 * or suggesting a place. dataCredits joins fixed entries with those of a JSON file into one list,
 * and the constructor lays that list out in its given order, with a heading wherever the section
 * changes. The support address, found once at construction, decides whether the mail buttons
 * exist. Credit links and mails both go through open, which tries the supplied OpenLink and, if
 * that returns false, shows the address with a button to copy it.
 */
#include "Wayvista/screens/settings/SourcesView.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/kit/Formatting.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/LinkButton.h"
#include "Wayvista/screens/kit/ScrollingColumn.h"
#include "Wayvista/share/MailLinks.h"
#include "platform/bundle/BundleInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wayvista {

namespace {

Q_LOGGING_CATEGORY(creditsLog, "wayvista.credits")

const QString reportTemplate =
    QStringLiteral("Place name and what's wrong (closed, moved, wrong team or location):\n\n");
// Like reportTemplate, this is not translated, so the mail starts in English whatever the
// interface language. The mail methods append a line break and the data version; with the two
// breaks here, that leaves two blank lines between prompt and version.
const QString suggestTemplate = QStringLiteral("Name, city and country of the zoo, aquarium, park or stadium:\n\n");

kit::Label* wrapped(const QString& text, kit::TextStyle style, bool secondary, QWidget* parent) {
    auto* label = new kit::Label(text, style, parent);
    label->setWordWrap(true);
    label->setSecondary(secondary);
    return label;
}

} // namespace

// Returns the credits in page order: two fixed "Places" entries, the file's sources, then the
// fixed "Maps" entry, whose text refers to those above it. If the file gives nothing, the three
// fixed entries remain. As a free function it has no tr() of its own, so it names the SourcesView
// translation context.
std::vector<Credit> dataCredits(const QString& creditsFile) {
    std::vector<Credit> credits = {
        {QCoreApplication::translate("wayvista::SourcesView", "Places"),
         QCoreApplication::translate("wayvista::SourcesView", "%1's own catalog").arg(wayvista::appDisplayName()),
         QCoreApplication::translate(
             "wayvista::SourcesView",
             "Zoos, aquariums, national parks, stadiums and cruise ports, chosen and placed by hand and "
             "checked by machine against the GeoNames cities and the Natural Earth outlines below."),
         QString(), std::nullopt},
        {QCoreApplication::translate("wayvista::SourcesView", "Places"),
         QCoreApplication::translate("wayvista::SourcesView", "League lists"),
         QCoreApplication::translate(
             "wayvista::SourcesView",
             "Teams and home venues for each league, checked by hand against public sources (2026 "
             "seasons). Team, venue and league names are used only as facts. No logos; not affiliated "
             "with or endorsed by any league, team, venue, zoo, aquarium or park."),
         QString(), std::nullopt},
    };
    QFile file(creditsFile);
    // Only a file below 1 << 20 bytes (1,048,576) is read; one of exactly that size is not. JSON
    // that cannot be parsed gives an empty object and so an empty array, which means that a
    // missing, oversized or malformed file ends in the same warning below.
    const QJsonArray sources = file.open(QIODevice::ReadOnly) && file.size() < (1 << 20)
                                   ? QJsonDocument::fromJson(file.readAll()).object().value("sources").toArray()
                                   : QJsonArray();
    if (sources.isEmpty())
        qCWarning(creditsLog) << "no sources could be read from" << creditsFile;
    for (const QJsonValue& value : sources) {
        const QJsonObject source = value.toObject();
        const QString title = source.value("title").toString();
        // This also drops array elements that are not objects, because toObject turns them into an
        // empty object with no title.
        if (title.isEmpty())
            continue;
        // The full stop is added here: usedFor "City search" and credit "From a public list"
        // become "City search. From a public list".
        QString text = source.value("usedFor").toString() + QStringLiteral(". ") + source.value("credit").toString();
        const QString licence = source.value("licence").toString();
        std::optional<QUrl> link;
        // Strict parsing rejects a malformed address instead of mending it, and only https is
        // accepted as a link. In other cases the licence is named in the text, unless it already
        // occurs there: "CC0" without a usable page adds " (CC0)".
        const QUrl licenceUrl(source.value("licenceUrl").toString(), QUrl::StrictMode);
        if (licenceUrl.isValid() && licenceUrl.scheme() == QLatin1String("https"))
            link = licenceUrl;
        // A licence with a page is named by its link under the text.
        if (!link && !licence.isEmpty() && !text.contains(licence))
            text += QStringLiteral(" (%1)").arg(licence);
        credits.push_back({QCoreApplication::translate("wayvista::SourcesView", "Earth"), title, text, licence, link});
    }
    credits.push_back(
        {QCoreApplication::translate("wayvista::SourcesView", "Earth"),
         QCoreApplication::translate("wayvista::SourcesView", "Maps"),
         QCoreApplication::translate("wayvista::SourcesView",
                                     "The maps of a place and of the places nearby, finding a city and dropping a "
                                     "pin for your own cruise ports: all drawn and searched on this computer from "
                                     "the imagery, outlines and cities above."),
         QString(), std::nullopt});
    return credits;
}

QString SourcesView::coverageLine(qsizetype places, const QString& dataVersion) {
    return tr("%1 places, data version %2. Coverage is best in North America, Europe and Japan; some "
              "regions have fewer listed zoos and parks.")
        .arg(kit::groupedInteger(places), dataVersion);
}

// The model must outlive the view, and openLink must hold a callable, because open calls it
// without a test. The credits are used only while the page is being built.
SourcesView::SourcesView(AppModel& model, const platform::bundle::BundleInfo& info, std::vector<Credit> credits,
                         OpenLink openLink, QWidget* parent)
    : QWidget(parent), m_model(model), m_address(supportAddress(info)), m_openLink(std::move(openLink)) {
    setObjectName(QStringLiteral("sourcesView"));
    QVBoxLayout* column = kit::scrollingColumn(this, QMargins(18, 18, 18, 18), 6);
    QWidget* body = column->parentWidget();

    QString section;
    for (const Credit& credit : credits) {
        // Each credit is compared only with the section before it, so credits of one section must
        // stand together or their heading repeats. The list from dataCredits, with Places twice
        // and then Earth throughout, gives two headings.
        if (credit.section != section) {
            section = credit.section;
            auto* header = new kit::Label(section, kit::TextStyle::title3, body);
            // The first section's heading sits flush with the top; a later one gets 12 pixels of
            // space above it.
            header->setContentsMargins(0, section == credits.front().section ? 0 : 12, 0, 2);
            column->addWidget(header);
        }
        auto* title = new kit::Label(credit.title, kit::TextStyle::headline, body);
        title->setObjectName(QStringLiteral("creditTitle"));
        column->addWidget(title);
        column->addWidget(wrapped(credit.text, kit::TextStyle::callout, true, body));
        if (credit.link) {
            // A link without a licence name shows its address instead, shortened by the scheme.
            const QString text = credit.licence.isEmpty() ? credit.link->toString().remove(QStringLiteral("https://"))
                                                          : tr("Licence: %1").arg(credit.licence);
            auto* link = kit::linkButton(text, *credit.link, body);
            link->setObjectName(QStringLiteral("creditLink"));
            // Read out of the page, one licence link sounds like the next.
            if (!credit.licence.isEmpty())
                link->setAccessibleName(tr("%1 licence: %2").arg(credit.title, credit.licence));
            // The address is copied into the handler, because the credits are gone by the time
            // anyone clicks.
            connect(link, &QPushButton::clicked, this, [this, url = *credit.link] { open(url); });
            column->addWidget(link, 0, Qt::AlignLeft);
        }
        column->addSpacing(8);
    }

    // "Something wrong?" stands only over ways to report it; without a
    // support address the coverage line stands alone.
    auto* heading = new kit::Label(m_address ? tr("Something wrong?") : tr("Coverage"), kit::TextStyle::title3, body);
    heading->setContentsMargins(0, 12, 0, 2);
    column->addWidget(heading);
    auto* coverage = wrapped(coverageLine(qsizetype(m_model.catalog().places().size()), m_model.catalog().version()),
                             kit::TextStyle::callout, true, body);
    coverage->setObjectName(QStringLiteral("coverage"));
    column->addWidget(coverage);
    if (m_address) {
        // The inner handler outlives this constructor, so it captures url by value. The mails are
        // composed now, not at the click, and carry the data version of this moment.
        const auto addMailButton = [&](const QString& label, const QString& name, const std::optional<QUrl>& url) {
            auto* button = new QPushButton(label, body);
            button->setObjectName(name);
            connect(button, &QPushButton::clicked, this, [this, url] {
                if (url)
                    open(*url);
            });
            column->addWidget(button, 0, Qt::AlignLeft);
        };
        addMailButton(tr("Report a wrong place"), QStringLiteral("reportWrongPlace"), reportMail());
        addMailButton(tr("Suggest a place we're missing"), QStringLiteral("suggestPlace"), suggestMail());
        column->addWidget(wrapped(tr("On any place, \u201cReport a wrong place\u201d sends its id so it "
                                     "can be fixed in a later version."),
                                  kit::TextStyle::caption, true, body));
    }
    column->addStretch(1);
}

std::optional<QUrl> SourcesView::reportMail() const {
    if (!m_address)
        return std::nullopt;
    // The data version closes the body, so that a report can be matched to the catalog it was
    // written about.
    return mailLink(*m_address, wayvista::appDisplayName() + QStringLiteral(": a place is wrong"),
                    reportTemplate + QStringLiteral("\nData version: ") + m_model.catalog().version());
}

std::optional<QUrl> SourcesView::suggestMail() const {
    if (!m_address)
        return std::nullopt;
    return mailLink(*m_address, wayvista::appDisplayName() + QStringLiteral(": suggest a place"),
                    suggestTemplate + QStringLiteral("\nData version: ") + m_model.catalog().version());
}

// A true result from m_openLink means the link was taken, and nothing more is shown. Otherwise a
// mailto link is reduced to its path, which is the recipient without the subject and body; other
// links are shown whole.
void SourcesView::open(const QUrl& url) {
    if (m_openLink(url))
        return;
    // Nothing opens it here: show the address, with a way to copy it.
    const QString address = url.scheme() == QLatin1String("mailto") ? url.path() : url.toString();
    // Only one fallback box exists at a time, so a second failure replaces the first. Deleting
    // null is allowed, which covers the first failure. The old box can go at once because its only
    // button copies text and never calls open.
    auto* fallback = findChild<QWidget*>(QStringLiteral("linkFallback"));
    delete fallback;
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("linkFallback"));
    auto* row = new QHBoxLayout(box);
    row->addWidget(wrapped(tr("Nothing on this computer could open it. The address is %1").arg(address),
                           kit::TextStyle::callout, false, box),
                   1);
    auto* copy = new QPushButton(tr("Copy"), box);
    copy->setObjectName(QStringLiteral("copyAddress"));
    // The handler keeps its own copy of the address, and with box as its context the connection
    // ends when the box is deleted.
    connect(copy, &QPushButton::clicked, box, [address] { QApplication::clipboard()->setText(address); });
    row->addWidget(copy);
    // The box goes at the end of the view's own layout, which must already exist at this point.
    layout()->addWidget(box);
}

} // namespace wayvista
