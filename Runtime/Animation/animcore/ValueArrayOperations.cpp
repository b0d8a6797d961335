/*
 * Allocates value arrays with their masks and weights, and blends them entry by entry. A blend
 * starts with a cleared written mask, takes one weighted add per input, and ends with a complete
 * step that fills missing weight from defaults and normalises rotations. Layers are then stacked
 * with the layer blend, which builds on what earlier layers wrote or else on the defaults. The
 * subtract functions turn a pose into a difference that an additive layer can put back.
 * Whole-array, float-only and single-transform forms follow the same rules, so a caller can handle
 * transforms one at a time and floats in bulk.
 */
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Animation/animcore/InPlaceAllocator.h"

namespace animcore
{
namespace
{
// The alignment must be a power of two, because the mask clears its low bits: 20 aligned to 16 is
// (20 + 15) & ~15 = 32.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

// Hamilton product in the order the blends are specified in, term by term.
float4 QuatProduct(const float4& a, const float4& b)
{
    // The order of the factors matters: with unit quaternions, a * b turns by b first and then by
    // a, so b acts in a's local frame.
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The conjugate is the inverse only for a quaternion of length one.
float4 Conjugate(const float4& q)
{
    return float4(-q.x, -q.y, -q.z, q.w);
}

// Negated when the dot product's sign bit is set (so -0 negates as well).
float4 AlignTo(const float4& q, const float4& reference)
{
    // q and -q are the same rotation, but adding them cancels out. Bringing q to the reference's
    // side before a sum avoids that and makes the blend take the shorter way round.
    return std::signbit(dot(q, reference)) ? float4(-q.x, -q.y, -q.z, -q.w) : q;
}

// The rotation weakened by the factor w.
float4 Scaled(const float4& q, float w)
{
    // Only the vector part is scaled, so the tangent of the half angle shrinks by w, not the angle
    // itself. A quarter turn (0.707, 0, 0, 0.707) at w = 0.5 becomes (0.447, 0, 0, 0.894), about
    // 53 degrees rather than 45. At w = 0 no rotation is left, and at w = 1 the result is q
    // normalised.
    return ValueArrayNormalizeRotation(float4(w * q.x, w * q.y, w * q.z, q.w));
}


// The fourth float is carried over unscaled, since it is no part of the value.
float3 Weighted(float w, const float3& v)
{
    float3 r(w * v.x, w * v.y, w * v.z);
    r.pad = v.pad;
    return r;
}
// The result takes its fourth float from a, so the order of the arguments matters for that lane.
float3 Sum(const float3& a, const float3& b)
{
    float3 r(a.x + b.x, a.y + b.y, a.z + b.z);
    r.pad = a.pad;
    return r;
}
// As in Sum, the fourth float comes from a and is not subtracted.
float3 Difference(const float3& a, const float3& b)
{
    float3 r(a.x - b.x, a.y - b.y, a.z - b.z);
    r.pad = a.pad;
    return r;
}

// Element kernels, shared by the whole-array and single-transform forms. V is float3 (positions,
// scales); rotations and integers have their own.
template <class V> void WeightedAddLinear(const V& src, V& dst, uint8_t& written, float& weight, float w)
{
    // A cleared flag means that dst and weight still hold leftovers from an earlier blend.
    // Starting them afresh here is why callers need to clear only the written flags between
    // blends, not the values or the weights.
    if (written == 0)
    {
        weight = 0.0f;
        dst = V();
        written = 1;
    }
    weight += w;
    dst = Sum(dst, Weighted(w, src));
}

#if defined(__SSE2__)
// Positions and scales in one register: the same sums lane by lane, the fourth lane keeping dst's
// pad as Sum does.
template <> void WeightedAddLinear<float3>(const float3& src, float3& dst, uint8_t& written, float& weight, float w)
{
    if (written == 0)
    {
        weight = 0.0f;
        dst = float3();
        written = 1;
    }
    weight += w;
    // The aligned load and store need both slots on 16-byte boundaries; an unaligned slot would
    // fault.
    const __m128 d = _mm_load_ps(&dst.x);
    const __m128 sum = _mm_add_ps(d, _mm_mul_ps(_mm_set1_ps(w), _mm_load_ps(&src.x)));
    // _mm_set_epi32 lists the highest lane first, so the zero falls on the fourth lane and x, y
    // and z are selected.
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    // Takes the sum where the mask is set and dst's old bits where it is clear, which drops
    // whatever src held in its fourth lane.
    _mm_store_ps(&dst.x, _mm_or_ps(_mm_and_ps(xyz, sum), _mm_andnot_ps(xyz, d)));
}
#endif

// The sum is left unnormalised so that later inputs still count by their weight; CompleteRotation
// brings it to length one. Inputs q and -q at 0.5 each add up to q or -q, not to zero, because the
// second is aligned to the running sum.
void WeightedAddRotation(const float4& src, float4& dst, uint8_t& written, float& weight, float w)
{
    if (written == 0)
    {
        weight = 0.0f;
        dst = float4();
        written = 1;
    }
    weight += w;
    // Alignment is against the sum so far, so the order of the inputs can affect the result when
    // they lie far apart.
    dst = dst + AlignTo(src, dst) * w;
}

// The heaviest input wins; an equal weight keeps the earlier one.
void WeightedAddInteger(int32_t src, int32_t& dst, uint8_t& written, float& weight, float w)
{
    if (written == 0)
    {
        // Starting below zero lets a first input of weight 0 still be taken, where a start at 0
        // would fail the strict comparison below.
        weight = -1.0f;
        dst = 0;
        written = 1;
    }
    if (weight < w)
    {
        weight = w;
        dst = src;
    }
}

// The weight missing from 1 goes to the default: 4 added at 0.75 leaves 3, and a default of 8
// makes it 3 + 0.25 * 8 = 5. A sum of 1 or more is left as it is and is not scaled back.
template <class V> void CompleteLinear(const V* defaults, float weight, V& dst)
{
    if (defaults != nullptr && weight < 1.0f)
        dst = Sum(dst, Weighted(1.0f - weight, *defaults));
}

// Normalising comes last and also happens without defaults, because a weighted sum of quaternions
// is in general not of length one.
void CompleteRotation(const float4* defaults, float weight, float4& dst)
{
    if (defaults != nullptr && weight < 1.0f)
        dst = dst + AlignTo(*defaults, dst) * (1.0f - weight);
    dst = ValueArrayNormalizeRotation(dst);
}

// With s = 2, base = 10 and w = 0.5, an additive layer gives 10 + 1 = 11 and an overriding one 10
// + 0.5 * (2 - 10) = 6. An overriding weight of 1 or more copies s exactly, free of rounding; an
// additive weight is not limited.
void LayerBlendVector(const float3& s, const float3& base, bool additive, float w, float3& dst)
{
    if (additive)
        dst = Sum(Weighted(w, s), base);
    else if (w < 1.0f)
        dst = Sum(base, Weighted(w, Difference(s, base)));
    else
        dst = s;
}

// An additive layer turns within the base's own frame, since the weakened s is the right-hand
// factor. An overriding one moves in a straight line from base towards s and normalises the
// result. At a weight of 1 or more s is copied without normalising, so it should already have
// length one.
void LayerBlendRotation(const float4& s, const float4& base, bool additive, float w, float4& dst)
{
    if (additive)
        dst = QuatProduct(base, Scaled(s, w));
    else if (w < 1.0f)
        dst = ValueArrayNormalizeRotation(base + (AlignTo(s, base) - base) * w);
    else
        dst = s;
}

void LayerBlendInteger(int32_t s, int32_t base, float w, int32_t& dst, uint8_t& written)
{
    // Integers cannot be mixed, so the layer takes over only above half weight; at exactly 0.5 the
    // base stays.
    if (w > 0.5f)
    {
        dst = s;
        written = 1;
    }
    else
    {
        dst = base;
        written = 0;
    }
}

// The result is what must follow reference to reach value: for unit inputs, QuatProduct(reference,
// result) gives value back up to sign. This matches the factor order of the additive branch in
// LayerBlendRotation.
float4 SubtractRotation(const float4& reference, const float4& value)
{
    return ValueArrayNormalizeRotation(QuatProduct(Conjugate(reference), value));
}

// The step from b to a is taken in b's frame, weakened by w and applied in dst's frame. For unit
// rotations, dst equal to b and w = 1 lead to a.
float4 AddWeightedDeltaRotation(const float4& a, const float4& b, const float4& dst, float w)
{
    return ValueArrayNormalizeRotation(QuatProduct(dst, Scaled(QuatProduct(Conjugate(b), a), w)));
}

// With a = 5, b = 3, dst = 10 and w = 0.5 the result is 10 + 0.5 * 2 = 11. dst's fourth float is
// kept.
float3 AddWeightedDeltaVector(const float3& a, const float3& b, const float3& dst, float w)
{
    return Sum(dst, Weighted(w, Difference(a, b)));
}

// Sizes of the typed arrays a constant declares (triggers are kept with the bools).
struct TypeCounts
{
    uint32_t positions = 0, rotations = 0, scales = 0, floats = 0, ints = 0, bools = 0;
};

// Sizes come from the number of entries per type, not from their m_Index, so the indices of a type
// must stay below that type's count. A null constant counts as one without entries, and entries of
// an unknown type get no storage.
TypeCounts CountTypes(const ValueArrayConstant* constant)
{
    TypeCounts counts;
    if (constant == nullptr)
        return counts;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        switch (constant->m_ValueArray[i].m_Type)
        {
            case kPositionType: ++counts.positions; break;
            case kQuaternionType: ++counts.rotations; break;
            case kScaleType: ++counts.scales; break;
            case kFloatType: ++counts.floats; break;
            case kIntType: ++counts.ints; break;
            case kBoolType:
            case kTriggerType: ++counts.bools; break;
            default: break;
        }
    }
    return counts;
}

// The caller must have sized the block for every array carved from it. An empty array gets a null
// pointer and takes no room.
template <class T> void Carve(memory::InPlaceAllocator& block, uint32_t count, uint32_t& countField, OffsetPtr<T>& data)
{
    countField = count;
    data.Set(count != 0 ? static_cast<T*>(block.Allocate(count * sizeof(T), alignof(T))) : nullptr);
}

// A null data pointer is fine when count is 0, as Carve leaves it for an empty array.
template <class T> void FillArray(T* data, uint32_t count, const T& value)
{
    for (uint32_t i = 0; i < count; ++i)
        data[i] = value;
}

// Copies as many entries as both sides have; the rest of a longer destination keeps its values.
// The arrays must not overlap, because memcpy does not allow it.
template <class T> void CopyPrefix(uint32_t srcCount, const OffsetPtr<T>& src, uint32_t dstCount, const OffsetPtr<T>& dst)
{
    const uint32_t count = std::min(srcCount, dstCount);
    // Skipped for an empty side, whose pointer may be null.
    if (count != 0)
        std::memcpy(static_cast<void*>(dst.Get()), src.Get(), count * sizeof(T));
}

// The count is the destination's, so src and mask must have at least as many entries.
template <class T> void CopyWhereSet(uint32_t count, const OffsetPtr<T>& src, const OffsetPtr<T>& dst,
                                     const OffsetPtr<uint8_t>& mask)
{
    for (uint32_t i = 0; i < count; ++i)
        if (mask[i] != 0)
            dst[i] = src[i];
}

// The flag arrays of a mask, in member order: positions, rotations, scales, floats, integers.
template <class Mask, class Function> void ForEachFlagArray(Mask& mask, Function function)
{
    // The arrays are reached by name, so the visiting order is the same for masks and for weights,
    // although ValueArrayWeight declares its integers before its floats. CombineMasks and
    // DestroyCompanion depend on this order.
    function(mask.m_PositionCount, mask.m_PositionValues);
    function(mask.m_QuaternionCount, mask.m_QuaternionValues);
    function(mask.m_ScaleCount, mask.m_ScaleValues);
    function(mask.m_FloatCount, mask.m_FloatValues);
    function(mask.m_IntCount, mask.m_IntValues);
}

void CopyMappedEntry(const ValueConstant& from, const ValueArray& src, const ValueConstant& to, ValueArray& dst)
{
    // The type codes must be equal. A bool and a trigger do not match here, even though both live
    // in the bool array.
    if (from.m_Type != to.m_Type)
        return;
    switch (from.m_Type)
    {
        case kFloatType: dst.m_FloatValues[to.m_Index] = src.m_FloatValues[from.m_Index]; break;
        case kIntType: dst.m_IntValues[to.m_Index] = src.m_IntValues[from.m_Index]; break;
        case kBoolType:
        case kTriggerType: dst.m_BoolValues[to.m_Index] = src.m_BoolValues[from.m_Index]; break;
        case kPositionType: dst.m_PositionValues[to.m_Index] = src.m_PositionValues[from.m_Index]; break;
        case kQuaternionType: dst.m_QuaternionValues[to.m_Index] = src.m_QuaternionValues[from.m_Index]; break;
        case kScaleType: dst.m_ScaleValues[to.m_Index] = src.m_ScaleValues[from.m_Index]; break;
        default: break;
    }
}

float3 ToSlot(const float3& v)
{
    return float3(v.x, v.y, v.z);
}
} // namespace

// Scales q to length one and keeps its sign: (0, 0, 0, 0.5) becomes (0, 0, 0, 1), and (0, 0, 0,
// -0.5) becomes (0, 0, 0, -1), the same rotation.
float4 ValueArrayNormalizeRotation(const float4& q)
{
    const float lengthSquared = dot(q, q);
    // A blend whose inputs cancel out (or that had none) leaves a zero sum: 1/0 would spread NaN.
    if (lengthSquared == 0.0f)
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    return q * (1.0f / std::sqrt(lengthSquared));
}

// Header and arrays share one allocation. The arrays follow in order of falling alignment, so no
// gaps arise between them and the size can be summed up front. Two positions, one rotation, three
// floats and one bool need 3 * 16 + 3 * 4 + 1 = 61 bytes after the header. The result is null when
// the allocation fails.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    const TypeCounts counts = CountTypes(constant);
    // Rounded up because the first 16-byte slot can start only at a multiple of 16 after the
    // header.
    size_t size = AlignUp(sizeof(ValueArray), 16);
    // A float3 slot takes the room of a float4, its fourth float included.
    size += (static_cast<size_t>(counts.positions) + counts.rotations + counts.scales) * sizeof(float4);
    size += static_cast<size_t>(counts.floats) * sizeof(float) + static_cast<size_t>(counts.ints) * sizeof(int32_t);
    size += counts.bools;
    void* memory = allocator.Allocate(size, 64);
    if (memory == nullptr)
        return nullptr;
    memory::InPlaceAllocator block(memory, size);
    // The header comes first in the block, so the pointer returned is also the one to deallocate.
    ValueArray* values = new (block.Allocate(sizeof(ValueArray), 64)) ValueArray();
    // The order of these calls must follow the alignment order that the size was computed for.
    Carve(block, counts.positions, values->m_PositionCount, values->m_PositionValues);
    Carve(block, counts.rotations, values->m_QuaternionCount, values->m_QuaternionValues);
    Carve(block, counts.scales, values->m_ScaleCount, values->m_ScaleValues);
    Carve(block, counts.floats, values->m_FloatCount, values->m_FloatValues);
    Carve(block, counts.ints, values->m_IntCount, values->m_IntValues);
    Carve(block, counts.bools, values->m_BoolCount, values->m_BoolValues);
    // The starting values form a neutral pose: no offset, no rotation and a scale of one. Zeroed
    // memory would give an invalid rotation and a scale of zero.
    FillArray(values->m_PositionValues.Get(), counts.positions, float3(0.0f, 0.0f, 0.0f));
    FillArray(values->m_QuaternionValues.Get(), counts.rotations, float4(0.0f, 0.0f, 0.0f, 1.0f));
    FillArray(values->m_ScaleValues.Get(), counts.scales, float3(1.0f, 1.0f, 1.0f));
    FillArray(values->m_FloatValues.Get(), counts.floats, 0.0f);
    FillArray(values->m_IntValues.Get(), counts.ints, 0);
    FillArray(values->m_BoolValues.Get(), counts.bools, false);
    return values;
}

