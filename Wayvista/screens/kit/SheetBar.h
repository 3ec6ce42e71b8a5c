// The title bar of a sheet or a sheet-like dialog: its title, the buttons that end it ("Done", or "Cancel" and "Save"), an optional button before the title ("Back"), and a rule underneath.
//
//   auto* bar = new kit::SheetBar(QStringLiteral("Edit Cruise"), this);
//   QPushButton* cancel = bar->addButton(QStringLiteral("Cancel"));
//   QPushButton* save = bar->addButton(QStringLiteral("Save"));
//   layout->addWidget(bar);
//
// The title is plain text, cut with "…" where it does not fit. No bar button
// is ever a default button, so Return in a form never presses one behind the
// user's back.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace wayvista::kit {

class Label;

class SheetBar : public QWidget {
    Q_OBJECT
  public:
    explicit SheetBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    Label* titleLabel() const { return m_title; }

    // A button after the title, in the order they are added.
    QPushButton* addButton(const QString& text);
    // A button before the title (a way back).
    QPushButton* addLeadingButton(const QString& text);

  private:
    QHBoxLayout* m_row;
    Label* m_title;
};

} // namespace wayvista::kit
