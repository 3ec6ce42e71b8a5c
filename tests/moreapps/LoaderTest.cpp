/*
 * Drives a MoreAppsLoader with its surroundings replaced: a queue of prepared answers for the
 * network, a clock the tests can move, a temporary cache folder and a built-in feed that is absent
 * unless a test supplies one. A test typically plants a cache body with its metadata, queues
 * answers, calls refresh, then looks at the returned feed, the recorded requests and the files
 * left on disk. Answers are used up in order, so they must be queued before the call and in the
 * order the feeds are asked. The last test leaves the fixture and checks the loader's default
 * feeds, folder and built-in feed.
 */
#include "moreapps/loader/MoreAppsLoader.h"
#include "tests/moreapps/FeedFixtures.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ResidentMemory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using fellbrook::HttpRequest;
using fellbrook::HttpResponse;
using fellbrook::MoreAppsFeedSource;
using fellbrook::MoreAppsLoader;
using fellbrook::MoreAppsMeta;
using fellbrook::MoreAppsSource;
using namespace moreappstest;

const QUrl primary(QStringLiteral("https://feeds.example/more-apps-2.json"));
const QUrl fallback(QStringLiteral("https://feeds.example/more-apps.json"));
const QDateTime start(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

// The URL stands for where the answer finally came from. Left empty it names no other place, and
// the loader accepts that; tests of moved answers fill it in.
HttpResponse answer(int status, const QByteArray& body = {}, fellbrook::HttpHeaders headers = {}, QUrl url = {}) {
    return HttpResponse{status, std::move(url), body, std::move(headers)};
}

// Answers requests from a queue and keeps every request it was asked.
struct FakeTransport {
    // An empty optional in the queue means the same as an empty queue: the request got no answer
    // at all, unlike an answer with an error status.
    std::deque<std::optional<HttpResponse>> answers;
    std::vector<HttpRequest> requests;

    // Header names compare without regard to case, and the first match wins. at() throws when
    // fewer requests were made than the index asks for, so a missing request fails the test
    // instead of reading past the end.
    std::optional<QByteArray> header(size_t index, const QByteArray& name) const {
        for (const auto& [key, value] : requests.at(index).headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    }
};

// Sets up a loader that touches neither the network nor the user's real cache. Time stands still
// at `start` until a test changes `clock`, so ages come out exact to the second.
class Loader : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        loader.feeds = {{primary, 200}, {fallback, 60}};
        loader.cacheDirectory = dir.filePath("cache/MoreApps");
        // With no built-in feed by default, a test can reach MoreAppsSource::none and can't
        // mistake the fallback for a cache that was read.
        loader.bundled = [] { return std::optional<QByteArray>(); };
        // Reads the member at every call, so assigning to `clock` is enough to move the loader's
        // time.
        loader.now = [this] { return clock; };
        // The closure holds its own copy of the shared pointer, so the queue and the request log
        // last as long as the loader can call it.
        loader.transport = [transport = transport](const HttpRequest& request) -> std::optional<HttpResponse> {
            transport->requests.push_back(request);
            // The request is recorded before this check, so one that gets no answer still counts
            // in `requests`.
            if (transport->answers.empty())
                return std::nullopt;
            auto next = transport->answers.front();
            transport->answers.pop_front();
            return next;
        };
    }

    QString cachePath(const QString& name) const { return QDir(loader.cacheDirectory).filePath(name); }
    // Writes the body unchecked, so broken or oversized caches can be planted, while the metadata
    // goes through the loader's own writer and has the form it expects to read. A failed ASSERT in
    // here leaves this helper but not the test that called it.
    void writeCache(const QByteArray& body, const MoreAppsMeta& meta) {
        QDir().mkpath(loader.cacheDirectory);
        QFile cache(cachePath(MoreAppsLoader::cacheFileName));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(body);
        cache.close();
        loader.writeMeta(meta);
    }

    // Declared first, so the hosts are in force before the loader is built and until after it is
    // destroyed.
    ScopedHosts hosts;
    QTemporaryDir dir;
    QDateTime clock = start;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    MoreAppsLoader loader;
};

TEST_F(Loader, LoadsTheCacheElseTheBuiltInFeed) {
    EXPECT_EQ(loader.loadLocal().second, MoreAppsSource::none);
    EXPECT_FALSE(loader.loadLocal().first);

    loader.bundled = [] { return std::optional<QByteArray>(bodyOf(2, "b")); };
    // 201 entries is one more than the 200 the larger feed may hold, so this cache is refused
    // although it is well-formed, and the built-in feed of two steps in. The differing sizes, 2
    // and 3, show which source was really decoded.
    writeCache(bodyOf(201), {});
    auto [feed, source] = loader.loadLocal();
    EXPECT_EQ(source, MoreAppsSource::bundled);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->apps.size(), 2);

    writeCache(bodyOf(3), {});
    EXPECT_EQ(loader.loadLocal().second, MoreAppsSource::cache);
    EXPECT_EQ(loader.loadLocal().first->apps.size(), 3);
}

