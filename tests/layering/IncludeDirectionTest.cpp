#include "IncludeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <vector>

namespace {

TEST(IncludeRules, TellTheWrongWayFromTheRightOne) {
    const struct {
        const char* from;
        const char* included;
        bool wrong;
    } cases[] = {
        {"domain/places/Place.cpp", "domain/geo/GeoPoint.h", false},
        {"domain/places/Place.cpp", "platform/store/Context.h", true},
        {"domain/places/PlaceCatalog.h", "base/Result.h", false},
        {"platform/store/Result.h", "base/Result.h", false},
        {"base/Result.h", "domain/geo/GeoPoint.h", true},
        {"domain/share/CardGlobe.cpp", "Wayvista/globe/GlobeScene.h", true},
        {"PlacesData/PlacesData.cpp", "domain/places/PlaceCatalog.h", false},
        {"PlacesData/PlacesData.cpp", "records/StoreSchema.h", true},
        {"records/PlaceRecord.cpp", "platform/store/Model.h", false},
        {"records/PlaceRecord.cpp", "Wayvista/model/AppModel.h", true},
        {"platform/gl/Renderer.cpp", "platform/scene/Scene.h", false},
        {"platform/gl/Renderer.cpp", "domain/geo/GeoPoint.h", true},
        {"platform/maps/MapView.cpp", "Wayvista/model/AppModel.h", true},
        {"moreapps/feed/Feed.cpp", "platform/i18n/Strings.h", false},
        {"moreapps/feed/Feed.cpp", "domain/support/Json.h", true},
        {"updates/UpdateBar.cpp", "Wayvista/app/Application.h", true},
        {"updates/view/UpdateBannerHost.cpp", "updates/logic/UpdateBanner.h", false},
        {"updates/view/UpdateBannerHost.cpp", "platform/access/Announcement.h", false},
        {"updates/logic/UpdateBanner.cpp", "updates/view/UpdateBannerHost.h", true},
        {"updates/logic/UpdateBanner.cpp", "updates/logic/UpdateOffer.h", false},
        {"updates/later/Part.cpp", "updates/logic/UpdateBanner.h", true}, // a folder with no rule yet
        {"WayvistaWidget/drawing/Ring.cpp", "domain/places/Glyph.h", false},
        {"WayvistaWidget/drawing/Ring.cpp", "Wayvista/screens/kit/Colors.h", true},
        {"Wayvista/model/AppModel.cpp", "Wayvista/globe/GlobeController.h", true},
        {"Wayvista/model/AppEnums.h", "Wayvista/globe/GlobeLook.h", false},
        {"Wayvista/model/AppModel.cpp", "Wayvista/seasons/SeasonalLayer.h", true},
        {"Wayvista/app/GlobeBinding.cpp", "Wayvista/globe/GlobeController.h", false},
        {"Wayvista/root/Screens.cpp", "WayvistaWidget/drawing/Ring.h", false},
        {"Wayvista/globe/GlobeView.cpp", "Wayvista/model/AppModel.h", true},
        {"Wayvista/globe/GlobeLabelPainter.cpp", "Wayvista/screens/kit/CruiseAccent.h", true},
        {"Wayvista/globe/GlobeScene.h", "Wayvista/seasons/SeasonalLayer.h", false},
        {"Wayvista/seasons/Sleigh.cpp", "Wayvista/root/RootView.h", true},
        {"Wayvista/seasons/SeasonArt.cpp", "Wayvista/texture/TextureDrawing.h", false},
        {"Wayvista/seasons/SeasonArt.cpp", "Wayvista/globe/GlobeScene.h", true},
        {"Wayvista/texture/TextureDrawing.cpp", "Wayvista/seasons/SeasonScene.h", true},
        {"Wayvista/main.cpp", "Wayvista/app/Application.h", false},
        {"Wayvista/app/Application.cpp", "Wayvista/root/Screens.h", false},
        {"Wayvista/root/Screens.cpp", "Wayvista/app/Updater.h", true},
        {"Wayvista/root/Screens.cpp", "Wayvista/screens/globe/GlobeScreen.h", false},
        {"Wayvista/screens/place/VisitCard.h", "Wayvista/root/Screens.h", true},
        {"Wayvista/screens/place/VisitCard.h", "Wayvista/screens/ScreenEnvironment.h", false},
        {"Wayvista/screens/globe/GlobeScreen.cpp", "Wayvista/screens/cruises/CruiseCards.h", false},
        {"Wayvista/screens/globe/GlobeScreen.cpp", "Wayvista/screens/kit/Label.h", false},
        {"Wayvista/screens/kit/Colors.cpp", "Wayvista/screens/kit/CruiseAccent.h", false},
        {"Wayvista/screens/kit/Colors.cpp", "Wayvista/AppIdentity.h", false},
        {"Wayvista/screens/kit/Colors.cpp", "Wayvista/screens/cruises/CruiseCards.h", true},
        {"Wayvista/screens/kit/Typography.h", "platform/look/TextStyles.h", false},
        {"platform/look/TextStyles.cpp", "Wayvista/screens/kit/Typography.h", true},
        {"Wayvista/screens/kit/Label.cpp", "Wayvista/screens/ScreenEnvironment.h", true},
        {"Wayvista/screens/kit/Label.cpp", "Wayvista/model/AppModel.h", true},
        {"Wayvista/model/AppModel.cpp", "Wayvista/screens/kit/Colors.h", true},
        {"Wayvista/AppIdentity.cpp", "Wayvista/model/AppModel.h", true},
        {"Wayvista/later/Part.cpp", "Wayvista/model/AppModel.h", true}, // a folder with no rule yet
        {"Wayvista/globe/GlobeView.cpp", "GlobeLabelPainter.h", false}, // beside it
        {"Wayvista/globe/GlobeView.cpp", "QWidget", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layering::wrongWay(c.from, c.included).has_value(), c.wrong) << c.from << " -> " << c.included;
}

// Every #include "..." of every source and header under the top folders,
// between them and between the program's parts inside its folder.
TEST(IncludeDirection, NoIncludeInTheTreePointsTheWrongWay) {
    namespace fs = std::filesystem;
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> wrong;
    int files = 0;
    for (const std::string& top : layering::topFolders()) {
        ASSERT_TRUE(fs::is_directory(root / top)) << top;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            ++files;
            const std::string from = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                if (const auto why = layering::wrongWay(from, match[1].str()))
                    wrong.push_back(from + ":" + std::to_string(number) + " includes " + match[1].str() + ": " + *why);
            }
        }
    }
    EXPECT_GT(files, 300);
    for (const std::string& message : wrong)
        ADD_FAILURE() << message;
}

