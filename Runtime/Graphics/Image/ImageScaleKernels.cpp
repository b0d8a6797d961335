/*
 * Resamples pixel rows for image scaling, by nearest pixel, by integer bilinear weights per
 * channel field, or by float bilinear weights. The Get functions look a format up in constant
 * tables and return a converter that points at a table entry, or an empty one when the format has
 * no kernel. The axis functions turn two sizes into a 16.16 start and step, which a kernel then
 * walks across the row, while its caller picks the two source rows and the vertical fraction.
 * BlitImageBilinear ties these together for the float formats.
 */
#include "Runtime/Graphics/Image/ImageScaleKernels.h"
#include "Runtime/Graphics/Image/ImagePixelCodecs.h"
#include "Runtime/Logging/LogAssert.h"

using namespace ImagePixelCodecs;

namespace
{
// The source pixel of a sample and its right neighbour, which is the pixel itself at the end of the row:
// the last sample of a growing row falls exactly on the last pixel with weight 0 for the neighbour, and
// reading past the row would touch memory the row does not own.
struct SamplePair
{
    uint32_t left;
    uint32_t right;
};

// Clamps the 16.16 position x to the row, so a position past the end yields the last pixel twice.
// With a width of 3, x = 0x28000 (2.5) gives {2, 2}; both sides are then the same pixel and the
// fraction has no effect on the result. A width of 0 is treated like a width of 1.
inline SamplePair PairAt(uint32_t x, uint32_t sourceWidth)
{
    uint32_t i = x >> 16;
    const uint32_t last = sourceWidth > 0 ? sourceWidth - 1 : 0;
    if (i > last)
        i = last;
    return {i, i + 1 <= last ? i + 1 : i};
}

// Nearest kernels: whole pixels of 1 to 4 bytes; the bottom row and the vertical fraction are unused.
template <int Bytes>
void NearestRow(const ImageRowArgs& args)
{
    uint8_t* d = args.dst;
    uint32_t x = args.xStart;
    for (uint64_t k = 0; k < args.count; ++k, x += args.xStep, d += Bytes)
    {
        const uint8_t* s = args.src + static_cast<size_t>(PairAt(x, args.srcWidth).left) * Bytes;
        for (int b = 0; b < Bytes; ++b)
            d[b] = s[b];
    }
}

// A pixel word's channel fields for the integer bilinear kernels.
struct ChannelField
{
    uint32_t shift;
    uint32_t mask; // of the field once shifted down
};

// Builds the word byte by byte with the first byte lowest, so p needs no alignment and the field
// shifts mean the same on any host byte order. With 3 bytes the top 8 bits stay 0.
inline uint32_t LoadWord(const uint8_t* p, int bytes)
{
    uint32_t w = 0;
    for (int b = 0; b < bytes; ++b)
        w |= static_cast<uint32_t>(p[b]) << (8 * b);
    return w;
}

inline void StoreWord(uint8_t* p, int bytes, uint32_t w)
{
    for (int b = 0; b < bytes; ++b)
        p[b] = static_cast<uint8_t>(w >> (8 * b));
}

// Per channel: t = (a (W - fx) + b fx) >> n, bottom likewise, out = (t (W - fy) + b fy) >> n; both stages
// truncate. n is the weight precision of the layout.
template <int Bytes, int WeightBits, int ChannelCount>
void BilinearRow(const ImageRowArgs& args, const ChannelField (&fields)[ChannelCount])
{
    constexpr uint32_t kWeight = 1u << WeightBits;
    // Keeps the top WeightBits bits of the fraction: 0x8000 becomes 16 of 32 at 5 bits and 128 of
    // 256 at 8. The result is at most kWeight - 1, so kWeight - fy never reaches 0.
    const uint32_t fy = (args.yFraction & 0xFFFF) >> (16 - WeightBits);
    uint8_t* d = args.dst;
    uint32_t x = args.xStart;
    for (uint64_t k = 0; k < args.count; ++k, x += args.xStep, d += Bytes)
    {
        const SamplePair pair = PairAt(x, args.srcWidth);
        const uint32_t fx = (x & 0xFFFF) >> (16 - WeightBits);
        const uint32_t t0 = LoadWord(args.src + pair.left * Bytes, Bytes);
        const uint32_t t1 = LoadWord(args.src + pair.right * Bytes, Bytes);
        const uint32_t b0 = LoadWord(args.src2 + pair.left * Bytes, Bytes);
        const uint32_t b1 = LoadWord(args.src2 + pair.right * Bytes, Bytes);
        uint32_t out = 0;
        for (const ChannelField& f : fields)
        {
            // At 8 weight bits, a = 10, b = 20 and fx = 64 give (10 * 192 + 20 * 64) >> 8 = 12.
            // The widest case, a 16-bit field with 16-bit weights, sums to at most 65535 * 65536,
            // which still fits in 32 bits; a wider field or weight would overflow.
            const uint32_t top = (((t0 >> f.shift) & f.mask) * (kWeight - fx) + ((t1 >> f.shift) & f.mask) * fx) >> WeightBits;
            const uint32_t bottom =
                (((b0 >> f.shift) & f.mask) * (kWeight - fx) + ((b1 >> f.shift) & f.mask) * fx) >> WeightBits;
            // A weighted mean of two values within the mask stays within it, so the shifted result
            // cannot spill into a neighbouring field. The fields must not overlap, since they are
            // merged with OR.
            out |= ((top * (kWeight - fy) + bottom * fy) >> WeightBits) << f.shift;
        }
        StoreWord(d, Bytes, out);
    }
}

// Fields are blended alike and go back to the position they came from, so a table needs only the
// field boundaries and not the channel order. That is why one 4x8 kernel serves several formats.
constexpr ChannelField kFields4x8[4] = {{0, 0xFF}, {8, 0xFF}, {16, 0xFF}, {24, 0xFF}};
constexpr ChannelField kFields3x8[3] = {{0, 0xFF}, {8, 0xFF}, {16, 0xFF}};
constexpr ChannelField kFields2x8[2] = {{0, 0xFF}, {8, 0xFF}};
constexpr ChannelField kFields1x8[1] = {{0, 0xFF}};
constexpr ChannelField kFields565[3] = {{11, 0x1F}, {5, 0x3F}, {0, 0x1F}};
constexpr ChannelField kFields4444[4] = {{12, 0xF}, {8, 0xF}, {4, 0xF}, {0, 0xF}};
constexpr ChannelField kFields16[1] = {{0, 0xFFFF}};

void Bilinear4x8(const ImageRowArgs& args)
{
    BilinearRow<4, 8>(args, kFields4x8);
}
void Bilinear3x8(const ImageRowArgs& args)
{
    BilinearRow<3, 8>(args, kFields3x8);
}
void Bilinear1x8(const ImageRowArgs& args)
{
    BilinearRow<1, 8>(args, kFields1x8);
}
// Uses the whole 16-bit fraction, unlike the other kernels with 8-bit fields, so its results can
// differ from theirs for the same values and position.
void Bilinear2x8(const ImageRowArgs& args)
{
    BilinearRow<2, 16>(args, kFields2x8);
}
void Bilinear565(const ImageRowArgs& args)
{
    BilinearRow<2, 5>(args, kFields565);
}
void Bilinear4444(const ImageRowArgs& args)
{
    BilinearRow<2, 4>(args, kFields4444);
}
void Bilinear16(const ImageRowArgs& args)
{
    BilinearRow<2, 16>(args, kFields16);
}

// Float kernels interpolate the stored components in single precision; halves widen exactly and narrow
// with the float-to-half rule; the shared-exponent kernel decodes, interpolates and encodes.
template <int Format>
void FloatBilinearRow(const ImageRowArgs& args)
{
    using Codec = PixelCodec<Format>;
    const float fy = args.yFractionFloat;
    uint8_t* d = args.dst;
    uint32_t x = args.xStart;
    for (uint64_t k = 0; k < args.count; ++k, x += args.xStep, d += Codec::kBytes)
    {
        const SamplePair pair = PairAt(x, args.srcWidth);
        // A 16-bit integer divided by 65536 is exact in single precision, so fx lies in [0, 1) and
        // the division adds no rounding error.
        const float fx = static_cast<float>(x & 0xFFFF) * (1.0f / 65536.0f);
        const Rgbaf t0 = Codec::Read(args.src + pair.left * Codec::kBytes);
        const Rgbaf t1 = Codec::Read(args.src + pair.right * Codec::kBytes);
        const Rgbaf b0 = Codec::Read(args.src2 + pair.left * Codec::kBytes);
        const Rgbaf b1 = Codec::Read(args.src2 + pair.right * Codec::kBytes);
        // a and b are the left and right pixels of the top row, c and e those of the bottom row.
        auto mix = [fx, fy](float a, float b, float c, float e) {
            return (1.0f - fy) * ((1.0f - fx) * a + fx * b) + fy * ((1.0f - fx) * c + fx * e);
        };
        Codec::Write(d, {mix(t0.r, t1.r, b0.r, b1.r), mix(t0.g, t1.g, b0.g, b1.g), mix(t0.b, t1.b, b0.b, b1.b),
                         mix(t0.a, t1.a, b0.a, b1.a)});
    }
}

// A converter carries a pointer to its ImageConverterEntry, so the entries need static storage and
// must outlive every converter made from them.
struct KernelEntry
{
    int format;
    ImageConverterEntry entry;
};

// Indexed by bytes per pixel minus 1, so the order of the entries matters. The vector slots are
// null, which leaves the scalar function to do the whole row.
const ImageConverterEntry kNearestKernels[4] = {
    {&NearestRow<1>, nullptr, 0}, {&NearestRow<2>, nullptr, 0}, {&NearestRow<3>, nullptr, 0}, {&NearestRow<4>, nullptr, 0}};

const KernelEntry kBilinearKernels[] = {
    {5, {&Bilinear4x8, nullptr, 0}},    {1000, {&Bilinear4x8, nullptr, 0}}, {14, {&Bilinear4x8, nullptr, 0}},
    {4, {&Bilinear4x8, nullptr, 0}},    {1001, {&Bilinear1x8, nullptr, 0}}, {1, {&Bilinear1x8, nullptr, 0}},
    {63, {&Bilinear1x8, nullptr, 0}},   {3, {&Bilinear3x8, nullptr, 0}},    {8, {&Bilinear3x8, nullptr, 0}},
    {7, {&Bilinear565, nullptr, 0}},    {2, {&Bilinear4444, nullptr, 0}},   {13, {&Bilinear4444, nullptr, 0}},
    {62, {&Bilinear2x8, nullptr, 0}},   {9, {&Bilinear16, nullptr, 0}},
};

const KernelEntry kFloatBilinearKernels[] = {
    {18, {&FloatBilinearRow<18>, nullptr, 0}}, {19, {&FloatBilinearRow<19>, nullptr, 0}},
    {23, {&FloatBilinearRow<23>, nullptr, 0}}, {20, {&FloatBilinearRow<20>, nullptr, 0}},
    {6, {&FloatBilinearRow<20>, nullptr, 0}}, // four floats: the component order does not matter
    {15, {&FloatBilinearRow<15>, nullptr, 0}}, {16, {&FloatBilinearRow<16>, nullptr, 0}},
    {17, {&FloatBilinearRow<17>, nullptr, 0}}, {22, {&FloatBilinearRow<22>, nullptr, 0}},
};

template <size_t N>
ImageRowConverter FindKernel(const KernelEntry (&kernels)[N], TextureFormat format)
{
    // Bound by reference on purpose: a copy of the table element would end with the loop, and a
    // converter pointing into it would dangle.
    for (const KernelEntry& k : kernels)
        if (k.format == format)
            return MakeImageRowConverter(k.entry);
    return ImageRowConverter();
}
} // namespace

