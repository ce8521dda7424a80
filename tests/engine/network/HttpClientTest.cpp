/*
 * Exercises the HttpClient singleton against the local HTTPS test server. SetUp points it at the
 * server's authority, and TearDown destroys it, so the next test starts from a new instance. Most
 * tests go through fetch, which sends one request, releases it at once and waits for the callback,
 * copying the response into an Outcome. The tests cover status and success flags, transport and
 * TLS failures, https-only and size limits, and the read timeout. They also cover method bodies
 * and headers, callback order on the scheduler, and callbacks that resend their own request.
 * Finally, they cover shutdown with transfers in flight, including which thread releases each
 * request.
 */
#include "network/HttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "engine/network/NetworkTestSupport.h"
#include "network/CCDownloader.h"

using cocos2d::network::Downloader;
using cocos2d::network::DownloaderHints;
using cocos2d::network::DownloadTask;
using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;
using network_test::server;
using network_test::stepFrames;
using network_test::stepUntil;

namespace {

// What a callback saw, copied out of the response while it was alive.
struct Outcome {
    // Set first inside the callback; fetch waits on it.
    bool called = false;
    // Whether the callback ran on the thread that called fetch.
    bool onMainThread = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
};

class HttpClientTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(server().running()) << server().error();
        server().serveFile("hello.txt", "hello over tls");
        // Tests that use another authority for some cases set it again for every case.
        HttpClient::getInstance()->setSSLVerification(server().caFile());
    }

    void TearDown() override
    {
        // Destroyed after every test, so a read timeout or authority set by one test does not
        // reach the next.
        HttpClient::destroyInstance();
        EngineTest::TearDown();
    }

    // Sends one request the way the game does (release right after send) and waits for its callback.
    Outcome fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET, const std::string& body = "",
                  const std::vector<std::string>& headers = {})
    {
        Outcome outcome;
        // Created with new and released right after send, so the client holds the only reference
        // until the callback has run.
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        request->setTag("probe");
        request->setHeaders(headers);
        request->setRequestData(body.data(), body.size());
        const auto mainThread = std::this_thread::get_id();
        // outcome is captured by reference. fetch does not return before called is set unless the
        // wait fails.
        request->setResponseCallback([&outcome, mainThread](HttpClient*, HttpResponse* response) {
            outcome.called = true;
            outcome.onMainThread = std::this_thread::get_id() == mainThread;
            outcome.succeed = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body = response->getResponseDataString();
            outcome.error = response->getErrorBuffer();
            outcome.tag = response->getHttpRequest()->getTag();
        });
        HttpClient::getInstance()->send(request);
        request->release();
        // EXPECT rather than ASSERT, so a timed-out request still returns an Outcome with called
        // false and the test goes on.
        EXPECT_TRUE(stepUntil([&] { return outcome.called; })) << url;
        return outcome;
    }
};

TEST_F(HttpClientTest, AnswersReachTheCallbackOnTheMainThread)
{
    struct Case {
        std::string path;
        long code;
        bool succeed;
        std::string body;
    };
    // The redirect is followed to hello.txt and reports the final 200. An empty expected body, as
    // for the 404, means the body is not compared.
    const std::vector<Case> cases = {
        {"/hello.txt", 200, true, "hello over tls"},
        {"/missing.txt", 404, false, ""},
        {"/status/500", 500, false, "status 500"},
        {"/redirect?to=/hello.txt", 200, true, "hello over tls"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = fetch(server().url(c.path));
        EXPECT_TRUE(outcome.onMainThread) << c.path;
        EXPECT_EQ(outcome.code, c.code) << c.path;
        EXPECT_EQ(outcome.succeed, c.succeed) << c.path;
        EXPECT_EQ(outcome.tag, "probe") << c.path;
        if (!c.body.empty()) {
            EXPECT_EQ(outcome.body, c.body) << c.path;
        }
    }
}

TEST_F(HttpClientTest, TransportFailuresAreReportedAsFailures)
{
    struct Case {
        std::string what;
        std::string url;
        std::string caFile;
    };
    // Each case must fail. They cover a short body, a refused port, the wrong authority, the
    // server reached as localhost against a certificate the case says is for another name, two
    // non-https schemes, and a redirect to file.
    const std::vector<Case> cases = {
        {"truncated body", server().url("/truncated"), server().caFile()},
        {"connection refused", network_test::refusedUrl(), server().caFile()},
        {"certificate from an unknown authority", server().url("/hello.txt"), server().otherCaFile()},
        {"certificate for another name", "https://localhost:" + std::to_string(server().port()) + "/hello.txt",
         server().caFile()},
        {"file scheme", "file:///etc/hostname", server().caFile()},
        {"ftp scheme", "ftp://127.0.0.1/", server().caFile()},
        {"redirect to a file", server().url("/redirect?to=file:///etc/hostname"), server().caFile()},
    };
    for (const auto& c : cases) {
        // Set per case, because one case uses the other authority and the following case must
        // switch back.
        HttpClient::getInstance()->setSSLVerification(c.caFile);
        const Outcome outcome = fetch(c.url);
        EXPECT_TRUE(outcome.called) << c.what;
        EXPECT_FALSE(outcome.succeed) << c.what;
        EXPECT_FALSE(outcome.error.empty()) << c.what;
        // No failure may still hand over the file's content.
        EXPECT_NE(outcome.body, "hello over tls") << c.what;
    }
}

TEST_F(HttpClientTest, HttpsOnlyRequestsRefusePlainHttpAndDowngradingRedirects)
{
    for (const std::string& url :
         {std::string("http://127.0.0.1:1/hello.txt"), server().url("/redirect?to=http://127.0.0.1:1/hello.txt")}) {
        Outcome outcome;
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::GET);
        // Applies to this request only; the first URL is plain http, and the second redirects
        // there from https.
        request->setHttpsOnly(true);
        request->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            outcome.called = true;
            outcome.succeed = response->isSucceed();
            outcome.error = response->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request);
        request->release();
        ASSERT_TRUE(stepUntil([&] { return outcome.called; })) << url;
        EXPECT_FALSE(outcome.succeed) << url;
        // The match on "rotocol" accepts "protocol" or "Protocol" in the error text.
        EXPECT_NE(outcome.error.find("rotocol"), std::string::npos) << url << ": " << outcome.error;
    }
}

