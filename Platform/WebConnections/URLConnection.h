#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include "Platform/WebConnections/URLRequest.h"

class URLConnectionDelegate;
class WebOperationQueue;
class WebChannel;
class HTTPResponseParser;

// The platform's URL connection over HTTP/1.1: one request (and the ones a followed redirect or an
// answered challenge make) on one socket each, run as one operation of the delegate queue; every
// delegate call comes from there. After Cancel no delegate call starts, and one in progress on
// another thread is waited for, so the delegate may go away once Cancel returns.
class URLConnection : public std::enable_shared_from_this<URLConnection>
{
public:
    // Not started; the delegate is not retained.
    static std::shared_ptr<URLConnection> Create(const URLRequest& request, URLConnectionDelegate* delegate);

    void SetDelegateQueue(WebOperationQueue* queue);
    void Start();
    void Cancel();

    bool WasStarted() const { return m_Started; }
    // Tests: waits until the operation has ended (at once when it never started).
    void WaitUntilDone();

private:
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    void Run();
    // False when the request ended (failed, cancelled or finished) inside.
    bool RunOneExchange(URLRequest& request, int& authenticationFailures, bool& again);
    int SendRequest(WebChannel& channel, URLRequest& request);
    int SendStreamedBody(WebChannel& channel, URLRequest& request);
    bool DecideTrust(WebChannel& channel, const URLRequest& request, int& error);
    // Delivery under the lock that Cancel takes, so none overlaps or follows a cancel.
    template <class Call> bool Deliver(Call call);
    void Fail(int code);
    void MarkDone();

    URLRequest m_Request;
    URLConnectionDelegate* m_Delegate;
    WebOperationQueue* m_Queue = nullptr;
    std::recursive_mutex m_DeliveryLock;
    std::atomic<bool> m_Cancelled{false};
    std::atomic<bool> m_Started{false};
    std::mutex m_ChannelLock;
    WebChannel* m_Channel = nullptr;
    std::mutex m_DoneLock;
    std::condition_variable m_DoneChanged;
    bool m_Done = false;
};
