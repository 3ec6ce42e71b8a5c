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

class GlobeSuggestionList;

class GlobeSearchField : public QLineEdit {
    Q_OBJECT
  public:
    static constexpr const char* prompt = QT_TR_NOOP("Zoos, parks, stadiums, teams");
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
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void search(const QString& text);
    void showSuggestions();
    void clearSearch();
    // Runs an edit of the text: the suggestions it brings are offered, none
    // of them current until the keys move into the list.
    template <typename Edit>
    void editQuietly(Edit edit);

    ScreenEnvironment m_environment;
    GlobeSearchModel* m_model;
    QCompleter* m_completer;
    GlobeSuggestionList* m_list;
};

} // namespace wayvista
