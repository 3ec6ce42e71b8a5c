// Country names on the place screens follow the desktop's language, with the small words of English names in lower case.
#include "PlaceScreenFixture.h"

#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/place/PlaceDetailView.h"

#include <QLocale>

using namespace wayvista;

namespace {

// Sets the program's locale for one test, as LANG would.
class ScopedLocale {
  public:
    explicit ScopedLocale(const QString& name) : m_before(QLocale()) { QLocale::setDefault(QLocale(name)); }
    ~ScopedLocale() { QLocale::setDefault(m_before); }

  private:
    QLocale m_before;
};

class CountryNameTest : public placetest::PlaceScreenTest {};

TEST_F(CountryNameTest, ThePlacesLocationLineNamesTheCountryInTheDesktopsLanguage) {
    const struct {
        const char* locale;
        const char* country;
        const char* line;
    } cases[] = {
        {"en_US", "KN", "St. Kitts & Nevis"},
        {"en_US", "TC", "Turks & Caicos Islands"},
        {"en_US", "BA", "Bosnia & Herzegovina"},
        {"es_ES", "KN", "San Crist\u00f3bal y Nieves"},
        {"es_ES", "DE", "Alemania"},
        {"es_ES", "US", "Estados Unidos"},
        // Outside ISO's list, but a region all the same.
        {"es_ES", "IC", "Canarias"},
        // No region at all: the code as it stands.
        {"es_ES", "ZZ", "ZZ"},
    };
    for (const auto& c : cases) {
        const ScopedLocale locale(QString::fromLatin1(c.locale));
        sitemere::Place zoo = placetest::makePlace("zoo:far", "Far Zoo", 17.3, -62.7);
        zoo.country = QString::fromLatin1(c.country);
        PlaceDetailView view(zoo, environment());
        view.resize(370, 800);
        view.show();
        auto* line = view.findChild<kit::Label*>(QStringLiteral("locationLine"));
        ASSERT_TRUE(line) << c.locale << " " << c.country;
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line)) << c.locale << " " << c.country;
    }
}

} // namespace
