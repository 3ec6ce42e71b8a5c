/*
 * Builds the whole dialog in its constructor: icon on the left, a column of texts beside it,
 * buttons below. The version, the credits and the project link are added only when there is
 * something to show, so a sparse configuration gives a shorter box, not empty rows. Two static
 * helpers prepare the credits line and the link's address from plain data and need no dialog.
 */
#include "Wayvista/app/AboutBox.h"

#include "Wayvista/AppIdentity.h"
#include "Wayvista/app/MoreAppsWindow.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/LinkButton.h"
#include "platform/bundle/BundleInfo.h"

#include "Wayvista/screens/kit/Mnemonics.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wayvista {

namespace {

// The program's own licence, as its AppStream metadata states it.
const char* const licenceLine = QT_TRANSLATE_NOOP("wayvista::AboutBox", "Licence: proprietary. All rights reserved.");

constexpr int iconSize = 64;
constexpr int boxWidth = 440;

} // namespace

// Credits without a licence are skipped: ("GeoNames", "CC BY 4.0") and ("Other", "") together give
// "Data: GeoNames (CC BY 4.0)."
QString AboutBox::creditsLine(const std::vector<Credit>& credits) {
    QStringList named;
    for (const Credit& credit : credits) {
        if (!credit.licence.isEmpty())
            named << QStringLiteral("%1 (%2)").arg(credit.title, credit.licence);
    }
    return named.isEmpty() ? QString() : tr("Data: %1.").arg(named.join(QStringLiteral(", ")));
}

std::optional<QUrl> AboutBox::projectAddress(const platform::bundle::BundleInfo& info) {
    // Lower case matters here, because QUrl lowers the host it is given and the comparison below
    // would otherwise refuse a name written with capitals.
    const QString host = info.string(moreApps::makerHostKey).value_or(QString()).trimmed().toLower();
    if (host.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    // Strict parsing leaves the host empty for text that is more than a host name, such as one
    // with a path or a port. The last test also refuses a name that QUrl rewrote into another
    // form.
    if (!url.isValid() || url.host().isEmpty() || url.host() != host)
        return std::nullopt;
    return url;
}

AboutBox::AboutBox(const platform::bundle::BundleInfo& info, const std::vector<Credit>& credits,
                   std::function<void()> showSources, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    const QString name = wayvista::appDisplayName();
    setWindowTitle(tr("About %1").arg(name));
    setMinimumWidth(boxWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    outer->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setAccessibleName(QStringLiteral("%1 icon").arg(name));
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
    // The size is fixed apart from the pixmap, so the texts keep their place even when the window
    // icon is missing or smaller.
    icon->setFixedSize(iconSize, iconSize);
    top->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = new kit::Label(name, kit::TextStyle::title2, QFont::Bold, this);
    title->setObjectName(QStringLiteral("aboutName"));
    column->addWidget(title);
    if (const auto version = info.shortVersion(); version && !version->isEmpty()) {
        auto* line = new kit::Label(tr("Version %1").arg(*version), kit::TextStyle::body, this);
        line->setObjectName(QStringLiteral("aboutVersion"));
        line->setSecondary(true);
        column->addWidget(line);
    }
    // The text was only marked for translation where it is defined; the lookup happens here, in
    // the class's own context, which must match the one in the mark.
    auto* licence = new kit::Label(tr(licenceLine), kit::TextStyle::callout, this);
    licence->setWordWrap(true);
    column->addWidget(licence);
    if (const QString line = creditsLine(credits); !line.isEmpty()) {
        auto* dataLine = new kit::Label(line, kit::TextStyle::callout, this);
        dataLine->setObjectName(QStringLiteral("aboutCredits"));
        dataLine->setSecondary(true);
        dataLine->setWordWrap(true);
        column->addWidget(dataLine);
    }
    if (const auto address = projectAddress(info)) {
        auto* link = kit::linkButton(address->host(), *address, this);
        link->setObjectName(QStringLiteral("projectLink"));
        // The address is copied into the handler, since `address` ends with this block and the
        // click comes later.
        connect(link, &QPushButton::clicked, this, [url = *address] { QDesktopServices::openUrl(url); });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    top->addLayout(column, 1);
    outer->addLayout(top);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* sources = buttons->addButton(tr("Data Sources and Credits\u2026"), QDialogButtonBox::ActionRole);
    sources->setObjectName(QStringLiteral("aboutSources"));
    // Closing first takes this modal box out of the way before the sheet opens. Where the box is
    // set to delete itself on close, that deletion waits for the event loop, so the handler and
    // its captured function are still alive for the call.
    connect(sources, &QPushButton::clicked, this, [this, showSources = std::move(showSources)] {
        close();
        if (showSources)
            showSources();
    });
    // The Close button has the reject role, so the button box reports it as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called once both buttons exist, because it gets the list as it stands at this point.
    kit::addMnemonics(buttons->buttons());
    outer->addWidget(buttons);
    // The keyboard starts on the way out, as in every other box.
    QPushButton* closing = buttons->button(QDialogButtonBox::Close);
    // As the default button, Close also answers Enter when the focus is not on another button.
    closing->setDefault(true);
    closing->setFocus(Qt::OtherFocusReason);
}

} // namespace wayvista
