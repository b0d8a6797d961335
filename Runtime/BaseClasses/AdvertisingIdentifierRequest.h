#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"

// Told the advertising identifier once it is known. Called with the request's mutex held.
class IAdsIdListener
{
public:
    virtual void OnAdsIdReceived(const core::string& advertisingId, bool trackingEnabled,
                                 const core::string& errorText) = 0;

protected:
    ~IAdsIdListener() = default;
};

class AdvertisingIdentifierRequest;

// What the request needs from the device; the shell installs its own at start-up.
struct AdvertisingIdentifierPlatform
{
    // Reads the identifier (empty when there is none) and the tracking flag into the request;
    // false when the answer is not available yet.
    bool (*getAdvertisingInfo)(AdvertisingIdentifierRequest& request);
    // Seconds since the process started, from a monotonic clock.
    double (*getTimeSinceStartup)();
};

// Null restores the defaults: no advertising identifier on this machine, the monotonic clock.
void SetAdvertisingIdentifierPlatform(const AdvertisingIdentifierPlatform* platform);

// The process's one request for the advertising identifier and the listeners waiting for it.
class AdvertisingIdentifierRequest
{
public:
    // A pending answer younger than this is handed out again without asking the device.
    static constexpr float kPendingRequestLifetime = 120.0f;

    AdvertisingIdentifierRequest();
    ~AdvertisingIdentifierRequest();
    AdvertisingIdentifierRequest(const AdvertisingIdentifierRequest&) = delete;
    AdvertisingIdentifierRequest& operator=(const AdvertisingIdentifierRequest&) = delete;

    // Device side: the platform's read fills these.
    void SetAdvertisingInfo(const char* advertisingId, bool trackingEnabled);
    void SetErrorText(const char* errorText);
    // A platform that answers asynchronously marks its request as started at this time.
    void SetRequestPending(float requestTime);
    void SetRequestState(int32_t state) { m_RequestState = state; }

    const core::string& GetAdvertisingIdentifier() const { return m_AdvertisingIdentifier; }
    bool IsTrackingEnabled() const { return m_TrackingEnabled != 0; }
    const core::string& GetErrorText() const { return m_ErrorText; }
    float GetRequestTime() const { return m_RequestTime; }
    bool IsRequestPending() const { return m_RequestPending != 0; }
    int32_t GetRequestState() const { return m_RequestState; }
    size_t GetWaitingListenerCount();

    // Queues the listener, refreshes the answer unless a young one is pending, and answers every
    // waiting listener in the order they came. False only when the request state is 1.
    bool Request(IAdsIdListener& listener);

private:
    struct ListenerNode
    {
        IAdsIdListener* listener;
        ListenerNode* previous;
        ListenerNode* next;
    };

    void AnswerListeners();

    core::string m_AdvertisingIdentifier;
    uint8_t m_TrackingEnabled;
    core::string m_ErrorText;
    float m_RequestTime;
    uint8_t m_RequestPending;
    int32_t m_RequestState;
    ListenerNode* m_FirstListener;
    ListenerNode* m_LastListener;
    Mutex m_ListenerMutex;
};

// Created on first use under the label Manager; destroyed by static clean-up.
AdvertisingIdentifierRequest& GetAdvertisingIdentifierRequest();
bool RequestAdvertisingIdentifier(AdvertisingIdentifierRequest& request, IAdsIdListener& listener);