// The size check keeps the table index within 0 to 3; wider pixels, such as four floats, get the
// empty converter.
ImageRowConverter GetNearestRowKernel(TextureFormat format)
{
    const int bytes = GetBytesPerPixel(format);
    if (bytes < 1 || bytes > 4)
        return ImageRowConverter();
    return MakeImageRowConverter(kNearestKernels[bytes - 1]);
}

ImageRowConverter GetBilinearRowKernel(TextureFormat format)
{
    return FindKernel(kBilinearKernels, format);
}

ImageRowConverter GetFloatBilinearRowKernel(TextureFormat format)
{
    return FindKernel(kFloatBilinearKernels, format);
}

// The bilinear mode looks only at the integer table, so a float format gets an empty converter
// here. Float kernels are reached through GetFloatBilinearRowKernel.
ImageRowConverter GetScaleRowKernel(TextureFormat format, ImageBlitMode mode)
{
    if (mode == kImageBlitNearest)
        return GetNearestRowKernel(format);
    if (mode == kImageBlitBilinear)
        return GetBilinearRowKernel(format);
    return ImageRowConverter();
}

ImageScaleAxis ComputeBilinearScaleAxis(uint32_t sourceSize, uint32_t destinationSize)
{
    if (destinationSize == 0)
        return {0, 0};
    // Equal sizes take the growing path below, which gives start 0 and step 65536, one source
    // pixel per destination pixel.
    if (destinationSize < sourceSize)
    {
        const uint32_t step = static_cast<uint32_t>((static_cast<uint64_t>(sourceSize) << 16) / destinationSize);
        // Half a step is the centre of the first destination pixel in source units, and 32768
        // moves from pixel centres to pixel indices. Shrinking 4 to 2 gives step 131072 and start
        // 32768: samples at 0.5 and 2.5 average pixels 0 with 1 and 2 with 3. The step is at least
        // 65536 here, so the subtraction cannot wrap.
        return {step / 2 - 32768, step};
    }
    // Spreads D - 1 intervals over S - 1 source pixels. Growing 3 to 5 gives 131072 / 4 = 32768,
    // so the samples fall at 0, 0.5, 1, 1.5 and 2. The guards avoid a division by zero for one
    // destination pixel and a negative span for an empty source.
    const uint32_t intervals = destinationSize > 1 ? destinationSize - 1 : 1;
    const uint64_t span = sourceSize > 0 ? (static_cast<uint64_t>(sourceSize) << 16) - 65536 : 0;
    return {0, static_cast<uint32_t>(span / intervals)};
}

