#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Utilities/Hash128.h"

class Camera;
class ReflectionProbe;
class RenderTexture;

// What the manager takes from the managed engine API and the realtime GI. Null entries: the managed
// classes are missing (their calls do nothing) and GI lighting is always ready.
struct ReflectionProbesHooks
{
    // "CallReflectionProbeEvent" of the managed reflection probe class: 0 added, 1 removed.
    void (*callProbeEvent)(ReflectionProbe& probe, int32_t event);
    // "CallSetDefaultReflection" with the texture's wrapper.
    void (*callSetDefaultReflection)(int32_t textureInstanceID);
    // The realtime GI system has its lighting ready.
    bool (*isGILightingReady)();
    // The managed reflection system's tick delegate; false when there is none. Exceptions are the
    // hook's to log.
    bool (*tickManagedReflectionSystem)(bool& result);
    // Whether the anchor manager tracks the transform of the probe's game object.
    bool (*isAnchorTracked)(ReflectionProbe& probe);
};
void SetReflectionProbesHooks(const ReflectionProbesHooks& hooks);
const ReflectionProbesHooks& GetReflectionProbesHooks();

// The engine's frame count for render ids and finish frames; tests drive frames with their own
// counter. Null: the time manager's frame count.
void SetReflectionProbesFrameCountSource(int32_t (*frameCount)());

// The enabled reflection probes: schedules and runs their realtime refreshes (whole or sliced over
// frames), keeps the render-target pairs those refreshes borrow, and rebuilds each frame the box and
// record arrays that culling reads. Main thread only, except the arrays, which the mutex guards
// while they are rebuilt and copied.
class ReflectionProbes
{
public:
    enum StepKind : int32_t
    {
        kStepRenderFaces = 0,
        kStepConvolveFirstMip = 1,
        kStepConvolveRestAndFinish = 2,
        kStepFullRefresh = 3,
    };
    enum TimeSlicingMode : int32_t
    {
        kAllFacesAtOnce = 0,
        kIndividualFaces = 1,
        kNoTimeSlicing = 2,
    };
    static constexpr int32_t kAllFaces = 63;
    static constexpr int32_t kMinCubemapResolution = 16;
    static constexpr int32_t kMaxCubemapResolution = 2048;

    struct Request
    {
        ReflectionProbe* probe;
        int32_t faceMask;
        int32_t stepKind;
    };
    struct RenderTargetPair
    {
        Hash128 key;
        bool free;
        RenderTexture* target;
        RenderTexture* partner;
        bool ownsTextures;
        // The textures may be destroyed behind the cache (scene teardown): checked by ID first.
        int32_t targetID;
        int32_t partnerID;
    };

    ReflectionProbes();
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // True when a finishing step ran from the time-sliced queue this frame.
    bool Update();
    int32_t RequestRefresh(ReflectionProbe& probe, int32_t timeSlicingMode, bool force);
    void ScheduleStep(int32_t stepKind, ReflectionProbe& probe, int32_t faceMask);
    void SetDefaultReflection(int32_t textureInstanceID, float intensity);
    int32_t GetDefaultReflectionTexture() const { return m_DefaultReflection; }
    float GetDefaultReflectionIntensity() const { return m_DefaultReflectionIntensity; }
    static int32_t GetMinCubemapResolution() { return kMinCubemapResolution; }
    static int32_t GetMaxCubemapResolution() { return kMaxCubemapResolution; }
    Camera* GetReflectionProbesCamera();

    // Probe registration (the probe's AddToManager and RemoveFromManager).
    void AddProbe(ReflectionProbe& probe);
    void RemoveProbe(ReflectionProbe& probe);
    bool IsRegistered(const ReflectionProbe& probe) const;
    const std::vector<ReflectionProbe*>& GetProbes() const { return m_Probes; }
    // Drops every queued request of the probe, the others keeping their order.
    void DropRequests(const ReflectionProbe& probe);
    const std::vector<Request>& GetImmediateRequests() const { return m_ImmediateRequests; }
    const std::deque<Request>& GetTimeSlicedRequests() const { return m_TimeSlicedRequests; }

