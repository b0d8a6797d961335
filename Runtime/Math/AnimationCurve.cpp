/*
 * Evaluates keyframe curves of floats, vectors and quaternions, and edits their keys. A query
 * first tries the cached segment, then brings the time into the key range, finds the two keys
 * around it and stores their cubic in the cache. Weighted segments, and wrap modes other than
 * clamp and repeat, are interpolated directly instead. Lookup relies on keys in ascending time.
 * The caches hold numbers derived from the keys, so a change of keys must be followed by
 * InvalidateCache, or old values come back.
 */
#include "Runtime/Math/AnimationCurve.h"
#include <algorithm>
#include <cmath>

namespace
{
// As a slope this value marks a step: the segment holds its left value until the next key.
const float kInfinity = std::numeric_limits<float>::infinity();

// Components are handled one by one through a float view of the value.
template <typename T>
struct CurveComponents
{
    static constexpr int kCount = static_cast<int>(sizeof(T) / sizeof(float));
    // A rotation is stepped as a whole: stepping single components would tear the quaternion apart.
    static constexpr bool kStepAllTogether = false;
};
template <>
struct CurveComponents<Quaternionf>
{
    static constexpr int kCount = 4;
    static constexpr bool kStepAllTogether = true;
};

template <typename T>
inline float* Components(T& v)
{
    return reinterpret_cast<float*>(&v);
}
template <typename T>
inline const float* Components(const T& v)
{
    return reinterpret_cast<const float*>(&v);
}

template <typename T>
bool AnyComponentIsPlusInfinity(const T& a, const T& b)
{
    for (int c = 0; c < CurveComponents<T>::kCount; ++c)
        if (Components(a)[c] == kInfinity || Components(b)[c] == kInfinity)
            return true;
    return false;
}

template <typename T>
bool IsWeightedSegment(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    return (lhs.weightedMode & kKeyframeWeightedOut) != 0 || (rhs.weightedMode & kKeyframeWeightedIn) != 0;
}

// With the higher terms at zero, the cached path returns value over the whole range. timeEnd may
// be infinite, but time must be finite: EvaluateCache subtracts it, and an infinite difference
// times a zero coefficient is NaN.
template <typename T>
void SetConstantCache(AnimationCurveCache<T>& cache, float time, float timeEnd, const T& value)
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coeff[0] = CurveValueFill<T>(0.0f);
    cache.coeff[1] = CurveValueFill<T>(0.0f);
    cache.coeff[2] = CurveValueFill<T>(0.0f);
    cache.coeff[3] = value;
}

template <typename T>
T EvaluateCache(const AnimationCurveCache<T>& cache, float time)
{
    const float dt = time - cache.time;
    T result;
    for (int c = 0; c < CurveComponents<T>::kCount; ++c)
    {
        const float c0 = Components(cache.coeff[0])[c];
        const float c1 = Components(cache.coeff[1])[c];
        const float c2 = Components(cache.coeff[2])[c];
        const float c3 = Components(cache.coeff[3])[c];
        Components(result)[c] = c3 + dt * (c2 + dt * (c1 + dt * c0));
    }
    return result;
}

float HermiteComponent(float x, float dx, float v0, float slope0, float slope1, float v1)
{
    // Slopes are per unit of time while x runs from 0 to 1, so they are scaled by the segment
    // length. With both slopes 0, x = 0.5 gives a = d = 0.5, the mean of the two values.
    const float m0 = slope0 * dx;
    const float m1 = slope1 * dx;
    const float x2 = x * x;
    const float x3 = x2 * x;
    const float a = 2.0f * x3 - 3.0f * x2 + 1.0f;
    const float b = x3 - 2.0f * x2 + x;
    const float c = x3 - x2;
    const float d = 3.0f * x2 - 2.0f * x3;
    return a * v0 + b * m0 + c * m1 + d * v1;
}

