#pragma once
// Internal to the network module: one libcurl easy handle set up the way every transfer of
// this engine needs it (TLS verification on, http and https only, bounded waits).
#include <curl/curl.h>

#include <atomic>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

struct CurlOptions {
    std::string url;
    std::string caFile;  // empty: the system's trusted certificates
    long connectTimeoutSeconds = 30;
    long transferTimeoutSeconds = 0;  // 0: no limit on the whole transfer
    long stallTimeoutSeconds = 0;     // 0: no limit; otherwise give up below 1 byte/s this long
    bool followRedirects = true;
    bool httpsOnly = false;                     // refuse plain http, for the first request and every redirect
    curl_off_t maxBodyBytes = 0;                // 0: no limit; otherwise a longer body fails the transfer
    const std::atomic<bool>* cancel = nullptr;  // raised by another thread to abort the transfer
};

class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // Safe to call from any thread, any number of times; handles call it themselves.
    static void initialiseLibrary();

    CURL* get() const { return _handle; }

    void configure(const CurlOptions& options);
    void setHeaders(const std::vector<std::string>& lines);

    // The library's detailed message for a failed transfer, or its generic one.
    std::string errorMessage(CURLcode code) const;
    long responseCode() const;
    // The advertised body length, or -1 when the server did not say.
    curl_off_t contentLength() const;

private:
    CURL* _handle;
    curl_slist* _headerList = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE];
};

}  // namespace network
}  // namespace cocos2d
