// The globe screen's search field: suggestions as you type, and choosing one selects the cruise or the place and empties the field.
#pragma once

#include "Wayvista/root/Screens.h"
#include "Wayvista/screens/globe/GlobeSearch.h"

#include <QLineEdit>

class QCompleter;

namespace wayvista {

class GlobeSearchField : public QLineEdit {
    Q_OBJECT
  public:
    static inline const QString prompt = QStringLiteral("Zoos, parks, stadiums, teams");
    // How close the globe comes to a chosen place.
    static constexpr double flyDistance = 1.9;

    explicit GlobeSearchField(ScreenEnvironment environment, QWidget* parent = nullptr);

    GlobeSearchModel* suggestions() const { return m_model; }
    QCompleter* completer() const { return m_completer; }
    // What choosing the suggestion does (a click or Return in the list).
    void choose(const globesearch::Hit& hit);

  private:
    void search(const QString& text);

    ScreenEnvironment m_environment;
    GlobeSearchModel* m_model;
    QCompleter* m_completer;
};

} // namespace wayvista
