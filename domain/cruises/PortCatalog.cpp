#include "domain/cruises/PortCatalog.h"

#include "domain/support/Sorting.h"
#include "domain/support/Text.h"

#include <QJsonArray>

#include <algorithm>

namespace sitemere {

namespace {

const QString formatKey = QStringLiteral("format");
const QString versionKey = QStringLiteral("version");
const QString regionsKey = QStringLiteral("regions");
const QString portsKey = QStringLiteral("ports");

std::vector<QString> regionsOf(const std::vector<CruisePort>& ports) {
    std::vector<QString> regions;
    for (const CruisePort& port : ports) {
        if (!port.region.isEmpty() && std::find(regions.begin(), regions.end(), port.region) == regions.end())
            regions.push_back(port.region);
    }
    return regions;
}

bool isHorizontalSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Searches trim spaces and tabs only: a line break typed into the field stays
// part of the query.
QString trimmedHorizontally(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QJsonObject PortCatalog::File::toJson() const {
    QJsonArray regionArray;
    for (const QString& region : regions)
        regionArray.append(region);
    QJsonArray portArray;
    for (const CruisePort& port : ports)
        portArray.append(port.toJson());
    return QJsonObject{{formatKey, format}, {versionKey, version}, {regionsKey, regionArray}, {portsKey, portArray}};
}

PortCatalog::File PortCatalog::File::fromJson(const QJsonValue& value) {
    const json::ObjectReader reader(value, QString());
    File file;
    file.format = reader.requiredInteger(formatKey);
    file.version = reader.requiredString(versionKey);
    const QJsonArray regionArray = reader.requiredArray(regionsKey);
    const QString regionsPath = reader.pathOf(regionsKey);
    for (qsizetype i = 0; i < regionArray.size(); ++i)
        file.regions.push_back(json::toString(regionArray.at(i), json::indexPath(regionsPath, i)));
    const QJsonArray portArray = reader.requiredArray(portsKey);
    const QString portsPath = reader.pathOf(portsKey);
    file.ports.reserve(portArray.size());
    for (qsizetype i = 0; i < portArray.size(); ++i)
        file.ports.push_back(CruisePort::fromJson(portArray.at(i), json::indexPath(portsPath, i)));
    return file;
}

QString PortCatalog::LoadError::describe() const {
    if (const CatalogError* error = catalogError())
        return error->describe();
    return decodeError()->describe();
}

PortCatalog::PortCatalog(std::vector<CruisePort> ports, std::optional<std::vector<QString>> regions, QString version)
    : m_version(std::move(version)), m_ports(std::move(ports)) {
    m_regions = regions ? std::move(*regions) : regionsOf(m_ports);
    m_index.reserve(qsizetype(m_ports.size()));
    for (qsizetype i = 0; i < qsizetype(m_ports.size()); ++i)
        m_index.insert(m_ports[size_t(i)].id, i);
}

base::Result<PortCatalog, PortCatalog::LoadError> PortCatalog::fromData(const QByteArray& bytes) {
    File file;
    try {
        file = File::fromJson(json::parse(bytes));
    } catch (const json::DecodeFailure& failure) {
        return LoadError{failure.error()};
    }
    if (file.format != supportedFormat)
        return LoadError{CatalogError::unsupportedFormat(file.format)};
    return PortCatalog(std::move(file.ports), std::move(file.regions), std::move(file.version));
}

std::optional<CruisePort> PortCatalog::port(const QString& id) const {
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd())
        return std::nullopt;
    return m_ports[size_t(*it)];
}

std::vector<CruisePort> PortCatalog::portsIn(const QString& region) const {
    std::vector<CruisePort> inRegion;
    for (const CruisePort& port : m_ports) {
        if (port.region == region)
            inRegion.push_back(port);
    }
    return stableSorted(std::move(inRegion), [](const CruisePort& a, const CruisePort& b) {
        return text::localizedStandardLess(a.name, b.name);
    });
}

std::vector<CruisePort> PortCatalog::search(const QString& query, const std::vector<CruisePort>& extra,
                                            int limit) const {
    const QString q = text::fold(trimmedHorizontally(query));
    if (q.isEmpty() || limit <= 0)
        return {};
    const QString wordStart = QLatin1Char(' ') + q;
    std::vector<CruisePort> first;
    std::vector<CruisePort> second;
    const auto consider = [&](const CruisePort& port) {
        const QString name = text::fold(port.name);
        if (name.startsWith(q) || name.contains(wordStart))
            first.push_back(port);
        else if (name.contains(q) || text::fold(port.region).contains(q) || text::fold(port.country) == q)
            second.push_back(port);
    };
    for (const CruisePort& port : extra)
        consider(port);
    for (const CruisePort& port : m_ports)
        consider(port);
    first.insert(first.end(), second.begin(), second.end());
    if (first.size() > size_t(limit))
        first.resize(size_t(limit));
    return first;
}

std::optional<CruisePort> PortCatalog::nearest(const GeoPoint& point, double withinKm) const {
    const CruisePort* best = nullptr;
    double bestDistance = 0;
    for (const CruisePort& port : m_ports) {
        const double distance = point.distanceKm(port.coordinate());
        // Positive tests, so that NaN distances and limits keep nothing.
        if (!(distance <= withinKm))
            continue;
        if (!best || distance < bestDistance) {
            best = &port;
            bestDistance = distance;
        }
    }
    return best ? std::optional(*best) : std::nullopt;
}

} // namespace sitemere
