#pragma once
#include <string>
#include <vector>

#include "network/HttpRequest.h"

NS_CC_BEGIN
namespace network {

// What came back for one HttpRequest. The response keeps its request alive.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }

    // True only when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return _succeed; }

    std::vector<char>* getResponseData() { return &_responseData; }
    std::string getResponseDataString() const { return std::string(_responseData.begin(), _responseData.end()); }

    // The raw header lines of the answer, as received.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }

    // The HTTP status, or -1 when no HTTP answer was obtained at all.
    long getResponseCode() const { return _responseCode; }

    // The transfer library's description of what went wrong; empty on success.
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseData(std::vector<char>* data) { _responseData = *data; }
    void setResponseHeader(std::vector<char>* data) { _responseHeader = *data; }
    void setResponseCode(long value) { _responseCode = value; }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = -1;
    std::string _errorBuffer;
};

}  // namespace network
NS_CC_END
