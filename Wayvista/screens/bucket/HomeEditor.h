// The small sheet in which the user types their home city (with its state or country if need be); the offline geocoder finds it.
//
//   auto* editor = HomeEditor::open(environment, parentWindow);   // a window-modal dialog, deleted on close
//
// "Find" (or Return) looks the text up; one clear answer sets the home and
// closes the sheet, a name several places share offers the top few to choose
// from, nothing found says so under the field. Presses while a search runs
// are ignored; only the newest search's answer is applied, and none once the
// sheet is gone.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "platform/geocode/Geocoder.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace wayvista {

namespace kit {
class Label;
}

class HomeEditor : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* footerText = QT_TR_NOOP("Only used on this computer to sort places by distance.");
    static constexpr int choiceCount = 5;

    HomeEditor(ScreenEnvironment environment, std::shared_ptr<platform::geocode::Geocoder> geocoder,
               std::function<void()> dismiss, QWidget* parent = nullptr);

    // The editor in a window-modal dialog over `parent`, framed as a sheet titled "Home".
    static QDialog* open(ScreenEnvironment environment, QWidget* parent);

    // Trims spaces and tabs (not line breaks) from both ends.
    static QString trimmedQuery(const QString& text);
    // "<locality>, <area>", else "<locality>, <country>", else the query.
    static QString homeName(const platform::geocode::Placemark& mark, const QString& query);

    void find();

    QLineEdit* field() const { return m_field; }
    QPushButton* findButton() const { return m_find; }
    kit::Label* footer() const { return m_footer; }
    QList<QPushButton*> choiceButtons() const;
    bool busy() const { return m_busy; }

  signals:
    // After a search's answer was applied (tests wait for it).
    void answered();

  private:
    void setBusy(bool busy);
    void refreshFindButton();
    void apply(const platform::geocode::GeocodeAnswer& answer, const QString& query);
    void choose(const platform::geocode::Placemark& mark, const QString& query);
    void showChoices(const std::vector<platform::geocode::Placemark>& marks, const QString& query);

    ScreenEnvironment m_environment;
    std::shared_ptr<platform::geocode::Geocoder> m_geocoder;
    std::function<void()> m_dismiss;
    QLineEdit* m_field;
    QPushButton* m_find;
    kit::Label* m_footer;
    QWidget* m_choices;
    QVBoxLayout* m_choiceList;
    bool m_busy = false;
    int m_generation = 0;
};

} // namespace wayvista
