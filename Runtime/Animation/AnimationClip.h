#pragma once
#include <cstdint>
#include "Runtime/Animation/AnimationClipSettings.h"
#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/animcore/AnimationClipBindingConstant.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
struct ClipMuscleConstant;
}
namespace Vuruz
{
class Component;
}

// What the animator hands a clip for the events of one played interval.
struct AnimationEventWindow
{
    float currentTime = 0.0f;
    float previousTime = 0.0f;
    const AnimatorStateInfo* stateInfo = nullptr;
    const AnimatorClipInfo* clipInfo = nullptr;
    float speed = 1.0f; // only its sign is read
    // Lets an event at time 0 fire on the last pass of a looping window.
    bool fireEventsAtTimeZeroOnLastLoop = false;
};

// Transfer option: a compressed clip's packed rotation curves are neither written nor read.
constexpr uint32_t kSkipCompressedRotationCurves = 0x2000000;

// One piece of keyframed animation: editable curves and events, and the run-time muscle clip that
// animators sample, kept in the clip's own chained allocator.
struct AnimationSetBindings;

class AnimationClip : public Motion
{
public:
    typedef dynamic_array<QuaternionCurve> QuaternionCurves;
    typedef dynamic_array<Vector3Curve> Vector3Curves;
    typedef dynamic_array<FloatCurve> FloatCurves;
    typedef dynamic_array<PPtrCurve> PPtrCurves;
    typedef dynamic_array<AnimationEvent> Events;

    AnimationClip(MemLabelId label, ObjectCreationMode mode);
    ~AnimationClip() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Unlinks the dependent nodes and sends "OnDidDeleteMotion" before the motion lets go.
    void MainThreadCleanup() override;
    void SetName(const char* name) override;
    void ResetFields() override { m_WrapMode = 0; }

    float GetDuration() override;
    float GetAverageAngularSpeed() override;
    Vector3f GetAverageSpeed() override;
    float GetEffectiveSpeed() override;
    bool IsHumanoid() override;
    bool IsLooping() override;
    dynamic_array<AnimationClip*> CollectAnimationClips() override;
    bool IsLegacy() override { return m_Legacy; }

    // (start, stop) in seconds, cached until the next awake or curve change.
    void GetRange(float& start, float& stop);
    float GetLength();

    // Null while "m_MuscleClipSize" is 0.
    const animcore::ClipMuscleConstant* GetMuscleClip() const;
    bool HasMuscleClip() const { return GetMuscleClip() != nullptr; }
    // The raw pointer (set after any transfer), for answers that ignore the stored size.
    const animcore::ClipMuscleConstant* GetMuscleClipPointer() const { return m_MuscleClip; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    // Listeners hear 0, the muscle clip and its allocator blocks go, the bindings are freed.
    void ClearMuscleClip();
    // Takes a block built in GetMuscleClipAllocator() by the caller (a builder or a tool).
    void SetMuscleClip(animcore::ClipMuscleConstant* constant, uint32_t size);
    animcore::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_ClipAllocator; }
    animcore::AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    const animcore::AnimationClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }

    // Fires the events whose time lies in the window on the target's game object.
    void FireAnimationEvents(const AnimationEventWindow& window, Vuruz::Component& target);
    // The same walk, handing each event to the callback instead of the dispatcher.
    typedef void (*EventCallback)(AnimationEvent& event, const AnimationEventWindow& window, void* userData);
    void ForEachEventInWindow(const AnimationEventWindow& window, EventCallback callback, void* userData);

    // Packs every rotation curve; warns once per call about negative key times.
    void CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out) const;
    // Replaces the rotation curves with the unpacked ones (refused curves come back empty).
    void DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& curves);

    // Frees the muscle clip on request, marks the range for recomputation and tells the users
    // ("OnDidModifyMotion").
    void CurvesChanged(bool freeMuscleClip);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetEulerCurves() { return m_EulerCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    Events& GetEvents() { return m_Events; }
    const Events& GetEvents() const { return m_Events; }
    // Stable-sorts by time, as the firing walk expects.
    void SetEvents(const AnimationEvent* events, size_t count);

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    void SetUseHighQualityCurve(bool value) { m_UseHighQualityCurve = value; }
    void SetLegacy(bool legacy) { m_Legacy = legacy; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    bool HasGenericRootTransform() const { return m_HasGenericRootTransform; }
    bool HasMotionFloatCurves() const { return m_HasMotionFloatCurves; }

    ListNode<Object>& GetDependentNodes() { return m_DependentNodes; }

    // Clips made at run time have curves only; these fill them and build their muscle clip.
    void AddRotationCurve(const AnimationCurveQuat& curve, const core::string& path);
    void AddPositionCurve(const AnimationCurveVec3& curve, const core::string& path);
    void AddScaleCurve(const AnimationCurveVec3& curve, const core::string& path);
    void AddFloatCurve(const AnimationCurve& curve, const core::string& path, const Vuruz::Type* klass,
                       const core::string& attribute, PPtr<MonoScript> script);
    void AddPPtrCurve(const dynamic_array<PPtrKeyframe>& keys, const core::string& path, const Vuruz::Type* klass,
                      const core::string& attribute, PPtr<MonoScript> script);
    // Empties the curve lists, frees the muscle clip and tells the users.
    void ClearCurves();
    void EnsureMuscleClip();
    // Rebuilds the muscle clip from the curves; a legacy clip ends with none.
    void GenerateMuscleClip();
    AnimationClipSettings& GetClipSettings() { return m_AnimationClipSettings; }
    static void ApplyClipSettings(const AnimationClipSettings& settings, bool humanoid,
                                  animcore::ClipMuscleConstant& constant);
    // The muscle clip's reference pose: the reference clip sampled at time, for the values both
    // clips bind (set holds the bindings of this clip first and the reference clip second).
    static void ComputeReferencePose(animcore::ClipMuscleConstant& constant,
                                     const animcore::ClipMuscleConstant& reference, const AnimationSetBindings& set,
                                     animcore::memory::RuntimeBaseAllocator& allocator, float time);

    // Registers the class's field renames ("m_UseCompression", "m_MuscleClipInfo").
    static void InitializeClass();

private:
    template <class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction> void TransferMuscleClipField(TransferFunction& transfer);
    void InvalidateRange();
    // With a reference clip in the settings, the pose it holds at the reference time.
    void ApplyReferencePose(animcore::ClipMuscleConstant& constant);

    animcore::memory::ChainedAllocator m_ClipAllocator;
    ListNode<Object> m_DependentNodes;
    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int32_t m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_EulerCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    bool m_Legacy;
    bool m_HasGenericRootTransform;
    bool m_HasMotionFloatCurves;
    animcore::ClipMuscleConstant* m_MuscleClip;
    uint32_t m_MuscleClipSize;
    animcore::AnimationClipBindingConstant m_ClipBindingConstant;
    AnimationClipSettings m_AnimationClipSettings; // in memory only
    float m_RangeStart;
    float m_RangeStop;
    AABB m_Bounds;
};

// The log text for a compressed clip with keys before 0 s (the clip's name fills the %s).
extern const char* const kNegativeTimeKeysWarning;
