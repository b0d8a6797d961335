#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/animcore/GenericBinding.h"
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

class ClipCurveGrouping
{
public:
    static const int kAnimatorAttributeCount = 200;

    ClipCurveGrouping();

    void SetSampleRate(float rate) { m_SampleRate = rate; }
    void SetForceStreamed(bool force) { m_ForceStreamed = force; }
    void SetHasRootOrHumanCurves(bool has) { m_HasRootOrHuman = has; }

    void AddPositionCurve(const AnimationCurveVec3& curve, const char* path);
    void AddScaleCurve(const AnimationCurveVec3& curve, const char* path);
    void AddEulerCurve(const AnimationCurveVec3& curve, const char* path, uint8_t rotationOrder);
    void AddRotationCurve(const AnimationCurveQuat& curve, const char* path);
    // The binding comes from the binding cache; a curve on Transform is refused with a warning.
    void AddFloatCurve(const AnimationCurve& curve, const Vuruz::Type* klass, const animcore::GenericBinding& binding);
    void AddObjectReferenceCurve(int32_t keyCount, const Vuruz::Type* klass, const animcore::GenericBinding& binding);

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

private:
    struct Group
    {
        std::vector<const AnimationCurveVec3*> positions, eulers, scales;
        std::vector<const AnimationCurveQuat*> rotations;
        std::vector<const AnimationCurve*> floats;
        std::vector<size_t> floatBindings; // index into bindings of each float curve
        std::vector<int32_t> objectReferenceKeys;
        std::vector<animcore::GenericBinding> bindings;
    };
    void AddVector(const AnimationCurveVec3& curve, const char* path, uint32_t family, uint8_t customType,
                   std::vector<const AnimationCurveVec3*> Group::*list);
    void ExtendRange(float first, float last);

    Group m_Groups[kCurveGroupCount];
    int32_t m_AnimatorMap[kAnimatorAttributeCount];
    bool m_HasRootOrHuman = false;
    bool m_ForceStreamed = false;
    float m_Start;
    float m_Stop;
    float m_SampleRate = 30.0f;
};