// Starts half a step in, so the integer part of each sample is the source pixel under the
// destination pixel's centre. For 2 to 4 the step is 32768 and the start 16384: positions 0.25,
// 0.75, 1.25 and 1.75 pick pixels 0, 0, 1 and 1.
ImageScaleAxis ComputeNearestScaleAxis(uint32_t sourceSize, uint32_t destinationSize)
{
    if (destinationSize == 0)
        return {0, 0};
    const uint32_t step = static_cast<uint32_t>((static_cast<uint64_t>(sourceSize) << 16) / destinationSize);
    return {step / 2, step};
}

void BlitImageBilinear(const ImageReference& source, const ImageReference& destination)
{
    if (source.GetFormat() != destination.GetFormat())
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    if (!source.IsValid() || !destination.IsValid())
        return;
    const ImageRowConverter kernel = GetFloatBilinearRowKernel(source.GetFormat());
    // A format without a float kernel leaves the destination untouched and reports nothing, unlike
    // the format mismatch above.
    if (kernel.IsEmpty())
        return;
    const uint32_t sourceWidth = static_cast<uint32_t>(source.GetWidth());
    const uint32_t sourceHeight = static_cast<uint32_t>(source.GetHeight());
    const uint32_t height = static_cast<uint32_t>(destination.GetHeight());
    const ImageScaleAxis axisX = ComputeBilinearScaleAxis(sourceWidth, static_cast<uint32_t>(destination.GetWidth()));
    const ImageScaleAxis axisY = ComputeBilinearScaleAxis(sourceHeight, height);
    // The horizontal fields are set once and hold for every row; the loop changes only the row
    // pointers and the vertical fraction. The integer yFraction keeps its default because the
    // float kernels do not read it.
    ImageRowArgs args;
    args.count = static_cast<uint64_t>(destination.GetWidth());
    args.xStart = axisX.start;
    args.xStep = axisX.step;
    args.srcWidth = sourceWidth;
    uint32_t v = axisY.start;
    for (uint32_t i = 0; i < height; ++i, v += axisY.step)
    {
        uint32_t top = v >> 16;
        if (top >= sourceHeight)
            top = sourceHeight - 1;
        // On the last source row both pointers name the same row, so the vertical blend returns
        // that row whatever the fraction is and no row past the image is read.
        const uint32_t bottom = top + 1 < sourceHeight ? top + 1 : top;
        args.dst = destination.GetRowPtr(static_cast<int>(i));
        args.src = source.GetRowPtr(static_cast<int>(top));
        args.src2 = source.GetRowPtr(static_cast<int>(bottom));
        args.yFractionFloat = static_cast<float>(v & 0xFFFF) * (1.0f / 65536.0f);
        kernel(args);
    }
}
