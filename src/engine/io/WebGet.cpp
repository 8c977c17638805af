/*
 * Hands GET requests to one worker thread and brings the results back to the caller's thread. Get
 * files the callback under a new id and passes the URL to the worker, which drives its transfers
 * through one curl multi handle and puts the outcomes in a locked list. Poll empties that list
 * into its own queue and runs the callbacks. The callback map decides what still counts: CancelAll
 * clears it, so a result the worker finishes late finds no callback and is dropped.
 */
#include "engine/io/WebGet.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace brv {
namespace {

constexpr long maxRedirects = 3;

void InitCurlOnce() {
    // curl_global_init is not safe to race with other threads; do it once, up front.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebUrl(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

// One transfer in flight, owned by the worker thread.
struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // body never holds more than maxBytes, so the subtraction cannot wrap. With a cap of 1000 and
    // 900 bytes held, a chunk of 100 fits and one of 101 aborts the transfer.
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::string TooLarge(std::size_t maxBytes) {
    return "response too large (over " + std::to_string(maxBytes) + " bytes)";
}

WebResult Finish(Transfer& transfer, CURLcode code) {
    WebResult result;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.status);
    // Checked first because an abort from OnData arrives as a plain write error, which would hide
    // the real reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = TooLarge(transfer.maxBytes);
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        if (transfer.errorText[0]) result.error += std::string(": ") + transfer.errorText;
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
        result.text = std::move(transfer.body);
    } else {
        result.success = true;
        result.text = std::move(transfer.body);
    }
    return result;
}

}  // namespace

std::string WebOptions::DefaultUserAgent() { return "Brevarion/" BRV_VERSION; }

// Transfers and their easy handles belong to the thread in Run. Other threads reach it through the
// mutex-guarded members and curl_multi_wakeup, a multi call that curl allows from another thread.
struct WebClient::Worker {
    struct Job {
        RequestId id;
        std::string url;
    };

    explicit Worker(const WebOptions& webOptions) : options(webOptions) {
        multi = curl_multi_init();
        // Started in the body, when multi exists and the members declared after thread are
        // initialised too, because Run uses them at once.
        thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // Ends a poll that could otherwise hold up the join for as long as a second. The multi
        // handle may go only after the join, since Run uses it until it returns.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Submit(RequestId id, std::string url) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back({id, std::move(url)});
        }
        curl_multi_wakeup(multi);
    }
    void Deliver(RequestId id, WebResult result) {
        std::lock_guard lock(mutex);
        done.emplace_back(id, std::move(result));
    }
    std::vector<std::pair<RequestId, WebResult>> TakeDone() {
        std::lock_guard lock(mutex);
        std::vector<std::pair<RequestId, WebResult>> taken;
        taken.swap(done);
        return taken;
    }
    void Cancel() {
        {
            std::lock_guard lock(mutex);
            incoming.clear();
            done.clear();
            // Active transfers are not touched here: Run compares this counter with the value it
            // last saw and drops them on its own thread.
            ++cancelGeneration;
        }
        curl_multi_wakeup(multi);
    }

    CURL* Start(Transfer& transfer, const std::string& url) {
        CURL* easy = curl_easy_init();
        if (!easy) return nullptr;
        transfer.easy = easy;
        transfer.maxBytes = options.maxBytes;
        // 10 seconds gives 10000. Tiny or zero values are raised to 1, because curl takes a total
        // time-out of 0 as no limit.
        long timeoutMs = std::max(1L, long(options.timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Refuses early when the server announces a larger body; OnData catches the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        // curl keeps this pointer, so the Transfer must stay at one address until its handle is
        // cleaned up; Run holds it by unique_ptr, so growth of the vector does not move it.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        // Lets removal of a handle skip waiting for a slow name look-up, so shutdown stays quick.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        return easy;
    }

    void DropAll(std::vector<std::unique_ptr<Transfer>>& active) {
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        active.clear();
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        std::uint64_t seenGeneration = 0;
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Old transfers go before new jobs are taken. Cancel emptied incoming under this
                // same lock, so jobs found here after a cancel were submitted later and must
                // survive it.
                if (cancelGeneration != seenGeneration) {
                    seenGeneration = cancelGeneration;
                    DropAll(active);
                }
                jobs.swap(incoming);
            }
            for (Job& job : jobs) {
                auto transfer = std::make_unique<Transfer>();
                transfer->id = job.id;
                if (!Start(*transfer, job.url) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                    if (transfer->easy) curl_easy_cleanup(transfer->easy);
                    WebResult failed;
                    failed.error = "cannot start the request";
                    Deliver(job.id, std::move(failed));
                    continue;
                }
                active.push_back(std::move(transfer));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Handle and code are copied out first, as the message is no longer valid once the
                // handle is removed.
                CURL* easy = message->easy_handle;
                CURLcode code = message->data.result;
                auto found = std::find_if(active.begin(), active.end(),
                                          [easy](const auto& transfer) { return transfer->easy == easy; });
                if (found == active.end()) continue;
                WebResult result = Finish(**found, code);
                RequestId id = (*found)->id;
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                active.erase(found);
                Deliver(id, std::move(result));
            }
            // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup
            // sent while the worker was busy makes this call return at once, so a job queued after
            // the swap above is not held up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        DropAll(active);
    }

    const WebOptions options;
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;  // guards everything below
    bool stop = false;
    std::uint64_t cancelGeneration = 0;
    std::vector<Job> incoming;
    std::vector<std::pair<RequestId, WebResult>> done;
};

WebClient::WebClient(WebOptions webOptions) : options(std::move(webOptions)) {
    InitCurlOnce();
    worker = std::make_unique<Worker>(options);
}

// Defined here because unique_ptr needs the complete Worker. As the last member, worker is
// destroyed first, which joins the thread before the other members go.
WebClient::~WebClient() = default;

RequestId WebClient::Get(std::string url, std::function<void(const WebResult&)> onDone) {
    RequestId id = nextId++;
    callbacks.emplace(id, std::move(onDone));
    if (!IsWebUrl(url)) {
        WebResult refused;
        refused.error = "refused URL \"" + url.substr(0, 200) + "\": only http:// and https:// are fetched";
        worker->Deliver(id, std::move(refused));
        return id;
    }
    worker->Submit(id, std::move(url));
    return id;
}

void WebClient::Poll() {
    for (auto& finished : worker->TakeDone()) ready.push_back(std::move(finished));
    // One at a time from the member queue: a callback may call Get or CancelAll, or throw,
    // and whatever is left still waits for the next Poll.
    while (!ready.empty()) {
        auto [id, result] = std::move(ready.front());
        ready.pop_front();
        auto found = callbacks.find(id);
        if (found == callbacks.end()) continue;  // cancelled
        // Moved out and erased before the call, so it runs once even if it throws, and a CancelAll
        // from inside does not destroy the function being run.
        auto callback = std::move(found->second);
        callbacks.erase(found);
        if (callback) callback(result);
    }
}

void WebClient::CancelAll() {
    callbacks.clear();
    ready.clear();
    // Ids count upwards and are not reused, so a late result cannot match a newer request.
    worker->Cancel();
}

}  // namespace brv
