#pragma once
#include <cstdint>
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

enum XRTrackingEventType : int32_t
{
    kXRTrackingNodeAdded = 0,
    kXRTrackingNodeRemoved = 1,
    kXRTrackingAcquired = 2,
    kXRTrackingLost = 3,
};

struct XRTrackingNode
{
    core::string name;
    int32_t nodeType;
    uint64_t uniqueId;
    const XRInputDevice* device;
    int32_t position, rotation, velocity, angularVelocity, acceleration, angularAcceleration;
    int32_t trackingState;
    int32_t isTracked;
    bool tracked;
};
struct XRTrackingEvent
{
    int32_t eventType;
    int32_t nodeType;
    uint64_t uniqueId;
    bool tracked;
};
template <> struct IsBitwiseRelocatable<XRTrackingNode> : std::true_type
{
};

// Turns connected devices into tracking nodes and tells managed code when nodes come, go, gain or
// lose tracking. Events wait in a queue until an update pass delivers them. Main thread only.
class XRInputTracking : public IXRInputSubsystemListener
{
public:
    typedef XRTrackingNode Node;
    typedef XRTrackingEvent Event;

    explicit XRInputTracking(MemLabelId label);
    ~XRInputTracking() override;

    void Reset() override {}
    void DeviceConnected(const XRInputDevice& device) override;
    void DeviceDisconnected(const XRInputDevice& device) override;
    void Update(uint32_t updateType) override;

    const dynamic_array<Node>& GetNodes() const { return m_Nodes; }
    const dynamic_array<Event>& GetPendingEvents() const { return m_PendingEvents; }
    uint32_t GetUpdateCount() const { return m_UpdateCount; }

    // What the scene-load notifications set; nothing is evaluated or delivered before.
    static void SetEventsEnabled(bool enabled);
    static bool GetEventsEnabled();

private:
    void Queue(int32_t eventType, const Node& node, bool tracked);
    void Deliver();

    ScriptingClassPtr m_Class;
    ScriptingMethodPtr m_Method;
    dynamic_array<Node> m_Nodes;
    dynamic_array<Event> m_PendingEvents;
    uint32_t m_UpdateCount;
};
XRInputTracking& GetXRInputTracking();
