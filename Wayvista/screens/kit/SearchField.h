// A search field on a rounded, faintly filled bar: a magnifying glass before the text and, once there is text, a button that clears it.
//
//   auto* search = new kit::SearchField(QStringLiteral("Search ports"), placeholder, this);
//   connect(search->lineEdit(), &QLineEdit::textEdited, this, &Picker::queryEdited);
//   connect(search, &kit::SearchField::cleared, this, &Picker::queryEdited);
//
// The field itself is an ordinary QLineEdit (lineEdit()), for its signals,
// its text and its focus.
#pragma once

#include <QWidget>

class QAction;
class QLineEdit;

namespace wayvista::kit {

class SearchField : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* clearTitle = QT_TR_NOOP("Clear the search");

    SearchField(const QString& accessibleName, const QString& placeholder, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_field; }
    QAction* clearAction() const { return m_clear; }

  signals:
    // The clear button emptied the field (which, being no edit, emits no
    // textEdited()).
    void cleared();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLineEdit* m_field;
    QAction* m_clear;
};

} // namespace wayvista::kit