// One call frees the arrays too, as they lie in the header's block. This fits the results of
// CreateValueArray and CreateFloatValueArray.
void DestroyValueArray(ValueArray* values, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(values);
}

// The constant's other types are ignored and their counts stay 0, so operations that loop over
// this array's own counts pass over them. Such an array can therefore serve as a destination where
// the float values alone matter.
ValueArray* CreateFloatValueArray(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    const TypeCounts counts = CountTypes(constant);
    // No rounding is needed here, because floats can follow the header directly.
    const size_t size = sizeof(ValueArray) + static_cast<size_t>(counts.floats) * sizeof(float);
    void* memory = allocator.Allocate(size, 64);
    if (memory == nullptr)
        return nullptr;
    memory::InPlaceAllocator block(memory, size);
    ValueArray* values = new (block.Allocate(sizeof(ValueArray), 64)) ValueArray();
    Carve(block, counts.floats, values->m_FloatCount, values->m_FloatValues);
    FillArray(values->m_FloatValues.Get(), counts.floats, 0.0f);
    return values;
}

// For arrays whose positions, rotations and scales were each allocated on their own. It must not
// be given a result of CreateValueArray, where those pointers lie inside the header's block.
// Float, integer and bool arrays are not released here.
void DestroyTransformValueArray(ValueArray* values, memory::RuntimeBaseAllocator& allocator)
{
    if (values == nullptr)
        return;
    // The arrays go first, since their pointers are read from the header.
    allocator.DeallocateIfNotNull(values->m_PositionValues.Get());
    allocator.DeallocateIfNotNull(values->m_QuaternionValues.Get());
    allocator.DeallocateIfNotNull(values->m_ScaleValues.Get());
    allocator.Deallocate(values);
}

