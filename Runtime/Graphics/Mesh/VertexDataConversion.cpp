/*
 * Re-encodes vertex channels from one stream layout into another, channel by channel. For each
 * channel asked for, the source and destination formats choose the path: equal formats are copied
 * as bytes, float-like formats go through a loop instantiated for their format pair, and integers
 * go through a 32-bit intermediate. Pairs with no path are reported and skipped, leaving their
 * destination bytes as they were. Byte blend weights get a final pass that corrects rounding in
 * their sum. No state is kept between calls, and the two blocks must not overlap, because the
 * copies use memcpy.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Formats convert only within their own group. The 16-bit normalized formats form a group that has
// no conversions, so they can only be copied unchanged.
enum FormatGroup
{
    kGroupFloat,
    kGroupNorm16,
    kGroupInteger
};

// Relies on the numeric order of the format enum: apart from the 16-bit normalized formats, tested
// first, everything up to kVertexFormatSNorm8 counts as float-like and everything above it as
// integer. A format added to the enum has to respect that split.
FormatGroup GroupOf(uint32_t format)
{
    if (format == kVertexFormatUNorm16 || format == kVertexFormatSNorm16)
        return kGroupNorm16;
    return format <= kVertexFormatSNorm8 ? kGroupFloat : kGroupInteger;
}

// Asked only for formats that differ, since the caller copies equal ones before getting here.
// Float to half, half to byte and byte to float pass; one byte form to another does not.
bool IsConvertible(uint32_t src, uint32_t dst)
{
    const FormatGroup gs = GroupOf(src), gd = GroupOf(dst);
    if (gs != gd || gs == kGroupNorm16)
        return false;
    if (gs == kGroupInteger)
        return true;
    const bool srcByte = src == kVertexFormatColor || src == kVertexFormatUNorm8 || src == kVertexFormatSNorm8;
    const bool dstByte = dst == kVertexFormatColor || dst == kVertexFormatUNorm8 || dst == kVertexFormatSNorm8;
    // The byte forms only widen to the float forms.
    return !(srcByte && dstByte);
}

// Components are read through memcpy because a channel offset need not be aligned for the type.
inline float ReadFloatComponent(uint32_t format, const uint8_t* p)
{
    switch (format)
    {
    case kVertexFormatFloat:
    {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case kVertexFormatFloat16:
    {
        uint16_t h;
        std::memcpy(&h, p, 2);
        return HalfToFloat(h);
    }
    case kVertexFormatColor:
    case kVertexFormatUNorm8: return *p / 255.0f;
    default: return static_cast<int8_t>(*p) * (1.0f / 127.0f);
    }
}

inline void WriteFloatComponent(uint32_t format, uint8_t* p, float v)
{
    switch (format)
    {
    case kVertexFormatFloat: std::memcpy(p, &v, 4); break;
    case kVertexFormatFloat16:
    {
        const uint16_t h = FloatToHalf(v);
        std::memcpy(p, &h, 2);
        break;
    }
    case kVertexFormatColor:
    case kVertexFormatUNorm8:
    {
        // NaN is tested first because it would pass through min and max, and converting it to an
        // integer is undefined. Adding 0.5 before the truncating cast rounds to nearest: 0.25
        // gives 63.75, then 64.25, stored as 64.
        const float c = std::isnan(v) ? 0.0f : std::min(std::max(v, 0.0f), 1.0f);
        *p = static_cast<uint8_t>(c * 255.0f + 0.5f);
        break;
    }
    default:
    {
        // floor rounds negative values the same way as positive ones, where a plain cast would
        // truncate toward zero. -1 gives -126.5 and is stored as -127, so -128 is never written.
        const float c = std::isnan(v) ? 0.0f : std::min(std::max(v, -1.0f), 1.0f);
        *p = static_cast<uint8_t>(static_cast<int8_t>(std::floor(c * 127.0f + 0.5f)));
        break;
    }
    }
}

template <uint32_t kFormat> inline float LoadFloat(const uint8_t* p)
{
    return ReadFloatComponent(kFormat, p);
}
template <uint32_t kFormat> inline void StoreFloat(uint8_t* p, float v)
{
    WriteFloatComponent(kFormat, p, v);
}

// One loop per format pair: the component codecs inline with their format fixed.
template <uint32_t kSrc, uint32_t kDst>
void ConvertFloatChannel(uint32_t count, const uint8_t* src, uint32_t srcStride, uint8_t* dst, uint32_t dstStride,
                         uint32_t n, uint32_t dstDim, const uint8_t* fill)
{
    constexpr uint32_t kSrcSize = kSrc == kVertexFormatFloat ? 4 : kSrc == kVertexFormatFloat16 ? 2 : 1;
    constexpr uint32_t kDstSize = kDst == kVertexFormatFloat ? 4 : kDst == kVertexFormatFloat16 ? 2 : 1;
    for (uint32_t v = 0; v < count; ++v, src += srcStride, dst += dstStride)
    {
        for (uint32_t k = 0; k < n; ++k)
            StoreFloat<kDst>(dst + k * kDstSize, LoadFloat<kSrc>(src + k * kSrcSize));
        // Components the source lacks: the fourth takes the caller's fill, already encoded in the
        // destination format, and the others become zero. Going from two components to four, k = 2
        // is zeroed and k = 3 gets the fill.
        for (uint32_t k = n; k < dstDim; ++k)
        {
            if (k == 3)
                std::memcpy(dst + k * kDstSize, fill, kDstSize);
            else
                std::memset(dst + k * kDstSize, 0, kDstSize);
        }
    }
}

typedef void (*FloatChannelConverter)(uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t, uint32_t, uint32_t,
                                      const uint8_t*);

template <uint32_t kSrc> FloatChannelConverter FloatConverterTo(uint32_t dst)
{
    switch (dst)
    {
    case kVertexFormatFloat: return &ConvertFloatChannel<kSrc, kVertexFormatFloat>;
    case kVertexFormatFloat16: return &ConvertFloatChannel<kSrc, kVertexFormatFloat16>;
    case kVertexFormatColor: return &ConvertFloatChannel<kSrc, kVertexFormatColor>;
    case kVertexFormatUNorm8: return &ConvertFloatChannel<kSrc, kVertexFormatUNorm8>;
    default: return &ConvertFloatChannel<kSrc, kVertexFormatSNorm8>;
    }
}

// Turns the two runtime formats into one instantiated loop, so the format switch runs once per
// channel and not per component. The defaults stand for SNorm8, so both formats must already be
// known to be in the float group.
FloatChannelConverter FloatConverter(uint32_t src, uint32_t dst)
{
    switch (src)
    {
    case kVertexFormatFloat: return FloatConverterTo<kVertexFormatFloat>(dst);
    case kVertexFormatFloat16: return FloatConverterTo<kVertexFormatFloat16>(dst);
    case kVertexFormatColor: return FloatConverterTo<kVertexFormatColor>(dst);
    case kVertexFormatUNorm8: return FloatConverterTo<kVertexFormatUNorm8>(dst);
    default: return FloatConverterTo<kVertexFormatSNorm8>(dst);
    }
}

// Integers widen by the signedness of the source; narrowing keeps the low bytes.
uint32_t ReadInteger(uint32_t format, const uint8_t* p)
{
    switch (format)
    {
    case kVertexFormatUInt8: return *p;
    // Sign extension keeps negative values intact when widening: byte 0xFF becomes 0xFFFFFFFF, and
    // its low two bytes are still -1 as a 16-bit value.
    case kVertexFormatSInt8: return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
    case kVertexFormatUInt16:
    {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case kVertexFormatSInt16:
    {
        int16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<uint32_t>(static_cast<int32_t>(v));
    }
    default:
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// Narrowing wraps and does not clamp: 300 (0x12C) written to a one-byte format becomes 44 (0x2C).
void WriteInteger(uint32_t format, uint8_t* p, uint32_t v)
{
    const uint32_t size = GetVertexFormatSize(format);
    std::memcpy(p, &v, size); // little-endian: the low bytes come first
}

template <uint32_t kCopy> void CopyFixed(uint32_t count, const uint8_t* src, uint32_t srcStride, uint8_t* dst,
                                         uint32_t dstStride, uint32_t rest)
{
    for (uint32_t v = 0; v < count; ++v, src += srcStride, dst += dstStride)
    {
        std::memcpy(dst, src, kCopy);
        if (rest != 0)
            std::memset(dst + kCopy, 0, rest);
    }
}

// Sizes are bytes per vertex for the whole channel. A narrower destination drops trailing
// components, a wider one gets zero bytes: 8 bytes into 12 copies 8 and clears 4.
void CopySameFormat(uint32_t count, const uint8_t* src, uint32_t srcStride, uint32_t srcSize, uint8_t* dst,
                    uint32_t dstStride, uint32_t dstSize)
{
    const uint32_t copy = std::min(srcSize, dstSize);
    const uint32_t rest = dstSize - copy;
    // The common channel sizes copy with a fixed length the compiler turns into plain moves.
    switch (copy)
    {
    case 1: return CopyFixed<1>(count, src, srcStride, dst, dstStride, rest);
    case 2: return CopyFixed<2>(count, src, srcStride, dst, dstStride, rest);
    case 4: return CopyFixed<4>(count, src, srcStride, dst, dstStride, rest);
    case 8: return CopyFixed<8>(count, src, srcStride, dst, dstStride, rest);
    case 12: return CopyFixed<12>(count, src, srcStride, dst, dstStride, rest);
    case 16: return CopyFixed<16>(count, src, srcStride, dst, dstStride, rest);
    default: break;
    }
    for (uint32_t v = 0; v < count; ++v, src += srcStride, dst += dstStride)
    {
        std::memcpy(dst, src, copy);
        std::memset(dst + copy, 0, rest);
    }
}

// Rounding each weight separately can move the byte sum off 255: four weights of 0.25 become 64
// each, 256 in total, and the last is lowered to give 64, 64, 64, 63. Rounding errs by at most
// half a step per weight, so only sums less than `dimension` away from 255 are touched; others,
// such as all zeros, stay as they are.
void FixBlendWeightSums(uint32_t count, uint8_t* dst, uint32_t stride, uint32_t dimension)
{
    for (uint32_t v = 0; v < count; ++v, dst += stride)
    {
        uint32_t sum = 0;
        for (uint32_t k = 0; k < dimension; ++k)
            sum += dst[k];
        if (255 - dimension < sum && sum < 255)
        {
            // Zero weights are skipped so that an unused influence does not gain weight. Each
            // weight moves by one step at most, and a byte cannot wrap here because the sum is
            // still below 255.
            for (uint32_t k = 0; k < dimension && sum < 255; ++k)
                if (dst[k] != 0)
                {
                    ++dst[k];
                    ++sum;
                }
        }
        else if (255 < sum && sum < 255 + dimension)
        {
            // Excess is taken from the last nonzero weight backwards, while a shortfall is added
            // from the first one forwards.
            for (uint32_t k = dimension; k-- > 0 && sum > 255;)
                if (dst[k] != 0)
                {
                    --dst[k];
                    --sum;
                }
        }
    }
}
} // namespace

// Both blocks must hold vertexCount vertices in the layouts passed with them. A channel absent on
// either side is skipped without a message.
void ConvertVertexData(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* srcStreams,
                       const ChannelInfo* srcChannels, const uint8_t* srcData, const StreamInfo* dstStreams,
                       const ChannelInfo* dstChannels, uint8_t* dstData)
{
    if (srcData == nullptr || dstData == nullptr || vertexCount == 0)
        return;
    // The second condition ends the loop after the highest requested channel: mask 9 visits
    // channels 0 to 3 and stops at 4, since 16 is above 9.
    for (int i = 0; i < kShaderChannelCount && (1u << i) <= channelMask; ++i)
    {
        if ((channelMask & (1u << i)) == 0)
            continue;
        const ChannelInfo& sc = srcChannels[i];
        const ChannelInfo& dc = dstChannels[i];
        // Only the low four bits of the stored dimension hold the component count.
        const uint32_t srcDim = sc.dimension & 15u, dstDim = dc.dimension & 15u;
        if (srcDim == 0 || dstDim == 0)
            continue;
        const StreamInfo& ss = srcStreams[sc.stream & 3];
        const StreamInfo& ds = dstStreams[dc.stream & 3];
        const uint32_t srcStride = ss.stride & 0xFF, dstStride = ds.stride & 0xFF;
        const uint8_t* src = srcData + ss.offset + sc.offset;
        uint8_t* dst = dstData + ds.offset + dc.offset;
        if (sc.format == dc.format)
        {
            CopySameFormat(vertexCount, src, srcStride, GetChannelSize(sc), dst, dstStride, GetChannelSize(dc));
        }
        else if (!IsConvertible(sc.format, dc.format))
        {
            ErrorString(Format("Unsupported conversion of vertex data (format %d to %d, dimensions %d to %d)",
                               int(sc.format), int(dc.format), int(srcDim), int(dstDim))
                            .c_str());
            // Skips the weight correction below as well, which would otherwise alter bytes that
            // were not converted.
            continue;
        }
        else
        {
            const uint32_t n = std::min(srcDim, dstDim);
            const uint32_t srcSize = GetVertexFormatSize(sc.format), dstSize = GetVertexFormatSize(dc.format);
            if (GroupOf(dc.format) == kGroupFloat)
            {
                // Four bytes hold one component of the widest float-like format. A position gains
                // w = 1, making it a point under a 4x4 transform; other channels gain 0.
                uint8_t fill[4] = {};
                WriteFloatComponent(dc.format, fill, i == kShaderChannelVertex ? 1.0f : 0.0f);
                FloatConverter(sc.format, dc.format)(vertexCount, src, srcStride, dst, dstStride, n, dstDim, fill);
            }
            else
            {
                for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
                {
                    for (uint32_t k = 0; k < n; ++k)
                        WriteInteger(dc.format, dst + k * dstSize, ReadInteger(sc.format, src + k * srcSize));
                    std::memset(dst + n * dstSize, 0, (dstDim - n) * dstSize);
                }
            }
        }
        // Also runs after a same-format copy, so byte weights that were merely moved can be
        // adjusted too.
        if (i == kShaderChannelBlendWeights && dc.format == kVertexFormatUNorm8)
            FixBlendWeightSums(vertexCount, dstData + ds.offset + dc.offset, dstStride, dstDim);
    }
}

// Describes `out` as a one-channel layout in stream 0 and lets ConvertVertexData do the work;
// dimension 3 gives a stride of 12 bytes. Integer and 16-bit normalized channels have no path to
// float, so they log an error and leave `out` unchanged.
void ConvertVertexChannelToFloats(const VertexData& data, int channel, uint32_t dimension, float* out)
{
    if (data.GetData() == nullptr || !data.HasChannel(channel) || data.GetVertexCount() == 0)
        return;
    ChannelInfo dst[kShaderChannelCount] = {};
    dst[channel] = ChannelInfo{0, 0, kVertexFormatFloat, static_cast<uint8_t>(dimension)};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0] = StreamInfo{1u << channel, 0, dimension * 4};
    ConvertVertexData(data.GetVertexCount(), 1u << channel, data.GetLayout().streams, data.GetLayout().channels,
                      data.GetData(), streams, dst, reinterpret_cast<uint8_t*>(out));
}
