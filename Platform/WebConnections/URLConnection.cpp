#include "Platform/WebConnections/URLConnection.h"
#include <chrono>
#include <cstring>
#include <functional>
#include <strings.h>
#include <thread>
#include <mbedtls/base64.h>
#include "Platform/WebConnections/HTTPResponseParser.h"
#include "Platform/WebConnections/URLConnectionDelegate.h"
#include "Platform/WebConnections/URLError.h"
#include "Platform/WebConnections/WebChannel.h"
#include "Platform/WebConnections/WebOperationQueue.h"

namespace
{
const int kMaxRedirects = 16;
const int kMaxAuthenticationRounds = 4;
const size_t kStreamPieceBytes = 1024;
const size_t kReadBytes = 64 * 1024;

std::chrono::steady_clock::time_point DeadlineAfter(double seconds)
{
    if (!(seconds > 0) || seconds >= 86400.0)
        return std::chrono::steady_clock::time_point::max();
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::string Base64(const std::string& text)
{
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    size_t written = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(&out[0]), out.size(), &written,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size());
    out.resize(written);
    return out;
}

bool HeaderIsSafe(const std::string& text)
{
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// Collects the response head and hands body bytes straight from the read buffer to the delegate.
struct ExchangeListener : HTTPResponseParser::Listener
{
    bool headSeen = false;
    std::function<void()> onHead;
    std::function<bool(const uint8_t*, size_t)> onBody;
    bool stopped = false;
    void OnHead() override
    {
        headSeen = true;
        onHead();
    }
    void OnBody(const uint8_t* bytes, size_t count) override
    {
        if (!stopped && count > 0 && !onBody(bytes, count))
            stopped = true;
    }
};
}

std::shared_ptr<URLConnection> URLConnection::Create(const URLRequest& request, URLConnectionDelegate* delegate)
{
    return std::shared_ptr<URLConnection>(new URLConnection(request, delegate));
}

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_Request(request), m_Delegate(delegate)
{
}

void URLConnection::SetDelegateQueue(WebOperationQueue* queue)
{
    m_Queue = queue;
}

void URLConnection::Start()
{
    if (m_Started.exchange(true) || m_Cancelled)
        return;
    {
        std::lock_guard<std::mutex> lock(m_DoneLock);
        m_Done = false;
    }
    std::shared_ptr<URLConnection> self = shared_from_this();
    if (m_Queue != nullptr)
        m_Queue->AddOperation([self] { self->Run(); });
    else
        std::thread([self] { self->Run(); }).detach();
}

void URLConnection::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_ChannelLock);
        m_Cancelled = true;
        if (m_Channel != nullptr)
            m_Channel->Shutdown();
    }
    // Waits out a delivery on another thread; on the delivering thread itself the lock is ours.
    std::lock_guard<std::recursive_mutex> lock(m_DeliveryLock);
}

void URLConnection::WaitUntilDone()
{
    if (!m_Started)
        return;
    std::unique_lock<std::mutex> lock(m_DoneLock);
    m_DoneChanged.wait(lock, [this] { return m_Done; });
}

void URLConnection::MarkDone()
{
    std::lock_guard<std::mutex> lock(m_DoneLock);
    m_Done = true;
    m_DoneChanged.notify_all();
}

template <class Call> bool URLConnection::Deliver(Call call)
{
    std::lock_guard<std::recursive_mutex> lock(m_DeliveryLock);
    if (m_Cancelled)
        return false;
    call();
    return !m_Cancelled;
}

void URLConnection::Fail(int code)
{
    Deliver([&] { m_Delegate->DidFailWithError(*this, code); });
}

void URLConnection::Run()
{
    URLRequest request = m_Request;
    int authenticationFailures = 0;
    for (int round = 0; round < kMaxRedirects + kMaxAuthenticationRounds; ++round)
    {
        bool again = false;
        if (!RunOneExchange(request, authenticationFailures, again) || !again)
        {
            MarkDone();
            return;
        }
    }
    Fail(kURLErrorBadServerResponse);
    MarkDone();
}

bool URLConnection::DecideTrust(WebChannel& channel, const URLRequest& request, int& error)
{
    URLAuthenticationChallenge challenge;
    challenge.method = URLAuthenticationChallenge::kServerTrust;
    challenge.host = request.url.host;
    challenge.certificateChain = channel.GetPeerChain();
    challenge.hasTrust = !challenge.certificateChain.empty();
    challenge.evaluatedTrust = channel.GetTrustResult();
    if (!Deliver([&] { m_Delegate->WillSendRequestForAuthenticationChallenge(*this, challenge); }))
        return false;
    if (challenge.disposition == URLAuthenticationChallenge::kUseCredential && challenge.hasTrust)
        return true;
    if (challenge.disposition == URLAuthenticationChallenge::kCancel)
    {
        error = kURLErrorUserCancelledAuthentication;
        return false;
    }
    // A system anchor leaves the verdict unspecified; that, too, is trusted.
    if (challenge.evaluatedTrust == URLAuthenticationChallenge::kTrustProceed ||
        challenge.evaluatedTrust == URLAuthenticationChallenge::kTrustUnspecified)
        return true;
    error = kURLErrorServerCertificateUntrusted;
    return false;
}

