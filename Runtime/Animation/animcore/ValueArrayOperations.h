#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"

// Creation, look-up, copies, masks and blends of value arrays. Every record is made and freed
// through the caller's allocator (passed last); destroy functions accept null. Masks, weights and
// second operands must have at least the counts of the array that drives a loop (dst counts, except
// for the copies, which take the smaller count).

namespace animcore
{
// One block: the header, then positions, rotations, scales (16-aligned), floats, integers, bools.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator);
void DestroyValueArray(ValueArray* values, memory::RuntimeBaseAllocator& allocator);
// Only the float array (one zero per float entry) is present.
ValueArray* CreateFloatValueArray(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator);
// For arrays whose position, rotation and scale arrays were allocated one by one.
void DestroyTransformValueArray(ValueArray* values, memory::RuntimeBaseAllocator& allocator);

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::RuntimeBaseAllocator& allocator);
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::RuntimeBaseAllocator& allocator);

// The first count entries of constant.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant* constant, uint32_t count,
                                            memory::RuntimeBaseAllocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::RuntimeBaseAllocator& allocator);
// count entries of one type, id 0, index = position.
ValueArrayConstant* CreateValueArrayConstantOfType(uint32_t type, uint32_t count,
                                                   memory::RuntimeBaseAllocator& allocator);
void InitValueArrayConstantOfType(ValueArrayConstant& constant, uint32_t type, uint32_t count,
                                  memory::RuntimeBaseAllocator& allocator);
// The entry position (not m_Index) of the first entry with that id, or -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Whole arrays.
void ValueArrayCopy(const ValueArray& src, ValueArray& dst);
void ValueArrayCopyMasked(const ValueArray& src, ValueArray& dst, const ValueArrayMask& mask);
void ValueArrayPullMapped(const ValueArrayConstant& srcConstant, const ValueArray& src,
                          const ValueArrayConstant& dstConstant, ValueArray& dst, const int32_t* map);
void ValueArrayPushMapped(const ValueArrayConstant& srcConstant, const ValueArray& src,
                          const ValueArrayConstant& dstConstant, ValueArray& dst, const int32_t* map);
void ValueArrayMaskFill(ValueArrayMask& mask, uint8_t value);
void ValueArrayMaskClear(ValueArrayMask& mask);
void ValueArrayMaskCopy(const ValueArrayMask& src, ValueArrayMask& dst);
void ValueArrayMaskOr(const ValueArrayMask& src, ValueArrayMask& dst);
void ValueArrayMaskAnd(const ValueArrayMask& src, ValueArrayMask& dst);
void ValueArrayMaskInvert(ValueArrayMask& mask);
void ValueArrayWeightFill(ValueArrayWeight& weights, float value);
void ValueArrayWeightedAdd(const ValueArray& src, const ValueArrayMask& srcMask, ValueArray& dst,
                           ValueArrayMask& dstWritten, ValueArrayWeight& weights, float weight);
void ValueArrayCompleteWeight(const ValueArray* defaults, const ValueArrayMask& written,
                              const ValueArrayWeight& weights, ValueArray& dst);
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& src, const ValueArrayMask& srcMask,
                          bool additive, ValueArray& dst, ValueArrayMask& dstWritten, float weight);
void ValueArraySubtract(const ValueArray& reference, const ValueArrayMask& mask, ValueArray& dst);
void ValueArrayAddWeightedDelta(const ValueArray& a, const ValueArray& b, const ValueArrayMask& mask, ValueArray& dst,
                                float weight);

// The float array (and the float flags) alone.
void ValueArrayFloatCopy(const ValueArray& src, ValueArray& dst);
void ValueArrayFloatCopyMasked(const ValueArray& src, ValueArray& dst, const ValueArrayMask& mask);
void ValueArrayMaskFloatFill(ValueArrayMask& mask, uint8_t value);
void ValueArrayMaskFloatClear(ValueArrayMask& mask);
void ValueArrayMaskFloatCopy(const ValueArrayMask& src, ValueArrayMask& dst);
void ValueArrayMaskFloatOr(const ValueArrayMask& src, ValueArrayMask& dst);
void ValueArrayFloatWeightedAdd(const ValueArray& src, const ValueArrayMask& srcMask, ValueArray& dst,
                                ValueArrayMask& dstWritten, ValueArrayWeight& weights, float weight);
void ValueArrayFloatCompleteWeight(const ValueArray* defaults, const ValueArrayMask& written,
                                   const ValueArrayWeight& weights, ValueArray& dst);
void ValueArrayFloatLayerBlend(const ValueArray& defaults, const ValueArray& src, const ValueArrayMask& srcMask,
                               bool additive, ValueArray& dst, ValueArrayMask& dstWritten, float weight);
void ValueArrayFloatSubtract(const ValueArray& reference, const ValueArrayMask& mask, ValueArray& dst);
void ValueArrayFloatAddWeightedDelta(const ValueArray& a, const ValueArray& b, const ValueArrayMask& mask,
                                     ValueArray& dst, float weight);

// One transform's position, rotation and scale entries (-1 skips a component).
void ValueArrayCopyTransform(int32_t position, int32_t rotation, int32_t scale, const ValueArray& src, ValueArray& dst);
void ValueArrayMaskSetTransform(int32_t position, int32_t rotation, int32_t scale, ValueArrayMask& mask, uint8_t value);
void ValueArrayMaskClearTransform(int32_t position, int32_t rotation, int32_t scale, ValueArrayMask& mask);
void ValueArrayMaskCopyTransform(int32_t position, int32_t rotation, int32_t scale, const ValueArrayMask& src,
                                 ValueArrayMask& dst);
void ValueArrayTransformWeightedAdd(int32_t position, int32_t rotation, int32_t scale, const ValueArray& src,
                                    const ValueArrayMask& srcMask, ValueArray& dst, ValueArrayMask& dstWritten,
                                    ValueArrayWeight& weights, float weight);
void ValueArrayTransformCompleteWeight(int32_t position, int32_t rotation, int32_t scale, const ValueArray* defaults,
                                       const ValueArrayMask& written, const ValueArrayWeight& weights, ValueArray& dst);
void ValueArrayTransformLayerBlend(int32_t position, int32_t rotation, int32_t scale, const ValueArray& defaults,
                                   const ValueArray& src, const ValueArrayMask& srcMask, bool additive, ValueArray& dst,
                                   ValueArrayMask& dstWritten, float weight);
void ValueArrayTransformSubtract(int32_t position, int32_t rotation, int32_t scale, const xform& reference,
                                 ValueArray& dst);
void ValueArrayTransformAddWeightedDelta(int32_t position, int32_t rotation, int32_t scale, const xform& a,
                                         const xform& b, ValueArray& dst, float weight);

// normalize(q) = q / |q|; an all-zero rotation becomes the identity instead of NaN.
float4 ValueArrayNormalizeRotation(const float4& q);
} // namespace animcore
