// The data sources and credits sheet: where the places, imagery, outlines and cities came from, and how to report a mistake.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform::bundle {
class BundleInfo;
}

namespace wayvista {

class AppModel;

struct Credit {
    QString section;
    QString title;
    QString text;
    // The data's licence ("CC BY 4.0", "Public domain"); empty for our own.
    QString licence;
    // The licence's page, an https address.
    std::optional<QUrl> link;
};

// The credits: our own catalog first, then each source of the shipped data
// files as the credits file lists it, then the maps. A credits file that
// cannot be read leaves its sources out (they are named in its log line).
// A licence address that is not https is left out.
std::vector<Credit> dataCredits(const QString& creditsFile);

class SourcesView : public QWidget {
    Q_OBJECT
  public:
    // Opens a link; false when nothing on the desktop could.
    using OpenLink = std::function<bool(const QUrl&)>;

    SourcesView(AppModel& model, const platform::bundle::BundleInfo& info, std::vector<Credit> credits,
                OpenLink openLink, QWidget* parent = nullptr);

    // "1,234 places, data version 5. Coverage is best in …".
    static QString coverageLine(qsizetype places, const QString& dataVersion);
    // The report and suggest mails; none without a support address.
    std::optional<QUrl> reportMail() const;
    std::optional<QUrl> suggestMail() const;

  private:
    void open(const QUrl& url);

    AppModel& m_model;
    std::optional<QString> m_address;
    OpenLink m_openLink;
};

} // namespace wayvista
