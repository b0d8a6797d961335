/*
 * Holds an animation's curves, events and muscle data, stores and loads them, reports range and
 * speed, and fires events as playback time moves. TransferFields carries the data in both
 * directions and, after reading, sorts the events and drops the cached range. GetRange rebuilds
 * that range on demand from the muscle clip, curves and events, so code that changes one of these
 * has to drop it through InvalidateRange. ForEachEventInWindow relies on ascending event times,
 * which loading and SetEvents both establish.
 */
#include "Runtime/Animation/AnimationClip.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "Runtime/Animation/HumanAttributeNames.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Format.h"

const char* const kNegativeTimeKeysWarning =
    "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as negative time "
    "keys are not supported in compressed animation clips!";

namespace
{
void InitializeAnimationClipClass()
{
    AnimationClip::InitializeClass();
}

void CleanupAnimationClipClass()
{
    animcore::ClearHumanAnimationAttributeNames();
}

// Registration is a side effect of initialising this constant, and the value itself carries no
// information. The constructor refers to it only to keep it in use.
const bool s_AnimationClipHooksSet = SetNativeClassHooks(
    TypeRecords::AnimationClip, NativeClassHooks{&NativeObjectFactory<AnimationClip>,
                                                 static_cast<int32_t>(sizeof(AnimationClip)),
                                                 &InitializeAnimationClipClass, nullptr, &CleanupAnimationClipClass});

constexpr TransferMetaFlags kCurveArrayMeta = kHideInEditorMask;
constexpr TransferMetaFlags kNotEditableMeta = 0x10;
constexpr int32_t kClipVersion = 6;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// True for the binary writer alone. Type tree generation gives false, although it shares the
// writer's branch in TransferRotationCurves, and so describes empty arrays there.
template <class TransferFunction> constexpr bool IsWriting()
{
    return std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value;
}

// The stored box: two vectors under "m_Bounds".
struct ClipBounds
{
    AABB* box;
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(box->center, "m_Center", kTransferUsingFlowMappingStyle);
        transfer.Transfer(box->extent, "m_Extent", kTransferUsingFlowMappingStyle);
    }
};

// Orders NaN after every number so that the sort keeps a strict weak order.
bool EventTimeLess(const AnimationEvent& a, const AnimationEvent& b)
{
    const bool aNaN = std::isnan(a.time), bNaN = std::isnan(b.time);
    // Two NaN times count as equal, since only a number before a NaN gives true. Times 2, NaN, 1
    // are sorted to 1, 2, NaN.
    if (aNaN || bNaN)
        return !aNaN && bNaN;
    return a.time < b.time;
}

void SortEvents(AnimationClip::Events& events)
{
    // A stable sort keeps events with equal times in the order they were given, which is also the
    // order they fire in when time moves forward.
    std::stable_sort(events.begin(), events.end(), &EventTimeLess);
}

bool IsAnimatorCurve(const FloatCurve& curve)
{
    // Compares addresses, so classID has to point at the Animator record itself.
    return curve.classID == &TypeRecords::Animator;
}

// The stored muscle clip cannot be larger than what the stream still holds.
uint64_t BytesLeft(BinaryStreamReadTransfer& transfer)
{
    CachedReader& reader = transfer.GetCachedReader();
    return reader.GetRemainingBytes(reader.GetPosition());
}
// Measures from the converting reader's current data position, not from the position its cached
// reader reports.
uint64_t BytesLeft(ConvertingReadTransfer& transfer)
{
    return transfer.GetCachedReader().GetRemainingBytes(transfer.GetCurrentDataPosition());
}
} // namespace

// The range starts as 0 to 0, which is not the marker for a missing range. GetRange therefore
// returns it as it stands until InvalidateRange runs, for instance through AwakeFromLoad or
// CurvesChanged.
AnimationClip::AnimationClip(MemLabelId label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(animcore::memory::ChainedAllocator::kDefaultBlockSize, label),
      m_SampleRate(60.0f), m_Compressed(false), m_UseHighQualityCurve(true), m_WrapMode(0),
      m_RotationCurves(kMemAnimation), m_EulerCurves(kMemAnimation), m_PositionCurves(kMemAnimation),
      m_ScaleCurves(kMemAnimation), m_FloatCurves(kMemAnimation), m_PPtrCurves(kMemAnimation),
      m_Events(kMemAnimation), m_Legacy(false), m_HasGenericRootTransform(false), m_HasMotionFloatCurves(false),
      m_MuscleClip(nullptr), m_MuscleClipSize(0), m_RangeStart(0.0f), m_RangeStop(0.0f),
      m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
    (void)s_AnimationClipHooksSet;
    // MainThreadCleanup walks this list even if no node was ever added, so the head must be set up
    // here.
    m_DependentNodes.InitializeAsHead();
}