TEST_F(HttpClientTest, AnswerLongerThanTheLimitFailsWithoutABody)
{
    server().serveFile("big.txt", std::string(5000, 'b'));
    // The file is 5000 bytes. A limit of 4999 must fail with an empty body, and 5000 must succeed,
    // so a body exactly at the limit is allowed.
    for (const size_t limit : {size_t(4999), size_t(5000)}) {
        Outcome outcome;
        auto* request = new HttpRequest();
        request->setUrl(server().url("/big.txt"));
        request->setRequestType(HttpRequest::Type::GET);
        request->setMaxResponseSize(limit);
        request->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            outcome.called = true;
            outcome.succeed = response->isSucceed();
            outcome.body = response->getResponseDataString();
        });
        HttpClient::getInstance()->send(request);
        request->release();
        ASSERT_TRUE(stepUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.succeed, limit == 5000) << limit;
        EXPECT_EQ(outcome.body.size(), limit == 5000 ? 5000u : 0u) << limit;
    }
}

TEST_F(HttpClientTest, SlowServerRunsIntoTheReadTimeout)
{
    // A 1-second read timeout against a server that waits 4 seconds before answering.
    HttpClient::getInstance()->setTimeoutForRead(1);
    const Outcome outcome = fetch(server().url("/slow?seconds=4"));
    EXPECT_FALSE(outcome.succeed);
    // -1 because no HTTP status ever arrived.
    EXPECT_EQ(outcome.code, -1);
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
}

TEST_F(HttpClientTest, MethodsCarryTheirBodyAndHeaders)
{
    struct Case {
        HttpRequest::Type type;
        std::string body;
        std::string expected;
    };
    // /echo answers with the method, the X-Test value and the body, each separated by a newline.
    // The PUT body holds a NUL, so 7 bytes in must give 8 + 7 = 15 bytes out, and a body cut at
    // the zero byte would fail.
    const std::vector<Case> cases = {
        {HttpRequest::Type::GET, "", "GET\nyes\n"},
        {HttpRequest::Type::POST, "a=1&b=2", "POST\nyes\na=1&b=2"},
        {HttpRequest::Type::POST, "", "POST\nyes\n"},
        {HttpRequest::Type::PUT, std::string("bin\0ary", 7), std::string("PUT\nyes\nbin\0ary", 15)},
        {HttpRequest::Type::DELETE, "", "DELETE\nyes\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = fetch(server().url("/echo"), c.type, c.body, {"X-Test: yes"});
        EXPECT_TRUE(outcome.succeed) << c.expected;
        EXPECT_EQ(outcome.body, c.expected);
    }
}

TEST_F(HttpClientTest, QueuedRequestsAnswerInOrderAndOnlyWhenTheSchedulerRuns)
{
    std::vector<std::string> order;
    for (const char* tag : {"first", "second", "third"}) {
        auto* request = new HttpRequest();
        request->setUrl(server().url("/hello.txt"));
        request->setRequestType(HttpRequest::Type::GET);
        request->setTag(tag);
        request->setResponseCallback(
            [&order](HttpClient*, HttpResponse* response) { order.push_back(response->getHttpRequest()->getTag()); });
        HttpClient::getInstance()->send(request);
        request->release();
    }
    // After 300 ms no callback may have run yet, because the scheduler has not been stepped.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(order.empty()) << "callbacks must wait for the main loop";
    ASSERT_TRUE(stepUntil([&] { return order.size() == 3; }));
    // Callbacks arrive in send order.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(HttpClientTest, CallbackMayReplaceItselfAndSendAgain)
{
    int firstCalls = 0;
    int secondCalls = 0;
    auto* request = new HttpRequest();
    request->setUrl(server().url("/hello.txt"));
    request->setRequestType(HttpRequest::Type::GET);
    // The first callback gives the same request a new callback and sends it again at once. The
    // test needs each callback to run exactly once.
    request->setResponseCallback([&](HttpClient* client, HttpResponse* response) {
        ++firstCalls;
        HttpRequest* same = response->getHttpRequest();
        same->setResponseCallback([&](HttpClient*, HttpResponse*) { ++secondCalls; });
        client->sendImmediate(same);
    });
    HttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(stepUntil([&] { return secondCalls == 1; }));
    // Five more frames would catch a late repeat of either callback.
    stepFrames(5);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(HttpClientTest, ShuttingDownDropsCallbacksOfUnfinishedAndUndeliveredRequests)
{
    bool called = false;
    auto sendTo = [&called](const std::string& url, bool immediate) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::GET);
        request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
        if (immediate) {
            HttpClient::getInstance()->sendImmediate(request);
        } else {
            HttpClient::getInstance()->send(request);
        }
        request->release();
    };
    sendTo(server().url("/hello.txt"), true);         // finishes, its delivery waits for a frame
    sendTo(server().url("/slow?seconds=30"), false);  // in flight when the client goes
    sendTo(server().url("/hello.txt"), false);        // still queued behind it
    // A second immediate transfer that is still dripping when the client goes.
    sendTo(server().url("/drip?bytes=100000&seconds=30"), true);
    // Half a second for the first hello.txt to finish while the slow and drip transfers are still
    // running.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const auto started = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    // Both long transfers last 30 seconds, so returning within ten shows destroyInstance did not
    // wait for them.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "transfers in flight must be abandoned, not awaited";
    stepFrames(10);
    // Even the request that had already finished must not have its callback delivered.
    EXPECT_FALSE(called);
}

// The threads on which requests were let go of for good: whichever thread drops a request's last
// reference writes here, hence the lock.
struct Releases {
    std::mutex mutex;
    std::vector<std::thread::id> threads;

    // Copies under the lock, so the caller never reads while a late release is still writing.
    std::vector<std::thread::id> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }
};