namespace
{
// A header and one zeroed block of per-entry elements for the constant's entries. Inside the block the
// kinds follow the value array's order (floats before integers), whatever the record's field order.
template <class Record>
Record* CreateCompanion(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    Record* record = allocator.Construct<Record>();
    if (record == nullptr)
        return nullptr;
    using Element = typename decltype(record->m_PositionValues)::value_type;
    const TypeCounts counts = CountTypes(constant);
    // This order must match the one in ForEachFlagArray, because DestroyCompanion finds the start
    // of the block by it.
    const uint32_t order[5] = {counts.positions, counts.rotations, counts.scales, counts.floats, counts.ints};
    OffsetPtr<Element>* const arrays[5] = {&record->m_PositionValues, &record->m_QuaternionValues,
                                           &record->m_ScaleValues, &record->m_FloatValues, &record->m_IntValues};
    uint32_t* const countFields[5] = {&record->m_PositionCount, &record->m_QuaternionCount, &record->m_ScaleCount,
                                      &record->m_FloatCount, &record->m_IntCount};
    size_t total = 0;
    for (int i = 0; i < 5; ++i)
        total += order[i];
    Element* block = nullptr;
    if (total != 0)
    {
        block = static_cast<Element*>(allocator.Allocate(total * sizeof(Element), alignof(Element)));
        if (block == nullptr)
        {
            // The header is given back too, so a failed call leaves nothing allocated.
            allocator.Deallocate(record);
            return nullptr;
        }
        // Zero bytes read as cleared flags in a mask and as 0.0f in a weight record.
        std::memset(static_cast<void*>(block), 0, total * sizeof(Element));
    }
    // The offset counts elements, not bytes. Counts of 2, 1, 0, 3 and 0 place the positions at 0,
    // the rotations at 2 and the floats at 3.
    size_t offset = 0;
    for (int i = 0; i < 5; ++i)
    {
        *countFields[i] = order[i];
        // An empty kind must be null rather than point at its neighbour's start; DestroyCompanion
        // skips null arrays.
        arrays[i]->Set(order[i] != 0 ? block + offset : nullptr);
        offset += order[i];
    }
    return record;
}

// The first present array of a companion is the start of its one block.
template <class Record> void DestroyCompanion(Record* record, memory::RuntimeBaseAllocator& allocator)
{
    if (record == nullptr)
        return;
    void* block = nullptr;
    // Positions may be absent, so the search goes on to the first array that is not null; its
    // offset in the block is 0.
    ForEachFlagArray(*record,
                     [&](uint32_t, auto& data)
                     {
                         if (block == nullptr && data.Get() != nullptr)
                             block = data.Get();
                     });
    // With no entries there was no block, and block is still null here.
    allocator.DeallocateIfNotNull(block);
    allocator.Deallocate(record);
}
} // namespace