// A feed without entries breaks the count rule, so loadLocal reports no feed at all rather than an
// empty one.
TEST_F(Loader, ABrokenBuiltInFeedCountsAsNone) {
    loader.bundled = [] { return std::optional<QByteArray>(QByteArray(R"({"schema": 1, "apps": []})")); };
    EXPECT_EQ(loader.loadLocal().second, MoreAppsSource::none);
}

// Something else than a small file in the cache folder counts as no cache:
// never waited on (a named pipe), never read whole (a huge file).
TEST_F(Loader, WhatIsNotASmallFileInTheCacheCountsAsNone) {
    loader.bundled = [] { return std::optional<QByteArray>(bodyOf(2, "b")); };
    for (const testsupport::OddFile kind :
         {testsupport::OddFile::huge, testsupport::OddFile::namedPipe, testsupport::OddFile::folder}) {
        SCOPED_TRACE(testsupport::describe(kind));
        for (const QString& name : {MoreAppsLoader::cacheFileName, MoreAppsLoader::metaFileName}) {
            SCOPED_TRACE(name.toStdString());
            // Both files are written whole before one is replaced, so each round has a single odd
            // file. The last check is set to the present moment, which makes a refresh not due as
            // long as the metadata can be read.
            writeCache(bodyOf(3), {std::nullopt, std::nullopt, start, std::nullopt});
            const QString path = cachePath(name);
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(testsupport::makeOddFile(kind, path));
            MoreAppsSource source = MoreAppsSource::none;
            bool due = false;
            qint64 grown = 0;
            // Loading and the due check run together under the guard because between them they
            // read both files: the body for loadLocal, the metadata for needsRefresh.
            EXPECT_TRUE(testsupport::endsWithoutWaiting(path, [&] {
                grown = testsupport::memoryGrownBy([&] {
                    source = loader.loadLocal().second;
                    due = loader.needsRefresh();
                });
            }));
            // 64 shifted left by 20 is 67108864 bytes, or 64 MiB: room for ordinary allocations,
            // but not for swallowing the huge file.
            EXPECT_LT(grown, qint64(64) << 20);
            const bool isCache = name == MoreAppsLoader::cacheFileName;
            // The two files fail independently. An unusable body falls back to the built-in feed
            // but leaves the check time known, so no refresh is due. Unusable metadata leaves the
            // cached feed in use but loses the check time, so a refresh is due.
            EXPECT_EQ(source, isCache ? MoreAppsSource::bundled : MoreAppsSource::cache);
            EXPECT_EQ(due, !isCache);
            // QFile::remove doesn't delete a folder, so that kind needs the recursive call. The
            // path must be free again before the next round's writeCache can open it as a file.
            if (!QFile::remove(path))
                QDir(path).removeRecursively();
        }
    }
}

// A day is 86400 seconds and the limit itself counts as due: an age of 86399 waits, 86400 doesn't.
// A check time even one second in the future is due too, since waiting for it could take as long
// as the clock was wrong. Missing or unreadable metadata means no known check, which is also due.
TEST_F(Loader, IsDueADayAfterTheLastCheckOrWhenTheClockWentBack) {
    EXPECT_TRUE(loader.needsRefresh());
    loader.writeMeta({std::nullopt, std::nullopt, start.addSecs(-86399), std::nullopt});
    EXPECT_FALSE(loader.needsRefresh());
    loader.writeMeta({std::nullopt, std::nullopt, start.addSecs(-86400), std::nullopt});
    EXPECT_TRUE(loader.needsRefresh());
    loader.writeMeta({std::nullopt, std::nullopt, start.addSecs(1), std::nullopt});
    EXPECT_TRUE(loader.needsRefresh());
    QFile meta(cachePath(MoreAppsLoader::metaFileName));
    ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
    meta.write("{not json");
    meta.close();
    EXPECT_TRUE(loader.needsRefresh());
}

TEST_F(Loader, StoresTheCheckTimeAsSecondsSince2001) {
    // The moment is one day and 1.5 seconds after the start of 2001, so 86400 + 1.5 gives 86401.5
    // and the milliseconds survive. Values that are absent leave no key behind, and the quotes of
    // the ETag are part of its value, hence the escapes.
    loader.writeMeta({QStringLiteral("\"e\""), std::nullopt,
                      QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), QTimeZone::utc()), std::nullopt});
    QFile meta(cachePath(MoreAppsLoader::metaFileName));
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
    EXPECT_EQ(meta.readAll(), QByteArray(R"({"checkedAt":86401.5,"etag":"\"e\""})"));
}

