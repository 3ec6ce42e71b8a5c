// The collections sidebar's rows as a tree model: section headers, collections with their progress, the cruises and each cruise, and the "You" rows.
#pragma once

#include "Wayvista/screens/sidebar/SidebarItem.h"
#include "domain/places/Sport.h"
#include "domain/progress/CollectionProgress.h"

#include <QAbstractItemModel>
#include <QColor>
#include <memory>
#include <optional>
#include <vector>

namespace wayvista {

class AppModel;

// Five sections (the program's name, "Nature", "Cruises", "Stadiums",
// "You") at the top level; the sports and the Cruises row hold their
// leagues and cruises. Every count is worked out when the app model's
// visit log, cruises, tally or badges change, never while painting.
class SidebarModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    enum class RowKind { header, collection, cruises, cruise, newCruise, extra };
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        CaptionRole,  // the second line, or the detail at the right of a "You" row
        ProgressRole, // QVariant<sitemere::CollectionProgress>
        ColorRole,
        GlyphRole,  // int of sitemere::Glyph
        SymbolRole, // int of kit::Symbol
        FirstHeaderRole,
    };

    explicit SidebarModel(AppModel& model, QObject* parent = nullptr);
    ~SidebarModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The item of a row; none for a section header.
    std::optional<SidebarItem> item(const QModelIndex& index) const;
    // The row of an item; invalid when no row stands for it (a cruise that
    // is gone).
    QModelIndex indexOf(const SidebarItem& item) const;
    // The sport whose group a row opens, if it is a sport's row.
    std::optional<sitemere::Sport> sport(const QModelIndex& index) const;
    bool isHeader(const QModelIndex& index) const;

  private:
    struct Node;

    Node* node(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    Node* addNode(Node* parent, std::unique_ptr<Node> child);
    void build();
    void refreshProgress();
    void refreshCruiseRows();
    void refreshTally();
    void refreshBadges();
    void changed(Node* node);

    AppModel& m_model;
    std::unique_ptr<Node> m_root;
    Node* m_cruisesRow = nullptr;
    Node* m_bucketRow = nullptr;
    Node* m_badgesRow = nullptr;
    std::vector<Node*> m_collectionRows;
};

} // namespace wayvista

Q_DECLARE_METATYPE(sitemere::CollectionProgress)