AnimationClip::~AnimationClip()
{
    // Change listeners are notified here too, because ClearMuscleClip tells them before it lets go
    // of the data.
    ClearMuscleClip();
}

const Vuruz::Type* AnimationClip::GetType() const
{
    return &TypeRecords::AnimationClip;
}

const Vuruz::Type* AnimationClip::GetStaticType()
{
    return &TypeRecords::AnimationClip;
}

void AnimationClip::InitializeClass()
{
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
    // The Animator builds the table too; clips need it for their humanoid test and older layouts
    // even where no Animator class is registered.
    animcore::InitializeHumanAnimationAttributeNames();
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Motion::AwakeFromLoad(mode);
    NotifyUsers(EngineMessages::OnDidModifyMotion);
    InvalidateRange();
}

void AnimationClip::MainThreadCleanup()
{
    // Unlinking the first node moves the next one up, so the loop ends when the head stands alone.
    // Nodes are detached here, not deleted.
    while (!m_DependentNodes.IsEmptyList())
        m_DependentNodes.GetNext()->RemoveFromList();
    m_DependentNodes.InitializeAsHead();
    // Sent before the base class cleans up, while the clip's own data is still in place.
    NotifyUsers(EngineMessages::OnDidDeleteMotion);
    Motion::MainThreadCleanup();
}

void AnimationClip::SetName(const char* name)
{
    // The comparison has to come before the base call replaces the name. Null counts as an empty
    // string here, and setting the same name again notifies nobody.
    const bool changed = std::strcmp(GetName(), name != nullptr ? name : "") != 0;
    Motion::SetName(name);
    if (changed)
        NotifyUsers(EngineMessages::OnDidModifyMotion);
}

// Comes from the muscle clip alone, unlike GetLength, which also covers curves and events. Without
// a muscle clip it is 0, and ForEachEventInWindow then makes a single pass.
float AnimationClip::GetDuration()
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed()
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed()
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0, 0, 0);
    const animcore::float3& s = m_MuscleClip->m_AverageSpeed;
    return Vector3f(s.x, s.y, s.z);
}

float AnimationClip::GetEffectiveSpeed()
{
    const Vector3f v = GetAverageSpeed();
    // Squares are taken in double so that large components do not overflow a float. Speed (3, 0,
    // 4) has length 5; with an angular speed of 2, half is 1 and the result is 5 * (1 + 1) = 10.
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    const double half = double(GetAverageAngularSpeed()) * 0.5;
    return static_cast<float>(length * (1.0 + half * half));
}

bool AnimationClip::IsHumanoid()
{
    // When muscle data is present its index array decides alone, and an entry other than -1 marks
    // a channel in use. Float curves are consulted only without it. Channels below
    // kFirstHumanoidAttribute do not count in either case.
    if (m_MuscleClip != nullptr)
    {
        for (int32_t i = animcore::kFirstHumanoidAttribute; i < animcore::kHumanChannelCount; ++i)
            if (m_MuscleClip->m_IndexArray[i] != -1)
                return true;
        return false;
    }
    for (const FloatCurve& curve : m_FloatCurves)
        if (IsAnimatorCurve(curve) &&
            animcore::FindHumanAnimationAttributeByName(curve.attribute.c_str()) >= animcore::kFirstHumanoidAttribute)
            return true;
    return false;
}

bool AnimationClip::IsLooping()
{
    return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime;
}

dynamic_array<AnimationClip*> AnimationClip::CollectAnimationClips()
{
    dynamic_array<AnimationClip*> clips(kMemDynamicArray);
    clips.push_back(this);
    return clips;
}

const animcore::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    // Reading can create a constant even when the stored size is 0, so the size is tested as well
    // as the pointer.
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

