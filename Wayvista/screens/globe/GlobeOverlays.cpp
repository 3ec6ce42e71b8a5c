#include "Wayvista/screens/globe/GlobeOverlays.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/globe/GlobeTexts.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/GlyphTile.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/ProgressRing.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wayvista {

ProgressChip::ProgressChip(QWidget* parent) : kit::TranslucentCard(16, parent) {
    setObjectName(QStringLiteral("progressChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_ring = new kit::ProgressRing({}, kit::brandAccent(), 46, true, this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new kit::Label(QString(), kit::TextStyle::headline, this);
    m_line = new kit::Label(QString(), kit::TextStyle::subheadline, this);
    m_line->setSecondary(true);
    m_hint = new kit::Label(QString(), kit::TextStyle::caption, this);
    m_hint->setTextColor(kit::withOpacity(palette().color(QPalette::WindowText), 0.85));
    for (kit::Label* label : {m_title, m_line, m_hint})
        column->addWidget(label);
    row->addLayout(column);
}

void ProgressChip::refresh(const AppModel& model) {
    const std::optional<sitemere::CollectionID>& focus = model.focus();
    const QColor color = focus ? kit::collectionColor(*focus) : kit::brandAccent();
    m_ring->setProgress(model.focusProgress());
    m_ring->setColor(color);
    m_title->setText(focus ? focus->title() : QStringLiteral("Everything"));
    m_line->setText(globetexts::chipLine(model));
    const std::optional<QString> hint = globetexts::progressHint(model);
    m_hint->setText(hint.value_or(QString()));
    m_hint->setVisible(hint.has_value());
    QString spoken = m_title->text() + QStringLiteral(", ") + m_line->text();
    if (hint)
        spoken += QStringLiteral(", ") + *hint;
    setAccessibleName(spoken);
    adjustSize();
}

QString ProgressChip::titleText() const {
    return m_title->text();
}

QString ProgressChip::lineText() const {
    return m_line->text();
}

QString ProgressChip::hintText() const {
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

LegendStrip::LegendStrip(QWidget* parent) : kit::TranslucentCard(14, parent) {
    setObjectName(QStringLiteral("legendStrip"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 7, 12, 7);
    m_row->setSpacing(12);
}

void LegendStrip::setCollections(const std::vector<sitemere::CollectionID>& collections) {
    if (collections == m_collections)
        return;
    m_collections = collections;
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QLayout* pair = item->layout()) {
            while (QLayoutItem* inner = pair->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    QStringList names;
    for (const sitemere::CollectionID& collection : collections) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(5);
        pair->addWidget(new kit::GlyphTile(collection.glyph(), kit::collectionColor(collection), 16, true, this));
        pair->addWidget(new kit::Label(collection.title(), kit::TextStyle::caption, this));
        m_row->addLayout(pair);
        names << collection.title();
    }
    setAccessibleName(QStringLiteral("Legend: ") + names.join(QStringLiteral(", ")));
    setVisible(!collections.empty());
    adjustSize();
}

} // namespace wayvista
