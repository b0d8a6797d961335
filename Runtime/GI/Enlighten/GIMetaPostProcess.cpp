#include "Runtime/GI/Enlighten/GIMetaPostProcess.h"
#include <cstddef>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
// Small captures keep their work buffers on the stack.
constexpr size_t kStackBufferBytes = 16 * 1024;

// The chart ids only when they describe this image; a map of another size would pair texels
// with the wrong charts.
const int32_t* ChartsFor(const GIChartMap* chartMap, int32_t width, int32_t height)
{
    if (chartMap == nullptr || chartMap->data == nullptr || chartMap->width != width || chartMap->height != height)
        return nullptr;
    return chartMap->data;
}

bool ValidSizes(int32_t width, int32_t height, int32_t downsampleCount, int32_t dilationPasses)
{
    if (width <= 0 || height <= 0 || downsampleCount < 0 || dilationPasses < 0 || downsampleCount > 30)
        return false;
    return (width >> downsampleCount) > 0 && (height >> downsampleCount) > 0;
}

struct AlbedoTexels
{
    typedef uint8_t Channel;
    static void Dilate(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                       const int32_t* charts, bool heldZero)
    {
        DilateAlbedo(source, destination, width, height, charts, heldZero);
    }
    static void Downsample(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height)
    {
        DownsampleAlbedo(source, destination, width, height);
    }
};

struct EmissionTexels
{
    typedef uint16_t Channel;
    static void Dilate(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                       const int32_t* charts, bool heldZero)
    {
        DilateEmission(source, destination, width, height, charts, heldZero);
    }
    static void Downsample(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
    {
        DownsampleEmission(source, destination, width, height);
    }
};

// Dilation ping-pongs between two buffers; the first pass reads the image itself, so a single pass
// needs no copy of it, and the last downsample writes straight into the output.
template <class Texels>
bool PostProcess(const typename Texels::Channel* image, int32_t width, int32_t height, int32_t downsampleCount,
                 int32_t dilationPasses, typename Texels::Channel* output, const GIChartMap* chartMap)
{
    typedef typename Texels::Channel Channel;
    if (image == nullptr || output == nullptr || !ValidSizes(width, height, downsampleCount, dilationPasses))
        return false;
    const int32_t* charts = ChartsFor(chartMap, width, height);
    const size_t count = size_t(width) * size_t(height) * 4;
    const size_t bytes = count * sizeof(Channel);
    alignas(16) uint8_t stack[kStackBufferBytes * 2];
    uint8_t* memory = stack;
    if (bytes > kStackBufferBytes)
    {
        memory = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, bytes * 2, 16));
        if (memory == nullptr)
            return false;
    }
    Channel* buffers[2] = {reinterpret_cast<Channel*>(memory), reinterpret_cast<Channel*>(memory + bytes)};
    const Channel* current = image;
    for (int32_t pass = 0; pass < dilationPasses; ++pass)
    {
        Channel* destination = buffers[pass & 1];
        // The destination of the second pass holds the image from before the first.
        if (pass == 1)
            std::memcpy(destination, image, bytes);
        Texels::Dilate(current, destination, width, height, charts, pass == 0);
        current = destination;
    }
    if (downsampleCount == 0)
        std::memcpy(output, current, bytes);
    for (int32_t step = 0; step < downsampleCount; ++step)
    {
        Channel* destination = step + 1 == downsampleCount ? output : buffers[dilationPasses & 1];
        Texels::Downsample(current, destination, width, height);
        current = destination;
        width /= 2;
        height /= 2;
    }
    if (memory != stack)
        VZ_FREE(kMemTempAlloc, memory);
    return true;
}

inline int32_t ClampedStart(int32_t i)
{
    return i > 0 ? i - 1 : 0;
}
inline int32_t ClampedEnd(int32_t i, int32_t size)
{
    return i + 1 < size ? i + 1 : size - 1;
}
} // namespace

