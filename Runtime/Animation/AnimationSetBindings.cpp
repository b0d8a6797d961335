/*
 * Merges the curve bindings of several clips into one value layout and records, per clip, where
 * its curves land in that layout. CreateAnimationSetBindings walks the clips twice. The first walk
 * puts each binding into a hash set of entries and works out whether a transform value is
 * constant; the entries are then sorted, numbered per value type and copied into the result
 * arrays. The second walk looks each binding up again and writes its curve position into the
 * clip's maps. Both walks advance by BindingWidth in binding order, so they have to count curves
 * alike.
 */
#include "Runtime/Animation/AnimationSetBindings.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
using animcore::GenericBinding;

enum TransformAttribute : uint32_t
{
    kBindPosition = 1,
    kBindQuaternion = 2,
    kBindScale = 3,
    kBindEuler = 4
};
// Bindings with this custom type get no value slot, even on a Transform. They only raise the
// clip's totalUsedValueCount.
constexpr uint8_t kAnimatorAttributeBinding = 8;
// Marks an entry that received no slot; the loop that fills the value array skips entries still
// holding it.
constexpr uint32_t kNoValueType = 10;

// A value that is constant and equal in every clip so far (2), not yet seen as a transform
// curve (0), or animated or differing (3).
enum ConstantState : int32_t
{
    // The numeric order matters: EntryLess sorts by descending state, so varying transforms come
    // before constant ones in the finished transform list.
    kStateUnseen = 0,
    kStateConstant = 2,
    kStateVarying = 3
};

bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.typeID == TypeRecords::Transform.GetPersistentTypeID() && binding.customType != kAnimatorAttributeBinding;
}

bool IsRotationAttribute(uint32_t attribute)
{
    return attribute == kBindQuaternion || attribute == kBindEuler;
}

// Euler and quaternion curves of one path share a single rotation slot, so Euler (4) is reported
// as quaternion (2) wherever the shared layout is described.
uint32_t CanonicalAttribute(uint32_t attribute)
{
    return attribute == kBindEuler ? uint32_t(kBindQuaternion) : attribute;
}

// Floats of a clip's value stream one binding covers.
uint32_t BindingWidth(const GenericBinding& binding)
{
    if (!IsTransformBinding(binding))
        return 1;
    // The widths give each curve its offset in the clip's stream. Position, quaternion and scale
    // in that order start at 0, 3 and 7, and the next binding starts at 10.
    switch (binding.attribute)
    {
    case kBindPosition:
    case kBindScale:
    case kBindEuler:
        return 3;
    case kBindQuaternion:
        return 4;
    default:
        return 1;
    }
}

ScriptingClassPtr ScriptClassOf(const PPtr<Object>& script)
{
    Object* object = script;
    if (object == nullptr || !object->Is<MonoScript>())
        return nullptr;
    return static_cast<MonoScript*>(object)->GetClass();
}

bool SameScript(const GenericBinding& a, const GenericBinding& b)
{
    // Equal references settle it without resolving anything, which also covers two bindings that
    // both have no script. Past this point a missing class counts as different, so two unresolved
    // scripts do not merge.
    if (a.script == b.script)
        return true;
    ScriptingClassPtr classA = ScriptClassOf(a.script);
    return classA != nullptr && classA == ScriptClassOf(b.script);
}

// One animated value of the union. The index counts within its value type and stays -1 without a
// slot; values holds the constant floats of the first clip that had them.
struct Entry
{
    GenericBinding binding;
    uint32_t type;
    int32_t index;
    int32_t state;
    float values[4];
};

// Open addressing over cells holding entry indices; the hash keeps its low two bits clear.
class BindingSet
{
public:
    explicit BindingSet(dynamic_array<Entry>& entries) : m_Entries(entries), m_Cells(kMemTempAlloc), m_Used(0)
    {
        m_Cells.resize_with_value(64, kEmpty);
    }

