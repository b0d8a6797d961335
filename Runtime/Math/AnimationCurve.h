#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include "Runtime/Math/Keyframe.h"
#include "Runtime/Utilities/DynamicArray.h"

// Wrap modes as the curve stores them. Any other stored value evaluates like Repeat, never cached.
enum InternalWrapMode : int32_t
{
    kInternalWrapModePingPong = 0,
    kInternalWrapModeRepeat = 1,
    kInternalWrapModeClamp = 2,
};

// Cubic of the last segment evaluated, in the caller's unwrapped time: [time, timeEnd).
template <typename T>
struct AnimationCurveCache
{
    int32_t index;
    float time;
    float timeEnd;
    T coeff[4]; // cubic, quadratic, linear, constant

    AnimationCurveCache() { Invalidate(); }
    // No query hits an empty cache: time is +infinity.
    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
        timeEnd = -std::numeric_limits<float>::infinity();
        for (T& c : coeff)
            c = CurveValueFill<T>(0.0f);
    }
};

// Keys sorted by time, evaluated by cubic interpolation between the two keys around a time.
// Evaluate and EvaluateClamp write the cache they use: one thread per curve unless each thread
// passes a cache of its own.
template <typename T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> KeyframeType;
    typedef AnimationCurveCache<T> Cache;

    AnimationCurveTpl();

    T Evaluate(float time, Cache* cache = nullptr);
    // Clamps outside the key range whatever the wrap modes.
    T EvaluateClamp(float time, Cache* cache = nullptr);
    T EvaluateWithoutCache(float time) const;
    float WrapTime(float time) const;
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void InvalidateCache();

    // (+infinity, -infinity) for an empty curve.
    void GetRange(float& first, float& last) const;

    // -1 when a key with exactly that time exists; nothing is inserted then.
    int AddKey(const KeyframeType& key);
    // Copies, drops keys with a non-finite time or value, and sorts by time.
    void AssignKeys(const KeyframeType* first, const KeyframeType* last);
    // Evaluates keys held by the caller in place; they must stay alive and sorted while the curve uses them.
    void AssignKeysWithoutCopy(KeyframeType* first, KeyframeType* last);
    void EraseKeys(int first, int last);
    // Out of range: a key of zeros with weights 1/3, and *outOfRangeMessage (when given) set to the
    // message of the IndexOutOfRangeException that the binding raises.
    KeyframeType GetKey(int index, const char** outOfRangeMessage = nullptr) const;
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const dynamic_array<KeyframeType>& GetKeys() const { return m_Curve; }

    // The same object, or both present with equal keys, wrap modes and rotation order.
    bool Equals(const AnimationCurveTpl* other) const;
    bool HasWeightedKeys() const;
    void StripInvalidKeys();
    void ScaleTime(float factor);
    // Leaves the caches as they are: a caller that already evaluated the curve invalidates them.
    void SetLinearSlope(int index);
    void SetAllLinearSlopes();
    // Weighted segments become linear pieces at whole frames of sampleRate. False, with destination
    // untouched, when there is no weighted segment. Appends to destination, which is normally empty.
    bool ResampleWeightedSegments(AnimationCurveTpl& destination, float sampleRate);

    // Public wrap-mode numbering: 0 default, 2 loop, 4 ping-pong, 8 clamp forever.
    int GetPreInfinity() const { return ToPublicWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return ToPublicWrapMode(m_PostInfinity); }
    int32_t GetPreInfinityInternal() const { return m_PreInfinity; }
    int32_t GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int32_t mode) { m_PreInfinity = mode; }
    void SetPostInfinityInternal(int32_t mode) { m_PostInfinity = mode; }
    // Kept for the animation system; evaluation never reads it.
    int32_t GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int32_t order) { m_RotationOrder = order; }

    static int ToPublicWrapMode(int32_t internalMode);

    // A template so that the explicit instantiations of curves without stored names compile.
    template <typename U = T>
    static const char* GetTypeString()
    {
        return CurveSerializedNames<U>::Curve();
    }
    // Defined in AnimationCurveTransfer.h. Reads leave both caches empty.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // The answers both evaluations give before looking at the wrap modes: one key, a cache hit, no keys
    // or non-finite end times. Empty otherwise.
    std::optional<T> EvaluateShortcut(float time, const Cache& cache) const;
    T EvaluateSegmentOrWithoutCache(Cache& cache, float time, float sampleTime, float timeOffset);

    Cache m_Cache;
    Cache m_ClampCache;
    dynamic_array<KeyframeType> m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
    int32_t m_RotationOrder;
};

// Hermite, or weighted Bezier when L's out or R's in tangent is weighted; a +infinity slope on
// L.outSlope or R.inSlope holds L's value.
template <typename T>
T InterpolateKeyframe(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float time);

// Parameter u in [0, 1] of the weighted segment whose Bezier time is x (in [0, 1]).
float FindBezierTime(float x, float outWeight, float inWeight);

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

// For curves built from a managed key array: global operator new, then AssignKeys.
AnimationCurve* CreateAnimationCurve(const Keyframe* keys, int count);
void DestroyAnimationCurve(AnimationCurve* curve);
