#include "network/HttpClient.h"

#include <algorithm>

#include "base/CCConsole.h"
#include "base/MainThreadWork.h"
#include "network/CurlHandle.h"

NS_CC_BEGIN
namespace network {

// Everything one request needs on the worker, copied on the main thread when it is sent, so
// that the worker never touches reference-counted objects. A transfer holds no reference: it
// may end on any thread.
struct HttpTransfer {
    explicit HttpTransfer(HttpResponse* response) : response(response) {}

    // Owned by the client's list of responses in flight; only the main thread follows it.
    HttpResponse* const response;
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::vector<char> body;
    std::vector<std::string> headers;
    CurlOptions options;

    bool succeed = false;
    long responseCode = -1;
    std::vector<char> responseData;
    std::vector<char> responseHeader;
    std::string error;
    bool tooLarge = false;
};

namespace {

HttpClient* s_instance = nullptr;

size_t appendToVector(char* data, size_t size, size_t count, void* target)
{
    auto* buffer = static_cast<std::vector<char>*>(target);
    buffer->insert(buffer->end(), data, data + size * count);
    return size * count;
}

// Keeps the body, unless it grows past the request's limit: then the transfer is aborted.
size_t appendToBody(char* data, size_t size, size_t count, void* target)
{
    auto* transfer = static_cast<HttpTransfer*>(target);
    const size_t length = size * count;
    const auto limit = static_cast<size_t>(transfer->options.maxBodyBytes);
    if (limit > 0 && transfer->responseData.size() + length > limit) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->responseData.insert(transfer->responseData.end(), data, data + length);
    return length;
}

// Sets the method and body; returns false for a request type the client cannot send.
bool applyMethod(CURL* curl, HttpTransfer& transfer)
{
    switch (transfer.type) {
    case HttpRequest::Type::GET: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); return true;
    case HttpRequest::Type::DELETE: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); return true;
    case HttpRequest::Type::PUT: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT"); [[fallthrough]];
    case HttpRequest::Type::POST:
        // An empty body must still be given, or the library would read standard input.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.body.empty() ? "" : transfer.body.data());
        return true;
    case HttpRequest::Type::UNKNOWN: break;
    }
    return false;
}

}  // namespace

HttpClient* HttpClient::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new HttpClient();
    }
    return s_instance;
}

void HttpClient::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : _alive(std::make_shared<std::atomic<bool>>(true)) {}

HttpClient::~HttpClient()
{
    _alive->store(false);
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _stopping.store(true);
    }
    _queueChanged.notify_all();
    if (_queueThread.joinable()) {
        _queueThread.join();
    }
    for (auto& immediate : _immediateThreads) {
        immediate.thread.join();
    }
    _queue.clear();
    // Every worker has ended: what they were answering can go now, on this thread.
    for (HttpResponse* response : _responsesInFlight) {
        response->release();
    }
}

void HttpClient::setSSLVerification(const std::string& caFile)
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    _caFile = caFile;
}

std::string HttpClient::getSSLVerification()
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    return _caFile;
}

void HttpClient::setTimeoutForConnect(int value)
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    _timeoutForConnect = value;
}

int HttpClient::getTimeoutForConnect()
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    return _timeoutForConnect;
}

void HttpClient::setTimeoutForRead(int value)
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    _timeoutForRead = value;
}

int HttpClient::getTimeoutForRead()
{
    std::lock_guard<std::mutex> lock(_settingsMutex);
    return _timeoutForRead;
}

std::unique_ptr<HttpTransfer> HttpClient::prepareTransfer(HttpRequest* request)
{
    auto* response = new HttpResponse(request);
    _responsesInFlight.push_back(response);
    auto transfer = std::make_unique<HttpTransfer>(response);
    transfer->type = request->getRequestType();
    if (request->getRequestDataSize() > 0) {
        const char* data = request->getRequestData();
        transfer->body.assign(data, data + request->getRequestDataSize());
    }
    transfer->headers = request->getHeaders();

    std::lock_guard<std::mutex> lock(_settingsMutex);
    transfer->options.url = request->getUrl();
    transfer->options.caFile = _caFile;
    transfer->options.connectTimeoutSeconds = _timeoutForConnect;
    transfer->options.transferTimeoutSeconds = _timeoutForRead;
    // Redirects are followed for requests that are safe to repeat, not for those carrying a body.
    transfer->options.followRedirects =
        transfer->type == HttpRequest::Type::GET || transfer->type == HttpRequest::Type::DELETE;
    transfer->options.cancel = &_stopping;
    transfer->options.httpsOnly = request->isHttpsOnly();
    transfer->options.maxBodyBytes = static_cast<curl_off_t>(request->getMaxResponseSize());
    return transfer;
}