void AnimationClip::ClearMuscleClip()
{
    // Listeners are told first, while the muscle data and bindings still exist. The pointer is
    // cleared before the allocator is reset, so it does not outlive its memory. The cached range
    // is left alone; CurvesChanged drops it separately.
    GetChangeListeners().Notify(0);
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear_dealloc();
    m_ClipBindingConstant.pptrCurveMapping.clear_dealloc();
}

void AnimationClip::SetMuscleClip(animcore::ClipMuscleConstant* constant, uint32_t size)
{
    // The pointer is stored without a copy, so the memory has to outlive its use here. A null
    // constant forces the size to 0, which keeps the two fields in agreement.
    m_MuscleClip = constant;
    m_MuscleClipSize = constant != nullptr ? size : 0;
    InvalidateRange();
}

void AnimationClip::InvalidateRange()
{
    // A start above the stop cannot be a real range, so this pair marks the cache as missing for
    // GetRange.
    m_RangeStart = kInfinity;
    m_RangeStop = -kInfinity;
}

void AnimationClip::CurvesChanged(bool freeMuscleClip)
{
    if (freeMuscleClip)
        ClearMuscleClip();
    // The range is dropped before users are notified, so one that asks for the length in its
    // handler gets a newly computed value.
    InvalidateRange();
    NotifyUsers(EngineMessages::OnDidModifyMotion);
}

void AnimationClip::SetEvents(const AnimationEvent* events, size_t count)
{
    // The events are copied, and a count of 0 empties the list. Sorting must follow, because
    // GetRange reads only the first and last event and the firing walk stops at the first one past
    // its window.
    m_Events.assign(events, events + count);
    SortEvents(m_Events);
    InvalidateRange();
}

float AnimationClip::GetLength()
{
    float start, stop;
    GetRange(start, stop);
    // The length is the stop time, not the distance from start to stop: a range of 1 to 3 gives 3.
    return stop;
}

void AnimationClip::GetRange(float& outStart, float& outStop)
{
    // The cache counts as missing only when both ends hold the marker.
    if (m_RangeStart != kInfinity || m_RangeStop != -kInfinity)
    {
        outStart = m_RangeStart;
        outStop = m_RangeStop;
        return;
    }
    float start = kInfinity, stop = -kInfinity;
    // A legacy clip takes its range from curves and events, even if muscle data is present.
    if (!m_Legacy && m_MuscleClip != nullptr)
    {
        start = m_MuscleClip->m_StartTime;
        stop = m_MuscleClip->m_StopTime;
    }
    auto widen = [&](float first, float last)
    {
        start = std::min(start, first);
        stop = std::max(stop, last);
    };
    float first, last;
    for (const QuaternionCurve& curve : m_RotationCurves)
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
    }
    for (const Vector3Curves* curves : {&m_EulerCurves, &m_PositionCurves, &m_ScaleCurves})
        for (const Vector3Curve& curve : *curves)
        {
            curve.curve.GetRange(first, last);
            widen(first, last);
        }
    for (const FloatCurve& curve : m_FloatCurves)
    {
        curve.curve.GetRange(first, last);
        widen(first, last);
    }
    // Empty curves are skipped because front and back need an element. The keys are taken to be in
    // ascending time order.
    for (const PPtrCurve& curve : m_PPtrCurves)
        if (!curve.curve.empty())
        {
            // The last object stays for one more sample.
            start = std::min(start, curve.curve.front().time);
            // At 60 samples per second, a last key at 2.0 moves the stop to about 2.017.
            stop = std::max(stop, curve.curve.back().time + 1.0f / m_SampleRate);
        }
    if (!m_Events.empty())
    {
        // The events are sorted, so the two ends are enough. An end whose time is NaN or infinite
        // leaves its side of the range unchanged.
        const float lastTime = m_Events.back().time;
        const float firstTime = m_Events.front().time;
        if (std::isfinite(lastTime))
            stop = std::max(stop, lastTime);
        if (std::isfinite(firstTime))
            start = std::min(start, firstTime);
    }
    // Nothing contributed a time, so an empty clip gets the range 0 to 1 instead of the marker.
    if (start == kInfinity && stop == -kInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_RangeStart = outStart = start;
    m_RangeStop = outStop = stop;
}