    // Culling arrays.
    void RebuildCullingArrays();
    void WriteProbeRecord(ReflectionProbe& probe, ReflectionProbeRecord& record) const;
    // Rewrites the probe's record at its index (texture and decode values only when textureOnly).
    void UpdateProbeRecord(ReflectionProbe& probe, bool textureOnly);
    // Copies of the three under the mutex, as culling takes them at the start of a cull.
    void CopyCullingArrays(std::vector<ReflectionProbeBox>& boxes, std::vector<ReflectionProbeRecord>& records,
                           ReflectionProbeDefaultRecord defaults[2]) const;
    const std::vector<ReflectionProbeBox>& GetBoxes() const { return m_Boxes; }
    const std::vector<ReflectionProbeRecord>& GetRecords() const { return m_Records; }
    const ReflectionProbeDefaultRecord& GetDefaultRecord(int32_t index) const { return m_DefaultRecords[index]; }

    // Render-target pairs.
    RenderTargetPair* BorrowRenderTargetPair(ReflectionProbe& probe);
    void ReturnRenderTargetPair(RenderTargetPair* pair);
    // Destroys every free pair with its textures; pairs in use stay.
    void ReleaseFreeRenderTargetPairs();
    const std::vector<RenderTargetPair*>& GetRenderTargetPairs() const { return m_Pairs; }
    // A probe render texture: logs when the resolution is clamped into [16, 2048].
    RenderTexture* CreateProbeRenderTexture(ReflectionProbe& probe, bool mipMaps);

    static Hash128 ComputePairKey(const ReflectionProbe& probe);

private:
    bool ProcessRequests();
    void ExecuteRequest(const Request& request);
    void RenderFaces(ReflectionProbe& probe, int32_t faceMask);
    void ConvolveFirstMip(ReflectionProbe& probe, int32_t faceMask);
    void ConvolveRestAndFinish(ReflectionProbe& probe);
    void FinishRefresh(ReflectionProbe& probe);
    void BlackenProbeRecords();
    void RenderCubeProbe(ReflectionProbe& probe, RenderTexture& target, int32_t faceMask);
    void RenderPlanarProbe(ReflectionProbe& probe, RenderTexture& target);
    void RebuildDefaultRecords();

    int32_t m_DefaultReflection;
    float m_DefaultReflectionIntensity;
    int32_t m_BakingCamera;
    std::vector<ReflectionProbe*> m_Probes;
    bool m_Accepting;
    std::vector<RenderTargetPair*> m_Pairs;
    std::vector<Request> m_ImmediateRequests;
    std::deque<Request> m_TimeSlicedRequests;
    std::vector<ReflectionProbeBox> m_Boxes;
    std::vector<ReflectionProbeRecord> m_Records;
    ReflectionProbeDefaultRecord m_DefaultRecords[2];
    mutable std::mutex m_Mutex;
};

// The manager, or null before CreateReflectionProbes and after DestroyReflectionProbes (the render
// settings' class hooks call them).
ReflectionProbes* GetReflectionProbesPtr();
ReflectionProbes& GetReflectionProbes();
void CreateReflectionProbes();
void DestroyReflectionProbes();

// Raised while a probe renders (lights skip the sun's colour then).
bool IsRenderingReflectionProbe();

// The camera-rendering pass's once-per-frame tick: the managed reflection system's delegate, whose
// result it returns (false without one).
bool TickRealtimeReflectionSystem();

// What per-renderer-type visibility callbacks learn of a probe's render: an ordinary view (type 1) at
// the probe transform's position, its rotation, 90 degrees square between the probe's clip planes.
void MakeProbeRenderInfo(CameraRenderInfo& out, const ReflectionProbe& probe, const Matrix4x4f& matrix);

// The manager's boxes, records and per-frame default records as one record, as a camera's render
// snapshot keeps them; the destination's arrays keep their memory.
void CopyReflectionProbeData(ReflectionProbeSceneData& destination, const ReflectionProbes& manager);

// The built-in runtime reflection system's tick done natively: the manager's update, as the managed
// built-in system's tick runs it through "BuiltinUpdate". Players whose managed library has no
// reflection system install it as the tick delegate so that real-time probes still refresh.
bool TickBuiltinReflectionSystem(bool& result);
