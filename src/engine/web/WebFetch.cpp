// WebClient in the browser: the page's own fetch (emscripten's fetch API) instead of libcurl.
// The browser runs the transfers and calls back on the main thread; results wait for Poll().
#include "engine/io/WebGet.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace brv {
namespace {

bool IsWebUrl(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

}  // namespace

std::string WebOptions::DefaultUserAgent() { return "Brevarion/" BRV_VERSION; }

// Holds the transfers under way and the results waiting for Poll. Each transfer carries an
// InFlight with a plain pointer back here, so the Worker must stay at one address; the client
// keeps it behind a unique_ptr.
struct WebClient::Worker {
    struct InFlight {
        Worker* worker;
        RequestId id;
        // The worker's generation when the request began; a mismatch at the end means that
        // CancelAll came in between.
        uint64_t generation;
        std::size_t maxBytes;
    };
    uint64_t generation = 0;
    std::vector<std::pair<RequestId, WebResult>> done;
    std::vector<emscripten_fetch_t*> running;

    ~Worker() {
        for (emscripten_fetch_t* fetch : running) {
            delete static_cast<InFlight*>(fetch->userData);
            emscripten_fetch_close(fetch);
        }
    }

    // Serves as both the success and the error callback, so it sorts out the outcome itself. The
    // body is copied before the fetch is closed, since closing frees it.
    static void Finished(emscripten_fetch_t* fetch) {
        auto* flight = static_cast<InFlight*>(fetch->userData);
        Worker& self = *flight->worker;
        WebResult result;
        result.status = fetch->status;
        if (flight->generation == self.generation) {
            // Tested before the status, so a body over the limit is an error even with status 200,
            // and is not copied. A body of exactly maxBytes passes.
            if (fetch->numBytes > flight->maxBytes) {
                result.error = "response too large (over " + std::to_string(flight->maxBytes) + " bytes)";
            } else if (fetch->status == 0) {
                result.error = std::string("the browser's fetch failed") + (fetch->statusText[0] ? ": " : "") +
                               fetch->statusText;
            } else {
                // The body is kept for error statuses too: a 404 hands over its page along with
                // "HTTP status 404".
                result.text.assign(fetch->data, size_t(fetch->numBytes));
                if (fetch->status >= 200 && fetch->status <= 299) result.success = true;
                else result.error = "HTTP status " + std::to_string(fetch->status);
            }
            self.done.emplace_back(flight->id, std::move(result));
        }
        // Taken off the list before it is closed, since the destructor closes whatever is still
        // listed.
        self.running.erase(std::remove(self.running.begin(), self.running.end(), fetch), self.running.end());
        delete flight;
        emscripten_fetch_close(fetch);
    }
};

WebClient::WebClient(WebOptions webOptions) : options(std::move(webOptions)), worker(std::make_unique<Worker>()) {}

WebClient::~WebClient() = default;

RequestId WebClient::Get(std::string url, std::function<void(const WebResult&)> onDone) {
    RequestId id = nextId++;
    // Registered first, so that a refused URL is reported through Poll like any other result,
    // after the caller has received the id.
    callbacks.emplace(id, std::move(onDone));
    if (!IsWebUrl(url)) {
        WebResult refused;
        refused.error = "refused URL \"" + url.substr(0, 200) + "\": only http:// and https:// are fetched";
        worker->done.emplace_back(id, std::move(refused));
        return id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(options.timeoutSeconds * 1000.0);
    attr.onsuccess = &Worker::Finished;
    attr.onerror = &Worker::Finished;
    attr.userData = new Worker::InFlight{worker.get(), id, worker->generation, options.maxBytes};
    if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str())) worker->running.push_back(fetch);
    return id;
}

void WebClient::Poll() {
    // Results move to `ready` before any callback runs. If a callback calls Get with a URL that is
    // refused, that result lands in `done` and waits for the next Poll.
    for (auto& finished : worker->done) ready.push_back(std::move(finished));
    worker->done.clear();
    while (!ready.empty()) {
        auto [id, result] = std::move(ready.front());
        ready.pop_front();
        auto found = callbacks.find(id);
        if (found == callbacks.end()) continue;  // cancelled
        auto callback = std::move(found->second);
        // Erased before the call, because the callback may itself call Get or CancelAll and change
        // the map.
        callbacks.erase(found);
        if (callback) callback(result);
    }
}

// Transfers under way are not aborted. One begun in generation 0 still ends in Finished, which
// finds generation 1, drops the result and frees the transfer; its callback is already gone.
void WebClient::CancelAll() {
    callbacks.clear();
    ready.clear();
    worker->done.clear();
    ++worker->generation;
}

}  // namespace brv