namespace
{
// A window never walks more loop passes than this. Only a degenerate duration (a corrupt clip, or one
// far shorter than a frame) reaches it; the passes after it are not fired.
constexpr int64_t kMaxEventPassesPerWindow = int64_t(1) << 16;

// The first loop pass worth walking: those before it lie wholly outside the window, with two passes
// to spare for rounding. 0 when the times give no safe answer.
int64_t FirstPassToWalk(double distance, double duration, int64_t passes)
{
    // A distance of 10.5 with duration 1 gives 10 - 2 = 8, so passes 0 to 7 are skipped.
    const double skip = std::floor(distance / duration) - 2.0;
    // Written as a negated test so that NaN also ends up at pass 0.
    if (!(skip > 0.0))
        return 0;
    // The comparison is made in double before the cast, so a huge skip cannot overflow the
    // integer. Returning passes leaves the caller's loop with nothing to do.
    return skip < double(passes) ? static_cast<int64_t>(skip) : passes;
}
} // namespace

// A forward window excludes its previous time and includes its current time; a backward window
// does the same in reverse. Adjoining windows in one direction thus fire an event on their shared
// border once: an event at 1.0 fires in the window 0.5 to 1.0 but not in 1.0 to 1.5.
void AnimationClip::ForEachEventInWindow(const AnimationEventWindow& window, EventCallback callback, void* userData)
{
    const float t1 = window.currentTime;
    const float t0 = window.previousTime;
    if (t1 == t0 || m_Events.empty())
        return;
    const float duration = GetDuration();
    const bool loops = t1 >= duration && duration != 0.0f && IsLooping();
    // Passes are counted from time 0 up to the current time. With duration 2 and current time 5,
    // floor(2.5) + 1 gives 3 passes, starting at 0, 2 and 4.
    const double passes = loops ? std::floor(double(t1) / double(duration)) + 1.0 : 1.0;
    // The negated test also returns on NaN, and on counts below 1, which a negative duration can
    // give.
    if (!(passes >= 1.0))
        return;
    // The limit lies just under the largest int64_t, about 9.22e18, so the cast stays in range.
    // Larger counts, infinity included, are clamped.
    const int64_t n = passes < 9.0e18 ? static_cast<int64_t>(passes) : std::numeric_limits<int64_t>::max();
    // The count is taken once before the walk, so a callback must not remove events from this
    // clip.
    const size_t count = m_Events.size();
    const float firstEvent = m_Events.front().time;
    const float lastEvent = m_Events.back().time;
    if (t0 < t1)
    {
        // Testing the sign bit treats a speed of negative zero as backward too, which a comparison
        // with 0 would not.
        if (std::signbit(window.speed))
            return;
        // Passes whose last event comes before the window fire nothing.
        const int64_t firstPass = n > 1 ? FirstPassToWalk(double(t0) - double(lastEvent), duration, n) : 0;
        // FirstPassToWalk returns at most n, so the difference is not negative. Limiting it before
        // the addition keeps the sum within n and free of overflow.
        const int64_t endPass = firstPass + std::min(n - firstPass, kMaxEventPassesPerWindow);
        for (int64_t i = firstPass; i < endPass; ++i)
        {
            const bool lastPass = i == n - 1;
            // Later passes start later still: once a pass starts after the window, all do.
            if (duration * static_cast<float>(i) + firstEvent > t1)
                break;
            // For a looping clip of duration 2 with one event at 0.5, a window from 3 to 5 yields
            // times 0.5, 2.5 and 4.5 over three passes, and only 4.5 fires.
            for (size_t k = 0; k < count; ++k)
            {
                AnimationEvent& event = m_Events[k];
                // With duration 2 and current time 4 there are 3 passes, and the last begins at 4,
                // so an event at time 0 would land on the window's very end. With the flag off,
                // such an event is held back on the last pass. A single pass is not affected.
                if (lastPass && n >= 2 && !window.fireEventsAtTimeZeroOnLastLoop && event.time == 0.0f)
                    continue;
                const float t = duration * static_cast<float>(i) + event.time;
                // The events ascend, so the rest of this pass lies beyond the window too. A NaN
                // time fails this test and the next, so it does not fire.
                if (t > t1)
                    break;
                if (t0 < t)
                    callback(event, window, userData);
            }
        }
        return;
    }
    // Backward: passes whose first event still lies at or after the window's start fire nothing.
    const int64_t firstPass = n > 1 ? FirstPassToWalk(double(firstEvent) - double(t0), duration, n) : 0;
    const int64_t endPass = firstPass + std::min(n - firstPass, kMaxEventPassesPerWindow);
    for (int64_t i = firstPass; i < endPass; ++i)
    {
        // Later passes lie earlier still: once a pass ends before the window, all do.
        if (lastEvent - duration * static_cast<float>(i) < t1)
            break;
        // Events are visited from last to first, so they fire in the order playback meets them. In
        // a single pass with events at 1, 2 and 3, moving from 3 back to 1 fires 2 and then 1. The
        // decrement inside the condition lets the unsigned index reach 0 without wrapping.
        for (size_t k = count; k-- > 0;)
        {
            AnimationEvent& event = m_Events[k];
            const float t = event.time - duration * static_cast<float>(i);
            if (t1 <= t && t < t0)
                callback(event, window, userData);
            // An event exactly at the current time has already fired above; those before it in the
            // list are no later.
            if (t <= t1)
                break;
        }
    }
}

