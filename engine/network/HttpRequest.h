#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN
namespace network {

class HttpClient;
class HttpResponse;

// Called on the main thread once the request has finished, successfully or not.
typedef std::function<void(HttpClient* client, HttpResponse* response)> ccHttpRequestCallback;

// One HTTP request: what to fetch, how, and whom to tell. Created with `new`, handed to
// HttpClient::send (which keeps its own reference until the callback has run), then released.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest();
    ~HttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // The body sent with POST and PUT.
    void setRequestData(const char* buffer, size_t len);
    char* getRequestData();
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

    // Lets the caller tell its requests apart in a shared callback.
    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    // Opaque pointer for the caller; the client never touches it.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }

    // Extra header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }

    // Refuse plain http, for the address and for every redirect.
    void setHttpsOnly(bool httpsOnly) { _httpsOnly = httpsOnly; }
    bool isHttpsOnly() const { return _httpsOnly; }

    // The longest body accepted, in bytes; a longer one fails the request. 0: no limit.
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    ccHttpRequestCallback _callback;
    std::vector<std::string> _headers;
    bool _httpsOnly = false;
    size_t _maxResponseSize = 0;
};

}  // namespace network
NS_CC_END
