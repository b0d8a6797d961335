/*
 * Writes per-instance shader values into the instance blocks, one property or merged group at a
 * time. SetInstancedPropertiesFromArrays walks the layout and chooses each source: constant probe
 * or occlusion values given for the draw, matrices from the draw sheet, or sheet arrays with a
 * fallback. ArraySetter reads the sheets, and WriteInstancedValues converts to float, half or int
 * and spaces the results by the property's stride. A type or width that cannot be written logs a
 * warning and leaves its bytes untouched, while the remaining properties are still written.
 */
#include "Runtime/GfxDevice/InstancedPropertySetters.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
void WarnProperty(const char* format, int32_t name)
{
    char message[512];
    std::snprintf(message, sizeof(message), format, GetPropertyNameForMessage(name));
    WarningString(message);
}

const char kNotSupported[] = "Instancing: Ignore property '%s' because the data type is not supported. Values are "
                             "undefined.";
const char kUnhandled[] = "Instancing: Unhandled property '%s'. Values are undefined.";

void EnsureHalfTable()
{
    // call_once lets several threads convert at the same time: one builds the table and the others
    // wait until it is complete.
    static std::once_flag once;
    std::call_once(once, InitializeFloatToHalfTable);
}

// Copies N floats per instance, with both strides in bytes. A source stride of 0 repeats one value
// for every instance, and a null source writes zeros. ConvertValues below keeps the same two
// conventions.
template <uint32_t N>
void CopyFloats(const float* source, size_t sourceStride, uint8_t* destination, size_t stride, uint32_t count)
{
    static const float kZeros[N] = {};
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* from = source != nullptr ? reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(source) +
                                                                                 i * sourceStride)
                                              : kZeros;
        std::memcpy(destination + i * stride, from, N * sizeof(float));
    }
}

template <typename Out, typename Fn>
void ConvertValues(const float* source, size_t sourceStride, uint8_t* destination, size_t stride, uint32_t count,
                   uint32_t components, Fn convert)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* from =
            source != nullptr ? reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(source) + i * sourceStride)
                              : nullptr;
        for (uint32_t c = 0; c < components; ++c)
        {
            const Out value = convert(from != nullptr ? from[c] : 0.0f);
            std::memcpy(destination + i * stride + c * sizeof(Out), &value, sizeof(Out));
        }
    }
}

bool IsFloatWidth(uint32_t components)
{
    switch (components)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 12:
    case 16:
        return true;
    default:
        return false;
    }
}
} // namespace

// Sprite flip and lightmap ST start out barred from merging, so a group led by either is written
// property by property.
InstancedDrawProperties::InstancedDrawProperties()
    : noMergeMask((1u << kInstancingBuiltinSpriteFlip) | (1u << kInstancingBuiltinLightmapST)), sheet(nullptr),
      lightProbesA(), lightProbesB(), occlusion(), occlusionChannel(0), presence(0)
{
}

// The float arrays are copied, so they need to last only for this call, and each must hold as many
// floats as its member. The sheet is kept as a pointer and must stay alive while this object is in
// use.
InstancedDrawProperties::InstancedDrawProperties(const ShaderPropertySheet* drawSheet, const float* probesA,
                                                 const float* probesB, const float* occlusionValue, int32_t channel)
    : InstancedDrawProperties()
{
    sheet = drawSheet;
    // Without probe values the group led by SHAr is not merged, so each of its properties is
    // looked up in the sheets under its own name. The same goes for SHBr below.
    if (probesA != nullptr)
    {
        std::memcpy(lightProbesA, probesA, sizeof(lightProbesA));
        presence |= kHasLightProbesA;
    }
    else
        noMergeMask |= 1u << kInstancingBuiltinSHAr;
    if (probesB != nullptr)
    {
        std::memcpy(lightProbesB, probesB, sizeof(lightProbesB));
        presence |= kHasLightProbesB;
    }
    else
        noMergeMask |= 1u << kInstancingBuiltinSHBr;
    if (occlusionValue != nullptr)
    {
        std::memcpy(occlusion, occlusionValue, sizeof(occlusion));
        presence |= kHasOcclusion;
        // -1 switches OcclusionIntoSHC off, since an explicit value takes the place of the sheet's
        // occlusion array.
        occlusionChannel = -1;
    }
    else
        occlusionChannel = channel;
}