namespace
{
struct DispatchTarget
{
    Vuruz::Component* target;
};

void DispatchToTarget(AnimationEvent& event, const AnimationEventWindow& window, void* userData)
{
    DispatchAnimationEvent(event, *static_cast<DispatchTarget*>(userData)->target, nullptr, window.stateInfo,
                           window.clipInfo);
}
} // namespace

void AnimationClip::FireAnimationEvents(const AnimationEventWindow& window, Vuruz::Component& target)
{
    // A local is enough to carry the target, because the walk makes its callbacks before it
    // returns.
    DispatchTarget dispatch{&target};
    ForEachEventInWindow(window, &DispatchToTarget, &dispatch);
}

void AnimationClip::CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out) const
{
    // Each packed curve keeps the index of its source, so unpacking restores the same order.
    out.resize_initialized(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& curve = m_RotationCurves[i];
        // Only the first key is checked, with a small tolerance below zero. The flag limits the
        // message to one per call, and the curve is compressed all the same.
        if (!warned && curve.curve.GetKeyCount() > 0 && curve.curve.GetKeys()[0].time < -0.00001f)
        {
            warned = true;
            DebugStringToFile(FormatString(kNegativeTimeKeysWarning, GetName()).c_str(), __FILE__, __LINE__,
                              kLogModeLog, GetInstanceID());
        }
        CompressRotationCurve(curve, out[i]);
    }
}

void AnimationClip::DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& curves)
{
    // Resizing to the packed count drops surplus curves, and the loop then fills each remaining
    // slot.
    m_RotationCurves.resize_initialized(curves.size());
    for (size_t i = 0; i < curves.size(); ++i)
        DecompressRotationCurve(curves[i], m_RotationCurves[i]);
}

template <class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // Depends on m_Compressed, so that field has to be transferred first. Unless this flag cuts
    // the work short, both the plain and the packed array are transferred, and m_Compressed
    // decides which one carries the data.
    const bool skipPacked = m_Compressed && (transfer.GetFlags() & kSkipCompressedRotationCurves) != 0;
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (IsWriting<TransferFunction>() || std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        QuaternionCurves empty(kMemTempAlloc);
        // The array that is not in use is still written, but empty, so the sequence of fields
        // stays the same for both kinds of clip.
        const bool writeCurves = IsWriting<TransferFunction>() && !m_Compressed;
        transfer.Transfer(writeCurves ? m_RotationCurves : empty, "m_RotationCurves", kCurveArrayMeta);
        transfer.Align();
        if (skipPacked)
            return;
        dynamic_array<CompressedAnimationCurve> packed(kMemTempAlloc);
        if (IsWriting<TransferFunction>() && m_Compressed)
            CompressRotationCurves(packed);
        transfer.Transfer(packed, "m_CompressedRotationCurves", kCurveArrayMeta);
        transfer.Align();
    }
    else
    {
        // For a compressed clip the plain array is still read, to move past it in the stream, but
        // into a temporary that is thrown away.
        QuaternionCurves dropped(kMemTempAlloc);
        transfer.Transfer(m_Compressed ? dropped : m_RotationCurves, "m_RotationCurves", kCurveArrayMeta);
        transfer.Align();
        if (skipPacked)
            return;
        dynamic_array<CompressedAnimationCurve> packed(kMemTempAlloc);
        transfer.Transfer(packed, "m_CompressedRotationCurves", kCurveArrayMeta);
        transfer.Align();
        bool present = true;
        // The converting reader may find no packed field in the data. The curves already held are
        // then kept, where unpacking the empty array would erase them.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            present = transfer.DidReadLastField();
        if (m_Compressed && present)
            DecompressRotationCurves(packed);
    }
}

