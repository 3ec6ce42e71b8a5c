// The rows of the more-apps window: one per entry with a link, then the see-all row.
#pragma once

#include "moreapps/list/MoreAppsList.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>

namespace fellbrook {

class MoreAppsRowsModel : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role {
        DetailRole = Qt::UserRole + 1,
        LinkRole,
        TintRole,
        SymbolRole,
        IsSeeAllRole,
    };

    // Follows the list while both live.
    explicit MoreAppsRowsModel(MoreAppsList* list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The maker's page of all its programs, with the campaign source when it
    // is a slug; none when no maker host is configured.
    static std::optional<QUrl> seeAllLink(const QString& utmSource);

  private:
    struct Row {
        QString name;
        QString detail;
        QString accessibleName;
        QUrl link;
        QString tint;
        QString symbol;
        bool seeAll = false;
    };
    void rebuild();

    QPointer<MoreAppsList> m_list;
    QVector<Row> m_rows;
};

} // namespace fellbrook
