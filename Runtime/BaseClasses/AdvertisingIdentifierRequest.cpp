/*
 * Hands the advertising identifier to listeners, asking the device only when no recent pending
 * answer exists. Request queues the listener, then either reuses the stored answer or lets the
 * installed platform refill it through the setters, and finally answers the queue. When the
 * platform has no answer yet, the queue stays as it is until a later Request succeeds. A mutex
 * guards the listener list.
 */
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
// Near enough to process start for "seconds since start-up".
const uint64_t s_ProcessStartTime = GetMonotonicAbsoluteTime();

bool DefaultGetAdvertisingInfo(AdvertisingIdentifierRequest& request)
{
    // No advertising framework here: an empty identifier with tracking off, as on a device without one.
    request.SetAdvertisingInfo("", false);
    return true;
}

double DefaultTimeSinceStartup()
{
    // The clock counts nanoseconds, so a difference of 2500000000 gives 2.5. Subtracting as
    // integers before the conversion keeps the precision that a large clock value would lose in a
    // double.
    return static_cast<double>(GetMonotonicAbsoluteTime() - s_ProcessStartTime) * 1e-9;
}

const AdvertisingIdentifierPlatform kDefaultPlatform = {&DefaultGetAdvertisingInfo, &DefaultTimeSinceStartup};
const AdvertisingIdentifierPlatform* s_Platform = &kDefaultPlatform;

LazyStatic<AdvertisingIdentifierRequest> s_AdvertisingIdentifierRequest(kMemManager, "AdvertisingIdentifier",
                                                                        "BaseClasses");
} // namespace

void SetAdvertisingIdentifierPlatform(const AdvertisingIdentifierPlatform* platform)
{
    // Only the pointer is kept, so the table must stay alive while it is installed.
    s_Platform = platform != nullptr ? platform : &kDefaultPlatform;
}

AdvertisingIdentifierRequest::AdvertisingIdentifierRequest()
    : m_AdvertisingIdentifier(kMemString), m_TrackingEnabled(0), m_ErrorText(kMemString), m_RequestTime(0.0f),
      m_RequestPending(0), m_RequestState(0), m_FirstListener(nullptr), m_LastListener(nullptr)
{
}

AdvertisingIdentifierRequest::~AdvertisingIdentifierRequest()
{
    // Listeners still waiting are dropped without an answer.
    for (ListenerNode* node = m_FirstListener; node != nullptr;)
    {
        // The link must be read before the node holding it is freed.
        ListenerNode* next = node->next;
        VZ_FREE(kMemDefault, node);
        node = next;
    }
}

void AdvertisingIdentifierRequest::SetAdvertisingInfo(const char* advertisingId, bool trackingEnabled)
{
    m_AdvertisingIdentifier.assign(advertisingId != nullptr ? advertisingId : "");
    m_TrackingEnabled = trackingEnabled ? 1 : 0;
}

void AdvertisingIdentifierRequest::SetErrorText(const char* errorText)
{
    // The text stays until the next call and goes out with each answer; SetAdvertisingInfo does
    // not clear it.
    m_ErrorText.assign(errorText != nullptr ? errorText : "");
}

void AdvertisingIdentifierRequest::SetRequestPending(float requestTime)
{
    // Must be on the same scale as getTimeSinceStartup, because Request subtracts the two.
    m_RequestTime = requestTime;
    m_RequestPending = 1;
}

size_t AdvertisingIdentifierRequest::GetWaitingListenerCount()
{
    Mutex::AutoLock lock(m_ListenerMutex);
    size_t count = 0;
    for (const ListenerNode* node = m_FirstListener; node != nullptr; node = node->next)
        ++count;
    return count;
}

bool AdvertisingIdentifierRequest::Request(IAdsIdListener& listener)
{
    {
        Mutex::AutoLock lock(m_ListenerMutex);
        ListenerNode* node = static_cast<ListenerNode*>(VZ_MALLOC(kMemDefault, sizeof(ListenerNode)));
        if (node != nullptr)
        {
            node->listener = &listener;
            // Nodes are appended at the tail, which keeps listeners in order of arrival. In an
            // empty list both ends are null and the node becomes first and last at once.
            node->previous = m_LastListener;
            node->next = nullptr;
            if (m_LastListener != nullptr)
                m_LastListener->next = node;
            else
                m_FirstListener = node;
            m_LastListener = node;
        }
    }

    // Starts as true because a young pending request is answered from the stored fields without
    // calling the platform.
    bool answerReady = true;
    const float now = static_cast<float>(s_Platform->getTimeSinceStartup());
    // The limit is inclusive: a request marked at 10 s is still young at 130 s, and at 131 s the
    // platform is asked again.
    const bool youngPendingAnswer = m_RequestPending != 0 && now - m_RequestTime <= kPendingRequestLifetime;
    if (!youngPendingAnswer)
    {
        // Cleared before the call, since the platform may mark a new pending request from inside
        // it; clearing afterwards would erase that mark.
        m_RequestPending = 0;
        answerReady = s_Platform->getAdvertisingInfo(*this);
    }
    // Without an answer the listeners stay queued for a later one.
    if (answerReady)
        AnswerListeners();
    // Depends only on the state set through SetRequestState, not on whether the listeners were
    // answered just now.
    return m_RequestState != 1;
}

void AdvertisingIdentifierRequest::AnswerListeners()
{
    Mutex::AutoLock lock(m_ListenerMutex);
    // Detach the list before calling out: a listener that asks again from its callback joins a
    // fresh list instead of the one being walked and freed here.
    ListenerNode* node = m_FirstListener;
    m_FirstListener = nullptr;
    m_LastListener = nullptr;
    while (node != nullptr)
    {
        node->listener->OnAdsIdReceived(m_AdvertisingIdentifier, m_TrackingEnabled != 0, m_ErrorText);
        // Read after the callback but before the free, while the node still exists.
        ListenerNode* next = node->next;
        VZ_FREE(kMemDefault, node);
        node = next;
    }
}

AdvertisingIdentifierRequest& GetAdvertisingIdentifierRequest()
{
    return s_AdvertisingIdentifierRequest.Get();
}

bool RequestAdvertisingIdentifier(AdvertisingIdentifierRequest& request, IAdsIdListener& listener)
{
    return request.Request(listener);
}