template <class TransferFunction> void AnimationClip::TransferMuscleClipField(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
        animcore::TransferMuscleClip(transfer, m_MuscleClip, m_MuscleClipSize, m_ClipAllocator);
    else
    {
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // A constant that already exists is read into again; only a clip without one
            // allocates.
            if (m_MuscleClip == nullptr)
            {
                // A corrupt size must not reserve more than the stream could hold.
                const uint64_t left = BytesLeft(transfer);
                // A stored size of 5000 with 800 bytes left reserves 800.
                m_ClipAllocator.Reserve(static_cast<size_t>(std::min<uint64_t>(m_MuscleClipSize, left)));
                // The constant is built inside the clip's allocator, so it must not be deleted on
                // its own; ClearMuscleClip returns the memory by resetting the allocator.
                if (void* storage = m_ClipAllocator.Allocate(sizeof(animcore::ClipMuscleConstant), 16))
                    m_MuscleClip = new (storage) animcore::ClipMuscleConstant();
            }
        }
        animcore::TransferMuscleClipData(transfer, m_MuscleClip, m_MuscleClipSize, m_ClipAllocator);
    }
}

template <class TransferFunction> void AnimationClip::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, shared by reading and writing. Moving, adding
    // or removing one changes the format of the data.
    Motion::TransferFields(transfer);
    transfer.SetVersion(kClipVersion);
    // Only the converting reader can meet an older layout, so both flags stay false for the other
    // transfers.
    bool atMost5 = false, atMost4 = false;
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        atMost5 = transfer.IsVersionAtMost(5);
        atMost4 = transfer.IsVersionAtMost(4);
    }
    transfer.Transfer(m_Legacy, "m_Legacy");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (atMost5)
        {
            // Older clips said legacy through their animation type (1 legacy, the default).
            int32_t animationType = 1;
            // Overrides what the m_Legacy transfer above left: a stored 1 gives true, a stored 2
            // gives false.
            transfer.Transfer(animationType, "m_AnimationType");
            m_Legacy = animationType == 1;
        }
    }
    transfer.Transfer(m_Compressed, "m_Compressed", kNotEditableMeta);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditableMeta);
    // Realigns the stream after the bools, before the curve arrays. Readers and writers have to
    // align at the same places or they lose step.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", kCurveArrayMeta);
    transfer.Align();
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kCurveArrayMeta);
    transfer.Align();
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kCurveArrayMeta);
    transfer.Align();
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kCurveArrayMeta);
    transfer.Align();
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kCurveArrayMeta);
    transfer.Align();
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    ClipBounds bounds{&m_Bounds};
    transfer.Transfer(bounds, "m_Bounds");
    TransferMuscleClipField(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_HasGenericRootTransform, "m_HasGenericRootTransform", kNotEditableMeta);
    transfer.Transfer(m_HasMotionFloatCurves, "m_HasMotionFloatCurves", kNotEditableMeta);
    transfer.Align();
    transfer.Transfer(m_Events, "m_Events", kCurveArrayMeta);
    transfer.Align();
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // The firing walk relies on ascending times; stored data need not be.
        SortEvents(m_Events);
        InvalidateRange();
    }
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // IsHumanoid looks at the muscle clip and the float curves, so this step has to wait until
        // both have been read.
        if (atMost4 && !IsHumanoid())
        {
            static const char* const kMotion[7] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x",
                                                   "MotionQ.y", "MotionQ.z", "MotionQ.w"};
            static const char* const kRoot[7] = {"RootT.x", "RootT.y", "RootT.z", "RootQ.x",
                                                 "RootQ.y", "RootQ.z", "RootQ.w"};
            for (FloatCurve& curve : m_FloatCurves)
            {
                // A curve for another class may use the same attribute names and must keep them.
                if (!IsAnimatorCurve(curve))
                    continue;
                for (int k = 0; k < 7; ++k)
                    if (curve.attribute == kMotion[k])
                    {
                        // The two tables are matched by index, so their order must stay in step:
                        // MotionQ.x at index 3 becomes RootQ.x.
                        curve.attribute = kRoot[k];
                        break;
                    }
            }
        }
    }
}
IMPLEMENT_OBJECT_TRANSFER(AnimationClip)
