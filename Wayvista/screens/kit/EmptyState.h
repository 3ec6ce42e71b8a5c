// What a list shows when it has nothing: a large faint symbol, a title and a line of explanation, centred.
//
//   auto* empty = new kit::EmptyState(kit::Symbol::ferry, "No cruises yet",
//                                     "Add the cruises you've sailed, booked or wish for.", this);
//
// Both texts are plain. The widget is one accessible element reading
// "<title>. <message>".
#pragma once

#include "Wayvista/screens/kit/Symbols.h"

#include <QWidget>

namespace wayvista::kit {

class Label;

class EmptyState : public QWidget {
    Q_OBJECT
  public:
    EmptyState(Symbol symbol, const QString& title, const QString& message, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& message);
    QString title() const;
    QString message() const;

  private:
    Label* m_title;
    Label* m_message;
};

} // namespace wayvista::kit
