/*
 * Builds both layouts through one template. The block is passed as parent, so it owns the layout
 * and must not have one already.
 */
#include "Wayvista/screens/kit/BlockLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wayvista::kit {

namespace {
template <class Layout>
Layout* bare(QWidget* block, int spacing) {
    auto* layout = new Layout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
} // namespace

QVBoxLayout* blockColumn(QWidget* block, int spacing) {
    return bare<QVBoxLayout>(block, spacing);
}

QHBoxLayout* blockRow(QWidget* block, int spacing) {
    return bare<QHBoxLayout>(block, spacing);
}

} // namespace wayvista::kit