// The queue is empty, so both feeds are asked and neither answers. The check time is stored all
// the same, and the second refresh at the same moment sends nothing: the count stays at 2. Without
// that, a machine that is offline would ask again at every call.
TEST_F(Loader, AFailedRefreshStillWaitsADay) {
    EXPECT_FALSE(loader.refresh());
    EXPECT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(loader.readMeta()->checkedAt, start);
    EXPECT_FALSE(QFile::exists(cachePath(MoreAppsLoader::cacheFileName)));
    EXPECT_FALSE(loader.refresh());
    EXPECT_EQ(transport->requests.size(), 2u);
}

TEST_F(Loader, ADownloadIsCachedWithItsValidators) {
    transport->answers.push_back(
        answer(200, bodyOf(4), {{"ETag", "\"v1\""}, {"Last-Modified", "Sun, 01 Mar 2026 10:00:00 GMT"}}));
    const auto feed = loader.refresh();
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->apps.size(), 4);
    // The first feed succeeded, so the fallback isn't asked.
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->header(0, "Accept"), QByteArray("application/json"));
    // Nothing was cached before, so there is nothing to compare with and the request is
    // unconditional.
    EXPECT_FALSE(transport->header(0, "If-None-Match"));
    const auto meta = loader.readMeta();
    EXPECT_EQ(meta->etag, QStringLiteral("\"v1\""));
    EXPECT_EQ(meta->lastModified, QStringLiteral("Sun, 01 Mar 2026 10:00:00 GMT"));
    // The feed's address is kept beside the validators because they mean something to that feed
    // alone; the next refresh compares it before sending them.
    EXPECT_EQ(meta->url, primary.toString());
    EXPECT_EQ(loader.loadLocal().second, MoreAppsSource::cache);
}

TEST_F(Loader, ANotModifiedAnswerEndsTheRefresh) {
    // Two days old, so the refresh is due and gets as far as sending a request.
    writeCache(bodyOf(2), {QStringLiteral("\"v1\""), std::nullopt, start.addDays(-2), primary.toString()});
    transport->answers.push_back(answer(304));
    // False here means no new feed, not a failure: the cached one is still current. The refresh
    // stops at this answer, so the fallback isn't asked.
    EXPECT_FALSE(loader.refresh());
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->header(0, "If-None-Match"), QByteArray("\"v1\""));
    EXPECT_FALSE(transport->header(0, "If-Modified-Since"));
    // The 304 carried no ETag of its own, so the stored one has to be kept for the next request.
    EXPECT_EQ(loader.readMeta()->etag, QStringLiteral("\"v1\""));
}

// The cache came from the fallback, so the primary feed is asked without validators. Its 304 then
// answers a question that wasn't put, counts as a failure and lets the refresh go on to the
// fallback, which gets both validators. "yesterday" is sent back as it was stored, without being
// read as a date.
TEST_F(Loader, OnlyTheFeedTheCacheCameFromIsAskedConditionally) {
    writeCache(bodyOf(2),
               {QStringLiteral("\"v1\""), QStringLiteral("yesterday"), start.addDays(-2), fallback.toString()});
    transport->answers.push_back(answer(304));
    transport->answers.push_back(answer(304));
    EXPECT_FALSE(loader.refresh());
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_FALSE(transport->header(0, "If-None-Match"));
    EXPECT_EQ(transport->header(1, "If-None-Match"), QByteArray("\"v1\""));
    EXPECT_EQ(transport->header(1, "If-Modified-Since"), QByteArray("yesterday"));
}

// If the cached body can't be decoded, a 304 would leave the loader with no feed to use. It
// therefore asks without validators, even though address and ETag match, and gets a full body.
TEST_F(Loader, StaleValidatorsAreNeverSentForABrokenCache) {
    writeCache("{broken", {QStringLiteral("\"v1\""), std::nullopt, start.addDays(-2), primary.toString()});
    transport->answers.push_back(answer(200, bodyOf(1)));
    EXPECT_TRUE(loader.refresh());
    EXPECT_FALSE(transport->header(0, "If-None-Match"));
}

TEST_F(Loader, FeedsOverTheirCapFailAndTheNextIsTried) {
    // The caps belong to the feeds: 201 is over the first one's 200, and 61 is over the second
    // one's 60 although the first would have taken it. Neither body reaches the disk.
    transport->answers.push_back(answer(200, bodyOf(201)));
    transport->answers.push_back(answer(200, bodyOf(61)));
    EXPECT_FALSE(loader.refresh());
    EXPECT_EQ(transport->requests.size(), 2u);
    EXPECT_FALSE(QFile::exists(cachePath(MoreAppsLoader::cacheFileName)));
}

