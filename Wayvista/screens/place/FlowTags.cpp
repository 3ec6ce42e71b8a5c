/*
 * Shows one coloured tag for each collection, in the order given, flowing into rows packed to the
 * left.
 */
#include "Wayvista/screens/place/FlowTags.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/FlowLayout.h"
#include "Wayvista/screens/kit/Tag.h"

namespace wayvista {

FlowTags::FlowTags(const std::vector<sitemere::CollectionID>& collections, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("flowTags"));
    auto* layout = new kit::FlowLayout({6, 6, kit::FlowLayout::Rows::packedLeft}, this);
    for (const sitemere::CollectionID& collection : collections)
        layout->addWidget(new kit::Tag(collection.title(), kit::collectionColor(collection), this));
    // Lets the surrounding layout ask for a height to suit the width, since a narrower widget
    // wraps its tags into more rows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace wayvista