    // The entry of the binding's value, added when new.
    Entry& Insert(const GenericBinding& binding)
    {
        // The reference points into the cell array, so the new index has to be stored through it
        // before Grow replaces that array.
        int32_t& cell = FindCell(binding);
        if (cell != kEmpty)
            return m_Entries[cell];
        Entry entry;
        entry.binding = binding;
        entry.type = kNoValueType;
        entry.index = -1;
        entry.state = kStateUnseen;
        std::fill(std::begin(entry.values), std::end(entry.values), 0.0f);
        cell = static_cast<int32_t>(m_Entries.size());
        m_Entries.push_back(entry);
        // Keeps at least half of the cells empty, which FindCell needs to end its search. With 64
        // cells the 33rd entry makes 66 > 64 and doubles them to 128.
        if (++m_Used * 2 > m_Cells.size())
            Grow();
        // The reference holds until the next Insert, which may move the entries.
        return m_Entries.back();
    }
    Entry* Find(const GenericBinding& binding)
    {
        const int32_t cell = FindCell(binding);
        return cell != kEmpty ? &m_Entries[cell] : nullptr;
    }

private:
    static constexpr int32_t kEmpty = -1;

    // Bindings that IsSameAnimatedValue treats as equal must hash alike. 0x20002 is 2 * 65537, the
    // mix of a quaternion attribute, and Euler bindings are given the same one. Type, script and
    // custom type are left to the comparison.
    static uint32_t Hash(const GenericBinding& binding)
    {
        const uint32_t mix = IsRotationAttribute(binding.attribute) ? 0x20002u : binding.attribute * 65537u;
        return (binding.path ^ mix) & ~3u;
    }
    int32_t& FindCell(const GenericBinding& binding)
    {
        const size_t mask = m_Cells.size() - 1;
        size_t cell = Hash(binding) & mask;
        // The step grows by one each time, so a search from cell 8 visits 8, 9, 11, 14 and so on.
        // With a power-of-two cell count this sequence reaches all cells, so an empty one is
        // found.
        for (size_t step = 1;; ++step)
        {
            int32_t& slot = m_Cells[cell];
            if (slot == kEmpty || IsSameAnimatedValue(m_Entries[slot].binding, binding))
                return slot;
            cell = (cell + step) & mask;
        }
    }
    void Grow()
    {
        dynamic_array<int32_t> old(kMemTempAlloc);
        old.swap(m_Cells);
        // Entries stay where they are and only their indices are placed again. The count must stay
        // a power of two, because FindCell uses size - 1 as its mask.
        m_Cells.resize_with_value(old.size() * 2, kEmpty);
        for (int32_t index : old)
            if (index != kEmpty)
                FindCell(m_Entries[index].binding) = index;
    }

    dynamic_array<Entry>& m_Entries;
    dynamic_array<int32_t> m_Cells;
    size_t m_Used;
};

int TransformFamily(uint32_t attribute)
{
    switch (attribute)
    {
    case kBindPosition:
        return 0;
    case kBindQuaternion:
    case kBindEuler:
        return 1;
    case kBindScale:
        return 2;
    default:
        return 3;
    }
}

// Sorts by state, then transforms before other values, then by family and path. Non-transform
// entries are all varying by now, so the order comes out as varying transforms, other values,
// constant transforms. The remaining keys make the slot order independent of the order of the
// clips, as far as the bindings differ in them.
bool EntryLess(const Entry& a, const Entry& b)
{
    if (a.state != b.state)
        return a.state > b.state;
    const bool transformA = IsTransformBinding(a.binding), transformB = IsTransformBinding(b.binding);
    if (transformA != transformB)
        return transformA;
    const GenericBinding& x = a.binding;
    const GenericBinding& y = b.binding;
    if (transformA)
    {
        const int familyA = TransformFamily(x.attribute), familyB = TransformFamily(y.attribute);
        if (familyA != familyB)
            return familyA < familyB;
        return x.path < y.path;
    }
    if (x.typeID != y.typeID)
        return x.typeID < y.typeID;
    if (x.isPPtrCurve != y.isPPtrCurve)
        return x.isPPtrCurve < y.isPPtrCurve;
    if (x.customType != y.customType)
        return x.customType < y.customType;
    if (x.path != y.path)
        return x.path < y.path;
    if (x.script.GetInstanceID() != y.script.GetInstanceID())
        return x.script.GetInstanceID() < y.script.GetInstanceID();
    return CanonicalAttribute(x.attribute) < CanonicalAttribute(y.attribute);
}

template <class T> T* AllocateArray(animcore::memory::RuntimeBaseAllocator& allocator, size_t count)
{
    // A null array therefore goes with a count of zero as well as with a failed allocation;
    // callers test the pointer before writing. The memory is not initialised.
    if (count == 0)
        return nullptr;
    return static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
}

