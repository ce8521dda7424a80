/*
 * Keeps the request body as the request's own copy of the caller's bytes.
 */
#include "network/HttpRequest.h"

NS_CC_BEGIN
namespace network {

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() = default;

void HttpRequest::setRequestData(const char* buffer, size_t len)
{
    // A null buffer gives an empty body, whatever len says.
    if (buffer == nullptr) {
        len = 0;
    }
    _requestData.assign(buffer, buffer + len);
}

// An empty body is reported as nullptr.
char* HttpRequest::getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }

}  // namespace network
NS_CC_END