// The map in docs/ARCHITECTURE.md names every folder of the program's code
// and every part of the program, so a new one cannot go unruled.
TEST(IncludeDirection, TheMapNamesEveryFolderAndPartOfTheProgram) {
    namespace fs = std::filesystem;
    const fs::path root(WAYVISTA_SOURCE_DIR);
    const std::set<std::string> notCode{"tests", "bench", "fuzz",    "tools",    "cmake",
                                        "build", "docs",  "scripts", "packaging"};
    const std::vector<std::string> tops = layering::topFolders();
    const std::vector<std::string> parts = layering::programParts();
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.front() != '.' && !notCode.count(name)) {
            EXPECT_NE(std::find(tops.begin(), tops.end(), name), tops.end()) << name << " is not on the map";
        }
    }
    for (const auto& entry : fs::directory_iterator(root / "Wayvista")) {
        const std::string part = "Wayvista/" + entry.path().filename().string();
        const bool code = entry.is_directory() ? part != "Wayvista/resources" && part != "Wayvista/desktop" &&
                                                     part != "Wayvista/translations"
                                               : part == "Wayvista/main.cpp";
        if (code) {
            EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end()) << part << " is not on the map";
        }
    }
    EXPECT_NE(std::find(parts.begin(), parts.end(), "Wayvista/screens/kit"), parts.end());
}

} // namespace
