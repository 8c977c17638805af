#pragma once
// Plain HTTP(S) GET requests off the main thread. A single worker runs the transfers; their
// results wait in a queue until the game calls Poll(), which runs the callbacks on its own
// thread. Only http:// and https:// are ever fetched, certificates are verified, and a
// response is cut off at a size cap and a time-out.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace brv {

using RequestId = std::uint64_t;  // never 0

struct WebOptions {
    double timeoutSeconds = 10;  // whole transfer, connecting included
    std::size_t maxBytes = std::size_t(1) << 20;
    std::string userAgent = DefaultUserAgent();

    static std::string DefaultUserAgent();  // "Brevarion/<version>"
};

struct WebResult {
    bool success = false;  // a 2xx answer received whole
    long status = 0;       // HTTP status, 0 when none arrived
    std::string text;      // the body (also kept for non-2xx answers)
    std::string error;     // empty on success
};

class WebClient {
public:
    explicit WebClient(WebOptions options = {});
    // Stops the worker promptly, dropping unfinished requests; no callback runs afterwards.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Queues a request. A refused URL fails without touching the network, but that result
    // too is only delivered by Poll().
    RequestId Get(std::string url, std::function<void(const WebResult&)> onDone);
    // Runs the callbacks of finished requests on the calling thread.
    void Poll();
    // Requests whose callbacks have not run yet.
    std::size_t Pending() const { return callbacks.size(); }
    // Drops every request; their callbacks will never run.
    void CancelAll();

private:
    struct Worker;

    WebOptions options;
    RequestId nextId = 1;
    std::map<RequestId, std::function<void(const WebResult&)>> callbacks;  // main thread only
    std::deque<std::pair<RequestId, WebResult>> ready;                   // main thread only
    std::unique_ptr<Worker> worker;
};

}  // namespace brv
