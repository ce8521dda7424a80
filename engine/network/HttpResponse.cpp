/*
 * Each response retains its request when made and releases it when destroyed.
 */
#include "network/HttpResponse.h"

NS_CC_BEGIN
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) { CC_SAFE_RETAIN(_request); }

HttpResponse::~HttpResponse() { CC_SAFE_RELEASE(_request); }

}  // namespace network
NS_CC_END
