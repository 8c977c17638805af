/*
 * Runs the web client against a real HTTP server on a free loopback port, started afresh for each
 * test on its own thread. Requests progress in the background, but callbacks run only inside Poll,
 * so tests call Poll repeatedly from a WaitFor condition until the answer is in or Pending reaches
 * zero. Atomic counters show which handlers ran, and a gate holds back the answer of one route so
 * that a test can act while a request is in flight. The gate has to be opened before the server is
 * stopped.
 */
#include "engine/io/WebGet.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <set>
#include <thread>

namespace brv {
namespace {

using namespace std::chrono_literals;

// Waits for a condition that the code under test must reach; the deadline only stops a
// broken build from hanging the suite.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds deadline = 10s) {
    // The steady clock is not moved by changes to the system time.
    auto until = std::chrono::steady_clock::now() + deadline;
    // The condition runs on the calling thread and may have side effects; many tests call Poll in
    // it. It is checked before the deadline, so one that already holds succeeds at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class WebGetTest : public ::testing::Test {
protected:
    // The order matters: routes are registered first, then the port is bound so that its number is
    // known, and only then does the thread start serving.
    void SetUp() override {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy from the environment must not see test traffic

        server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            // Counts arrivals at /hello by whatever way, including the end of a redirect chain.
            ++hits;
            res.set_content("hello world", "text/plain");
        });
        server.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            // The body is set whole, so its length is announced up front: /bytes/1000 answers with
            // exactly 1000 characters.
            res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "text/plain");
        });
        // No Content-Length: the size is only found out while reading.
        server.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1].str());
            res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // At most 100 bytes go out per call. A total of 250 is sent as 100, 100 and 50,
                // and the call at offset 250 ends the body.
                std::string chunk(std::min<size_t>(100, total - offset), 'y');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        server.Get("/redirect/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            int left = std::stoi(req.matches[1].str());
            // /redirect/n takes n + 1 hops to reach /hello, because /redirect/0 still redirects
            // once.
            res.set_redirect(left > 0 ? "/redirect/" + std::to_string(left - 1) : "/hello");
        });
        server.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            // Host and port are those of the live server and only the scheme differs, so a failure
            // cannot be blamed on an unreachable address.
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port) + "/hello");
        });
        // Holds the answer until the test opens the gate (or five seconds pass).
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that the request is in flight while its
            // answer is still held.
            ++slowStarted;
            std::unique_lock lock(gateMutex);
            // The predicate covers spurious wakeups and a gate that was opened before the wait
            // began.
            gate.wait_for(lock, 5s, [this] { return gateOpen; });
            res.set_content("late", "text/plain");
            ++slowFinished;
        });

        // One request per connection: idle kept-alive connections would tie up the server's
        // few worker threads while more requests wait.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // Without this wait a test could race the thread that is just starting to listen.
        ASSERT_TRUE(WaitFor([this] { return server.is_running(); }));
    }

    void TearDown() override {
        // Must come before stopping: a handler still held in /slow would keep its worker busy
        // until its five seconds ran out, and the join would wait for it.
        OpenGate();
        server.stop();
        // TearDown also runs when an assertion in SetUp failed, and then the thread may never have
        // been started.
        if (serverThread.joinable()) serverThread.join();
    }

    void OpenGate() {
        {
            // Changing the flag under the mutex keeps a handler from missing the signal between
            // checking the flag and going to sleep.
            std::lock_guard lock(gateMutex);
            gateOpen = true;
        }
        gate.notify_all();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Fetches one URL and returns what its callback received.
    WebResult Fetch(const std::string& url, WebOptions options = {}) {
        WebClient client(std::move(options));
        // Stays empty if the callback never ran, which a default WebResult could not show.
        std::optional<WebResult> got;
        client.Get(url, [&](const WebResult& result) { got = result; });
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. The callback runs inside Poll on this thread, so writing to got needs no
        // lock.
        EXPECT_TRUE(WaitFor([&] {
            client.Poll();
            return client.Pending() == 0;
        }));
        EXPECT_TRUE(got.has_value());
        return got.value_or(WebResult{});
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    // Written by the server's handler threads and read by the test thread, hence atomic.
    std::atomic<int> hits{0}, slowStarted{0}, slowFinished{0};
    std::mutex gateMutex;
    std::condition_variable gate;
    // Guarded by gateMutex.
    bool gateOpen = false;
};

TEST_F(WebGetTest, DeliversTheTextOnlyThroughPollOnTheCallingThread) {
    WebClient client;
    bool called = false;
    std::thread::id calledOn;
    WebResult got;
    RequestId id = client.Get(Url("/hello"), [&](const WebResult& result) {
        called = true;
        calledOn = std::this_thread::get_id();
        got = result;
    });
    // Zero is not a valid request id.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(client.Pending(), 1u);
    // From here the server is answering, so the only thing missing for the callback is a call to
    // Poll.
    ASSERT_TRUE(WaitFor([&] { return hits == 1; }));
    std::this_thread::sleep_for(50ms);  // give the worker time it must not use to call back
    EXPECT_FALSE(called);
    ASSERT_TRUE(WaitFor([&] {
        client.Poll();
        return called;
    }));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(got.success) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.text, "hello world");
    EXPECT_TRUE(got.error.empty());
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(WebGetTest, ManyRequestsEachAnswerOnce) {
    WebClient client;
    constexpr int count = 20;
    int calls[count] = {};
    long statuses[count] = {};
    std::set<RequestId> ids;
    for (int i = 0; i < count; ++i) {
        // Odd requests go to /hello and even ones to /missing. The index is captured by value
        // because each callback needs its own, long after the loop has moved on.
        ids.insert(client.Get(Url(i % 2 ? "/hello" : "/missing"), [&, i](const WebResult& result) {
            ++calls[i];
            statuses[i] = result.status;
        }));
    }
    // The set drops duplicates, so a full count means that the ids were distinct.
    EXPECT_EQ(ids.size(), size_t(count));
    ASSERT_TRUE(WaitFor([&] {
        client.Poll();
        return client.Pending() == 0;
    }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(statuses[i], i % 2 ? 200 : 404) << i;
    }
    // Ten of the twenty indexes are odd.
    EXPECT_EQ(hits, count / 2);
}

TEST_F(WebGetTest, SendsOurUserAgent) {
    // BRV_VERSION is a string literal that the compiler joins to the one before it.
    EXPECT_EQ(Fetch(Url("/agent")).text, "Brevarion/" BRV_VERSION);
    WebOptions custom;
    custom.userAgent = "Tester/2";
    EXPECT_EQ(Fetch(Url("/agent"), custom).text, "Tester/2");
}

TEST_F(WebGetTest, ErrorStatusIsAFailureThatNamesTheStatus) {
    WebResult result = Fetch(Url("/missing"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.status, 404);
    EXPECT_NE(result.error.find("404"), std::string::npos) << result.error;
    // The body of an error answer is still handed over, so a caller can show what the server said.
    EXPECT_EQ(result.text, "nope");
}

TEST_F(WebGetTest, AnswersOverTheSizeCapFail) {
    struct Case {
        std::string path;
        bool ok;
    };
    // The cap is inclusive: 1000 bytes pass and 1001 fail. The chunked routes announce no length,
    // so there the cap has to be applied while the data arrives.
    const Case cases[] = {{"/bytes/1000", true},  {"/bytes/1001", false}, {"/chunked/1000", true},
                          {"/chunked/1001", false}, {"/chunked/50000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebOptions options;
        options.maxBytes = 1000;
        WebResult result = Fetch(Url(c.path), options);
        EXPECT_EQ(result.success, c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(result.text.size(), 1000u);
        } else {
            EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
            // A partial body is withheld, so a caller cannot mistake it for a complete one.
            EXPECT_TRUE(result.text.empty());
        }
    }
}

TEST_F(WebGetTest, SlowAnswerTimesOut) {
    WebOptions options;
    // Far below the five seconds for which /slow holds its answer.
    options.timeoutSeconds = 0.2;
    WebResult result = Fetch(Url("/slow"), options);
    EXPECT_FALSE(result.success);
    // Status 0 means that no HTTP answer was received.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("Timeout"), std::string::npos) << result.error;
    EXPECT_EQ(slowFinished, 0);  // it gave up, it did not wait for the answer
}

TEST_F(WebGetTest, FollowsAtMostThreeRedirectsAndOnlyToTheWeb) {
    WebResult three = Fetch(Url("/redirect/2"));  // 2, 1, 0, then /hello: three hops
    EXPECT_TRUE(three.success) << three.error;
    EXPECT_EQ(three.text, "hello world");

    // 3, 2, 1, 0 and then /hello would be a fourth hop.
    WebResult four = Fetch(Url("/redirect/3"));
    EXPECT_FALSE(four.success);
    EXPECT_NE(four.error.find("redirect"), std::string::npos) << four.error;

    WebResult ftp = Fetch(Url("/to-ftp"));
    EXPECT_FALSE(ftp.success);
    EXPECT_NE(ftp.error.find("Unsupported protocol"), std::string::npos) << ftp.error;  // refused, not tried
    EXPECT_EQ(hits, 1);  // only the three-hop chain reached /hello
}

TEST_F(WebGetTest, RefusesOtherSchemesWithoutTouchingTheNetwork) {
    const std::string port_ = std::to_string(port);
    const std::string urls[] = {"ftp://127.0.0.1:" + port_ + "/hello",
                                "file:///etc/passwd",
                                "gopher://127.0.0.1:" + port_ + "/hello",
                                "127.0.0.1:" + port_ + "/hello",
                                "",
                                "http://",
                                "javascript:alert(1)",
                                "httpx://127.0.0.1:" + port_ + "/hello"};
    WebClient client;
    int answered = 0;
    for (const std::string& url : urls) {
        client.Get(url, [&, url](const WebResult& result) {
            ++answered;
            EXPECT_FALSE(result.success) << url;
            EXPECT_EQ(result.status, 0) << url;
            EXPECT_NE(result.error.find("only http:// and https://"), std::string::npos) << result.error;
        });
    }
    EXPECT_EQ(answered, 0);  // not even refusals are delivered outside Poll
    // A single call is enough, as refusals wait for no network and are ready for delivery.
    client.Poll();
    EXPECT_EQ(answered, int(std::size(urls)));
    EXPECT_EQ(client.Pending(), 0u);
    EXPECT_EQ(hits, 0);
}

TEST_F(WebGetTest, SchemeIsNotCaseSensitive) {
    WebResult result = Fetch("HTTP://127.0.0.1:" + std::to_string(port) + "/hello");
    EXPECT_TRUE(result.success) << result.error;
}

TEST_F(WebGetTest, CancelledRequestsNeverCallBack) {
    WebClient client;
    int cancelledCalls = 0;
    // The three requests are at different stages when cancelled: one held by the gate, one whose
    // handler has been reached, and one already refused but not yet delivered.
    client.Get(Url("/slow"), [&](const WebResult&) { ++cancelledCalls; });
    client.Get(Url("/hello"), [&](const WebResult&) { ++cancelledCalls; });
    client.Get("ftp://refused", [&](const WebResult&) { ++cancelledCalls; });
    ASSERT_TRUE(WaitFor([&] { return slowStarted == 1 && hits == 1; }));
    client.CancelAll();
    EXPECT_EQ(client.Pending(), 0u);

    // A request made afterwards still works, and passing its answer shows the others are gone.
    bool later = false;
    client.Get(Url("/hello"), [&](const WebResult& result) { later = result.success; });
    ASSERT_TRUE(WaitFor([&] {
        client.Poll();
        return client.Pending() == 0;
    }));
    EXPECT_TRUE(later);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST_F(WebGetTest, DestroyingWithARequestInFlightDoesNotWaitOrCallBack) {
    bool called = false;
    {
        WebOptions options;
        // Longer than the handler's own five seconds, so the timeout cannot be what ends the
        // request early.
        options.timeoutSeconds = 30;
        WebClient client(options);
        // The flag is declared outside the block and outlives the client, so it can be checked
        // after destruction.
        client.Get(Url("/slow"), [&](const WebResult&) { called = true; });
        ASSERT_TRUE(WaitFor([&] { return slowStarted == 1; }));
    }
    // Had the destructor waited for the answer, the handler would have given up on the
    // gate and finished by now.
    EXPECT_EQ(slowFinished, 0);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace brv
