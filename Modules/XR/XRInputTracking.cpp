/*
 * Derives tracking nodes from the features of connected devices and reports their changes to
 * managed code. Connecting and disconnecting edit the node list and queue events at once; an
 * update pass compares each node's tracking state with the last one, queues the changes, then
 * delivers the whole queue in order. Two file-level flags, set by global callbacks, decide whether
 * passes do anything and whether the managed method must be looked up again. Nodes point at their
 * devices, so a device has to be disconnected here before it is destroyed.
 */
#include "Modules/XR/XRInputTracking.h"
#include "Modules/XR/XRInputDevice.h"
#include "Modules/XR/XRInputUsages.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRInputTracking> s_Tracking(kMemVR, "XRInputTracking", "VR");
StaticInitRegistration s_Creation([](void*) { GetXRInputTracking(); }, nullptr, 0);

// Kept outside the class because the callbacks that set them are plain functions without an
// instance.
bool s_EventsEnabled = false;
bool s_ResolutionNeeded = false;

struct NodeRow
{
    int32_t role;
    // The order matters: DeviceConnected reads the entries by position, and entry 1, the rotation,
    // decides whether there is a node at all.
    XRInputUsage XRInputUsages::*pose[6]; // position, rotation, velocity, angular velocity, accelerations
    int32_t nodeType;
};
// Pastes the part in front of six suffixes: leftEye gives leftEyePosition, leftEyeRotation and so
// on, so such members must exist in XRInputUsages.
#define XR_POSE_ROW(role, part, nodeType)                                                                              \
    {                                                                                                                  \
        role,                                                                                                          \
            {&XRInputUsages::part##Position, &XRInputUsages::part##Rotation, &XRInputUsages::part##Velocity,           \
             &XRInputUsages::part##AngularVelocity, &XRInputUsages::part##Acceleration,                                \
             &XRInputUsages::part##AngularAcceleration},                                                               \
            nodeType                                                                                                   \
    }
// A role 1 device can yield up to five nodes, two of them of type 2 when both centerEye and camera
// have a rotation. Roles 2 to 6 yield one at most.
const NodeRow kNodeRows[] = {
    XR_POSE_ROW(1, leftEye, 0), XR_POSE_ROW(1, rightEye, 1), XR_POSE_ROW(1, centerEye, 2), XR_POSE_ROW(1, camera, 2),
    XR_POSE_ROW(1, device, 3),  XR_POSE_ROW(2, device, 4),   XR_POSE_ROW(3, device, 5),    XR_POSE_ROW(4, device, 6),
    XR_POSE_ROW(5, device, 7),  XR_POSE_ROW(6, device, 8),
};
#undef XR_POSE_ROW
// Indexed by node type and so valid for types 0 to 3.
const char* const kNodeLabels[] = {"Left Eye", "Right Eye", "Center Eye", "Head"};

void EnableEvents()
{
    s_EventsEnabled = true;
}

void NeedResolution()
{
    s_ResolutionNeeded = true;
}
} // namespace

XRInputTracking::XRInputTracking(MemLabelId label)
    : m_Class(nullptr), m_Method(nullptr), m_Nodes(label), m_PendingEvents(label), m_UpdateCount(0)
{
    GlobalCallbacks& global = GetGlobalCallbacks();
    global.afterSceneLoadCompleted.Register(&EnableEvents);
    global.afterSceneActivated.Register(&EnableEvents);
    // The table is rebuilt when the assemblies load again, so the stored handles go stale with it.
    global.releaseManagedCaches.Register(&NeedResolution);
    ReplayConnectedDevices();
}

XRInputTracking::~XRInputTracking()
{
    GlobalCallbacks& global = GetGlobalCallbacks();
    global.afterSceneLoadCompleted.Unregister(&EnableEvents);
    global.afterSceneActivated.Unregister(&EnableEvents);
    global.releaseManagedCaches.Unregister(&NeedResolution);
}

void XRInputTracking::SetEventsEnabled(bool enabled)
{
    s_EventsEnabled = enabled;
}

bool XRInputTracking::GetEventsEnabled()
{
    return s_EventsEnabled;
}

void XRInputTracking::Queue(int32_t eventType, const Node& node, bool tracked)
{
    // Type and identifier are copied instead of pointing at the node, which may be erased before
    // delivery.
    m_PendingEvents.push_back(Event{eventType, node.nodeType, node.uniqueId, tracked});
}

