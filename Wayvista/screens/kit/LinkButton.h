// A flat button that reads as a link: the palette's link colour, underlined, a pointing hand, and the address it opens in its tooltip and accessible description.
//
//   auto* link = kit::linkButton(QStringLiteral("Licence: CC BY 4.0"), url, this);
//   connect(link, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
#pragma once

#include <QPushButton>
#include <QUrl>

namespace wayvista::kit {

QPushButton* linkButton(const QString& text, const QUrl& url, QWidget* parent);

} // namespace wayvista::kit