// An HttpRequest whose destructor records the thread it ran on, so the test can see where the last
// reference was dropped.
class RecordedRequest : public HttpRequest {
public:
    explicit RecordedRequest(Releases& releases) : _releases(releases) {}
    ~RecordedRequest() override
    {
        std::lock_guard<std::mutex> lock(_releases.mutex);
        _releases.threads.push_back(std::this_thread::get_id());
    }

private:
    // A reference, so the Releases must outlive every RecordedRequest.
    Releases& _releases;
};

// The window closes while transfers are in flight: the Director goes first, then the downloader
// and the client.
TEST_F(HttpClientTest, QuittingWithTransfersInFlightDeliversNothingAndLetsRequestsGoOnTheMainThread)
{
    Releases releases;
    int callbacks = 0;
    auto sendTo = [&](const std::string& path, bool immediate) {
        auto* request = new RecordedRequest(releases);
        request->setUrl(server().url(path));
        request->setRequestType(HttpRequest::Type::GET);
        request->setResponseCallback([&callbacks](HttpClient*, HttpResponse*) { ++callbacks; });
        if (immediate) {
            HttpClient::getInstance()->sendImmediate(request);
        } else {
            HttpClient::getInstance()->send(request);
        }
        request->release();
    };
    sendTo("/slow?seconds=1", false);               // answered after the quit
    sendTo("/hello.txt", false);                    // queued behind it, answered after the quit too
    sendTo("/drip?bytes=100000&seconds=30", true);  // still in flight when the client goes
    sendTo("/hello.txt", true);                     // answered before the quit, waiting for a frame
    DownloaderHints hints;
    hints.caFile = server().caFile();
    auto downloader = std::make_unique<Downloader>(hints);
    downloader->onTaskProgress = [&callbacks](const DownloadTask&, int64_t, int64_t, int64_t) { ++callbacks; };
    downloader->onFileTaskSuccess = [&callbacks](const DownloadTask&) { ++callbacks; };
    downloader->onTaskError = [&callbacks](const DownloadTask&, int, int, const std::string&) { ++callbacks; };
    // The download's callbacks share the counter, so a late delivery from either the downloader or
    // the client shows up.
    ASSERT_NE(downloader->createDownloadFileTask(server().url("/drip?bytes=1000&seconds=1"),
                                                 server().scratchDir() + "/at-quit/dripped.bin"),
              nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Shuts the Director down first, in the quitting order described above the test.
    stop();
    // 2.5 seconds lets the 1-second requests and the 1-second drip download finish while no
    // Director exists.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // A worker that reported meanwhile must not have made a Director of its own: what it handed
    // over would run in that Director's next update.
    cocos2d::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(callbacks, 0) << "a transfer reported after the Director was gone";

    // Downloader first and client second, the same order the window uses when it closes.
    downloader.reset();
    HttpClient::destroyInstance();
    const auto threads = releases.taken();
    // Four RecordedRequests were sent, so four entries mean each one was destroyed.
    EXPECT_EQ(threads.size(), 4u) << "every request is let go of once the client is gone";
    for (const auto& thread : threads) {
        // No release may happen on a transfer thread; each one must happen on the test's thread.
        EXPECT_EQ(thread, std::this_thread::get_id()) << "a request was released on a transfer thread";
    }
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
