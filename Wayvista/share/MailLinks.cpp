#include "Wayvista/share/MailLinks.h"

#include "platform/bundle/BundleInfo.h"

#include <QRegularExpression>

namespace wayvista {

std::optional<QString> supportAddress(const platform::bundle::BundleInfo& info) {
    const auto value = info.string(supportAddressKey);
    if (!value)
        return std::nullopt;
    // Only a plain mailbox: nothing that could add headers or another address.
    static const QRegularExpression mailbox(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    const QString address = value->trimmed();
    if (!mailbox.match(address).hasMatch())
        return std::nullopt;
    return address;
}

QUrl mailLink(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // Fully encoded values, so that "+", "&" and "#" in a name reach the
    // mail program as themselves.
    const QString query = QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
                          QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

} // namespace wayvista
