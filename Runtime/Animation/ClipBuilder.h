#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/animcore/AnimationClipBindingConstant.h"
#include "Runtime/Animation/animcore/Clip.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/GenericBinding.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Math/AnimationCurve.h"

namespace Vuruz
{
class Type;
}

enum ClipCurveGroup : int32_t
{
    kCurveDropped = -1,
    kCurveStreamed = 0,
    kCurveDense = 1,
    kCurveConstant = 2,
    kCurveGroupCount = 3,
};

enum TransformCurveFamily : uint32_t
{
    kTransformCurvePosition = 1,
    kTransformCurveRotation = 2,
    kTransformCurveScale = 3,
    kTransformCurveEuler = 4,
};

// Where each curve of a clip goes when the clip is turned into its runtime form: streamed when
// per-key storage is smaller or the keys are off the sample grid, dense on the grid, constant when
// the curve never moves.
int32_t ClassifyVectorCurve(const AnimationCurveVec3& curve, bool forceStreamed, float sampleRate);
int32_t ClassifyRotationCurve(const AnimationCurveQuat& curve, bool forceStreamed, float sampleRate);
int32_t ClassifyFloatCurve(const AnimationCurve& curve, bool forceStreamed, float sampleRate);

class ClipBuilder
{
public:
    static const int kAnimatorAttributeCount = 200;

    ClipBuilder();

    void SetSampleRate(float rate) { m_SampleRate = rate; }
    void SetForceStreamed(bool force) { m_ForceStreamed = force; }
    void SetHasRootOrHumanCurves(bool has) { m_HasRootOrHuman = has; }
    // A clip with events gets a muscle clip even without curves.
    void SetHasEvents(bool has) { m_HasEvents = has; }

    void AddPositionCurve(const AnimationCurveVec3& curve, const char* path);
    void AddScaleCurve(const AnimationCurveVec3& curve, const char* path);
    void AddEulerCurve(const AnimationCurveVec3& curve, const char* path, uint8_t rotationOrder);
    void AddRotationCurve(const AnimationCurveQuat& curve, const char* path);
    // The binding comes from the binding cache; a curve on Transform is refused with a warning.
    void AddFloatCurve(const AnimationCurve& curve, const Vuruz::Type* klass, const animcore::GenericBinding& binding);
    // Always streamed: a step per key, whose value indexes the clip's object table. The keys must
    // outlive the builder.
    void AddPPtrCurve(const PPtrKeyframe* keys, int32_t keyCount, const Vuruz::Type* klass,
                      const animcore::GenericBinding& binding);

    struct Totals
    {
        int32_t values[kCurveGroupCount];
        int32_t keys[kCurveGroupCount];
        int32_t totalValues;
        bool hasContent;
    };
    // Fills the Animator attribute map with the final value index of each Animator curve.
    Totals CountGroupedCurves();

    size_t GetCurveCount(int32_t group) const { return m_Groups[group].bindings.size(); }
    const std::vector<animcore::GenericBinding>& GetBindings(int32_t group) const { return m_Groups[group].bindings; }
    int32_t GetAnimatorAttributeIndex(int32_t attribute) const { return m_AnimatorMap[attribute]; }
    void GetTimeRange(float& start, float& stop) const
    {
        start = m_Start;
        stop = m_Stop;
    }

    // The grouped curves as a clip: streamed, dense (sampled from begin to stop at the sample
    // rate) and constant values, with the bindings and the object table in the same value order.
    // Call after CountGroupedCurves. Null when the allocator gives no memory.
    animcore::Clip* BuildClip(float begin, float stop, animcore::AnimationClipBindingConstant& bindings,
                              animcore::memory::RuntimeBaseAllocator& allocator) const;

    // Counts the curves; true when one of them counts or the clip has events.
    bool HasCurves();
    // The muscle constant over the built clip, with its Animator attribute map and one start/stop pair
    // per value (filled when the clip settings are applied); bindings receives the clip's bindings.
    // Null when the allocator gives no memory. Call after HasCurves.
    animcore::ClipMuscleConstant* CreateMuscleClip(float begin, float stop,
                                                   animcore::AnimationClipBindingConstant& bindings,
                                                   animcore::memory::RuntimeBaseAllocator& allocator) const;

private:
    struct Group
    {
        std::vector<const AnimationCurveVec3*> positions, eulers, scales;
        std::vector<const AnimationCurveQuat*> rotations;
        std::vector<const AnimationCurve*> floats;
        // Index into bindings of each curve of the list of that name.
        std::vector<size_t> positionBindings, eulerBindings, scaleBindings, rotationBindings, floatBindings;
        std::vector<std::pair<const PPtrKeyframe*, int32_t>> objectReferences;
        std::vector<size_t> objectReferenceBindings;
        std::vector<animcore::GenericBinding> bindings;
    };
    void AddVector(const AnimationCurveVec3& curve, const char* path, uint32_t family, uint8_t customType,
                   std::vector<const AnimationCurveVec3*> Group::*list, std::vector<size_t> Group::*bindingList);
    void ExtendRange(float first, float last);

    Group m_Groups[kCurveGroupCount];
    int32_t m_AnimatorMap[kAnimatorAttributeCount];
    bool m_HasRootOrHuman = false;
    bool m_HasEvents = false;
    Totals m_Totals = {};
    bool m_ForceStreamed = false;
    float m_Start;
    float m_Stop;
    float m_SampleRate = 30.0f;
};
