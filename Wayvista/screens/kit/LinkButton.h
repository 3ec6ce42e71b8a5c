// Flat buttons that read as links: one that opens an address (the palette's link colour, underlined, the address in its tooltip), and one for an action inside the program ("Look closer", "Add a port of call").
//
//   auto* link = kit::linkButton(QStringLiteral("Licence: CC BY 4.0"), url, this);
//   connect(link, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
//   auto* closer = kit::actionLink(kit::Symbol::mapPin, QStringLiteral("Look closer"), kit::brandAccent(),
//                                  kit::LinkInk::tint, kit::TextStyle::callout, this);
#pragma once

#include "Wayvista/screens/kit/Symbols.h"
#include "Wayvista/screens/kit/Typography.h"

#include <QPushButton>
#include <QUrl>

namespace wayvista::kit {

QPushButton* linkButton(const QString& text, const QUrl& url, QWidget* parent);

// Whether an action link's words take its tint or the button text colour.
enum class LinkInk { tint, text };

// No frame, the symbol in `tint`, the words from the left edge, a pointing hand.
QPushButton* actionLink(Symbol symbol, const QString& text, const QColor& tint, LinkInk ink, TextStyle style,
                        QWidget* parent);

} // namespace wayvista::kit