float WeightedComponent(float x, float dt, float v0, float slope0, float w0, float slope1, float w1, float v1)
{
    // The inner control points of a Bezier curve: with dt = 2, slope0 = 3 and w0 = 0.5 the first
    // lies 3 above v0. x is a fraction of time, not the curve parameter, so u has to be solved for
    // before the values can be blended.
    const float p1 = v0 + w0 * slope0 * dt;
    const float p2 = v1 - w1 * slope1 * dt;
    const float u = FindBezierTime(x, w0, w1);
    const float iu = 1.0f - u;
    return iu * iu * iu * v0 + 3.0f * u * iu * iu * p1 + 3.0f * u * u * iu * p2 + u * u * u * v1;
}

// Logarithm in single precision, division and exponential in double.
float CubeRoot(float y)
{
    // The sign is taken off because a logarithm needs a positive input: -8 gives 2, then -2. Zero
    // works as well, since exp of minus infinity is 0.
    const float magnitude = static_cast<float>(std::exp(static_cast<double>(std::log(std::fabs(y))) / 3.0));
    return y < 0.0f ? -magnitude : magnitude;
}

inline bool InUnitRange(float u)
{
    return u >= 0.0f && u <= 1.0f;
}
} // namespace

// Finds u with a*u^3 + b*u^2 + c*u = x, the time part of a Bezier segment whose control points lie
// at 0, w0, 1 - w1 and 1. When both weights are 1/3, a and b are 0 up to rounding, c is 1 and u
// equals x.
float FindBezierTime(float x, float w0, float w1)
{
    const float c = 3.0f * w0;
    const float b = 3.0f * (1.0f - w1) - 6.0f * w0;
    const float a = 3.0f * w0 - 3.0f * (1.0f - w1) + 1.0f;

    if (std::fabs(a) > 0.001f)
    {
        // Cardano on the depressed cubic.
        const float p = -b / (3.0f * a);
        // The root is u = p + t, where t^3 + 3*r*t - 2*q = 0. The sign of d then separates the
        // case of one real root from that of three.
        const float q = p * p * p + (b * c + 3.0f * a * x) / (6.0f * a * a);
        const float r = c / (3.0f * a) - p * p;
        const float d = q * q + r * r * r;
        if (d >= 0.0f)
        {
            const float s = std::sqrt(d);
            const float u = p + CubeRoot(q + s) + CubeRoot(q - s);
            if (InUnitRange(u))
                return u;
        }
        else
        {
            // Three real roots, found as cube roots of a complex number by angle and length. They
            // lie a third of a turn apart (2.0943952 is 2*pi/3), and the first one within [0, 1]
            // is used.
            const float theta = std::atan2(std::sqrt(-d), q);
            const float m =
                2.0f * static_cast<float>(std::exp(static_cast<double>(std::log(std::sqrt(q * q - d))) / 3.0));
            const float third = theta / 3.0f;
            const float candidates[3] = {p + m * std::cos(third), p + m * std::cos(third + 2.0943952f),
                                         p + m * std::cos(third - 2.0943952f)};
            for (float u : candidates)
                if (InUnitRange(u))
                    return u;
        }
    }
    else if (std::fabs(b) > 0.001f)
    {
        // The cubic term has vanished, leaving a quadratic. With w0 = 0.5, w1 = 1/6 and x = 1, b
        // is -0.5 and c is 1.5, so e = 0.5, u0 = 2 is rejected and u1 = 1 is returned.
        const float e = std::sqrt(c * c + 4.0f * b * x);
        const float u0 = (-c - e) / (2.0f * b);
        if (InUnitRange(u0))
            return u0;
        const float u1 = (e - c) / (2.0f * b);
        if (InUnitRange(u1))
            return u1;
    }
    else if (std::fabs(c) > 0.001f)
        return x / c;
    else
        return 0.0f;

    // Rounding pushed every root just outside [0, 1]: take the nearer end.
    return x < 0.5f ? 0.0f : 1.0f;
}