int URLConnection::SendStreamedBody(WebChannel& channel, URLRequest& request)
{
    const std::chrono::steady_clock::time_point deadline = DeadlineAfter(request.timeoutSeconds);
    int64_t total = 0;
    uint8_t piece[kStreamPieceBytes];
    bool askedWhileEmpty = false;
    for (;;)
    {
        bool open = false;
        // The writer feeds from the progress call on this thread: an empty, open stream gets one
        // more call before we wait for a writer elsewhere.
        if (request.bodyStream->Available(open) == 0 && open && !askedWhileEmpty)
        {
            askedWhileEmpty = true;
            if (!Deliver([&] { m_Delegate->DidSendBodyData(*this, 0, total, -1); }))
                return kURLErrorCancelled;
            continue;
        }
        size_t count = 0;
        switch (request.bodyStream->Read(piece, sizeof(piece), count, deadline))
        {
            case BoundStreamPair::kReadTimedOut:
                return kURLErrorTimedOut;
            case BoundStreamPair::kReadFailed:
                return kURLErrorRequestBodyStreamExhausted;
            case BoundStreamPair::kReadEnd:
                return channel.WriteAll(reinterpret_cast<const uint8_t*>("0\r\n\r\n"), 5);
            case BoundStreamPair::kReadBytes:
                break;
        }
        char size[32];
        const int sizeLength = snprintf(size, sizeof(size), "%zx\r\n", count);
        int error = channel.WriteAll(reinterpret_cast<const uint8_t*>(size), static_cast<size_t>(sizeLength));
        if (error == 0)
            error = channel.WriteAll(piece, count);
        if (error == 0)
            error = channel.WriteAll(reinterpret_cast<const uint8_t*>("\r\n"), 2);
        if (error != 0)
            return error;
        total += static_cast<int64_t>(count);
        askedWhileEmpty = false;
        if (!Deliver([&] { m_Delegate->DidSendBodyData(*this, static_cast<int64_t>(count), total, -1); }))
            return kURLErrorCancelled;
    }
}

