/*
 * Runs HTTP transfers on one background thread that drives a curl multi handle. Begin and Abort
 * only queue work under the mutex and wake the thread; Run turns queued requests into Transfer
 * objects, lets curl move the data through the callbacks, and stores results that TakeFinished
 * hands out. Easy handles are touched by that thread alone, so the mutex covers just the queues,
 * the results and the stop flag.
 */
#include "Engine/Net/CurlHttpTransport.h"

#include "Engine/Core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace {

// The static makes curl's global setup run once, even with several transports or threads, and
// keeps its result for later calls.
void GlobalInit() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) LogError("Http", std::string("curl_global_init failed: ") + curl_easy_strerror(code));
}

std::string Trim(std::string text) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse iterator points just past the last kept character, so " a b \r\n"
    // becomes "a b". Text that is all blanks was already emptied by the first erase.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// Lives on the transfer thread from Begin to completion or abort.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;  // libcurl reads it in place
    std::string body;
    size_t cap = 0;
    bool truncateOverCap = false;
    // Lets Complete tell a stop at the size cap from another write error, as both arrive as
    // CURLE_WRITE_ERROR.
    bool overflow = false;
    std::vector<std::pair<std::string, std::string>> headers;
    // curl writes here while the handle exists. It starts zeroed, so an empty first character
    // means curl gave no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list. It must already be out
        // of the multi handle by then, which Run takes care of.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A body of exactly cap bytes is accepted. With cap 100, 90 bytes held and 20 arriving, a
    // truncating transfer takes 10 more and stops. The body never exceeds the cap, so the
    // subtraction below cannot wrap.
    if (transfer->body.size() + bytes > transfer->cap) {
        transfer->overflow = true;
        // Truncating callers keep what fits; either way the rest is not read.
        if (transfer->truncateOverCap) transfer->body.append(data, transfer->cap - transfer->body.size());
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // curl passes one header line per call without a terminating zero, so the length is given
    // explicitly.
    std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->headers.clear();  // a new response (redirect, 100 Continue): keep only the final one's
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // Splits at the first colon only, so "X: a:b" keeps "a:b" as its value. Repeated names
        // stay separate entries, and the blank line that ends the headers has no colon and is
        // ignored.
        transfer->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

bool StartsWithHttps(const std::string& url) {
    static constexpr std::string_view Scheme = "https://";
    if (url.size() < Scheme.size()) return false;
    for (size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != Scheme[i]) return false;
    return true;
}

long Millis(double seconds) { return static_cast<long>(std::max(1.0, seconds * 1000.0)); }

// Returns null when curl cannot allocate, and the unique_ptr then frees whatever was set up. The
// request's body is moved out, so the request is used up.
std::unique_ptr<Transfer> Prepare(uint64_t id, HttpRequest& request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->cap = request.maxResponseBytes;
    transfer->truncateOverCap = request.overCap == HttpOverCap::Truncate;
    transfer->requestBody = std::move(request.body);
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for timeouts, which would be unsuitable on a thread in a
    // larger program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that began over https may be redirected only to https, so its content never
    // continues in the clear.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, CurlHttpTransport::RedirectProtocols(request.url));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // By default libcurl turns a POST answered by 301/302/303 into a body-less GET, which the server
    // answers as if the batch had arrived. A moved endpoint gets the same POST instead.
    curl_easy_setopt(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
    // A declared length over the cap fails before the body; truncating callers still want the status.
    if (!transfer->truncateOverCap)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    // The callbacks keep this raw pointer. It stays valid when the unique_ptr moves into the
    // active map, since the Transfer itself does not move.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        // The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.headers) {
        // On failure append returns null and leaves the old list alone, so the result is checked
        // before it replaces the pointer that the destructor frees.
        curl_slist* next = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
        if (!next) return nullptr;
        transfer->headerList = next;
    }
    if (transfer->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    return transfer;
}

HttpTransportResult Complete(Transfer& transfer, CURLcode code) {
    HttpTransportResult result;
    result.id = transfer.id;
    // Here the write error is the transfer's own stop at the cap, so it counts as a response with
    // a shortened body. Without a status it falls through to the failure below.
    if (code == CURLE_WRITE_ERROR && transfer.overflow && transfer.truncateOverCap) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status > 0) {
            result.status = status;
            result.body = std::move(transfer.body);
            result.bodyTruncated = true;
            result.headers = std::move(transfer.headers);
            return result;
        }
    }
    if (code != CURLE_OK) {
        result.transportFailed = true;
        // The size message comes first, as curl's own text would only report a failed write.
        if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED)
            result.error = "response larger than " + std::to_string(transfer.cap) + " bytes";
        else if (transfer.errorBuffer[0] != '\0')
            result.error = transfer.errorBuffer;
        else
            result.error = curl_easy_strerror(code);
        return result;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // A status such as 404 or 500 also ends up here: transportFailed concerns the transfer, not
    // the server's answer.
    result.status = status;
    result.body = std::move(transfer.body);
    result.headers = std::move(transfer.headers);
    return result;
}

}  // namespace