namespace
{
// floor(numerator / denominator) through one float reciprocal; the quotient is at most 255, so
// one step either way makes it exact.
inline uint8_t Quotient(uint32_t numerator, uint32_t denominator, float reciprocal)
{
    uint32_t q = uint32_t(float(numerator) * reciprocal);
    if (q * denominator > numerator)
        --q;
    else if ((q + 1) * denominator <= numerator)
        ++q;
    return uint8_t(q);
}

struct AlbedoSums
{
    uint32_t n = 0;
    uint32_t sum[4] = {0, 0, 0, 0};

    // A neighbour of another chart counts as uncovered; alpha 0 adds nothing, so no branch.
    void Add(const uint8_t* other, bool sameChart)
    {
        const uint32_t alpha = sameChart ? other[3] : 0u;
        n += alpha != 0;
        sum[0] += alpha * other[0];
        sum[1] += alpha * other[1];
        sum[2] += alpha * other[2];
        sum[3] += alpha;
    }
    // Weighting by alpha / 255 and scaling back by 255 cancel: integer sums give the floored
    // result exactly. False when nothing was covered.
    bool Store(uint8_t* out) const
    {
        if (n == 0)
            return false;
        const float reciprocal = 1.0f / float(sum[3]);
        for (int c = 0; c < 3; ++c)
            out[c] = Quotient(sum[c], sum[3], reciprocal);
        // floor(sum / n) for n <= 9 and sum <= 9 * 255 by a 16-bit reciprocal: its error stays
        // below the smallest gap to the next integer.
        out[3] = uint8_t((sum[3] * (65536u / n + 1u)) >> 16);
        return true;
    }
};

// The alpha-weighted fill of an uncovered texel; false when no neighbour of its chart is covered.
bool FillAlbedoTexel(const uint8_t* source, int32_t width, int32_t height, int32_t x, int32_t y,
                     const int32_t* charts, uint8_t* out)
{
    const size_t index = size_t(y) * size_t(width) + size_t(x);
    AlbedoSums sums;
    if (x > 0 && y > 0 && x + 1 < width && y + 1 < height)
    {
        // Inside the image: the eight neighbours without clipping (the texel itself is uncovered).
        const ptrdiff_t w = width;
        const ptrdiff_t offsets[8] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
        const uint8_t* centre = source + index * 4;
        if (charts == nullptr)
        {
            uint32_t any = 0;
            for (ptrdiff_t offset : offsets)
                any |= centre[offset * 4 + 3];
            if (any == 0)
                return false;
            for (ptrdiff_t offset : offsets)
                sums.Add(centre + offset * 4, true);
        }
        else
        {
            for (ptrdiff_t offset : offsets)
                sums.Add(centre + offset * 4, charts[ptrdiff_t(index) + offset] == charts[index]);
        }
        return sums.Store(out);
    }
    const int32_t chart = charts != nullptr ? charts[index] : 0;
    for (int32_t ny = ClampedStart(y); ny <= ClampedEnd(y, height); ++ny)
    {
        for (int32_t nx = ClampedStart(x); nx <= ClampedEnd(x, width); ++nx)
        {
            const size_t neighbour = size_t(ny) * size_t(width) + size_t(nx);
            sums.Add(source + neighbour * 4, charts == nullptr || charts[neighbour] == chart);
        }
    }
    return sums.Store(out);
}

// Whether four texels (16 bytes) all have alpha, by the zero-byte test on words whose colour
// bytes are forced to 0xff.
inline bool FourCovered(const uint8_t* texels)
{
    uint64_t words[2];
    std::memcpy(words, texels, 16);
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = 0x8080808080808080ull;
    uint64_t zero = 0;
    for (uint64_t word : words)
    {
        const uint64_t v = word | 0x00FFFFFF00FFFFFFull;
        zero |= (v - ones) & ~v & highs;
    }
    return zero == 0;
}
} // namespace

void DilateAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const int32_t* charts,
                  bool heldZero)
{
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = source + size_t(y) * pitch;
        uint8_t* out = destination + size_t(y) * pitch;
        int32_t x = 0;
        while (x < width)
        {
            // Covered texels are copied a run at a time.
            int32_t end = x;
            while (end + 4 <= width && FourCovered(row + size_t(end) * 4))
                end += 4;
            while (end < width && row[end * 4 + 3] != 0)
                ++end;
            if (end != x)
            {
                std::memcpy(out + size_t(x) * 4, row + size_t(x) * 4, size_t(end - x) * 4);
                x = end;
                continue;
            }
            uint8_t* texel = out + size_t(x) * 4;
            if (!FillAlbedoTexel(source, width, height, x, y, charts, texel) && heldZero)
                std::memset(texel, 0, 4);
            ++x;
        }
    }
}

void DilateEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                    const int32_t* charts, bool heldZero)
{
    for (int32_t y = 0; y < height; ++y)
    {
        const int32_t y0 = ClampedStart(y);
        const int32_t y1 = ClampedEnd(y, height);
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t index = size_t(y) * size_t(width) + size_t(x);
            const uint16_t* texel = source + index * 4;
            uint16_t* out = destination + index * 4;
            // Either zero is an uncovered texel.
            if ((texel[3] & 0x7FFF) != 0)
            {
                std::memcpy(out, texel, 8);
                continue;
            }
            const int32_t chart = charts != nullptr ? charts[index] : 0;
            int32_t n = 0;
            float weight = 0.0f;
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int32_t ny = y0; ny <= y1; ++ny)
            {
                for (int32_t nx = ClampedStart(x); nx <= ClampedEnd(x, width); ++nx)
                {
                    const size_t neighbour = size_t(ny) * size_t(width) + size_t(nx);
                    const uint16_t* other = source + neighbour * 4;
                    if ((other[3] & 0x7FFF) == 0 || (charts != nullptr && charts[neighbour] != chart))
                        continue;
                    const float a = HalfToFloat(other[3]);
                    ++n;
                    weight += a;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += a * HalfToFloat(other[c]);
                }
            }
            if (n != 0)
            {
                for (int c = 0; c < 3; ++c)
                    out[c] = FloatToHalf(sum[c] / weight);
                out[3] = FloatToHalf(weight / float(n));
            }
            else if (heldZero)
                std::memset(out, 0, 8);
        }
    }
}

void DownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height)
{
    const int32_t halfWidth = width / 2;
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        const uint8_t* top = source + size_t(2 * y) * pitch;
        const uint8_t* bottom = top + pitch;
        uint8_t* out = destination + size_t(y) * size_t(halfWidth) * 4;
        for (int32_t x = 0; x < halfWidth * 4; x += 4)
        {
            for (int c = 0; c < 4; ++c)
            {
                const int32_t i = 2 * x + c;
                out[x + c] = uint8_t((top[i] + top[i + 4] + bottom[i] + bottom[i + 4]) >> 2);
            }
        }
    }
}

void DownsampleEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    const int32_t halfWidth = width / 2;
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        const uint16_t* top = source + size_t(2 * y) * pitch;
        const uint16_t* bottom = top + pitch;
        uint16_t* out = destination + size_t(y) * size_t(halfWidth) * 4;
        for (int32_t x = 0; x < halfWidth * 4; x += 4)
        {
            for (int c = 0; c < 4; ++c)
            {
                const int32_t i = 2 * x + c;
                const float sum =
                    HalfToFloat(top[i]) + HalfToFloat(top[i + 4]) + HalfToFloat(bottom[i]) + HalfToFloat(bottom[i + 4]);
                out[x + c] = FloatToHalf(sum * 0.25f);
            }
        }
    }
}

bool PostProcessAlbedo(const uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                       int32_t dilationPasses, uint8_t* output, const GIChartMap* chartMap)
{
    return PostProcess<AlbedoTexels>(image, width, height, downsampleCount, dilationPasses, output, chartMap);
}

bool PostProcessEmission(const uint16_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                         int32_t dilationPasses, uint16_t* output, const GIChartMap* chartMap)
{
    return PostProcess<EmissionTexels>(image, width, height, downsampleCount, dilationPasses, output, chartMap);
}