// The flags start cleared, so a new mask can serve at once as the written mask of a blend. Bools
// and triggers get no flags.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    return CreateCompanion<ValueArrayMask>(constant, allocator);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::RuntimeBaseAllocator& allocator)
{
    DestroyCompanion(mask, allocator);
}

// The sums start at 0, but a blend does not rely on that: the first contribution to an entry
// resets its sum.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    return CreateCompanion<ValueArrayWeight>(constant, allocator);
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::RuntimeBaseAllocator& allocator)
{
    DestroyCompanion(weights, allocator);
}

namespace
{
// Empties the constant first, so that a failure leaves it with count 0 and a null array. The
// pointer it held is overwritten and not released, so it must not own an array. New entries are
// uninitialised and must be written by the caller. A count of 0 is a success.
bool FillConstantEntries(ValueArrayConstant& constant, uint32_t count, memory::RuntimeBaseAllocator& allocator)
{
    constant.m_Count = 0;
    constant.m_ValueArray.Set(nullptr);
    if (count == 0)
        return true;
    ValueConstant* entries = static_cast<ValueConstant*>(allocator.Allocate(count * sizeof(ValueConstant), 4));
    if (entries == nullptr)
        return false;
    constant.m_Count = count;
    constant.m_ValueArray.Set(entries);
    return true;
}
} // namespace

// Copies the first count entries: from a source of five, a count of 3 takes the first three and a
// count of 8 takes five. A null source gives an empty clone, and null comes back only when an
// allocation fails. The clone has its own entries and is released with DestroyValueArrayConstant.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant* constant, uint32_t count,
                                            memory::RuntimeBaseAllocator& allocator)
{
    ValueArrayConstant* clone = allocator.Construct<ValueArrayConstant>();
    if (clone == nullptr)
        return nullptr;
    // Never more entries than the source has.
    count = constant != nullptr ? std::min(count, constant->m_Count) : 0;
    if (!FillConstantEntries(*clone, count, allocator))
    {
        allocator.Deallocate(clone);
        return nullptr;
    }
    // The source may be null when count is 0, so it must not be touched then.
    if (count != 0)
        std::memcpy(clone->m_ValueArray.Get(), constant->m_ValueArray.Get(), count * sizeof(ValueConstant));
    return clone;
}

