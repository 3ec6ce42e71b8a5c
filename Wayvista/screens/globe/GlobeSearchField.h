// The globe screen's search field: suggestions as you type, and choosing one selects the cruise or the place and empties the field.
//
// The suggestions hang under the field, their right edges together, as wide
// as their names and places need (within a cap); Escape empties the field.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "Wayvista/screens/globe/GlobeSearch.h"

#include <QLineEdit>

class QCompleter;

namespace wayvista {

class GlobeSearchField : public QLineEdit {
    Q_OBJECT
  public:
    static inline const QString prompt = QStringLiteral("Zoos, parks, stadiums, teams");
    // The widest the suggestions grow; longer lines are cut with "…".
    static constexpr int suggestionsMaximumWidth = 520;

    explicit GlobeSearchField(ScreenEnvironment environment, QWidget* parent = nullptr);

    GlobeSearchModel* suggestions() const { return m_model; }
    QCompleter* completer() const { return m_completer; }
    // What choosing the suggestion does (a click or Return in the list).
    void choose(const globesearch::Hit& hit);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void search(const QString& text);
    void showSuggestions();
    void clearSearch();

    ScreenEnvironment m_environment;
    GlobeSearchModel* m_model;
    QCompleter* m_completer;
};

} // namespace wayvista