// out[0] is the fade without its sign, and out[1] is that value cut down to a sixteenth. A fade of
// -0.3 gives 0.3 and 4 / 16 = 0.25; 1.0 gives 0.9375 in out[1], because the step stops at 15.
void InstancingLODFade(float fade, float out[2])
{
    const float magnitude = std::fabs(fade);
    const float step = std::min(std::trunc(magnitude * 16.0f), 15.0f);
    out[0] = magnitude;
    out[1] = step * 0.0625f;
}

// Answers false, after a warning, when the type or width cannot be written. These alone decide it,
// so even a count of 0 can warn.
bool WriteInstancedValues(const InstancedProperty& property, uint32_t components, const float* source,
                          size_t sourceStride, uint8_t* destination, uint32_t count, bool objectMatrixGroup)
{
    const size_t stride = property.stride;
    switch (property.GetDataType())
    {
    case InstancedProperty::kTypeFloat:
        switch (components)
        {
        case 1: CopyFloats<1>(source, sourceStride, destination, stride, count); return true;
        case 2: CopyFloats<2>(source, sourceStride, destination, stride, count); return true;
        case 3: CopyFloats<3>(source, sourceStride, destination, stride, count); return true;
        case 4: CopyFloats<4>(source, sourceStride, destination, stride, count); return true;
        case 6: CopyFloats<6>(source, sourceStride, destination, stride, count); return true;
        case 8: CopyFloats<8>(source, sourceStride, destination, stride, count); return true;
        case 12: CopyFloats<12>(source, sourceStride, destination, stride, count); return true;
        case 16: CopyFloats<16>(source, sourceStride, destination, stride, count); return true;
        // 32 floats are the object matrix and its inverse merged, a layout that only Matrices puts
        // together.
        case 32:
            if (!objectMatrixGroup)
            {
                WarnProperty(kUnhandled, property.name);
                return false;
            }
            CopyFloats<32>(source, sourceStride, destination, stride, count);
            return true;
        default:
            break;
        }
        break;
    case InstancedProperty::kTypeHalf:
        if (components == 32)
        {
            WarnProperty(kUnhandled, property.name);
            return false;
        }
        if (!IsFloatWidth(components))
            break;
        EnsureHalfTable();
        ConvertValues<uint16_t>(source, sourceStride, destination, stride, count, components,
                                                [](float v) { return FloatToHalf(v); });
        return true;
    case InstancedProperty::kTypeInt:
        if (components < 1 || components > 4)
            break;
        // Truncation toward zero; out-of-range values are clamped rather than left undefined.
        ConvertValues<int32_t>(source, sourceStride, destination, stride, count, components,
                                              [](float v) {
                                                  // The negated test also catches NaN, which becomes
                                                  // 0; casting it to an integer would be undefined.
                                                  if (!(v > -2147483648.0f))
                                                      return v != v ? 0 : INT32_MIN;
                                                  // INT32_MAX has no exact float, so the bound is
                                                  // 2147483648; the next float below it, 2147483520,
                                                  // still fits the cast.
                                                  if (v >= 2147483648.0f)
                                                      return INT32_MAX;
                                                  return static_cast<int32_t>(v);
                                              });
        return true;
    default:
        break;
    }
    WarnProperty(kNotSupported, property.name);
    return false;
}

namespace
{
const uint32_t kKindElementSize[3] = {4u, 16u, 64u};

// The sources for one SetInstancedPropertiesFromArrays call. It holds a reference and borrowed
// pointers, so it must not outlive that call. dest is the slot of instance first; first itself
// offsets only the sheet arrays.
struct ArraySetter
{
    const InstancedDrawProperties& draw;
    const ShaderPropertySheet* fallback;
    ShaderPropertyLookup* lookup;
    uint32_t first;
    uint32_t count;

    ShaderSheetEntry Find(const ShaderPropertySheet* sheet, int32_t name, int32_t kind) const
    {
        if (lookup == nullptr || sheet == nullptr)
            return ShaderSheetEntry{nullptr, -1, 0};
        return lookup->FindInSheet(sheet, name, static_cast<ShaderPropertyKind>(kind));
    }