template <typename T>
T InterpolateKeyframe(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float time)
{
    typedef CurveComponents<T> Comp;
    // Keys at one time, or one key paired with itself, have no length to divide by, so the left
    // value is returned.
    const float dt = rhs.time - lhs.time;
    if (dt == 0.0f)
        return lhs.value;

    const float x = (time - lhs.time) / dt;
    const bool weighted = IsWeightedSegment(lhs, rhs);
    const bool stepAll = Comp::kStepAllTogether && AnyComponentIsPlusInfinity(lhs.outSlope, rhs.inSlope);
    const T defaultWeight = CurveValueFill<T>(kDefaultKeyframeWeight);
    // A weight counts only when its side is flagged; the other side of a weighted segment falls
    // back to the default weight.
    const T& outWeight = (lhs.weightedMode & kKeyframeWeightedOut) != 0 ? lhs.outWeight : defaultWeight;
    const T& inWeight = (rhs.weightedMode & kKeyframeWeightedIn) != 0 ? rhs.inWeight : defaultWeight;

    T result;
    for (int c = 0; c < Comp::kCount; ++c)
    {
        const float v0 = Components(lhs.value)[c];
        const float v1 = Components(rhs.value)[c];
        const float slope0 = Components(lhs.outSlope)[c];
        const float slope1 = Components(rhs.inSlope)[c];
        float v;
        // A +infinity slope can make v infinite or NaN here; the step test below then replaces it.
        if (weighted)
            v = WeightedComponent(x, dt, v0, slope0, Components(outWeight)[c], slope1, Components(inWeight)[c], v1);
        else
            v = HermiteComponent(x, dt, v0, slope0, slope1, v1);
        // Only +infinity steps; -infinity is an ordinary (steep) slope.
        if (stepAll || slope0 == kInfinity || slope1 == kInfinity)
            v = v0;
        Components(result)[c] = v;
    }
    return result;
}

template <typename T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemDynamicArray), m_PreInfinity(kInternalWrapModeClamp), m_PostInfinity(kInternalWrapModeClamp),
      m_RotationOrder(4)
{
}

// Answers queries that need no search. When it returns nothing, the caller has at least two keys
// with finite first and last times and may index both ends. The end of a cached range is excluded,
// because the next segment takes over there.
template <typename T> std::optional<T> AnimationCurveTpl<T>::EvaluateShortcut(float time, const Cache& cache) const
{
    const int n = GetKeyCount();
    if (n == 1)
        return m_Curve[0].value;
    if (cache.time <= time && time < cache.timeEnd)
        return EvaluateCache(cache, time);
    if (n == 0 || !std::isfinite(m_Curve[0].time) || !std::isfinite(m_Curve[n - 1].time))
        return CurveValueFill<T>(0.0f);
    return std::nullopt;
}

template <typename T> T AnimationCurveTpl<T>::Evaluate(float time, Cache* cache)
{
    // A caller may pass its own cache. InvalidateCache reaches only the two members, so the owner
    // must invalidate such a cache after the keys change.
    if (cache == nullptr)
        cache = &m_Cache;
    if (const std::optional<T> shortcut = EvaluateShortcut(time, *cache))
        return *shortcut;

    const int n = GetKeyCount();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    const float range = last - first;
    float sampleTime = time;
    float offset = 0.0f;
    if (time >= last)
    {
        if (m_PostInfinity == kInternalWrapModeClamp)
        {
            SetConstantCache(*cache, last, kInfinity, m_Curve[n - 1].value);
            return EvaluateCache(*cache, time);
        }
        // Ping-pong runs backwards in every other period, so a segment shifted in time cannot
        // describe it and the value is not cached. Without a positive range there is no period to
        // shift by.
        if (m_PostInfinity != kInternalWrapModeRepeat || !(range > 0.0f))
            return EvaluateWithoutCache(time);
        // With keys from 0 to 2, time 5 gives 5 - 2 * 2 = 1, so offset is 4 and the segment is
        // cached as lying 4 later. Further queries in that stretch then hit the cache with their
        // own time.
        const float repeated = first + ((time - first) - range * std::floor((time - first) / range));
        sampleTime = std::min(std::max(repeated, first), last);
        offset = time - sampleTime;
    }
    else if (time < first)
    {
        if (m_PreInfinity == kInternalWrapModeClamp)
        {
            // Only the 1000 time units before the query: the cache range must stay finite below.
            SetConstantCache(*cache, time - 1000.0f, first, m_Curve[0].value);
            return EvaluateCache(*cache, time);
        }
        if (m_PreInfinity != kInternalWrapModeRepeat || !(range > 0.0f))
            return EvaluateWithoutCache(time);
        // floor rounds down for negative values too: time -0.5 over keys from 0 to 2 gives -0.5 +
        // 2 = 1.5 and offset -2.
        sampleTime = first + ((time - first) - range * std::floor((time - first) / range));
        offset = time - sampleTime;
    }
    return EvaluateSegmentOrWithoutCache(*cache, time, sampleTime, offset);
}

