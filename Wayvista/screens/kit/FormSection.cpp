/*
 * Stacks a header label, a painted panel and a footer label in one column. Rows given to addRow or
 * insertRow become children of the panel and enter its layout, and the panel's painting walks that
 * same layout to place the hairlines, so no second list of rows has to be kept in step.
 */
#include "Wayvista/screens/kit/FormSection.h"

#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Label.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wayvista::kit {

namespace {

constexpr int cornerRadius = 10;

// The rounded panel: a faint fill, and a hairline between visible rows.
class SectionPanel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        // The half pixel inset keeps the 1 pixel outline, which is drawn centred on the path,
        // inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        painter.fillPath(shape, withOpacity(palette().color(QPalette::WindowText), 0.06));
        painter.setPen(QPen(withOpacity(palette().color(QPalette::WindowText), 0.12), 1));
        painter.drawPath(shape);

        // The cast is unchecked: the panel must keep the QVBoxLayout that the FormSection
        // constructor gives it.
        const auto* rows = static_cast<QVBoxLayout*>(layout());
        bool first = true;
        for (int i = 0; i < rows->count(); ++i) {
            QWidget* row = rows->itemAt(i)->widget();
            // Skipped rows leave `first` as it is, so hiding the top row does not put a line above
            // the next one.
            if (!row || row->isHidden())
                continue;
            if (!first) {
                // Middle of the gap above the row: with spacing 9 and a row top of 50, y is 50 -
                // 4.5 - 0.5 = 45. The line starts at 14, the rows' left margin.
                const double y = row->geometry().top() - rows->spacing() / 2.0 - 0.5;
                painter.drawLine(QPointF(14, y), QPointF(width() - 1, y));
            }
            first = false;
        }
    }
};

} // namespace

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_header = new Label(header, TextStyle::subheadline, QFont::DemiBold, this);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    m_header->setSecondary(true);
    m_header->setContentsMargins(6, 0, 6, 0);
    m_header->setVisible(!header.isEmpty());
    layout->addWidget(m_header);

    m_panel = new SectionPanel(this);
    m_panel->setObjectName(QStringLiteral("sectionPanel"));
    m_rows = new QVBoxLayout(m_panel);
    m_rows->setContentsMargins(14, 6, 12, 6);
    m_rows->setSpacing(9);
    layout->addWidget(m_panel);

    m_footer = new Label(QString(), TextStyle::caption, this);
    m_footer->setObjectName(QStringLiteral("sectionFooter"));
    m_footer->setSecondary(true);
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(6, 0, 6, 0);
    m_footer->hide();
    layout->addWidget(m_footer);
}

void FormSection::addRow(QWidget* row) {
    insertRow(m_rows->count(), row);
}

void FormSection::insertRow(int index, QWidget* row) {
    row->setParent(m_panel);
    m_rows->insertWidget(index, row);
}

int FormSection::rowCount() const {
    return m_rows->count();
}

void FormSection::setFooter(const QString& text) {
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

} // namespace wayvista::kit