    // The draw sheet's array elements while they last, then the fallback value (or zeros, or ones).
    void User(const InstancedProperty& p, uint32_t components, uint8_t* dest) const
    {
        const int32_t kind = p.GetKind();
        const ShaderSheetEntry own = Find(draw.sheet, p.name, kind);
        uint32_t fromArray = 0;
        // The count must exceed first, or the unsigned subtraction below would wrap. With first =
        // 100, count = 50 and 120 elements, 20 instances come from the array and the other 30
        // share the fallback value.
        if (own.data != nullptr && own.count > 0 && static_cast<uint32_t>(own.count) > first)
        {
            fromArray = std::min(static_cast<uint32_t>(own.count) - first, count);
            const float* start = reinterpret_cast<const float*>(static_cast<const uint8_t*>(own.data) +
                                                                static_cast<size_t>(first) * kKindElementSize[kind]);
            // A width refused here would be refused again for the rest, so returning avoids a
            // second warning.
            if (!WriteInstancedValues(p, components, start, kKindElementSize[kind], dest, fromArray, false))
                return;
        }
        if (fromArray == count)
            return;
        static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const ShaderSheetEntry fallbackValue = Find(fallback, p.name, kind);
        // Only occlusion defaults to ones, and only up to four components, the length of kOnes;
        // other properties without a value get zeros.
        const float* value = fallbackValue.data != nullptr && fallbackValue.count > 0
                                 ? static_cast<const float*>(fallbackValue.data)
                                 : (p.builtin == kInstancingBuiltinProbesOcclusion && components <= 4 ? kOnes : nullptr);
        WriteInstancedValues(p, components, value, 0, dest + static_cast<size_t>(fromArray) * p.stride,
                             count - fromArray, false);
    }

    // The w component of "vuruz_SHC" carries one channel of the per-instance occlusion array.
    void OcclusionIntoSHC(const InstancedProperty& p, uint8_t* dest) const
    {
        if (draw.occlusionChannel < 0 || draw.occlusionChannel > 3 || p.components != 4)
            return;
        const InstancingBuiltin& occlusion = GetInstancingBuiltins()[kInstancingBuiltinProbesOcclusion];
        const ShaderSheetEntry array = Find(draw.sheet, occlusion.name, kShaderPropertyVector);
        if (array.data == nullptr || array.count <= 0 || static_cast<uint32_t>(array.count) <= first)
            return;
        const uint32_t n = std::min(static_cast<uint32_t>(array.count) - first, count);
        // The copy keeps p's stride but writes a single component, so x, y and z of each instance
        // stay as they are.
        InstancedProperty w = p;
        w.components = 1;
        // Array elements are four floats wide: with first = 10 and channel 2, reading starts at
        // float 42 and advances 16 bytes per instance. The write starts at w, 12 bytes in for
        // 32-bit values and 6 for halves.
        const float* start = static_cast<const float*>(array.data) + static_cast<size_t>(first) * 4 +
                             draw.occlusionChannel;
        const size_t elementSize = w.GetDataType() == InstancedProperty::kTypeHalf ? 2 : 4;
        WriteInstancedValues(w, 1, start, 16, dest + 3 * elementSize, n, false);
    }

    // Object-to-world from the sheet's array, its affine inverse, or both; zero beyond the array.
    void Matrices(const InstancedProperty& p, uint32_t components, uint8_t* dest) const
    {
        const bool both = components == 32;
        const bool inverse = !both && p.builtin == kInstancingBuiltinWorldToObject;
        const InstancingBuiltin& objectToWorld = GetInstancingBuiltins()[kInstancingBuiltinObjectToWorld];
        // World-to-object is computed from this array too; an array stored under its own name is
        // not read here, nor is the fallback sheet.
        const ShaderSheetEntry array = Find(draw.sheet, objectToWorld.name, kShaderPropertyMatrix);
        const uint32_t available =
            array.data != nullptr && array.count > 0 && static_cast<uint32_t>(array.count) > first
                ? std::min(static_cast<uint32_t>(array.count) - first, count)
                : 0u;
        // The matrices are gathered in temporary memory because the writer needs one evenly spaced
        // source, while the block has its own stride.
        dynamic_array<float> values(kMemTempAlloc);
        values.resize_initialized(static_cast<size_t>(count) * components);
        for (uint32_t i = 0; i < available; ++i)
        {
            const float* matrix = static_cast<const float*>(array.data) + static_cast<size_t>(first + i) * 16;
            float* out = values.data() + static_cast<size_t>(i) * components;
            if (both || !inverse)
                std::memcpy(out, matrix, 16 * sizeof(float));
            if (both || inverse)
                InvertMatrix3x4(matrix, out + (both ? 16 : 0));
        }
        WriteInstancedValues(p, components, values.data(), components * sizeof(float), dest, count, both);
    }
};
} // namespace