int URLConnection::SendRequest(WebChannel& channel, URLRequest& request)
{
    std::string head = request.method + " " + request.url.RequestTarget() + " HTTP/1.1\r\n";
    std::string host = request.url.host;
    if (request.url.port >= 0)
        host += ":" + std::to_string(request.url.port);
    head += "Host: " + host + "\r\n";
    for (const auto& header : request.headers)
    {
        // Header injection from the engine's dictionary would let a script forge a second request.
        if (!HeaderIsSafe(header.first) || !HeaderIsSafe(header.second) || header.first.empty())
            return kURLErrorBadURL;
        if (strcasecmp(header.first.c_str(), "Host") == 0 || strcasecmp(header.first.c_str(), "Connection") == 0)
            continue;
        head += header.first + ": " + header.second + "\r\n";
    }
    // One request per socket keeps the framing of every response plain.
    head += "Connection: close\r\n\r\n";
    int error = channel.WriteAll(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    if (error != 0)
        return error;
    if (request.bodyStream)
        return SendStreamedBody(channel, request);
    if (!request.body.empty())
    {
        error = channel.WriteAll(request.body.data(), request.body.size());
        if (error != 0)
            return error;
        const int64_t total = static_cast<int64_t>(request.body.size());
        if (!Deliver([&] { m_Delegate->DidSendBodyData(*this, total, total, total); }))
            return kURLErrorCancelled;
    }
    return 0;
}

bool URLConnection::RunOneExchange(URLRequest& request, int& authenticationFailures, bool& again)
{
    if (!EqualsIgnoringCase(request.url.scheme, "http") && !EqualsIgnoringCase(request.url.scheme, "https"))
    {
        Fail(kURLErrorUnsupportedURL);
        return false;
    }
    WebChannel channel;
    {
        std::lock_guard<std::mutex> lock(m_ChannelLock);
        if (m_Cancelled)
            return false;
        m_Channel = &channel;
    }
    struct Unregister
    {
        URLConnection& owner;
        ~Unregister()
        {
            std::lock_guard<std::mutex> lock(owner.m_ChannelLock);
            owner.m_Channel = nullptr;
        }
    } unregister{*this};

    int error = channel.Connect(request.url.host, request.url.EffectivePort(), request.timeoutSeconds);
    if (error == 0 && request.url.IsSecure())
    {
        error = channel.StartTLS(request.url.host);
        if (error == 0 && !DecideTrust(channel, request, error) && error == 0)
            return false;
    }
    if (error == 0)
        error = SendRequest(channel, request);
    if (error != 0)
    {
        Fail(error);
        return false;
    }

    ExchangeListener listener;
    HTTPResponseParser parser(listener, strcasecmp(request.method.c_str(), "HEAD") == 0);
    URLResponse response;
    enum Outcome { kDeliver, kRedirect, kRetry, kStop } outcome = kDeliver;
    bool delivering = false;
    // Decided as soon as the head is whole, so that body bytes read with it reach the delegate.
    listener.onHead = [&] {
        response.url = request.url;
        response.statusCode = parser.GetStatus();
        response.headers = parser.GetHeaders();
        response.expectedContentLength = parser.GetContentLength();
        const int status = parser.GetStatus();
        if (parser.FindHeader("Location") != nullptr && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
        {
            outcome = kRedirect;
            return;
        }
        if (status == 401 && parser.FindHeader("WWW-Authenticate") != nullptr)
        {
            URLAuthenticationChallenge challenge;
            challenge.method = URLAuthenticationChallenge::kHTTPBasic;
            challenge.host = request.url.host;
            challenge.previousFailureCount = authenticationFailures++;
            if (!Deliver([&] { m_Delegate->WillSendRequestForAuthenticationChallenge(*this, challenge); }))
            {
                outcome = kStop;
                return;
            }
            if (challenge.disposition == URLAuthenticationChallenge::kCancel)
            {
                Fail(kURLErrorUserCancelledAuthentication);
                outcome = kStop;
                return;
            }
            if (challenge.disposition == URLAuthenticationChallenge::kUseCredential)
            {
                // A streamed body is gone once sent; the platform fails the same way.
                if (request.bodyStream)
                {
                    Fail(kURLErrorRequestBodyStreamExhausted);
                    outcome = kStop;
                    return;
                }
                // The answer goes on the next request only; nothing of it is kept.
                request.SetHeader("Authorization", "Basic " + Base64(challenge.user + ":" + challenge.password));
                outcome = kRetry;
                return;
            }
        }
        if (!Deliver([&] { m_Delegate->DidReceiveResponse(*this, response); }))
            outcome = kStop;
        delivering = true;
    };
    listener.onBody = [&](const uint8_t* bytes, size_t count) {
        if (!delivering || outcome != kDeliver)
            return true;
        return Deliver([&] { m_Delegate->DidReceiveData(*this, bytes, count); });
    };

    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kReadBytes]);
    while (parser.GetState() != HTTPResponseParser::kComplete)
    {
        const long count = channel.Read(buffer.get(), kReadBytes);
        if (count < 0)
        {
            Fail(static_cast<int>(count));
            return false;
        }
        if (count == 0 ? !parser.FinishAtClose() : !parser.Feed(buffer.get(), static_cast<size_t>(count)))
        {
            // A redirect or a challenge decided on the head still ends here: its bytes broke in this read.
            if (outcome != kStop && !listener.stopped)
                // Cut short after the head is a lost connection; a head that doesn't parse is the server's fault.
                Fail(listener.headSeen ? kURLErrorNetworkConnectionLost : kURLErrorBadServerResponse);
            return false;
        }
        if (m_Cancelled || listener.stopped || outcome == kStop)
            return false;
        if (outcome != kDeliver)
            break;
    }

    if (outcome == kRetry)
    {
        again = true;
        return true;
    }
    if (outcome == kRedirect)
    {
        std::unique_ptr<URLRequest> proposed(new URLRequest(request));
        if (!request.url.Resolve(*parser.FindHeader("Location"), proposed->url))
        {
            Fail(kURLErrorBadServerResponse);
            return false;
        }
        const int status = parser.GetStatus();
        if (status == 303 || ((status == 301 || status == 302) && strcasecmp(request.method.c_str(), "POST") == 0))
        {
            proposed->method = "GET";
            proposed->body.clear();
            proposed->bodyStream.reset();
        }
        std::unique_ptr<URLRequest> next;
        if (!Deliver([&] { next = m_Delegate->WillSendRequest(*this, std::move(proposed), &response); }) || !next)
            return false;
        request = *next;
        again = true;
        return true;
    }
    Deliver([&] { m_Delegate->DidFinishLoading(*this); });
    return false;
}
