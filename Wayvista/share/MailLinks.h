// Mail links to the maker's support address, which a build may set in Info.json ("WayvistaSupportEmail").
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::bundle {
class BundleInfo;
}

namespace wayvista {

inline const QString supportAddressKey = QStringLiteral("WayvistaSupportEmail");

// The support address of the build; none when it sets none or one that is
// not a plain mailbox ("name@host").
std::optional<QString> supportAddress(const platform::bundle::BundleInfo& info);

// mailto:<address>?subject=…&body=…, every value percent-encoded (a space is
// %20, a line feed %0A, "&", "#" and "+" encoded too).
QUrl mailLink(const QString& address, const QString& subject, const QString& body);

} // namespace wayvista
