/*
 * Gets a feed from the disk cache, the bundled copy or the network, passing each through the
 * validator before use. Loading locally takes the first source that decodes. Refreshing is limited
 * by the check time in a small meta file, tries the feeds in order, and stores the accepted body
 * with the headers needed to ask later whether it changed. The cache file and the meta file belong
 * together, and the order in which they are written matters.
 */
#include "moreapps/loader/MoreAppsLoader.h"

#include "moreapps/feed/MoreAppsHosts.h"
#include "moreapps/feed/MoreAppsValidator.h"
#include "moreapps/loader/HttpsTransport.h"
#include "platform/defaults/SideFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <variant>

namespace fellbrook {

namespace {

// A file of the cache folder; none when it is missing, longer than `limit`
// or no regular file (a named pipe there is not waited on).
std::optional<QByteArray> readCacheFile(const QString& path, qint64 limit) {
    auto file = platform::defaults::readSideFile(path, limit);
    if (file.state != platform::defaults::SideFile::State::read)
        return std::nullopt;
    return std::move(file.bytes);
}

std::optional<QByteArray> readResource(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit is enough for the validator to refuse it.
    return file.read(limit + 1);
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // After a short write the temporary file is dropped, so an earlier file at this path stays as
    // it was. QSaveFile replaces it only on commit, and readers see the old content or the new,
    // not a mix.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Missing bytes and a refused feed both become none, so callers simply move on to their next
// source.
std::optional<MoreAppsFeed> decoded(const std::optional<QByteArray>& bytes, int maxApps) {
    if (!bytes)
        return std::nullopt;
    MoreAppsDecoded result = MoreAppsValidator::decode(*bytes, maxApps);
    if (auto* feed = std::get_if<MoreAppsFeed>(&result))
        return std::move(*feed);
    return std::nullopt;
}

QUrl feedURL(const QString& path) {
    const MoreAppsHosts hosts = MoreAppsHosts::current();
    if (!hosts.isConfigured())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(hosts.maker);
    url.setPath(path);
    return url;
}

} // namespace

QString rawValue(MoreAppsSource source) {
    switch (source) {
    case MoreAppsSource::network:
        return QStringLiteral("network");
    case MoreAppsSource::cache:
        return QStringLiteral("cache");
    case MoreAppsSource::bundled:
        return QStringLiteral("bundled");
    case MoreAppsSource::none:
        return QStringLiteral("none");
    }
    return {};
}

// Searches through rawValue() so both directions share one set of texts. A new source must be
// added to this list as well, or its text will not be read back.
std::optional<MoreAppsSource> moreAppsSource(const QString& raw) {
    for (MoreAppsSource source :
         {MoreAppsSource::network, MoreAppsSource::cache, MoreAppsSource::bundled, MoreAppsSource::none}) {
        if (rawValue(source) == raw)
            return source;
    }
    return std::nullopt;
}

QUrl MoreAppsLoader::primaryURL() {
    return feedURL(QStringLiteral("/linux/more-apps-2.json"));
}
QUrl MoreAppsLoader::fallbackURL() {
    return feedURL(QStringLiteral("/linux/more-apps.json"));
}

// The order is the order of the attempts in refresh(): the feed with the larger cap first, the
// smaller one if that fails.
QVector<MoreAppsFeedSource> MoreAppsLoader::defaultFeeds() {
    if (!MoreAppsHosts::current().isConfigured())
        return {};
    return {{primaryURL(), MoreAppsValidator::maxAppsV2}, {fallbackURL(), MoreAppsValidator::maxAppsV1}};
}

QString MoreAppsLoader::defaultCacheDirectory(const std::optional<QString>& programId) {
    // An unset, empty or relative XDG_CACHE_HOME falls back to ~/.cache. With that and the program
    // id "org.example.App", the folder is ~/.cache/org.example.App/MoreApps.
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::home().filePath(QStringLiteral(".cache"));
    // An identifier is a single folder name, never a path.
    QString folder = programId.value_or(QString());
    if (folder.isEmpty() || folder.contains(QLatin1Char('/')) || folder == QLatin1String("..") ||
        folder == QLatin1String("."))
        folder = QStringLiteral("Fellbrook");
    return QDir(base).filePath(folder + QStringLiteral("/MoreApps"));
}

std::optional<QByteArray> MoreAppsLoader::bundledFeed() {
    return readResource(QStringLiteral(":/fellbrook/more-apps.json"), MoreAppsValidator::maxFeedBytes);
}

HttpTransport MoreAppsLoader::defaultTransport() {
    return makeHttpsTransport();
}

std::pair<std::optional<MoreAppsFeed>, MoreAppsSource> MoreAppsLoader::loadLocal() const {
    if (auto feed = cachedFeed())
        return {std::move(feed), MoreAppsSource::cache};
    if (auto feed = decodedBundledFeed())
        return {std::move(feed), MoreAppsSource::bundled};
    return {std::nullopt, MoreAppsSource::none};
}

// The file may come from either default feed, so the larger cap applies. It is validated again on
// every read, against the hosts configured now.
std::optional<MoreAppsFeed> MoreAppsLoader::cachedFeed() const {
    return decoded(readCacheFile(QDir(cacheDirectory).filePath(cacheFileName), MoreAppsValidator::maxFeedBytes),
                   MoreAppsValidator::maxAppsV2);
}

std::optional<MoreAppsFeed> MoreAppsLoader::decodedBundledFeed() const {
    return decoded(bundled ? bundled() : std::nullopt, MoreAppsValidator::maxAppsV2);
}

std::optional<MoreAppsMeta> MoreAppsLoader::readMeta() const {
    const auto bytes = readCacheFile(QDir(cacheDirectory).filePath(metaFileName), 64 * 1024);
    return bytes ? MoreAppsMeta::fromJson(*bytes) : std::nullopt;
}

void MoreAppsLoader::writeMeta(const MoreAppsMeta& meta) const {
    QDir().mkpath(cacheDirectory);
    writeAtomically(QDir(cacheDirectory).filePath(metaFileName), meta.toJson());
}

bool MoreAppsLoader::needsRefresh() const {
    const auto meta = readMeta();
    if (!meta || !meta->checkedAt)
        return true;
    // Both sides are in milliseconds. A negative value means the last check lies in the future, as
    // after the clock was set back; refreshing then avoids waiting until that time comes round
    // again.
    const qint64 elapsed = meta->checkedAt->msecsTo(now());
    return elapsed >= refreshIntervalSeconds * 1000 || elapsed < 0;
}

QUrl MoreAppsLoader::firstURL() const {
    return feeds.isEmpty() ? primaryURL() : feeds.front().url;
}

std::optional<MoreAppsFeed> MoreAppsLoader::refresh() const {
    if (!needsRefresh())
        return std::nullopt;
    // Starts from the stored values so that the address and headers of the cached body survive a
    // refresh that brings nothing.
    MoreAppsMeta meta = readMeta().value_or(MoreAppsMeta{});
    // Written before any request, so a failed or slow refresh still waits a day.
    meta.checkedAt = now();
    writeMeta(meta);
    // A "not modified" answer carries no body, so it is of use only while a readable, valid feed
    // is on disk.
    const bool cacheIsValid = cachedFeed().has_value();

    for (const MoreAppsFeedSource& feed : feeds) {
        const QString address = feed.url.toString(QUrl::FullyEncoded);
        // The stored headers belong to the address that sent them. If the second feed filled the
        // cache last, the first is asked without conditions and the second with them.
        const bool conditional = cacheIsValid && meta.url && *meta.url == address;
        FetchOutcome outcome = fetch(feed, conditional, meta);
        // The cached feed is still current, so there is nothing to apply, and the remaining feeds
        // are not asked.
        if (outcome.status == FetchStatus::notModified)
            return std::nullopt;
        if (outcome.status == FetchStatus::failed)
            continue;

        // When the disk refuses the folder or the file, the feed is still returned for this run.
        // The meta file then keeps its old headers, which still describe the older body.
        if (!QDir().mkpath(cacheDirectory))
            return std::move(outcome.feed);
        if (!writeAtomically(QDir(cacheDirectory).filePath(cacheFileName), outcome.body))
            return std::move(outcome.feed);
        // Saved only after the feed file. The other way round, an interruption could leave new
        // headers beside an old body, and later "not modified" answers would keep that old body in
        // use.
        meta.etag = headerValue("ETag", outcome.response);
        meta.lastModified = headerValue("Last-Modified", outcome.response);
        meta.url = address;
        writeMeta(meta);
        return std::move(outcome.feed);
    }
    return std::nullopt;
}

MoreAppsLoader::FetchOutcome MoreAppsLoader::fetch(const MoreAppsFeedSource& feed, bool conditional,
                                                   const MoreAppsMeta& meta) const {
    FetchOutcome outcome;
    HttpRequest request{feed.url, {{"Accept", "application/json"}}, requestTimeout};
    if (conditional) {
        if (meta.etag)
            request.headers.append({"If-None-Match", meta.etag->toLatin1()});
        if (meta.lastModified)
            request.headers.append({"If-Modified-Since", meta.lastModified->toLatin1()});
    }
    if (!transport)
        return outcome;
    std::optional<HttpResponse> response = transport(request);
    if (!response || response->status <= 0)
        return outcome;

    // The answer must come from https on the feed's own host, after any redirects.
    if (!response->url.isEmpty()) {
        const bool https = response->url.scheme() == QLatin1String("https");
        const bool sameHost = response->url.host().toLower() == feed.url.host().toLower();
        if (!https || !sameHost)
            return outcome;
    }
    // A 304 counts only as the answer to a conditional request; otherwise there may be no valid
    // cached feed to fall back on.
    if (response->status == 304) {
        if (conditional)
            outcome.status = FetchStatus::notModified;
        return outcome;
    }
    if (response->status != 200)
        return outcome;
    // Each feed is held to its own cap: 61 entries pass with a cap of 200 but are refused with a
    // cap of 60.
    MoreAppsDecoded result = MoreAppsValidator::decode(response->body, feed.maxApps);
    auto* decodedFeed = std::get_if<MoreAppsFeed>(&result);
    if (!decodedFeed)
        return outcome;
    outcome.status = FetchStatus::ok;
    outcome.feed = std::move(*decodedFeed);
    // Copied before the response is moved from on the next line. These are the bytes as received,
    // so the cache file holds what the server sent rather than a new encoding.
    outcome.body = response->body;
    outcome.response = std::move(*response);
    return outcome;
}

// The value is stored and later sent back as a request header, so only 1 to 200 bytes of printable
// ASCII are kept; a line break, for one, drops it. Without a value, the next request just leaves
// out that condition.
std::optional<QString> MoreAppsLoader::headerValue(const QByteArray& name, const HttpResponse& response) {
    const auto value = response.header(name);
    if (!value || value->isEmpty() || value->size() > 200)
        return std::nullopt;
    for (const char byte : *value) {
        const auto unit = static_cast<unsigned char>(byte);
        if (unit < 0x20 || unit > 0x7E)
            return std::nullopt;
    }
    return QString::fromLatin1(*value);
}

} // namespace fellbrook