// The clip's constant group holds the values of the curves at and after this index.
uint32_t FirstConstantCurve(const animcore::ClipMuscleConstant* muscle)
{
    // The largest value stands for a clip without muscle data, and ConstantValues tests for it
    // before doing arithmetic.
    if (muscle == nullptr || muscle->m_Clip.IsNull())
        return ~0u;
    const animcore::Clip& clip = *muscle->m_Clip;
    // Curves are numbered streamed first, then dense, then constant. With 5 streamed and 2 dense
    // curves the constant group starts at curve 7.
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

// Gives a pointer into the clip's own data, or null when the curve is not constant. With the group
// starting at 7 and holding 5 floats, a position at curve 9 needs 9 - 7 + 3 = 5 and fits, so the
// result is &data[2].
const float* ConstantValues(const animcore::ClipMuscleConstant* muscle, uint32_t curve, uint32_t width)
{
    const uint32_t first = FirstConstantCurve(muscle);
    if (first == ~0u || curve < first)
        return nullptr;
    const animcore::ConstantClip& constant = muscle->m_Clip->m_ConstantClip;
    if (curve - first + width > constant.curveCount)
        return nullptr;
    return &constant.data[curve - first];
}
} // namespace

bool IsSameAnimatedValue(const GenericBinding& a, const GenericBinding& b)
{
    if (a.path != b.path || a.typeID != b.typeID || a.isPPtrCurve != b.isPPtrCurve)
        return false;
    // The custom type is not compared for two rotations, since on an Euler curve it carries the
    // rotation order, which is kept per clip in m_RotationOrder.
    const bool rotations = IsRotationAttribute(a.attribute) && IsRotationAttribute(b.attribute);
    if (!rotations && (a.attribute != b.attribute || a.customType != b.customType))
        return false;
    return SameScript(a, b);
}

