// The web hosts the more-apps feed may link to: the maker's site and its www form.
#pragma once

#include <QString>

namespace fellbrook {

// The maker's web site host, lower case. It is also the feed host. Empty
// means none is configured: no link can pass and the list stays empty.
struct MoreAppsHosts {
    QString maker;

    QString makerWww() const { return maker.isEmpty() ? QString() : QStringLiteral("www.") + maker; }
    bool isConfigured() const { return !maker.isEmpty(); }

    // The program's hosts, set once at start-up before any list is made;
    // tests set their own.
    static MoreAppsHosts current();
    static void setCurrent(const MoreAppsHosts& hosts);
};

} // namespace fellbrook
