#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

NS_CC_BEGIN
namespace network {

struct HttpTransfer;

// Performs HttpRequests on worker threads and calls each request's callback on the main
// thread, through the scheduler. send() queues requests for one worker that handles them in
// order; sendImmediate() gives a request a thread of its own. Server certificates are always
// verified; only http and https addresses are accepted.
//
// Requests and responses are reference-counted, and their counts are not atomic: they are made,
// retained and released on the main thread only. The workers see plain copies of what a transfer
// needs, and the client keeps each response until its callback has run, or until it goes itself.
class HttpClient {
public:
    static HttpClient* getInstance();
    // On the main thread, before the Director goes: stops the workers (transfers in flight are
    // abandoned), waits for them, and drops every callback not yet run.
    static void destroyInstance();

    // The certificate authorities to trust, as a PEM file; empty uses the system's store.
    void setSSLVerification(const std::string& caFile);
    std::string getSSLVerification();

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Seconds allowed to connect, and for the whole transfer.
    void setTimeoutForConnect(int value);
    int getTimeoutForConnect();
    void setTimeoutForRead(int value);
    int getTimeoutForRead();

private:
    HttpClient();
    ~HttpClient();

    std::unique_ptr<HttpTransfer> prepareTransfer(HttpRequest* request);
    void runQueue();
    void perform(HttpTransfer& transfer);
    void deliver(std::shared_ptr<HttpTransfer> transfer);
    void respond(HttpTransfer& transfer);
    void reapFinishedImmediateThreads();

    std::mutex _settingsMutex;
    std::string _caFile;
    int _timeoutForConnect = 30;
    int _timeoutForRead = 60;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::deque<std::unique_ptr<HttpTransfer>> _queue;
    std::thread _queueThread;

    struct ImmediateThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::list<ImmediateThread> _immediateThreads;

    // Made by send() and sendImmediate(), released once delivered or when the client goes; main
    // thread only.
    std::vector<HttpResponse*> _responsesInFlight;

    std::atomic<bool> _stopping{false};
    // Shared with callbacks waiting on the main thread: false once this client is gone.
    std::shared_ptr<std::atomic<bool>> _alive;
};

}  // namespace network
NS_CC_END
