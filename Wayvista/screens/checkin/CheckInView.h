// The "I'm Here" sheet: one location fix on request, the catalog places close to it, and a check-in dated today.
#pragma once

#include "Wayvista/screens/ScreenEnvironment.h"
#include "domain/bucket/CheckIn.h"
#include "platform/location/OneShotLocation.h"

#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace wayvista {

namespace kit {
class FormSection;
class Label;
} // namespace kit

class CheckInView : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* findTitle = QT_TR_NOOP("Find places near me");
    static constexpr const char* lookingTitle = QT_TR_NOOP("Looking\u2026");
    static constexpr const char* privacyText =
        QT_TR_NOOP("Your location is asked for once, when you press the button, and kept nowhere. To find it, "
                   "your desktop's location service may look up nearby Wi-Fi networks online.");
    static constexpr const char* noFixText = QT_TR_NOOP("Couldn't find your location. Try again.");
    static constexpr const char* noServiceText =
        QT_TR_NOOP("No location service is available on this computer. Find the place by searching, or mark "
                   "visits from the globe.");
    static QString deniedText();

    // At most this many places are offered, nearest first.
    static constexpr int candidateLimit = 8;
    // A fix less precise than this shows its accuracy beside each distance.
    static constexpr double coarseAccuracyMetres = 250;

    // The desktop's location service, asked for by this program's desktop id.
    explicit CheckInView(ScreenEnvironment environment, QWidget* parent = nullptr);
    CheckInView(ScreenEnvironment environment, platform::location::OneShotLocation::Options location,
                QWidget* parent = nullptr);
    // The lookup this sheet started ends with it, unanswered.
    ~CheckInView() override;

    QPushButton* findButton() const { return m_find; }
    bool isBusy() const { return m_busy; }
    // The candidates of the last search with a fix; none before it.
    const std::optional<std::vector<sitemere::CheckIn::Candidate>>& found() const { return m_found; }
    // The accuracy the last search widened by, in kilometres.
    double searchAccuracyKm() const { return m_accuracyKm; }
    QString noteText() const;
    QString sectionTitle() const;
    // The "Check in" button of a listed place; null once it is visited.
    QPushButton* checkInButton(const QString& placeID) const;
    QString distanceText(const QString& placeID) const;

  private:
    void find();
    void answered(std::optional<platform::location::LocationFix> fix);
    void checkIn(const sitemere::Place& place);
    void rebuildRows();
    QString distanceLine(double km) const;

    ScreenEnvironment m_environment;
    platform::location::OneShotLocation* m_locator;

    QPushButton* m_find;
    kit::Label* m_note;
    kit::Label* m_header;
    kit::FormSection* m_rows;
    QVBoxLayout* m_rowsLayout;

    bool m_busy = false;
    std::optional<std::vector<sitemere::CheckIn::Candidate>> m_found;
    std::optional<double> m_accuracyMetres;
    double m_accuracyKm = 0;
    // Places whose check-in is being saved: a second click adds nothing.
    QSet<QString> m_checkingIn;
};

} // namespace wayvista
