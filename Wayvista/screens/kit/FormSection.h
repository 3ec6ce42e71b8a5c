// One group of a grouped form (an editor's "Cruise", "Dates", …): a small header, a rounded panel of rows with hairlines between them, and an optional footer.
//
//   auto* section = new kit::FormSection(QStringLiteral("Dates"), page);
//   section->addRow(datesToggle);
//   section->addRow(startRow);
//   section->setFooter(QStringLiteral("Shown under the panel."));
//
// Rows are ordinary widgets laid out top to bottom; a hidden row takes no
// room and draws no hairline. Header and footer are plain text.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace wayvista::kit {

class Label;

class FormSection : public QWidget {
    Q_OBJECT
  public:
    // An empty header shows none.
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void insertRow(int index, QWidget* row);
    int rowCount() const;
    // Below the panel, in the caption style; empty hides it.
    void setFooter(const QString& text);

    // The panel the rows live in (their parent), and their layout, for a
    // screen that takes its rows out and rebuilds them.
    QWidget* panel() const { return m_panel; }
    QVBoxLayout* rowLayout() const { return m_rows; }
    Label* header() const { return m_header; }
    Label* footer() const { return m_footer; }

  private:
    Label* m_header;
    QWidget* m_panel;
    QVBoxLayout* m_rows;
    Label* m_footer;
};

} // namespace wayvista::kit
