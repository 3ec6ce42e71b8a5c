/*
 * Flattens the list's entries into ready-made rows that the view and delegate read through roles.
 * The constructor and each appsChanged signal rebuild all rows at once, resolving language, texts
 * and links then, so data() merely looks values up. Without a list there are no rows; if the list
 * is destroyed later, the last rows stay.
 */
#include "moreapps/view/MoreAppsRowsModel.h"

#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/feed/MoreAppsValidator.h"
#include "moreapps/view/MoreAppsStrings.h"
#include "moreapps/view/MoreAppsTiles.h"

namespace fellbrook {

MoreAppsRowsModel::MoreAppsRowsModel(MoreAppsList* list, QObject* parent) : QAbstractListModel(parent), m_list(list) {
    if (list)
        connect(list, &MoreAppsList::appsChanged, this, &MoreAppsRowsModel::rebuild);
    rebuild();
}

std::optional<QUrl> MoreAppsRowsModel::seeAllLink(const QString& utmSource) {
    const MoreAppsHosts hosts = MoreAppsHosts::current();
    if (!hosts.isConfigured())
        return std::nullopt;
    // The source is joined into the query unescaped, where an "&" would begin another parameter,
    // so a value that fails the slug check is replaced. A source "notes" that passes gives
    // utm_source=notes.
    const QString source = MoreAppsValidator::isSlug(utmSource) ? utmSource : QStringLiteral("linux-app");
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(hosts.maker);
    url.setPath(QStringLiteral("/apps"));
    url.setQuery(QStringLiteral("utm_source=") + source +
                 QStringLiteral("&utm_medium=linux-app&utm_campaign=more-apps&utm_content=all"));
    return url;
}

void MoreAppsRowsModel::rebuild() {
    // Views drop their indexes on a reset, so every change to m_rows must stay between the begin
    // and end calls.
    beginResetModel();
    m_rows.clear();
    const QString language = MoreAppsStrings::uiLanguage();
    const QString host = MoreAppsHosts::current().maker;
    if (m_list) {
        const QString source = m_list->config().utmSource;
        for (const MoreAppsEntry& entry : m_list->apps()) {
            const auto link = entry.link(source);
            // An entry without a link could not be opened, so it gets no row.
            if (!link)
                continue;
            Row row;
            row.name = entry.nameFor(language);
            row.detail = entry.detailFor(language);
            row.accessibleName = entry.isMakerSite()
                                     ? MoreAppsStrings::text(MoreAppsStrings::opensOnSite, {row.name, host})
                                     : MoreAppsStrings::text(MoreAppsStrings::opensInBrowser, {row.name});
            row.link = *link;
            row.tint = entry.tint;
            row.symbol = entry.symbol;
            m_rows.append(row);
        }
        // Appended after the loop to stay last. Its detail and symbol remain empty, and seeAll
        // tells the delegate to draw the special tile.
        if (const auto link = seeAllLink(source)) {
            Row row;
            row.name = MoreAppsStrings::text(MoreAppsStrings::seeAll, {host});
            row.accessibleName = row.name;
            row.link = *link;
            row.seeAll = true;
            m_rows.append(row);
        }
    }
    endResetModel();
}

int MoreAppsRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MoreAppsRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::AccessibleTextRole:
        return row.accessibleName;
    case Qt::AccessibleDescriptionRole:
    case DetailRole:
        return row.detail;
    case LinkRole:
        return row.link;
    case TintRole:
        // The row keeps the tint as the entry's text and turns it into a colour on each request;
        // the see-all row has a fixed gray.
        return row.seeAll ? MoreAppsTiles::seeAllGray() : MoreAppsTiles::tint(row.tint);
    case SymbolRole:
        return row.symbol;
    case IsSeeAllRole:
        return row.seeAll;
    default:
        return {};
    }
}

} // namespace fellbrook