// Returns null only if the result struct cannot be made. Without a clip table it returns a zeroed
// struct, so a caller has to check clipTable too.
AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, uint32_t clipCount,
                                                 animcore::memory::RuntimeBaseAllocator& allocator)
{
    AnimationSetBindings* result = allocator.Construct<AnimationSetBindings>();
    if (result == nullptr)
        return nullptr;
    // Zeroes counts and pointers up front, so DestroyAnimationSetBindings can take a result that
    // was left early. The enum fields are not filled here and stay zero.
    std::memset(result, 0, sizeof(*result));
    animcore::AnimationSetClipTable* table = animcore::CreateAnimationSetClipTable(clipCount, allocator);
    result->clipTable = table;
    if (table == nullptr)
        return result;

    // Union, with the constant state of every transform value.
    dynamic_array<Entry> entries(kMemTempAlloc);
    BindingSet set(entries);
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        AnimationClip* clip = clips[c];
        table->clips[c].clip = clip;
        if (clip == nullptr)
            continue;
        const animcore::ClipMuscleConstant* muscle = clip->GetMuscleClip();
        table->clips[c].muscleClip = muscle;
        if (muscle != nullptr && clip->HasGenericRootTransform())
            table->hasRootMotion = 1;
        uint32_t curve = 0;
        for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings)
        {
            // An earlier clip may have added the value already; its state is then carried on from
            // there. A clip that lacks the binding leaves the state alone.
            Entry& entry = set.Insert(binding);
            const uint32_t width = BindingWidth(binding);
            // Null for values that are not transforms and for streamed or dense curves, and all of
            // these become varying.
            const float* values = IsTransformBinding(binding) ? ConstantValues(muscle, curve, width) : nullptr;
            if (values == nullptr)
                entry.state = kStateVarying;
            else if (entry.state == kStateUnseen)
            {
                std::copy(values, values + width, entry.values);
                entry.state = kStateConstant;
            }
            else if (entry.state == kStateConstant)
            {
                // Compares with the first clip's values, so small differences do not add up over
                // many clips. The negated test makes a NaN count as varying.
                for (uint32_t k = 0; k < width; ++k)
                    if (!(std::fabs(values[k] - entry.values[k]) <= 1e-6f))
                        entry.state = kStateVarying;
            }
            curve += width;
        }
    }

    std::stable_sort(entries.begin(), entries.end(), &EntryLess);
    // The set found entries by position; rebuild it over the sorted order.
    dynamic_array<Entry> sorted(kMemTempAlloc);
    // After the swap the cells of the first set no longer match the entries, so only the rebuilt
    // index may be used from here on.
    sorted.swap(entries);
    BindingSet index(entries);
    for (const Entry& entry : sorted)
        index.Insert(entry.binding) = entry;

    uint32_t positions = 0, rotations = 0, scales = 0, floats = 0, pptrs = 0, transforms = 0;
    int32_t varyingTransforms = 0;
    uint32_t constantFloats = 0;
    for (Entry& entry : entries)
    {
        const GenericBinding& binding = entry.binding;
        if (IsTransformBinding(binding))
        {
            const int family = TransformFamily(binding.attribute);
            // A transform attribute outside the known ones keeps index -1 and no type, so it takes
            // no slot; its curve is still counted in the clip.
            if (family == 3)
                continue;
            entry.type = family == 0 ? animcore::kPositionType
                                     : family == 1 ? animcore::kQuaternionType : animcore::kScaleType;
            // Each type numbers its values from 0 in sorted order. This index is separate from the
            // slot in the value array.
            entry.index = static_cast<int32_t>(family == 0 ? positions++ : family == 1 ? rotations++ : scales++);
            ++transforms;
            if (entry.state == kStateVarying)
                ++varyingTransforms;
            else
                constantFloats += family == 1 ? 4 : 3;
        }
        else if (binding.customType == kAnimatorAttributeBinding)
            continue;
        else if (binding.isPPtrCurve != 0)
        {
            entry.type = animcore::kIntType;
            entry.index = static_cast<int32_t>(pptrs++);
        }
        else
        {
            entry.type = animcore::kFloatType;
            entry.index = static_cast<int32_t>(floats++);
        }
    }

    // The value array constant: floats, enums, object references, transforms.
    const uint32_t valueCount = floats + pptrs + transforms;
    // Slots run floats, references, transforms: 5 floats, 2 references and 4 transforms take slots
    // 0 to 4, 5 to 6 and 7 to 10. Type, id and index are set per slot below.
    table->valueArrayConstant = animcore::CreateValueArrayConstantOfType(animcore::kFloatType, valueCount, allocator);
    result->genericBindingCount = floats;
    result->genericBindings = AllocateArray<GenericBinding>(allocator, floats);
    result->pptrBindingCount = pptrs;
    result->pptrBindings = AllocateArray<GenericBinding>(allocator, pptrs);
    result->transformBindingCount = transforms;
    result->transformBindings = AllocateArray<AnimationSetTransformBinding>(allocator, transforms);
    result->varyingTransformCount = varyingTransforms;
    result->constantTransformValueCount = constantFloats;
    result->constantTransformValues = AllocateArray<float>(allocator, constantFloats);
    if (table->valueArrayConstant != nullptr && table->valueArrayConstant->m_Count == valueCount)
    {
        animcore::ValueConstant* values = table->valueArrayConstant->m_ValueArray.Get();
        uint32_t transformCursor = floats + pptrs, transformIndex = 0, constantCursor = 0;
        for (const Entry& entry : entries)
        {
            if (entry.type == kNoValueType)
                continue;
            const GenericBinding& binding = entry.binding;
            uint32_t slot;
            if (entry.type == animcore::kFloatType)
            {
                slot = static_cast<uint32_t>(entry.index);
                if (result->genericBindings != nullptr)
                    result->genericBindings[entry.index] = binding;
            }
            else if (entry.type == animcore::kIntType)
            {
                slot = floats + static_cast<uint32_t>(entry.index);
                if (result->pptrBindings != nullptr)
                    result->pptrBindings[entry.index] = binding;
            }
            else
            {
                // Follows the sorted order, so the varying transforms take the first transform
                // slots and the constant values are packed in the same order as their bindings.
                slot = transformCursor++;
                if (result->transformBindings != nullptr)
                    result->transformBindings[transformIndex] =
                        AnimationSetTransformBinding{binding.path, CanonicalAttribute(binding.attribute)};
                ++transformIndex;
                if (entry.state != kStateVarying && result->constantTransformValues != nullptr)
                {
                    const uint32_t width = entry.type == animcore::kQuaternionType ? 4 : 3;
                    std::copy(entry.values, entry.values + width, result->constantTransformValues + constantCursor);
                    constantCursor += width;
                }
            }
            // Floats and references are identified by attribute hash, transforms by path hash.
            values[slot].m_ID = entry.type == animcore::kFloatType || entry.type == animcore::kIntType ? binding.attribute
                                                                                                       : binding.path;
            values[slot].m_Type = entry.type;
            values[slot].m_Index = static_cast<uint32_t>(entry.index);
        }
        uint32_t crc = Crc32Begin();
        static const char kGravityWeight[] = "GravityWeight";
        // Hashes the name without its terminating zero, to be matched against the ids set above.
        Crc32Update(crc, kGravityWeight, kGravityWeight + sizeof(kGravityWeight) - 1);
        table->gravityWeightIndex = animcore::FindValueIndex(table->valueArrayConstant, Crc32End(crc));
    }

    // Per clip, where its curves land.
    animcore::ValueArray layout;
    layout.m_PositionCount = positions;
    layout.m_QuaternionCount = rotations;
    layout.m_ScaleCount = scales;
    layout.m_FloatCount = floats;
    layout.m_IntCount = pptrs;
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        animcore::AnimationSetClip& setClip = table->clips[c];
        setClip.bindings = animcore::CreateClipBindings(layout, allocator);
        if (setClip.clip == nullptr || setClip.bindings == nullptr)
            continue;
        animcore::ClipBindings& maps = *setClip.bindings;
        // Object-reference curves key indices into the clip's object list; a reference is an
        // instance id, read at the clip playable's stride.
        static_assert(sizeof(PPtr<Object>) == sizeof(int32_t), "the clip playable reads the ids at a stride of 4");
        const dynamic_array<PPtr<Object>>& objects = setClip.clip->GetBindingConstant().pptrCurveMapping;
        // The maps borrow the clip's array and do not copy it, so the array has to stay in place
        // while the maps are in use.
        maps.m_ObjectTable = objects.empty() ? nullptr : reinterpret_cast<const uint8_t*>(objects.data());
        maps.m_ObjectCount = static_cast<uint32_t>(objects.size());
        uint32_t curve = 0, used = 0;
        for (const GenericBinding& binding : setClip.clip->GetBindingConstant().genericBindings)
        {
            const Entry* entry = index.Find(binding);
            // Positions are stored in 16 bits, so a clip's curve offsets have to stay at or below
            // 32767.
            const int16_t at = static_cast<int16_t>(curve);
            if (entry != nullptr && entry->index >= 0)
            {
                const int32_t i = entry->index;
                switch (entry->type)
                {
                case animcore::kPositionType:
                    maps.m_PositionIndex[i] = at;
                    break;
                case animcore::kQuaternionType:
                    // The shared slot is a quaternion, but this clip may supply Euler angles, so
                    // the curve goes into a separate map together with its rotation order.
                    if (binding.attribute == kBindEuler)
                    {
                        maps.m_EulerIndex[i] = at;
                        maps.m_RotationOrder[i] = binding.customType;
                    }
                    else
                        maps.m_QuaternionIndex[i] = at;
                    break;
                case animcore::kScaleType:
                    maps.m_ScaleIndex[i] = at;
                    break;
                case animcore::kFloatType:
                    maps.m_FloatIndex[i] = at;
                    break;
                case animcore::kIntType:
                    maps.m_IntIndex[i] = at;
                    maps.m_IntIsObjectReference[i] = binding.isPPtrCurve != 0 ? 1 : 0;
                    break;
                default:
                    break;
                }
            }
            // Here the attribute is itself a value index, so attribute 41 means that at least 42
            // values are in use.
            if (!IsTransformBinding(binding) && binding.customType == kAnimatorAttributeBinding)
                used = std::max(used, binding.attribute + 1);
            curve += BindingWidth(binding);
        }
        setClip.totalUsedValueCount = std::max(used, curve);
    }
    return result;
}

// The allocator must be the one given to CreateAnimationSetBindings. The struct goes last, since
// its fields are read up to then.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, animcore::memory::RuntimeBaseAllocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.DeallocateIfNotNull(bindings->genericBindings);
    allocator.DeallocateIfNotNull(bindings->enumBindings);
    allocator.DeallocateIfNotNull(bindings->pptrBindings);
    allocator.DeallocateIfNotNull(bindings->transformBindings);
    allocator.DeallocateIfNotNull(bindings->constantTransformValues);
    animcore::DestroyAnimationSetClipTable(bindings->clipTable, allocator);
    allocator.Destroy(bindings);
}
