/*
 * Wraps one libcurl easy handle. The constructor makes sure the library is initialised once and
 * creates the handle, configure turns CurlOptions into handle settings, and setHeaders keeps the
 * header list. responseCode and contentLength read results only after a transfer. The handle, its
 * header list and its error buffer live and die together, because libcurl keeps pointers to the
 * list and the buffer rather than copies.
 */
#include "network/CurlHandle.h"

#include <mutex>

namespace cocos2d {
namespace network {

namespace {

// Used as the transfer-progress callback. A nonzero return makes libcurl abort the transfer with
// CURLE_ABORTED_BY_CALLBACK. The four byte counts are ignored.
int abortWhenCancelled(void* cancelFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(cancelFlag);
    return cancel->load() ? 1 : 0;
}

}  // namespace

// curl_global_init is not thread-safe and must run before any handle exists.
void CurlHandle::initialiseLibrary()
{
    static std::once_flag once;
    // call_once gives exactly one initialisation, even when several threads make the first call at
    // the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHandle::CurlHandle()
{
    initialiseLibrary();
    _handle = curl_easy_init();
    // Starting empty lets errorMessage tell whether libcurl wrote a detailed message.
    _errorBuffer[0] = '\0';
}

CurlHandle::~CurlHandle()
{
    curl_easy_cleanup(_handle);
    curl_slist_free_all(_headerList);
}

void CurlHandle::configure(const CurlOptions& options)
{
    curl_easy_setopt(_handle, CURLOPT_URL, options.url.c_str());
    // libcurl stores only the pointer, so the buffer must live as long as the handle, which it
    // does as a member.
    curl_easy_setopt(_handle, CURLOPT_ERRORBUFFER, _errorBuffer);
    // Anything but web addresses (file:, ftp:, ...) is refused by the library itself,
    // for the first request and for every redirect.
    const char* protocols = options.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(_handle, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(_handle, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // Refused up front when the server announces the length; the writers also count what arrives.
    if (options.maxBodyBytes > 0) {
        // libcurl fails with CURLE_FILESIZE_EXCEEDED as soon as an announced length is over the
        // limit. Bodies with no announced length pass this check.
        curl_easy_setopt(_handle, CURLOPT_MAXFILESIZE_LARGE, options.maxBodyBytes);
    }
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the host name to match the certificate, and VERIFYPEER requires a trusted chain.
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        curl_easy_setopt(_handle, CURLOPT_CAINFO, options.caFile.c_str());
    }
    // Worker threads must not get signals from the resolver's time-outs.
    curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // 0 leaves the whole transfer without a time limit, and only the connect limit applies.
    curl_easy_setopt(_handle, CURLOPT_TIMEOUT, options.transferTimeoutSeconds);
    if (options.stallTimeoutSeconds > 0) {
        curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // A transfer that stays below 1 byte/s for this many seconds ends with
        // CURLE_OPERATION_TIMEDOUT.
        curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_TIME, options.stallTimeoutSeconds);
    }
    curl_easy_setopt(_handle, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    // Caps a redirect chain at 5 hops, and one more fails with CURLE_TOO_MANY_REDIRECTS.
    curl_easy_setopt(_handle, CURLOPT_MAXREDIRS, 5L);
    if (options.cancel != nullptr) {
        curl_easy_setopt(_handle, CURLOPT_XFERINFOFUNCTION, abortWhenCancelled);
        curl_easy_setopt(_handle, CURLOPT_XFERINFODATA, options.cancel);
        // Without this, libcurl never calls the progress callback, so cancellation would have no
        // effect.
        curl_easy_setopt(_handle, CURLOPT_NOPROGRESS, 0L);
    }
}

void CurlHandle::setHeaders(const std::vector<std::string>& lines)
{
    // The old list is freed before the new one is built, so repeated calls do not leak. An empty
    // vector leaves a null list, which clears the custom headers.
    curl_slist_free_all(_headerList);
    _headerList = nullptr;
    for (const auto& line : lines) {
        _headerList = curl_slist_append(_headerList, line.c_str());
    }
    // libcurl keeps this pointer, which is why the list is owned by the handle until the next call
    // or destruction.
    curl_easy_setopt(_handle, CURLOPT_HTTPHEADER, _headerList);
}

std::string CurlHandle::errorMessage(CURLcode code) const
{
    if (_errorBuffer[0] != '\0') {
        return _errorBuffer;
    }
    return curl_easy_strerror(code);
}

long CurlHandle::responseCode() const
{
    // Stays 0 when no response arrived, such as on a connect failure.
    long code = 0;
    curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

curl_off_t CurlHandle::contentLength() const
{
    // Stays -1 when the server gave no length.
    curl_off_t length = -1;
    curl_easy_getinfo(_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

}  // namespace network
}  // namespace cocos2d