template <typename T>
T AnimationCurveTpl<T>::EvaluateClamp(float time, Cache* cache)
{
    if (cache == nullptr)
        cache = &m_ClampCache;
    if (const std::optional<T> shortcut = EvaluateShortcut(time, *cache))
        return *shortcut;

    const int n = GetKeyCount();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    // The last key's own time is left to the segment search, which pairs that key with itself and
    // yields its value.
    if (time > last)
    {
        SetConstantCache(*cache, last, kInfinity, m_Curve[n - 1].value);
        return EvaluateCache(*cache, time);
    }
    if (time < first)
    {
        SetConstantCache(*cache, time - 1000.0f, first, m_Curve[0].value);
        return EvaluateCache(*cache, time);
    }
    return EvaluateSegmentOrWithoutCache(*cache, time, time, 0.0f);
}

template <typename T>
T AnimationCurveTpl<T>::EvaluateSegmentOrWithoutCache(Cache& cache, float time, float sampleTime, float timeOffset)
{
    int lhs, rhs;
    FindIndexForSampling(cache, sampleTime, lhs, rhs);
    // Weighted segments have no cubic in time: they are solved again on every query.
    if (IsWeightedSegment(m_Curve[lhs], m_Curve[rhs]))
        return EvaluateWithoutCache(time);
    CalculateCacheData(cache, lhs, rhs, timeOffset);
    return EvaluateCache(cache, time);
}

template <typename T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const
{
    const int n = GetKeyCount();
    if (n == 0)
        return CurveValueFill<T>(0.0f);
    if (n == 1)
        return m_Curve[0].value;
    const float sampleTime = WrapTime(time);
    int lhs, rhs;
    // m_Cache serves only as a hint for the index here; it is not changed.
    FindIndexForSampling(m_Cache, sampleTime, lhs, rhs);
    return InterpolateKeyframe(m_Curve[lhs], m_Curve[rhs], sampleTime);
}

template <typename T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    const int n = GetKeyCount();
    if (n == 0)
        return time;
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    const float range = last - first;
    const float u = time - first;

    int32_t mode;
    if (time < first)
    {
        if (m_PreInfinity == kInternalWrapModeClamp)
            return first;
        mode = m_PreInfinity;
    }
    else if (time > last)
    {
        if (m_PostInfinity == kInternalWrapModeClamp)
            return last;
        mode = m_PostInfinity;
    }
    else
        return time;

    // Keys all at one time (or stored out of order) have no period to wrap by: hold the end.
    if (!(range > 0.0f))
        return time < first ? first : last;
    if (mode == kInternalWrapModePingPong)
    {
        // c runs from -range to range over a double period. With keys from 0 to 2 and time 3, c =
        // 3 - 0 - 2 = 1 and the result is 2 - 1 = 1, on the way back.
        const float c = u - 2.0f * range * std::floor(u / (2.0f * range)) - range;
        return first + (range - std::fabs(c));
    }
    // Modes other than clamp and ping-pong end up here and repeat.
    return first + (u - range * std::floor(u / range));
}