TEST_F(Loader, AnswersMustComeFromHttpsOnTheFeedsHost) {
    struct Case {
        QUrl finalUrl;
        int status;
        bool accepted;
    };
    // The host compares without regard to case and the path may change, but another host or plain
    // http is refused. The 304 isn't `ok` although this one has a body, since that status says no
    // feed was sent.
    const Case cases[] = {
        {QUrl("https://other.example/more-apps-2.json"), 200, false},
        {QUrl("http://feeds.example/more-apps-2.json"), 200, false},
        {QUrl("https://FEEDS.example/moved.json"), 200, true},
        {QUrl(), 200, true},
        {QUrl(), 500, false},
        {QUrl(), 304, false},
    };
    for (const Case& c : cases) {
        transport->answers.push_back(answer(c.status, bodyOf(1), {}, c.finalUrl));
        const bool ok = loader.fetch({primary, 200}, false, {}).status == MoreAppsLoader::FetchStatus::ok;
        EXPECT_EQ(ok, c.accepted) << c.finalUrl.toString().toStdString() << " " << c.status;
    }
}

TEST_F(Loader, UnusableValidatorsAreNotKept) {
    // An ETag of 201 characters is too long to keep and is dropped, while the other validator
    // stays. One bad header doesn't cost the download, nor the header beside it.
    transport->answers.push_back(answer(200, bodyOf(1), {{"ETag", QByteArray(201, 'e')}, {"Last-Modified", "Sun"}}));
    ASSERT_TRUE(loader.refresh());
    EXPECT_EQ(loader.readMeta()->etag, std::nullopt);
    // Exactly one day on is due again; without this step the second refresh would send nothing and
    // there would be no request 1 to look at.
    clock = clock.addDays(1);
    transport->answers.push_back(answer(304));
    EXPECT_FALSE(loader.refresh());
    EXPECT_FALSE(transport->header(1, "If-None-Match"));
    EXPECT_EQ(transport->header(1, "If-Modified-Since"), QByteArray("Sun"));

    // headerValue finds names in any case. A value with bytes outside ASCII or with no characters
    // counts as absent, while the weak form keeps its W/ prefix.
    const HttpResponse accented = answer(200, {}, {{"etag", "caf\xc3\xa9"}});
    EXPECT_EQ(MoreAppsLoader::headerValue("ETag", accented), std::nullopt);
    EXPECT_EQ(MoreAppsLoader::headerValue("ETag", answer(200, {}, {{"etag", ""}})), std::nullopt);
    EXPECT_EQ(MoreAppsLoader::headerValue("ETag", answer(200, {}, {{"etag", "W/\"1\""}})), QStringLiteral("W/\"1\""));
}

TEST_F(Loader, AFolderThatCannotBeMadeStillGivesTheDownload) {
    // A file where the cache folder's parent should be.
    QFile blocker(dir.filePath("cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    transport->answers.push_back(answer(200, bodyOf(2)));
    const auto feed = loader.refresh();
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->apps.size(), 2);
    EXPECT_FALSE(QFile::exists(cachePath(MoreAppsLoader::cacheFileName)));
}

TEST(LoaderDefaults, UseTheMakersHostAndTheCacheFolder) {
    {
        // Without a maker's host there is no address to build, so the list is empty. The inner
        // block ends this setting before the next one begins.
        ScopedHosts none(QString{});
        EXPECT_TRUE(MoreAppsLoader::defaultFeeds().isEmpty());
    }
    ScopedHosts hosts;
    const auto feeds = MoreAppsLoader::defaultFeeds();
    ASSERT_EQ(feeds.size(), 2);
    EXPECT_EQ(feeds[0], (MoreAppsFeedSource{QUrl("https://pellmoor.example/linux/more-apps-2.json"), 200}));
    EXPECT_EQ(feeds[1], (MoreAppsFeedSource{QUrl("https://pellmoor.example/linux/more-apps.json"), 60}));
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/xdg-cache");
    EXPECT_EQ(MoreAppsLoader::defaultCacheDirectory(QStringLiteral("app.wayvista.Wayvista")),
              "/tmp/xdg-cache/app.wayvista.Wayvista/MoreApps");
    // With no app id, or one that could climb out of the cache root such as "../x", the shared
    // folder name is used instead.
    EXPECT_EQ(MoreAppsLoader::defaultCacheDirectory(std::nullopt), "/tmp/xdg-cache/Fellbrook/MoreApps");
    EXPECT_EQ(MoreAppsLoader::defaultCacheDirectory(QStringLiteral("../x")), "/tmp/xdg-cache/Fellbrook/MoreApps");
    qputenv("XDG_CACHE_HOME", saved);
    // The shipped feed lists no program, so it counts as none.
    MoreAppsLoader shipped;
    // The bytes are there, so the empty result below comes from decoding them and not from a
    // resource that failed to load.
    EXPECT_TRUE(MoreAppsLoader::bundledFeed().has_value());
    EXPECT_FALSE(shipped.decodedBundledFeed());
}

} // namespace
