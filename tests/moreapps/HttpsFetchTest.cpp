// The feed transport and loader against a real HTTPS server on this machine.
#include "moreapps/loader/HttpsTransport.h"
#include "moreapps/loader/MoreAppsLoader.h"
#include "tests/moreapps/FeedFixtures.h"
#include "tests/support/LocalHttpsServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fellbrook::HttpRequest;
using fellbrook::HttpResponse;
using fellbrook::MoreAppsLoader;
using testsupport::CannedResponse;
using testsupport::LocalHttpsServer;
using testsupport::RecordedRequest;
using namespace moreappstest;
using namespace std::chrono_literals;

// Each test starts its own local server and asks it through the real transport. The loaders of one
// test share the cache folder and the clock, which lets a second loader carry on from what the
// first one stored.
class HttpsFetch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty())
            << testsupport::TestCertificate::shared().error.toStdString();
        ASSERT_TRUE(dir.isValid());
        // The client is told to trust the test certificate; a test that needs another setup
        // overwrites options before its next call.
        options.ssl = testsupport::TestCertificate::shared().trustingClient();
    }

    std::optional<HttpResponse> get(const QUrl& url, std::chrono::milliseconds timeout = 5000ms) {
        // The transport is built anew from options on each call, so a change to options takes
        // effect from the next get.
        auto transport = fellbrook::makeHttpsTransport(options);
        return testsupport::runOffThread([transport, url, timeout] {
            return transport(HttpRequest{url, {}, timeout});
        });
    }

    MoreAppsLoader loaderFor(LocalHttpsServer& server) {
        MoreAppsLoader loader;
        // The number beside each address is the most entries that feed may hold: 200 for the
        // first, 60 for the second.
        loader.feeds = {{server.url("/primary.json"), 200}, {server.url("/fallback.json"), 60}};
        loader.cacheDirectory = dir.filePath("MoreApps");
        // No bundled feed, so whatever a test gets came from the server or from the cache folder.
        loader.bundled = [] { return std::optional<QByteArray>(); };
        // Reads the fixture's clock at the time of the call, so moving the clock also affects
        // loaders already made. The loader must not outlive the fixture.
        loader.now = [this] { return clock; };
        loader.transport = fellbrook::makeHttpsTransport(options);
        return loader;
    }

    static std::optional<fellbrook::MoreAppsFeed> refresh(const MoreAppsLoader& loader) {
        // The lambda holds its own copy of the loader, which still reads the fixture's clock.
        return testsupport::runOffThread([loader] { return loader.refresh(); });
    }

    ScopedHosts hosts;
    QTemporaryDir dir;
    QDateTime clock = QDateTime::currentDateTimeUtc();
    fellbrook::HttpsTransportOptions options;
};

TEST_F(HttpsFetch, VerifiesTheServerAgainstTheInjectedAuthorityOnly) {
    LocalHttpsServer server([](const RecordedRequest&) { return CannedResponse{200, {}, "hello"}; });
    const auto trusted = get(server.url("/"));
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->status, 200);
    EXPECT_EQ(trusted->body, "hello");

    // The same server and address as above with the default configuration: only the trust differs,
    // so the refusal comes from the certificate.
    options.ssl = QSslConfiguration::defaultConfiguration();
    EXPECT_FALSE(get(server.url("/")));
    EXPECT_FALSE(get(QUrl("http://localhost:1/")));
}

TEST_F(HttpsFetch, EntityTagsMakeTheNextRefreshConditional) {
    // The first request carries no tag and gets three entries. The second sends the tag back and
    // gets 304 with an empty body, so the feed can then come only from the cache.
    LocalHttpsServer server([](const RecordedRequest& request) {
        if (request.headers.value("if-none-match") == "\"v1\"")
            return CannedResponse{304, {{"ETag", "\"v1\""}}, {}};
        return CannedResponse{200, {{"ETag", "\"v1\""}, {"Set-Cookie", "tracker=1"}}, bodyOf(3)};
    });
    const MoreAppsLoader loader = loaderFor(server);
    const auto first = refresh(loader);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->apps.size(), 3);
    // The quotation marks belong to the tag and have to survive storing, or the server's
    // comparison would fail.
    EXPECT_EQ(loader.readMeta()->etag, QStringLiteral("\"v1\""));

    clock = clock.addDays(1);
    // A new loader knows the tag only from the files the first one left in the cache folder.
    const MoreAppsLoader later = loaderFor(server);
    // An unchanged feed gives no value, just as a failure does; the recorded requests below tell
    // the two apart.
    EXPECT_FALSE(refresh(later));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/primary.json");
    EXPECT_EQ(server.requests()[1].headers.value("if-none-match"), "\"v1\"");
    // Cookies are neither kept nor sent.
    EXPECT_FALSE(server.requests()[1].headers.contains("cookie"));
    EXPECT_EQ(later.loadLocal().second, fellbrook::MoreAppsSource::cache);
}