// Picks lhs as the last key at or before time and rhs as the key after it; at or past the last key
// both are the last key. The hinted segment and up to two beyond it, in the direction of time, are
// tried before the binary search, which makes small steps between queries cheap.
template <typename T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int n = GetKeyCount();
    const int h = cache.index;
    // The index is only a hint; a caller's cache may come from a curve that had more keys.
    if (h >= 0 && h < n)
    {
        if (time > m_Curve[h].time)
        {
            for (int i = 0; i < 3; ++i)
            {
                // With keys at 0, 1, 2, 3, 4 and hint 1, time 3.5 fails against 2 and 3 and passes
                // against 4, so lhs is 3.
                if (h + i + 1 < n && time < m_Curve[h + i + 1].time)
                {
                    lhs = h + i;
                    rhs = std::min(h + i + 1, n - 1);
                    return;
                }
            }
        }
        else
        {
            for (int i = 0; i < 3; ++i)
            {
                if (h - i >= 0 && time >= m_Curve[h - i].time)
                {
                    lhs = h - i;
                    rhs = std::min(h - i + 1, n - 1);
                    return;
                }
            }
        }
    }

    const KeyframeType* upper = std::upper_bound(
        m_Curve.begin(), m_Curve.end(), time, [](float t, const KeyframeType& key) { return t < key.time; });
    // k is the first key later than time, so a time equal to a key's starts that key's segment:
    // keys 0, 1, 2 and time 1 give k = 2, lhs 1 and rhs 2.
    const int k = static_cast<int>(upper - m_Curve.begin());
    // A time before the first key (a wrap on stored keys that are out of order or all at one
    // time) pairs the first key with itself rather than reading before the keys.
    lhs = std::max(k - 1, 0);
    rhs = std::min(k, n - 1);
}

// Rewrites the segment as a cubic in the time since its left key, shifted by timeOffset. Weights
// are not looked at, so the caller must rule out weighted segments first.
template <typename T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    typedef CurveComponents<T> Comp;
    const KeyframeType& l = m_Curve[lhs];
    const KeyframeType& r = m_Curve[rhs];
    cache.index = lhs;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;

    // Avoids a division by zero when both keys are the same or share a time.
    const float d = std::max(r.time - l.time, 0.0001f);
    const bool stepAll = Comp::kStepAllTogether && AnyComponentIsPlusInfinity(l.outSlope, r.inSlope);
    for (int c = 0; c < Comp::kCount; ++c)
    {
        const float v0 = Components(l.value)[c];
        const float m0 = Components(l.outSlope)[c];
        const float m1 = Components(r.inSlope)[c];
        float& c0 = Components(cache.coeff[0])[c];
        float& c1 = Components(cache.coeff[1])[c];
        float& c2 = Components(cache.coeff[2])[c];
        Components(cache.coeff[3])[c] = v0;
        if (stepAll || m0 == kInfinity || m1 == kInfinity)
        {
            c0 = 0.0f;
            c1 = 0.0f;
            c2 = 0.0f;
            continue;
        }
        const float delta = Components(r.value)[c] - v0;
        // Solved so that the cubic meets both values and both slopes. With d = 2, delta = 4 and
        // flat slopes, c0 = -1 and c1 = 3; one time unit in, that adds 2, half of delta.
        c0 = (m0 * d + m1 * d - 2.0f * delta) / (d * d * d);
        c1 = (3.0f * delta - 2.0f * m0 * d - m1 * d) / (d * d);
        c2 = m0;
    }
}

template <typename T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template <typename T>
void AnimationCurveTpl<T>::GetRange(float& first, float& last) const
{
    if (m_Curve.empty())
    {
        // An inverted range, so merging it by minimum and maximum leaves the other range
        // unchanged.
        first = kInfinity;
        last = -kInfinity;
        return;
    }
    first = m_Curve.front().time;
    last = m_Curve.back().time;
}