const char* CurlHttpTransport::RedirectProtocols(const std::string& url) {
    return StartsWithHttps(url) ? "https" : "http,https";
}

CurlHttpTransport::CurlHttpTransport() {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) LogError("Http", "curl_multi_init failed; every request will fail");
    // Started last because Run reads multi_ at once. It runs even without a multi handle, so each
    // request still receives a failure result.
    thread_ = std::thread([this] { Run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The thread must end before the multi handle is cleaned up, since until then it is using that
    // handle and detaching transfers from it. Unfinished requests get no result.
    thread_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpTransport::Begin(uint64_t id, const HttpRequest& request) {
    {
        std::lock_guard lock(mutex_);
        // Stores a copy, so the caller's request may go away and Prepare can move from the queued
        // one.
        incoming_.emplace_back(id, request);
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpTransport::Abort(uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        // Takes effect on the thread's next round. A result already finished by then is still
        // handed out, and an unknown id is ignored.
        aborts_.push_back(id);
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::vector<HttpTransportResult> CurlHttpTransport::TakeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<HttpTransportResult> finished = std::move(finished_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    finished_.clear();
    return finished;
}

void CurlHttpTransport::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<uint64_t, std::unique_ptr<Transfer>> active;
    std::map<CURL*, uint64_t> byEasy;
    auto drop = [&](uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        // Detaching comes before the erase, which destroys the Transfer and with it the easy
        // handle.
        curl_multi_remove_handle(multi, it->second->easy);
        byEasy.erase(it->second->easy);
        active.erase(it);
    };
    for (;;) {
        std::vector<std::pair<uint64_t, HttpRequest>> incoming;
        std::vector<uint64_t> aborts;
        std::vector<HttpTransportResult> done;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Swapping keeps the lock short, so callers never wait for network work.
            incoming.swap(incoming_);
            aborts.swap(aborts_);
        }
        for (auto& [id, request] : incoming) {
            std::unique_ptr<Transfer> transfer = multi ? Prepare(id, request) : nullptr;
            if (!transfer || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                HttpTransportResult failed;
                failed.id = id;
                failed.transportFailed = true;
                failed.error = "could not start the transfer";
                done.push_back(std::move(failed));
                continue;
            }
            // Recorded first, because the next line moves the transfer away.
            byEasy[transfer->easy] = id;
            active[id] = std::move(transfer);
        }
        // Handled after the new requests, so a Begin and Abort picked up in the same round cancel
        // out before curl does any work.
        for (uint64_t id : aborts) drop(id);
        if (multi) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto easyIt = byEasy.find(message->easy_handle);
                if (easyIt == byEasy.end()) continue;
                uint64_t id = easyIt->second;
                // The result is taken before drop, which destroys the transfer and also
                // invalidates the message.
                done.push_back(Complete(*active[id], message->data.result));
                drop(id);
            }
        }
        if (!done.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& result : done) finished_.push_back(std::move(result));
        }
        // Sleeps until a socket is ready, a wakeup arrives, or curl's own timers need service.
        if (multi)
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // only refusals to hand out
    }
    // Detaches what is still running before active goes out of scope and frees the easy handles;
    // the destructor then cleans up an empty multi handle.
    for (auto& [id, transfer] : active) curl_multi_remove_handle(multi, transfer->easy);
}

}  // namespace engine
