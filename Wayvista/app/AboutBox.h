// The About box: the program's name, version and licence, the data it is made with, and the project's address where one is configured.
#pragma once

#include "Wayvista/screens/settings/SourcesView.h"

#include <QDialog>

#include <functional>
#include <vector>

namespace platform::bundle {
class BundleInfo;
}

namespace wayvista {

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    // `showSources` opens the data sources sheet; the box closes first.
    AboutBox(const platform::bundle::BundleInfo& info, const std::vector<Credit>& credits,
             std::function<void()> showSources, QWidget* parent = nullptr);

    // "Data: Natural Earth (Public domain), …, GeoNames (CC BY 4.0)."; empty
    // when no credit names a licence.
    static QString creditsLine(const std::vector<Credit>& credits);
    // https://<host> of the configured maker host; none when there is none
    // or it is not a plain host name.
    static std::optional<QUrl> projectAddress(const platform::bundle::BundleInfo& info);
};

} // namespace wayvista