// bases is indexed by constant buffer, and firstInstance moves only the reading position in the
// sheet arrays, not the place written in a block. Constant values given for the draw win over the
// sheets, whose arrays for those properties are then not read.
void SetInstancedPropertiesFromArrays(const InstancingProperties& layout, uint8_t* const* bases,
                                      uint32_t firstInstance, uint32_t instanceCount,
                                      const ShaderPropertySheet* fallbackSheet, const InstancedDrawProperties& draw)
{
    const InstancingBuiltin* builtins = GetInstancingBuiltins();
    const dynamic_array<InstancedProperty>& properties = layout.GetInstancedProperties();
    const ArraySetter setter = {draw, fallbackSheet, GetShaderPropertyLookup(), firstInstance, instanceCount};
    for (size_t r = 0; r < properties.size(); ++r)
    {
        const InstancedProperty& p = properties[r];
        uint32_t components = p.components;
        bool merged = false;
        // The first test keeps a non-built-in index out of the shifts and the table. Group members
        // must lie side by side in the layout and share p's type, since one write covers them all.
        if (p.builtin != kInstancingNotBuiltin && (layout.GetGroupMask() & (1u << p.builtin)) != 0 &&
            (draw.noMergeMask & (1u << p.builtin)) == 0 && builtins[p.builtin].groupSize >= 2)
        {
            const size_t groupEnd = std::min(properties.size(), r + builtins[p.builtin].groupSize);
            components = 0;
            for (size_t g = r; g < groupEnd; ++g)
                components += properties[g].components;
            // The loop's own increment then steps past the group, while p still refers to its
            // first member. At r = 4, a group of three 4-component properties gives 12 components
            // and the loop goes on at 7.
            r = groupEnd - 1;
            merged = true;
        }
        uint8_t* dest = bases[p.constantBuffer] + p.offset;
        const uint8_t b = p.builtin;

        // The distance from the first built-in of the range picks the floats: one past SHAr reads
        // from float 4. A merged group led by SHAr starts at 0 and reads on through its members.
        if (b >= kInstancingBuiltinSHAr && b < kInstancingBuiltinSHBr &&
            (draw.presence & InstancedDrawProperties::kHasLightProbesA) != 0)
            WriteInstancedValues(p, components, draw.lightProbesA + (b - kInstancingBuiltinSHAr) * 4, 0, dest,
                                 instanceCount, false);
        else if (b >= kInstancingBuiltinSHBr && b <= kInstancingBuiltinSHC &&
                 (draw.presence & InstancedDrawProperties::kHasLightProbesB) != 0)
            WriteInstancedValues(p, components, draw.lightProbesB + (b - kInstancingBuiltinSHBr) * 4, 0, dest,
                                 instanceCount, false);
        else if (b == kInstancingBuiltinProbesOcclusion && (draw.presence & InstancedDrawProperties::kHasOcclusion) != 0)
            WriteInstancedValues(p, components, draw.occlusion, 0, dest, instanceCount, false);
        else if ((b == kInstancingBuiltinObjectToWorld || b == kInstancingBuiltinWorldToObject) &&
                 p.GetDataType() == InstancedProperty::kTypeFloat)
            setter.Matrices(p, components, dest);
        else if (merged && b == kInstancingBuiltinObjectToWorld)
            WarnProperty(kUnhandled, p.name);
        else
        {
            setter.User(p, components, dest);
            // User writes all four components, so the occlusion channel has to go in afterwards or
            // it would be overwritten.
            if (b == kInstancingBuiltinSHC && !merged)
                setter.OcclusionIntoSHC(p, dest);
        }
    }
}