// Expects the record and its entries as two separate allocations, as CloneValueArrayConstant and
// CreateValueArrayConstantOfType make them.
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.DeallocateIfNotNull(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// Entry i gets slot i of the one type and the ID 0. The entries share that ID, so they are told
// apart by position and not through FindValueIndex. If the allocation fails the constant stays
// empty and nothing is reported; m_Count shows it.
void InitValueArrayConstantOfType(ValueArrayConstant& constant, uint32_t type, uint32_t count,
                                  memory::RuntimeBaseAllocator& allocator)
{
    if (!FillConstantEntries(constant, count, allocator))
        return;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
        constant.m_ValueArray[i] = ValueConstant{0, type, i};
}

// Null means that the record itself could not be allocated. If only the entries failed, the result
// is a constant with m_Count 0.
ValueArrayConstant* CreateValueArrayConstantOfType(uint32_t type, uint32_t count,
                                                   memory::RuntimeBaseAllocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    if (constant != nullptr)
        InitValueArrayConstantOfType(*constant, type, count, allocator);
    return constant;
}

// Returns the position in m_ValueArray, not the slot; the slot is that entry's m_Index. Among
// entries with the same ID the first wins, and -1 means not found or no constant.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (constant->m_ValueArray[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Arrays of different sizes are allowed: each kind is copied up to the smaller count, bools
// included.
void ValueArrayCopy(const ValueArray& src, ValueArray& dst)
{
    CopyPrefix(src.m_PositionCount, src.m_PositionValues, dst.m_PositionCount, dst.m_PositionValues);
    CopyPrefix(src.m_QuaternionCount, src.m_QuaternionValues, dst.m_QuaternionCount, dst.m_QuaternionValues);
    CopyPrefix(src.m_ScaleCount, src.m_ScaleValues, dst.m_ScaleCount, dst.m_ScaleValues);
    CopyPrefix(src.m_FloatCount, src.m_FloatValues, dst.m_FloatCount, dst.m_FloatValues);
    CopyPrefix(src.m_IntCount, src.m_IntValues, dst.m_IntCount, dst.m_IntValues);
    CopyPrefix(src.m_BoolCount, src.m_BoolValues, dst.m_BoolCount, dst.m_BoolValues);
}

// Bools are left alone, because a mask has no flags for them. Both src and mask must be at least
// as large as dst.
void ValueArrayCopyMasked(const ValueArray& src, ValueArray& dst, const ValueArrayMask& mask)
{
    CopyWhereSet(dst.m_PositionCount, src.m_PositionValues, dst.m_PositionValues, mask.m_PositionValues);
    CopyWhereSet(dst.m_QuaternionCount, src.m_QuaternionValues, dst.m_QuaternionValues, mask.m_QuaternionValues);
    CopyWhereSet(dst.m_ScaleCount, src.m_ScaleValues, dst.m_ScaleValues, mask.m_ScaleValues);
    CopyWhereSet(dst.m_FloatCount, src.m_FloatValues, dst.m_FloatValues, mask.m_FloatValues);
    CopyWhereSet(dst.m_IntCount, src.m_IntValues, dst.m_IntValues, mask.m_IntValues);
}

// The map has one element per destination entry, holding a position in the source constant or -1
// to leave the destination value as it is. Several destination entries may read the same source
// entry.
void ValueArrayPullMapped(const ValueArrayConstant& srcConstant, const ValueArray& src,
                          const ValueArrayConstant& dstConstant, ValueArray& dst, const int32_t* map)
{
    for (uint32_t i = 0; i < dstConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyMappedEntry(srcConstant.m_ValueArray[map[i]], src, dstConstant.m_ValueArray[i], dst);
}

// The reverse of the pull: the map has one element per source entry and names a destination entry,
// or -1 for none. If two source entries name the same destination, the later one stays.
void ValueArrayPushMapped(const ValueArrayConstant& srcConstant, const ValueArray& src,
                          const ValueArrayConstant& dstConstant, ValueArray& dst, const int32_t* map)
{
    for (uint32_t i = 0; i < srcConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyMappedEntry(srcConstant.m_ValueArray[i], src, dstConstant.m_ValueArray[map[i]], dst);
}

void ValueArrayMaskFill(ValueArrayMask& mask, uint8_t value)
{
    // The value is stored as given; whoever reads a mask tests it against 0.
    ForEachFlagArray(mask, [value](uint32_t count, OffsetPtr<uint8_t>& data) {
        if (count != 0)
            std::memset(data.Get(), value, count);
    });
}

void ValueArrayMaskClear(ValueArrayMask& mask)
{
    ValueArrayMaskFill(mask, 0);
}

namespace
{
// The operation gets the destination's flag first and the source's second. The counts are the
// destination's, so the source must be at least as large.
template <class Operation> void CombineMasks(const ValueArrayMask& src, ValueArrayMask& dst, Operation operation)
{
    // Listed in the visiting order of ForEachFlagArray, since which advances by one per visited
    // array. A different order would combine flags of different kinds.
    const OffsetPtr<uint8_t>* sources[5] = {&src.m_PositionValues, &src.m_QuaternionValues, &src.m_ScaleValues,
                                            &src.m_FloatValues, &src.m_IntValues};
    int which = 0;
    ForEachFlagArray(dst, [&](uint32_t count, OffsetPtr<uint8_t>& data) {
        const uint8_t* from = sources[which++]->Get();
        uint8_t* to = data.Get();
        for (uint32_t i = 0; i < count; ++i)
            to[i] = operation(to[i], from[i]);
    });
}
} // namespace

void ValueArrayMaskCopy(const ValueArrayMask& src, ValueArrayMask& dst)
{
    // Flags are taken over with their exact value, whereas the Or and And forms reduce them to 0
    // or 1.
    CombineMasks(src, dst, [](uint8_t, uint8_t s) { return s; });
}

void ValueArrayMaskOr(const ValueArrayMask& src, ValueArrayMask& dst)
{
    CombineMasks(src, dst, [](uint8_t d, uint8_t s) { return static_cast<uint8_t>((d != 0 || s != 0) ? 1 : 0); });
}

void ValueArrayMaskAnd(const ValueArrayMask& src, ValueArrayMask& dst)
{
    CombineMasks(src, dst, [](uint8_t d, uint8_t s) { return static_cast<uint8_t>((d != 0 && s != 0) ? 1 : 0); });
}

// Any nonzero flag counts as set, so both 1 and 255 become 0. Inverting twice therefore gives a
// mask of plain 0 and 1.
void ValueArrayMaskInvert(ValueArrayMask& mask)
{
    ForEachFlagArray(mask, [](uint32_t count, OffsetPtr<uint8_t>& data) {
        for (uint32_t i = 0; i < count; ++i)
            data[i] = data[i] != 0 ? 0 : 1;
    });
}

// A fill of 1 makes the complete step add no defaults, since it adds them only below 1.
void ValueArrayWeightFill(ValueArrayWeight& weights, float value)
{
    ForEachFlagArray(weights, [value](uint32_t count, OffsetPtr<float>& data) { FillArray(data.Get(), count, value); });
}

namespace
{
// The arrays' places read once: stores through the element pointers could alias the offsets,
// which would otherwise be read again for every element.
template <class V, class Add>
void WeightedAddRun(uint32_t count, const OffsetPtr<V>& src, const OffsetPtr<uint8_t>& selected, OffsetPtr<V>& dst,
                    OffsetPtr<uint8_t>& written, OffsetPtr<float>& sums, float weight, Add add)
{
    // An empty kind has null arrays, so there is nothing to read.
    if (count == 0)
        return;
    const V* from = src.Get();
    const uint8_t* mask = selected.Get();
    V* to = dst.Get();
    uint8_t* flags = written.Get();
    float* total = sums.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (mask[i] != 0)
            add(from[i], to[i], flags[i], total[i], weight);
}
} // namespace

// Clear dstWritten before the first input, call this once per input, then finish with
// ValueArrayCompleteWeight. Inputs of 8 at 0.25 and 4 at 0.75 give 2 + 3 = 5 with a sum of 1. An
// input whose mask lacks an entry adds nothing to that entry's sum, so the sum may end below 1.
// Bools are not blended.
void ValueArrayWeightedAdd(const ValueArray& src, const ValueArrayMask& srcMask, ValueArray& dst,
                           ValueArrayMask& dstWritten, ValueArrayWeight& weights, float weight)
{
    WeightedAddRun(dst.m_PositionCount, src.m_PositionValues, srcMask.m_PositionValues, dst.m_PositionValues,
                   dstWritten.m_PositionValues, weights.m_PositionValues, weight, WeightedAddLinear<float3>);
    WeightedAddRun(dst.m_QuaternionCount, src.m_QuaternionValues, srcMask.m_QuaternionValues, dst.m_QuaternionValues,
                   dstWritten.m_QuaternionValues, weights.m_QuaternionValues, weight, WeightedAddRotation);
    WeightedAddRun(dst.m_ScaleCount, src.m_ScaleValues, srcMask.m_ScaleValues, dst.m_ScaleValues,
                   dstWritten.m_ScaleValues, weights.m_ScaleValues, weight, WeightedAddLinear<float3>);
    // Floats go through the branch-free form, which gives the same sums as the runs above.
    ValueArrayFloatWeightedAdd(src, srcMask, dst, dstWritten, weights, weight);
    // For integers the weight array holds the largest weight so far, not a sum.
    for (uint32_t i = 0; i < dst.m_IntCount; ++i)
        if (srcMask.m_IntValues[i] != 0)
            WeightedAddInteger(src.m_IntValues[i], dst.m_IntValues[i], dstWritten.m_IntValues[i],
                               weights.m_IntValues[i], weight);
}

namespace
{
// Entries that no input wrote are skipped and keep what dst held; they are not set to the default
// here.
template <class V, class Complete>
void CompleteWeightRun(uint32_t count, const OffsetPtr<V>* defaults, const OffsetPtr<uint8_t>& written,
                       const OffsetPtr<float>& weights, OffsetPtr<V>& dst, Complete complete)
{
    if (count == 0)
        return;
    // Missing defaults are passed on as null per entry, because rotations must still be normalised
    // without them.
    const V* base = defaults != nullptr ? defaults->Get() : nullptr;
    const uint8_t* flags = written.Get();
    const float* sums = weights.Get();
    V* to = dst.Get();
    for (uint32_t i = 0; i < count; ++i)
        if (flags[i] != 0)
            complete(base != nullptr ? &base[i] : nullptr, sums[i], to[i]);
}
} // namespace

// Run this once per blend: the sums are not raised to 1, so a second call would add the defaults'
// share again. Null defaults leave vectors and floats as summed and only normalise rotations.
// Integers need no completing, as they already hold the value of the heaviest input.
void ValueArrayCompleteWeight(const ValueArray* defaults, const ValueArrayMask& written,
                              const ValueArrayWeight& weights, ValueArray& dst)
{
    CompleteWeightRun(dst.m_PositionCount, defaults != nullptr ? &defaults->m_PositionValues : nullptr,
                      written.m_PositionValues, weights.m_PositionValues, dst.m_PositionValues,
                      CompleteLinear<float3>);
    CompleteWeightRun(dst.m_QuaternionCount, defaults != nullptr ? &defaults->m_QuaternionValues : nullptr,
                      written.m_QuaternionValues, weights.m_QuaternionValues, dst.m_QuaternionValues,
                      CompleteRotation);
    CompleteWeightRun(dst.m_ScaleCount, defaults != nullptr ? &defaults->m_ScaleValues : nullptr,
                      written.m_ScaleValues, weights.m_ScaleValues, dst.m_ScaleValues, CompleteLinear<float3>);
    ValueArrayFloatCompleteWeight(defaults, written, weights, dst);
}

// Call it per layer from the bottom up, with dstWritten cleared before the first. An entry's base
// is the result of the layers below if one wrote it, and otherwise the default, so dst needs no
// initial values. Entries outside srcMask keep their value and their flag.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& src, const ValueArrayMask& srcMask,
                          bool additive, ValueArray& dst, ValueArrayMask& dstWritten, float weight)
{
    for (uint32_t i = 0; i < dst.m_PositionCount; ++i)
        if (srcMask.m_PositionValues[i] != 0)
        {
            // The base is a copy, so storing into dst cannot change it while the result is worked
            // out.
            const float3 base = dstWritten.m_PositionValues[i] != 0 ? dst.m_PositionValues[i] : defaults.m_PositionValues[i];
            LayerBlendVector(src.m_PositionValues[i], base, additive, weight, dst.m_PositionValues[i]);
            // Set at any weight, even 0, since dst then holds the base and the next layer can
            // build on it.
            dstWritten.m_PositionValues[i] = 1;
        }
    for (uint32_t i = 0; i < dst.m_QuaternionCount; ++i)
        if (srcMask.m_QuaternionValues[i] != 0)
        {
            // The default must be a unit rotation, as an additive layer multiplies by it directly.
            const float4 base =
                dstWritten.m_QuaternionValues[i] != 0 ? dst.m_QuaternionValues[i] : defaults.m_QuaternionValues[i];
            LayerBlendRotation(src.m_QuaternionValues[i], base, additive, weight, dst.m_QuaternionValues[i]);
            dstWritten.m_QuaternionValues[i] = 1;
        }
    for (uint32_t i = 0; i < dst.m_ScaleCount; ++i)
        if (srcMask.m_ScaleValues[i] != 0)
        {
            const float3 base = dstWritten.m_ScaleValues[i] != 0 ? dst.m_ScaleValues[i] : defaults.m_ScaleValues[i];
            // An additive scale is added and not multiplied, which matches the plain difference
            // taken in ValueArraySubtract.
            LayerBlendVector(src.m_ScaleValues[i], base, additive, weight, dst.m_ScaleValues[i]);
            dstWritten.m_ScaleValues[i] = 1;
        }
    ValueArrayFloatLayerBlend(defaults, src, srcMask, additive, dst, dstWritten, weight);
    for (uint32_t i = 0; i < dst.m_IntCount; ++i)
        if (srcMask.m_IntValues[i] != 0)
        {
            const int32_t base = dstWritten.m_IntValues[i] != 0 ? dst.m_IntValues[i] : defaults.m_IntValues[i];
            // The additive flag plays no part for integers; they are chosen by weight alone.
            LayerBlendInteger(src.m_IntValues[i], base, weight, dst.m_IntValues[i], dstWritten.m_IntValues[i]);
        }
}

// Turns dst into its difference from the reference, the form an additive layer expects. A scale of
// 1.5 against a reference of 1 leaves 0.5, and adding that to a base of 2 at full weight gives
// 2.5. Integers and bools keep their values.
void ValueArraySubtract(const ValueArray& reference, const ValueArrayMask& mask, ValueArray& dst)
{
    for (uint32_t i = 0; i < dst.m_PositionCount; ++i)
        if (mask.m_PositionValues[i] != 0)
            dst.m_PositionValues[i] = Difference(dst.m_PositionValues[i], reference.m_PositionValues[i]);
    for (uint32_t i = 0; i < dst.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i] != 0)
            dst.m_QuaternionValues[i] = SubtractRotation(reference.m_QuaternionValues[i], dst.m_QuaternionValues[i]);
    for (uint32_t i = 0; i < dst.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i] != 0)
            dst.m_ScaleValues[i] = Difference(dst.m_ScaleValues[i], reference.m_ScaleValues[i]);
    ValueArrayFloatSubtract(reference, mask, dst);
}