template <typename T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    // Needs sorted keys. With keys at 0, 1 and 3, time 2 is inserted at index 2, while time 1 is
    // already taken and gives -1.
    KeyframeType* at = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                        [](const KeyframeType& k, float t) { return k.time < t; });
    if (at != m_Curve.end() && at->time == key.time)
        return -1;
    // Taken before the insert, which may move the storage that the pointer refers to.
    const int index = static_cast<int>(at - m_Curve.begin());
    m_Curve.insert(at, key);
    return index;
}

template <typename T>
void AnimationCurveTpl<T>::AssignKeys(const KeyframeType* first, const KeyframeType* last)
{
    m_Curve.assign(first, last);
    // Comes before the sort because NaN times have no consistent order. The stable sort keeps keys
    // of equal time in the order given.
    StripInvalidKeys();
    InvalidateCache();
    std::stable_sort(m_Curve.begin(), m_Curve.end(),
                     [](const KeyframeType& a, const KeyframeType& b) { return a.time < b.time; });
    InvalidateCache();
}

template <typename T>
void AnimationCurveTpl<T>::AssignKeysWithoutCopy(KeyframeType* first, KeyframeType* last)
{
    // Nothing is stripped or sorted here, unlike in AssignKeys, so the binary search relies on the
    // order the caller supplies.
    m_Curve.assign_external(first, last);
    InvalidateCache();
}

template <typename T>
void AnimationCurveTpl<T>::EraseKeys(int first, int last)
{
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

template <typename T>
typename AnimationCurveTpl<T>::KeyframeType AnimationCurveTpl<T>::GetKey(int index, const char** outOfRangeMessage) const
{
    // outOfRangeMessage is the only sign of a bad index: the default key returned could also be a
    // real one.
    if (index < 0 || index >= GetKeyCount())
    {
        if (outOfRangeMessage != nullptr)
            *outOfRangeMessage = "GetKey";
        return KeyframeType();
    }
    return m_Curve[index];
}

template <typename T>
bool AnimationCurveTpl<T>::Equals(const AnimationCurveTpl* other) const
{
    if (other == this)
        return true;
    if (other == nullptr || other->GetKeyCount() != GetKeyCount())
        return false;
    for (int i = 0; i < GetKeyCount(); ++i)
        if (m_Curve[i] != other->m_Curve[i])
            return false;
    // The caches are left out of the comparison: they depend on past queries, not on content.
    return m_PreInfinity == other->m_PreInfinity && m_PostInfinity == other->m_PostInfinity &&
           m_RotationOrder == other->m_RotationOrder;
}

template <typename T>
bool AnimationCurveTpl<T>::HasWeightedKeys() const
{
    if (GetKeyCount() < 2)
        return false;
    for (const KeyframeType& key : m_Curve)
        if (key.weightedMode != kKeyframeWeightedNone)
            return true;
    return false;
}

template <typename T>
void AnimationCurveTpl<T>::StripInvalidKeys()
{
    // Compacts in place: out never passes the key being read. Only time and value are tested;
    // slopes may be infinite, since that marks a step.
    KeyframeType* out = m_Curve.begin();
    for (const KeyframeType& key : m_Curve)
    {
        bool valid = std::isfinite(key.time);
        for (int c = 0; c < CurveComponents<T>::kCount; ++c)
            valid = valid && std::isfinite(Components(key.value)[c]);
        if (valid)
            *out++ = key;
    }
    // An empty curve has no storage: erasing its empty range would hand memmove a null pointer.
    if (out != m_Curve.end())
        m_Curve.erase(out, m_Curve.end());
}

template <typename T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (KeyframeType& key : m_Curve)
    {
        // Stretching time by 2 halves the slopes, so the shape is kept. The factor must be
        // positive: slopes are divided by it, and a negative one would reverse the order of the
        // keys.
        key.time *= factor;
        for (int c = 0; c < CurveComponents<T>::kCount; ++c)
        {
            Components(key.inSlope)[c] /= factor;
            Components(key.outSlope)[c] /= factor;
        }
    }
    InvalidateCache();
}