TEST_F(HttpsFetch, LastModifiedIsSentBackAsIfModifiedSince) {
    const QByteArray stamp = "Tue, 01 Dec 2026 08:00:00 GMT";
    LocalHttpsServer server([stamp](const RecordedRequest& request) {
        // The stamp is compared as text, so it must come back byte for byte and not be reformatted
        // from a parsed date.
        if (request.headers.value("if-modified-since") == stamp)
            return CannedResponse{304, {}, {}};
        return CannedResponse{200, {{"Last-Modified", stamp}}, bodyOf(2)};
    });
    ASSERT_TRUE(refresh(loaderFor(server)));
    clock = clock.addDays(2);
    EXPECT_FALSE(refresh(loaderFor(server)));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].headers.value("if-modified-since"), stamp);
    // The server never sent a tag, so none may be made up.
    EXPECT_FALSE(server.requests()[1].headers.contains("if-none-match"));
}

TEST_F(HttpsFetch, RedirectsAreFollowedOnlyToHttpsOnTheSameHost) {
    // The port is known only once the server exists, but the handler needs it for its redirects.
    // It is captured by reference and filled in before the first request.
    quint16 port = 0;
    LocalHttpsServer server([&port](const RecordedRequest& request) {
        const QByteArray base = "://%1:" + QByteArray::number(port);
        if (request.path == "/same")
            return CannedResponse{302, {{"Location", "https://LOCALHOST:" + QByteArray::number(port) + "/feed"}}, {}};
        if (request.path == "/other")
            return CannedResponse{302, {{"Location", "https://127.0.0.1:" + QByteArray::number(port) + "/feed"}}, {}};
        if (request.path == "/plain")
            return CannedResponse{302, {{"Location", "http://localhost:" + QByteArray::number(port) + "/feed"}}, {}};
        return CannedResponse{200, {}, bodyOf(1)};
    });
    port = server.port();

    const auto same = get(server.url("/same"));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 200);
    // The answer carries the address it finally came from, not the one first asked for.
    EXPECT_EQ(same->url.path(), "/feed");
    EXPECT_FALSE(get(server.url("/other")));
    EXPECT_FALSE(get(server.url("/plain")));
    // Only the same-host redirect reached its target.
    int feedRequests = 0;
    for (const RecordedRequest& request : server.requests())
        feedRequests += request.path == "/feed";
    EXPECT_EQ(feedRequests, 1);
}

TEST_F(HttpsFetch, AStatusLineWithoutAStatusIsNoAnswer) {
    LocalHttpsServer server([](const RecordedRequest& request) {
        // Both values lie below 100, the lowest status HTTP has. The body is sent all the same and
        // must not make it an answer.
        return CannedResponse{request.path == "/zero" ? 0 : 99, {}, "hello"};
    });
    EXPECT_FALSE(get(server.url("/zero")));
    EXPECT_FALSE(get(server.url("/short")));
}

TEST_F(HttpsFetch, AnOversizedBodyIsRefusedWhileItStreams) {
    // 256 MiB, a thousand times the 262144 bytes the transport accepts. Reading it all before
    // checking would show in the time and in the bytes sent.
    constexpr qint64 endless = 256LL * 1024 * 1024;
    LocalHttpsServer server([](const RecordedRequest& request) {
        CannedResponse response;
        response.streamedBytes = endless;
        // One path announces the length and the other does not, so the limit must hold both with
        // the header and by counting what arrives.
        response.sendLength = request.path == "/announced";
        return response;
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(get(server.url("/streamed")));
    EXPECT_FALSE(get(server.url("/announced")));
    EXPECT_LT(timer.elapsed(), 10000);
    // The client hung up long before the end of the body.
    EXPECT_GE(server.bytesSentBeforeHangUp(), 0);
    // Far above the limit on purpose: the server may have handed over much more than the client
    // read by the time it notices the hang-up.
    EXPECT_LT(server.bytesSentBeforeHangUp(), 64LL * 1024 * 1024);

    // Exactly the limit is still an answer.
    LocalHttpsServer atLimit([](const RecordedRequest&) {
        CannedResponse response;
        response.streamedBytes = 262144;
        response.sendLength = false;
        return response;
    });
    const auto full = get(atLimit.url("/"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->body.size(), 262144);
}

TEST_F(HttpsFetch, AStalledBodyTimesOut) {
    LocalHttpsServer server([](const RecordedRequest&) {
        CannedResponse response{200, {}, bodyOf(50)};
        // The body stops after 100 bytes, well short of the 50 entries, so headers have arrived
        // and only the wait for more data can end the request.
        response.stallAfter = 100;
        return response;
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(get(server.url("/"), 300ms));
    EXPECT_LT(timer.elapsed(), 5000);

    // The overall limit ends an exchange that keeps trickling.
    options.overallTimeout = 400ms;
    timer.restart();
    EXPECT_FALSE(get(server.url("/"), 5000ms));
    EXPECT_LT(timer.elapsed(), 4000);
}

TEST_F(HttpsFetch, APrimaryFeedOverItsCapFallsBackToTheSecondFeed) {
    LocalHttpsServer server([](const RecordedRequest& request) {
        if (request.path == "/primary.json")
            return CannedResponse{200, {}, bodyOf(201)};
        return CannedResponse{200, {}, bodyOf(5, "f")};
    });
    const MoreAppsLoader loader = loaderFor(server);
    const auto feed = refresh(loader);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->apps.size(), 5);
    // What is remembered is the address of the feed that was accepted, not the first one tried.
    EXPECT_EQ(loader.readMeta()->url, server.url("/fallback.json").toString());
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].headers.value("accept"), "application/json");
}

} // namespace