// Adds the change from b to a onto dst, scaled by weight. Equal a and b leave vectors and floats
// as they are and only normalise the rotations. Integers and bools take no part.
void ValueArrayAddWeightedDelta(const ValueArray& a, const ValueArray& b, const ValueArrayMask& mask, ValueArray& dst,
                                float weight)
{
    for (uint32_t i = 0; i < dst.m_PositionCount; ++i)
        if (mask.m_PositionValues[i] != 0)
            dst.m_PositionValues[i] =
                AddWeightedDeltaVector(a.m_PositionValues[i], b.m_PositionValues[i], dst.m_PositionValues[i], weight);
    for (uint32_t i = 0; i < dst.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i] != 0)
            dst.m_QuaternionValues[i] = AddWeightedDeltaRotation(a.m_QuaternionValues[i], b.m_QuaternionValues[i],
                                                                 dst.m_QuaternionValues[i], weight);
    for (uint32_t i = 0; i < dst.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i] != 0)
            dst.m_ScaleValues[i] =
                AddWeightedDeltaVector(a.m_ScaleValues[i], b.m_ScaleValues[i], dst.m_ScaleValues[i], weight);
    ValueArrayFloatAddWeightedDelta(a, b, mask, dst, weight);
}

void ValueArrayFloatCopy(const ValueArray& src, ValueArray& dst)
{
    CopyPrefix(src.m_FloatCount, src.m_FloatValues, dst.m_FloatCount, dst.m_FloatValues);
}

void ValueArrayFloatCopyMasked(const ValueArray& src, ValueArray& dst, const ValueArrayMask& mask)
{
    CopyWhereSet(dst.m_FloatCount, src.m_FloatValues, dst.m_FloatValues, mask.m_FloatValues);
}

// Sets the float flags alone, leaving those of the transforms and integers as they are.
void ValueArrayMaskFloatFill(ValueArrayMask& mask, uint8_t value)
{
    if (mask.m_FloatCount != 0)
        std::memset(mask.m_FloatValues.Get(), value, mask.m_FloatCount);
}

