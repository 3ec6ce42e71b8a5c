// The HEAD probe against a real HTTPS server on this machine.
#include "platform/updater/FeedProbe.h"
#include "tests/support/LocalHttpsServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::updater::FeedProbe;
using platform::updater::FeedProbeResult;
using testsupport::CannedResponse;
using testsupport::LocalHttpsServer;
using testsupport::RecordedRequest;

// Sends HEAD probes to an HTTPS server run by the test and checks which result a status, a
// redirect, an untrusted certificate or a plain http address leads to. The answer arrives through
// a callback, so this helper turns the Qt event loop for up to 20 seconds until the callback has
// run, then hands back what it got. The table test goes through this helper; the cancel test calls
// FeedProbe::start itself, because it needs the returned Cancel. A probe that never answers gives
// an empty optional, which equals no expected result.
std::optional<FeedProbeResult> probe(const QUrl& url, const FeedProbe::Options& options) {
    std::optional<FeedProbeResult> result;
    // Counted apart from the result, since a second callback would only overwrite it unseen.
    int calls = 0;
    FeedProbe::start(
        url,
        [&](FeedProbeResult r) {
            result = r;
            ++calls;
        },
        options);
    const QDeadlineTimer deadline(20000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more turn lets a second answer that is already queued reach the counter.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    return result;
}

TEST(FeedProbe, MapsTheAnswerOfTheFeed) {
    ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
    LocalHttpsServer server([](const RecordedRequest& request) {
        CannedResponse response;
        // The path is the status: "/404" loses its slash and becomes 404. "/moved" gives 0, which
        // the branch below replaces.
        response.status = request.path.mid(1).toInt();
        if (request.path == "/moved")
            return CannedResponse{302, {{"Location", "http://localhost:1/feed"}}, {}};
        return response;
    });
    FeedProbe::Options options;
    options.ssl = testsupport::TestCertificate::shared().trustingClient();
    struct Case {
        const char* path;
        FeedProbeResult expected;
    };
    const Case cases[] = {
        {"/200", FeedProbeResult::reachable},
        {"/405", FeedProbeResult::reachable},
        {"/501", FeedProbeResult::reachable},
        {"/404", FeedProbeResult::nothingPublished},
        {"/410", FeedProbeResult::nothingPublished},
        {"/500", FeedProbeResult::failed},
        {"/403", FeedProbeResult::failed},
        {"/304", FeedProbeResult::failed},
        // Never from https down to http.
        {"/moved", FeedProbeResult::failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe(server.url(c.path), options), c.expected) << c.path;
    // The first request is the one for "/200", the first row of the table.
    EXPECT_EQ(server.requests().front().method, "HEAD");

    // An untrusted certificate is a failure, never a pass.
    EXPECT_EQ(probe(server.url("/200"), FeedProbe::Options{}), FeedProbeResult::failed);
    // These options trust the test certificate, so the refusal is down to the address.
    EXPECT_EQ(probe(QUrl("http://localhost/feed"), options), FeedProbeResult::failed);
}

TEST(FeedProbe, ACancelledProbeClosesItsConnectionAndNeverAnswers) {
    ASSERT_TRUE(testsupport::TestCertificate::shared().error.isEmpty());
    LocalHttpsServer server([](const RecordedRequest&) {
        CannedResponse response;
        response.silent = true;
        return response;
    });
    FeedProbe::Options options;
    options.ssl = testsupport::TestCertificate::shared().trustingClient();
    int calls = 0;
    const FeedProbe::Cancel cancel = FeedProbe::start(
        server.url("/feed"), [&](FeedProbeResult) { ++calls; }, options);
    // Cancelling waits until the server has the request, so there is a live connection to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    EXPECT_EQ(server.openConnections(), 1);
    cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 5000));

    // An address that is refused at once is not reported either.
    const FeedProbe::Cancel refused = FeedProbe::start(
        QUrl("http://localhost/feed"), [&](FeedProbeResult) { ++calls; }, options);
    // Cancelled before the event loop turns, so a failure already queued has to be dropped too.
    refused();
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions waiting when no event loop is running, so they are
    // delivered by hand before the count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calls, 0);
}

} // namespace