void HttpClient::send(HttpRequest* request)
{
    if (request == nullptr) {
        return;
    }
    auto transfer = prepareTransfer(request);
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.push_back(std::move(transfer));
        if (!_queueThread.joinable()) {
            _queueThread = std::thread(&HttpClient::runQueue, this);
        }
    }
    _queueChanged.notify_one();
}

void HttpClient::sendImmediate(HttpRequest* request)
{
    if (request == nullptr) {
        return;
    }
    reapFinishedImmediateThreads();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<HttpTransfer> transfer = prepareTransfer(request);
    std::thread thread([this, finished, transfer]() mutable {
        perform(*transfer);
        deliver(std::move(transfer));
        finished->store(true);
    });
    _immediateThreads.push_back({std::move(thread), finished});
}

void HttpClient::reapFinishedImmediateThreads()
{
    for (auto it = _immediateThreads.begin(); it != _immediateThreads.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = _immediateThreads.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::runQueue()
{
    for (;;) {
        std::unique_ptr<HttpTransfer> transfer;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueChanged.wait(lock, [this] { return _stopping.load() || !_queue.empty(); });
            if (_stopping.load()) {
                return;
            }
            transfer = std::move(_queue.front());
            _queue.pop_front();
        }
        perform(*transfer);
        deliver(std::move(transfer));
    }
}

void HttpClient::perform(HttpTransfer& transfer)
{
    CurlHandle curl;
    curl.configure(transfer.options);
    curl.setHeaders(transfer.headers);
    if (!applyMethod(curl.get(), transfer)) {
        transfer.error = "unknown request type";
        return;
    }
    curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendToVector);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer.responseHeader);

    const CURLcode result = curl_easy_perform(curl.get());
    const long status = curl.responseCode();
    transfer.responseCode = status > 0 ? status : -1;
    transfer.succeed = result == CURLE_OK && status >= 200 && status <= 299;
    if (!transfer.succeed && transfer.tooLarge) {
        transfer.responseData.clear();
    }
    if (result != CURLE_OK && !_stopping.load()) {
        transfer.error = transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED
                             ? "the answer is longer than the request allows"
                             : curl.errorMessage(result);
        log("HttpClient: %s failed: %s", transfer.options.url.c_str(), transfer.error.c_str());
    }
}

void HttpClient::deliver(std::shared_ptr<HttpTransfer> transfer)
{
    if (_stopping.load()) {
        // The client is going away; the main thread is waiting for this worker to finish.
        return;
    }
    HttpClient* client = this;
    auto alive = _alive;
    postToMainThread([client, alive, transfer = std::move(transfer)] {
        if (alive->load()) {
            client->respond(*transfer);
        }
    });
}

// On the main thread: fills the response, hands it to the request's callback and lets it go.
void HttpClient::respond(HttpTransfer& transfer)
{
    HttpResponse* response = transfer.response;
    // Out of the list first: the callback may destroy the client.
    _responsesInFlight.erase(std::find(_responsesInFlight.begin(), _responsesInFlight.end(), response));
    response->setSucceed(transfer.succeed);
    response->setResponseCode(transfer.responseCode);
    response->setResponseData(&transfer.responseData);
    response->setResponseHeader(&transfer.responseHeader);
    response->setErrorBuffer(transfer.error.c_str());
    // A copy: the callback may replace the request's callback while it runs.
    const ccHttpRequestCallback callback = response->getHttpRequest()->getCallback();
    if (callback) {
        callback(this, response);
    }
    response->release();
}

}  // namespace network
NS_CC_END