void ValueArrayMaskFloatClear(ValueArrayMask& mask)
{
    ValueArrayMaskFloatFill(mask, 0);
}

void ValueArrayMaskFloatCopy(const ValueArrayMask& src, ValueArrayMask& dst)
{
    // Runs over the destination's count, so src must have at least as many float flags.
    for (uint32_t i = 0; i < dst.m_FloatCount; ++i)
        dst.m_FloatValues[i] = src.m_FloatValues[i];
}

void ValueArrayMaskFloatOr(const ValueArrayMask& src, ValueArrayMask& dst)
{
    // Any nonzero flag becomes 1, as in ValueArrayMaskOr.
    for (uint32_t i = 0; i < dst.m_FloatCount; ++i)
        dst.m_FloatValues[i] = (dst.m_FloatValues[i] != 0 || src.m_FloatValues[i] != 0) ? 1 : 0;
}

// The float loops run over every generic property each frame: written without branches in the
// loop body (unselected entries store back what they hold) so that they vectorise.
void ValueArrayFloatWeightedAdd(const ValueArray& src, const ValueArrayMask& srcMask, ValueArray& dst,
                                ValueArrayMask& dstWritten, ValueArrayWeight& weights, float weight)
{
    const float* from = src.m_FloatValues.Get();
    const uint8_t* selected = srcMask.m_FloatValues.Get();
    float* to = dst.m_FloatValues.Get();
    uint8_t* written = dstWritten.m_FloatValues.Get();
    float* sums = weights.m_FloatValues.Get();
    const uint32_t count = dst.m_FloatCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The first contribution of a blend starts the entry's sum and value at 0.
        const bool first = written[i] == 0;
        // Leftovers from an earlier blend are ignored here, so clearing the written flags is
        // enough to start anew. With a weight of 0.25 and a value of 8, a first input gives a sum
        // of 0.25 and a value of 2.
        const float sum = (first ? 0.0f : sums[i]) + weight;
        const float value = (first ? 0.0f : to[i]) + weight * from[i];
        const bool take = selected[i] != 0;
        // The new sum and value were computed above for unselected entries as well; this choice
        // throws them away. src must therefore be readable over the whole count, whatever the mask
        // says.
        sums[i] = take ? sum : sums[i];
        to[i] = take ? value : to[i];
        written[i] = take ? 1 : written[i];
    }
}

void ValueArrayFloatCompleteWeight(const ValueArray* defaults, const ValueArrayMask& written,
                                   const ValueArrayWeight& weights, ValueArray& dst)
{
    // Without defaults there is nothing to add, and floats need no normalising.
    if (defaults == nullptr)
        return;
    const float* base = defaults->m_FloatValues.Get();
    const uint8_t* selected = written.m_FloatValues.Get();
    const float* sums = weights.m_FloatValues.Get();
    float* to = dst.m_FloatValues.Get();
    const uint32_t count = dst.m_FloatCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        // With 3 in the entry, a sum of 0.75 and a default of 8, this is 3 + 0.25 * 8 = 5. It is
        // stored only if the entry was written and its sum is below 1.
        const float completed = to[i] + (1.0f - sums[i]) * base[i];
        to[i] = (selected[i] != 0 && sums[i] < 1.0f) ? completed : to[i];
    }
}

void ValueArrayFloatLayerBlend(const ValueArray& defaults, const ValueArray& src, const ValueArrayMask& srcMask,
                               bool additive, ValueArray& dst, ValueArrayMask& dstWritten, float weight)
{
    const float* from = src.m_FloatValues.Get();
    const uint8_t* selected = srcMask.m_FloatValues.Get();
    const float* fallback = defaults.m_FloatValues.Get();
    float* to = dst.m_FloatValues.Get();
    uint8_t* written = dstWritten.m_FloatValues.Get();
    const uint32_t count = dst.m_FloatCount;
    // One loop per rule, so that the rule is not chosen per entry.
    const int rule = additive ? 0 : (weight < 1.0f ? 1 : 2);
    // Used by the overriding rule below full weight: 2 over a base of 10 at 0.25 gives 0.5 + 0.75
    // * 10 = 8.
    const float keep = 1.0f - weight;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The choice of base is the same as in ValueArrayLayerBlend. It is read before the entry
        // is stored below, so it is still the lower layers' result.
        const float base = written[i] != 0 ? to[i] : fallback[i];
        float value;
        if (rule == 0)
            value = from[i] * weight + base;
        else if (rule == 1)
            value = from[i] * weight + keep * base;
        else
            value = from[i];
        const bool take = selected[i] != 0;
        to[i] = take ? value : to[i];
        // The flag is read as the base's source above, so it must be set only after that.
        written[i] = take ? 1 : written[i];
    }
}

// dst must hold the pose itself, since a second call would subtract the reference twice.
void ValueArrayFloatSubtract(const ValueArray& reference, const ValueArrayMask& mask, ValueArray& dst)
{
    for (uint32_t i = 0; i < dst.m_FloatCount; ++i)
        if (mask.m_FloatValues[i] != 0)
            dst.m_FloatValues[i] -= reference.m_FloatValues[i];
}

void ValueArrayFloatAddWeightedDelta(const ValueArray& a, const ValueArray& b, const ValueArrayMask& mask,
                                     ValueArray& dst, float weight)
{
    // With a = 5, b = 3 and a weight of 0.5, a value of 10 becomes 11; a negative weight takes the
    // change away.
    for (uint32_t i = 0; i < dst.m_FloatCount; ++i)
        if (mask.m_FloatValues[i] != 0)
            dst.m_FloatValues[i] += (a.m_FloatValues[i] - b.m_FloatValues[i]) * weight;
}

// The three numbers are slots in the typed arrays, and -1 means that the transform does not have
// that part. The same slots are used in src and dst, so both must follow the same layout.
void ValueArrayCopyTransform(int32_t position, int32_t rotation, int32_t scale, const ValueArray& src, ValueArray& dst)
{
    if (position != -1)
        dst.m_PositionValues[position] = src.m_PositionValues[position];
    if (rotation != -1)
        dst.m_QuaternionValues[rotation] = src.m_QuaternionValues[rotation];
    if (scale != -1)
        dst.m_ScaleValues[scale] = src.m_ScaleValues[scale];
}

// Sets the flags of one transform, so that it can be included in or left out of a later masked
// operation on its own.
void ValueArrayMaskSetTransform(int32_t position, int32_t rotation, int32_t scale, ValueArrayMask& mask, uint8_t value)
{
    if (position != -1)
        mask.m_PositionValues[position] = value;
    if (rotation != -1)
        mask.m_QuaternionValues[rotation] = value;
    if (scale != -1)
        mask.m_ScaleValues[scale] = value;
}

void ValueArrayMaskClearTransform(int32_t position, int32_t rotation, int32_t scale, ValueArrayMask& mask)
{
    ValueArrayMaskSetTransform(position, rotation, scale, mask, 0);
}