void XRInputTracking::DeviceConnected(const XRInputDevice& device)
{
    const XRInputUsages& usages = GetXRInputUsages();
    for (const NodeRow& row : kNodeRows)
    {
        if (row.role != device.role)
            continue;
        const int32_t rotation = device.FindFeature(usages.*row.pose[1]);
        // Rotation is the one required part. The others may be missing and are then stored as
        // negative indices.
        if (rotation < 0)
            continue;
        Node node;
        // A type 0 node of a device named "Visor" becomes "Visor - Left Eye". Types from 4 up take
        // the bare device name, which also keeps the index inside kNodeLabels.
        node.name = row.nodeType < 4 ? Format("%s - %s", device.name.c_str(), kNodeLabels[row.nodeType]) : device.name;
        node.nodeType = row.nodeType;
        node.uniqueId = device.deviceId;
        node.device = &device;
        node.position = device.FindFeature(usages.*row.pose[0]);
        node.rotation = rotation;
        node.velocity = device.FindFeature(usages.*row.pose[2]);
        node.angularVelocity = device.FindFeature(usages.*row.pose[3]);
        node.acceleration = device.FindFeature(usages.*row.pose[4]);
        node.angularAcceleration = device.FindFeature(usages.*row.pose[5]);
        node.trackingState = device.FindFeature(MakeXRInputUsage("TrackingState"));
        node.isTracked = device.FindFeature(MakeXRInputUsage("IsTracked"));
        // Starting as untracked lets the first evaluated pass report the acquisition, behind the
        // added event in the queue.
        node.tracked = false;
        m_Nodes.push_back(node);
        Queue(kXRTrackingNodeAdded, node, false);
    }
}

void XRInputTracking::DeviceDisconnected(const XRInputDevice& device)
{
    // The index advances when a node is kept. Erasing moves the next node into slot i, and one
    // device may own several nodes, so that slot is examined again.
    for (size_t i = 0; i < m_Nodes.size();)
    {
        const Node& node = m_Nodes[i];
        if (node.uniqueId != device.deviceId)
        {
            ++i;
            continue;
        }
        // Managed code hears that tracking ended before the node goes.
        if (node.tracked)
            Queue(kXRTrackingLost, node, true);
        // On removal the events carry the node's last state, so a tracked node sends true with
        // both; a loss found by Update carries false. Queued before the erase, which ends the life
        // of the node reference.
        Queue(kXRTrackingNodeRemoved, node, node.tracked);
        m_Nodes.erase(m_Nodes.begin() + i);
    }
}

void XRInputTracking::Update(uint32_t)
{
    // Nodes that come and go meanwhile still queue their events, which go out with the first
    // enabled pass.
    if (!s_EventsEnabled)
        return;
    for (Node& node : m_Nodes)
    {
        // A device that cannot say counts as tracked.
        bool tracked = true;
        if (node.isTracked >= 0)
        {
            bool value = false;
            // A feature that exists but cannot be read counts as not tracked, unlike a missing
            // feature.
            tracked = node.device->ReadButton(node.isTracked, value) && value;
        }
        if (tracked != node.tracked)
        {
            // Changes alone are queued, so a node with a steady state sends nothing.
            Queue(tracked ? kXRTrackingAcquired : kXRTrackingLost, node, tracked);
            node.tracked = tracked;
        }
    }
    ++m_UpdateCount;
    Deliver();
}

void XRInputTracking::Deliver()
{
    if (m_PendingEvents.empty())
        return;
    dynamic_array<Event> events(kMemVR);
    // The queue is emptied before any handler runs. Events queued by a handler wait for the next
    // pass and do not disturb the loop below.
    events.swap(m_PendingEvents);
    // Without the managed runtime there is nobody to tell; the events are dropped like a missing class.
    if (GetMonoManagerPtr() == nullptr)
        return;
    // A class that was not found is looked up again at the next delivery. A class found without
    // its method is not, until the flag is set.
    if (s_ResolutionNeeded || m_Class == nullptr)
    {
        const XRScriptingClasses& classes = GetXRScriptingClasses();
        m_Class = classes.inputTracking;
        m_Method = m_Class != nullptr ? classes.inputTracking_InvokeTrackingEvent : nullptr;
        s_ResolutionNeeded = false;
    }
    if (m_Method == nullptr)
        return;
    for (const Event& event : events)
    {
        // A throwing handler is logged by the invocation; the remaining events still go out.
        ScriptingInvocation invocation(m_Method);
        invocation.AddEnum(event.eventType);
        invocation.AddEnum(event.nodeType);
        // Managed code gets the same 64 bits as a signed number, so identifiers from 2^63 up
        // appear negative there.
        invocation.AddInt64(static_cast<int64_t>(event.uniqueId));
        invocation.AddBoolean(event.tracked);
        invocation.Invoke();
    }
}

XRInputTracking& GetXRInputTracking()
{
    return s_Tracking.Get();
}