template <typename T>
void AnimationCurveTpl<T>::SetLinearSlope(int index)
{
    // Key index + 1 must exist as well.
    if (index < 0 || index + 1 >= GetKeyCount())
        return;
    KeyframeType& a = m_Curve[index];
    KeyframeType& b = m_Curve[index + 1];
    const float dt = a.time - b.time;
    for (int c = 0; c < CurveComponents<T>::kCount; ++c)
    {
        // Both differences are taken left minus right, so the signs cancel: keys (0, 1) and (2, 5)
        // give -4 / -2 = 2.
        const float slope = (Components(a.value)[c] - Components(b.value)[c]) / dt;
        Components(a.outSlope)[c] = slope;
        Components(b.inSlope)[c] = slope;
    }
}

template <typename T>
void AnimationCurveTpl<T>::SetAllLinearSlopes()
{
    for (int i = 0; i + 1 < GetKeyCount(); ++i)
        SetLinearSlope(i);
}

// Replaces weighted segments by short straight ones sampled at sampleRate. Keys are appended to
// destination, so what it already holds stays in front. When no segment is weighted the result is
// false and destination is left as it was.
template <typename T>
bool AnimationCurveTpl<T>::ResampleWeightedSegments(AnimationCurveTpl& destination, float sampleRate)
{
    const int n = GetKeyCount();
    if (n < 2)
        return false;

    dynamic_array<KeyframeType>& out = destination.m_Curve;
    bool metWeighted = false;
    for (int i = 0; i + 1 < n; ++i)
    {
        const KeyframeType& l = m_Curve[i];
        const KeyframeType& r = m_Curve[i + 1];
        if (!IsWeightedSegment(l, r))
        {
            if (metWeighted)
                out.push_back(r);
            continue;
        }
        if (!metWeighted)
        {
            // Nothing is copied until the first weighted segment turns up; then the i keys before
            // it are caught up in one go.
            out.insert(out.end(), m_Curve.begin(), m_Curve.begin() + i);
            metWeighted = true;
        }
        out.push_back(KeyframeType(l.time, l.value));
        // Inner samples sit on whole frames strictly between the rounded end frames: from 0 to 1
        // at rate 4, k runs over 1, 2 and 3, giving 0.25, 0.5 and 0.75.
        const int firstFrame = static_cast<int>(std::floor(l.time * sampleRate + 0.5f)) + 1;
        const int endFrame = static_cast<int>(std::floor(r.time * sampleRate + 0.5f));
        for (int k = firstFrame; k < endFrame; ++k)
        {
            const float t = static_cast<float>(k) / sampleRate;
            out.push_back(KeyframeType(t, Evaluate(t)));
            destination.SetLinearSlope(destination.GetKeyCount() - 2);
        }
        out.push_back(KeyframeType(r.time, r.value));
        destination.SetLinearSlope(destination.GetKeyCount() - 2);
    }
    // Neither the appends nor SetLinearSlope clear destination's caches, so it is done once at the
    // end.
    if (metWeighted)
        destination.InvalidateCache();
    return metWeighted;
}

template <typename T>
int AnimationCurveTpl<T>::ToPublicWrapMode(int32_t internalMode)
{
    switch (internalMode)
    {
        case kInternalWrapModePingPong: return 4;
        case kInternalWrapModeRepeat: return 2;
        case kInternalWrapModeClamp: return 8;
        case 3: return 0;
        default: return 8;
    }
}

// The template bodies are in this source, so other sources can link only against the types named
// here. InterpolateKeyframe is a free function and needs its own line per type.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
template float InterpolateKeyframe(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float);
template Vector3f InterpolateKeyframe(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, float);
template Quaternionf InterpolateKeyframe(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, float);

AnimationCurve* CreateAnimationCurve(const Keyframe* keys, int count)
{
    // The caller owns the result and gives it back through DestroyAnimationCurve. With a count of
    // 0 or less the curve stays empty and evaluates to 0.
    AnimationCurve* curve = new AnimationCurve();
    if (curve != nullptr && count > 0)
        curve->AssignKeys(keys, keys + count);
    return curve;
}

void DestroyAnimationCurve(AnimationCurve* curve)
{
    delete curve;
}