// Copies the flags' exact values, including cleared ones, so a flag set in dst can be cleared by
// this.
void ValueArrayMaskCopyTransform(int32_t position, int32_t rotation, int32_t scale, const ValueArrayMask& src,
                                 ValueArrayMask& dst)
{
    if (position != -1)
        dst.m_PositionValues[position] = src.m_PositionValues[position];
    if (rotation != -1)
        dst.m_QuaternionValues[rotation] = src.m_QuaternionValues[rotation];
    if (scale != -1)
        dst.m_ScaleValues[scale] = src.m_ScaleValues[scale];
}

// Uses the same kernels as ValueArrayWeightedAdd, so calling it for each transform and adding the
// floats apart gives the same transform values as the whole-array form. The written flags must
// likewise be cleared before the first input.
void ValueArrayTransformWeightedAdd(int32_t position, int32_t rotation, int32_t scale, const ValueArray& src,
                                    const ValueArrayMask& srcMask, ValueArray& dst, ValueArrayMask& dstWritten,
                                    ValueArrayWeight& weights, float weight)
{
    if (position != -1 && srcMask.m_PositionValues[position] != 0)
        WeightedAddLinear(src.m_PositionValues[position], dst.m_PositionValues[position],
                          dstWritten.m_PositionValues[position], weights.m_PositionValues[position], weight);
    if (rotation != -1 && srcMask.m_QuaternionValues[rotation] != 0)
        WeightedAddRotation(src.m_QuaternionValues[rotation], dst.m_QuaternionValues[rotation],
                            dstWritten.m_QuaternionValues[rotation], weights.m_QuaternionValues[rotation], weight);
    if (scale != -1 && srcMask.m_ScaleValues[scale] != 0)
        WeightedAddLinear(src.m_ScaleValues[scale], dst.m_ScaleValues[scale], dstWritten.m_ScaleValues[scale],
                          weights.m_ScaleValues[scale], weight);
}

// The single-transform form of ValueArrayCompleteWeight, to be run once after the transform's last
// input. Parts that no input wrote are skipped.
void ValueArrayTransformCompleteWeight(int32_t position, int32_t rotation, int32_t scale, const ValueArray* defaults,
                                       const ValueArrayMask& written, const ValueArrayWeight& weights, ValueArray& dst)
{
    if (position != -1 && written.m_PositionValues[position] != 0)
        CompleteLinear(defaults != nullptr ? &defaults->m_PositionValues[position] : nullptr,
                       weights.m_PositionValues[position], dst.m_PositionValues[position]);
    // A written rotation is normalised here even without defaults; until then it is a plain
    // weighted sum.
    if (rotation != -1 && written.m_QuaternionValues[rotation] != 0)
        CompleteRotation(defaults != nullptr ? &defaults->m_QuaternionValues[rotation] : nullptr,
                         weights.m_QuaternionValues[rotation], dst.m_QuaternionValues[rotation]);
    if (scale != -1 && written.m_ScaleValues[scale] != 0)
        CompleteLinear(defaults != nullptr ? &defaults->m_ScaleValues[scale] : nullptr, weights.m_ScaleValues[scale],
                       dst.m_ScaleValues[scale]);
}

// Layers must come from the bottom up, as in the whole-array form, since each part builds on dst
// once its flag is set and on the defaults before that.
void ValueArrayTransformLayerBlend(int32_t position, int32_t rotation, int32_t scale, const ValueArray& defaults,
                                   const ValueArray& src, const ValueArrayMask& srcMask, bool additive, ValueArray& dst,
                                   ValueArrayMask& dstWritten, float weight)
{
    if (position != -1 && srcMask.m_PositionValues[position] != 0)
    {
        const float3 base = dstWritten.m_PositionValues[position] != 0 ? dst.m_PositionValues[position]
                                                                        : defaults.m_PositionValues[position];
        LayerBlendVector(src.m_PositionValues[position], base, additive, weight, dst.m_PositionValues[position]);
        dstWritten.m_PositionValues[position] = 1;
    }
    if (rotation != -1 && srcMask.m_QuaternionValues[rotation] != 0)
    {
        // Copied for the same reason as in the whole-array form: the call below writes to the slot
        // it may come from.
        const float4 base = dstWritten.m_QuaternionValues[rotation] != 0 ? dst.m_QuaternionValues[rotation]
                                                                         : defaults.m_QuaternionValues[rotation];
        LayerBlendRotation(src.m_QuaternionValues[rotation], base, additive, weight, dst.m_QuaternionValues[rotation]);
        dstWritten.m_QuaternionValues[rotation] = 1;
    }
    if (scale != -1 && srcMask.m_ScaleValues[scale] != 0)
    {
        const float3 base =
            dstWritten.m_ScaleValues[scale] != 0 ? dst.m_ScaleValues[scale] : defaults.m_ScaleValues[scale];
        LayerBlendVector(src.m_ScaleValues[scale], base, additive, weight, dst.m_ScaleValues[scale]);
        dstWritten.m_ScaleValues[scale] = 1;
    }
}

// There is no mask here, so the caller picks the parts by passing -1 for those to leave alone. The
// reference is a single transform rather than an array; its rotation must have length one, because
// it is inverted by conjugation.
void ValueArrayTransformSubtract(int32_t position, int32_t rotation, int32_t scale, const xform& reference,
                                 ValueArray& dst)
{
    // Difference keeps the fourth float of its first argument, so the slot's own is preserved.
    if (position != -1)
        dst.m_PositionValues[position] = Difference(dst.m_PositionValues[position], ToSlot(reference.t));
    if (rotation != -1)
        dst.m_QuaternionValues[rotation] = SubtractRotation(reference.q, dst.m_QuaternionValues[rotation]);
    if (scale != -1)
        dst.m_ScaleValues[scale] = Difference(dst.m_ScaleValues[scale], ToSlot(reference.s));
}

// Applies the change from transform b to transform a, without a mask. For a position moving from b
// = 1 to a = 3 at a weight of 0.5, dst moves by 1. The rotation of b must have length one, as its
// conjugate stands in for the inverse.
void ValueArrayTransformAddWeightedDelta(int32_t position, int32_t rotation, int32_t scale, const xform& a,
                                         const xform& b, ValueArray& dst, float weight)
{
    if (position != -1)
        dst.m_PositionValues[position] = AddWeightedDeltaVector(a.t, b.t, dst.m_PositionValues[position], weight);
    if (rotation != -1)
        dst.m_QuaternionValues[rotation] = AddWeightedDeltaRotation(a.q, b.q, dst.m_QuaternionValues[rotation], weight);
    if (scale != -1)
        dst.m_ScaleValues[scale] = AddWeightedDeltaVector(a.s, b.s, dst.m_ScaleValues[scale], weight);
}
} // namespace animcore
