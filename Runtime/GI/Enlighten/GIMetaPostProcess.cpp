#include "Runtime/GI/Enlighten/GIMetaPostProcess.h"
#include <cstddef>
#include <cstring>
#include <vector>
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
    // One dilation pass then a downsample in one walk; false when its scratch cannot be had.
    static bool DilateAndDownsample(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                                    const int32_t* charts)
    {
        return DilateAndDownsampleAlbedo(source, destination, width, height, charts);
    }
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
    static bool DilateAndDownsample(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                                    const int32_t* charts)
    {
        return DilateAndDownsampleEmission(source, destination, width, height, charts);
    }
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
    // The runtime's case, one pass and a downsample, never writes the full-size dilated image.
    if (dilationPasses == 1 && downsampleCount > 0 &&
        Texels::DilateAndDownsample(image, downsampleCount == 1 ? output : buffers[1], width, height, charts))
    {
        current = downsampleCount == 1 ? output : buffers[1];
        width /= 2;
        height /= 2;
        --downsampleCount;
        dilationPasses = 0;
    }
    for (int32_t pass = 0; pass < dilationPasses; ++pass)
    {
        Channel* destination = buffers[pass & 1];
        // The destination of the second pass holds the image from before the first.
        if (pass == 1)
            std::memcpy(destination, image, bytes);
        Texels::Dilate(current, destination, width, height, charts, pass == 0);
        current = destination;
    }
    if (downsampleCount == 0 && current != output)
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
// A filled texel weighs at most eight neighbours of alpha 255.
constexpr uint32_t kMaxWeight = 8 * 255;

// floor(n / d) = (n * m) >> 32 with m = floor(2^32 / d) + 1, exact for d <= kMaxWeight and
// n <= 255 * d: the error n * (m - 2^32 / d) / 2^32 stays below 1 / d, the smallest gap to the
// next integer. One table for every weight, made once.
struct WeightReciprocals
{
    constexpr WeightReciprocals()
    {
        for (uint32_t d = 1; d <= kMaxWeight; ++d)
            m[d] = (uint64_t(1) << 32) / d + 1;
    }
    uint64_t m[kMaxWeight + 1] = {};
};
constexpr WeightReciprocals kReciprocals;

inline uint8_t Quotient(uint32_t numerator, uint64_t reciprocal)
{
    return uint8_t((uint64_t(numerator) * reciprocal) >> 32);
}

// floor(sum / n) for n <= 9 and sum <= 9 * 255 by a 16-bit reciprocal: its error stays below the
// smallest gap to the next integer.
constexpr uint32_t kCountReciprocals[10] = {0,
                                            65536u / 1 + 1,
                                            65536u / 2 + 1,
                                            65536u / 3 + 1,
                                            65536u / 4 + 1,
                                            65536u / 5 + 1,
                                            65536u / 6 + 1,
                                            65536u / 7 + 1,
                                            65536u / 8 + 1,
                                            65536u / 9 + 1};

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
    void Add(const AlbedoSums& other)
    {
        n += other.n;
        for (int c = 0; c < 4; ++c)
            sum[c] += other.sum[c];
    }
    // Weighting by alpha / 255 and scaling back by 255 cancel: integer sums give the floored
    // result exactly. False when nothing was covered.
    bool Store(uint8_t* out) const
    {
        if (n == 0)
            return false;
        const uint64_t reciprocal = kReciprocals.m[sum[3]];
        for (int c = 0; c < 3; ++c)
            out[c] = Quotient(sum[c], reciprocal);
        out[3] = uint8_t((sum[3] * kCountReciprocals[n]) >> 16);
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

// One column of a 3-row band: alpha sum x 16 plus the covered count (at most 9 x 255 x 16 + 9), then
// the alpha-weighted colour sums.
struct PackedColumn
{
    uint32_t weightAndCount;
    uint32_t colour[3];
};

inline void AddToColumn(PackedColumn& column, const uint8_t* texel)
{
    const uint32_t alpha = texel[3];
    column.weightAndCount += alpha * 16 + (alpha != 0);
    for (int c = 0; c < 3; ++c)
        column.colour[c] += alpha * texel[c];
}

// Column x of the band of rows y0..y1 (three, or two or one at an edge of the image).
inline PackedColumn ColumnOf(const uint8_t* source, size_t pitch, int32_t y0, int32_t y1, int32_t x)
{
    PackedColumn column = {0, {0, 0, 0}};
    for (int32_t y = y0; y <= y1; ++y)
        AddToColumn(column, source + size_t(y) * pitch + size_t(x) * 4);
    return column;
}

// The same inside the image, where the band has three rows and most columns of a gutter are empty.
inline PackedColumn InnerColumnOf(const uint8_t* top, size_t pitch)
{
    PackedColumn column = {0, {0, 0, 0}};
    const uint8_t* middle = top + pitch;
    const uint8_t* bottom = middle + pitch;
    if ((top[3] | middle[3] | bottom[3]) == 0)
        return column;
    AddToColumn(column, top);
    AddToColumn(column, middle);
    AddToColumn(column, bottom);
    return column;
}

// Whether any texel of [x0, x1) of the row has alpha, two texels a word.
inline bool AnyCovered(const uint8_t* row, int32_t x0, int32_t x1)
{
    const uint64_t alphas = 0xFF000000FF000000ull;
    int32_t x = x0;
    for (; x + 2 <= x1; x += 2)
    {
        uint64_t word;
        std::memcpy(&word, row + size_t(x) * 4, 8);
        if ((word & alphas) != 0)
            return true;
    }
    return x < x1 && row[size_t(x) * 4 + 3] != 0;
}

// Without charts a run of uncovered texels adds three neighbouring column sums per texel, each
// column read once; the centre column's own texel is uncovered and adds nothing. columns holds room
// for the run's length plus two.
void FillUncoveredRun(const uint8_t* source, int32_t width, int32_t height, int32_t y, int32_t x0, int32_t x1,
                      bool heldZero, uint8_t* out, PackedColumn* columns)
{
    const int32_t y0 = ClampedStart(y);
    const int32_t y1 = ClampedEnd(y, height);
    const size_t pitch = size_t(width) * 4;
    // Inside a wide gutter the rows above and below are empty as well: nothing to fill from.
    const int32_t from = ClampedStart(x0);
    const int32_t to = x1 < width ? x1 + 1 : width;
    if ((x0 == 0 || source[size_t(y) * pitch + size_t(x0 - 1) * 4 + 3] == 0) &&
        (x1 == width || source[size_t(y) * pitch + size_t(x1) * 4 + 3] == 0) &&
        (y0 == y || !AnyCovered(source + size_t(y0) * pitch, from, to)) &&
        (y1 == y || !AnyCovered(source + size_t(y1) * pitch, from, to)))
    {
        if (heldZero)
            std::memset(out + size_t(x0) * 4, 0, size_t(x1 - x0) * 4);
        return;
    }
    const int32_t first = x0 - 1;
    const int32_t count = x1 - x0 + 2;
    const PackedColumn none = {0, {0, 0, 0}};
    // The image's left and right edges clip the band's first and last columns.
    const int32_t innerBegin = first < 0 ? 1 : 0;
    const int32_t innerEnd = first + count > width ? count - 1 : count;
    columns[0] = none;
    columns[count - 1] = none;
    if (y1 - y0 == 2)
    {
        const uint8_t* top = source + size_t(y0) * pitch;
        for (int32_t i = innerBegin; i < innerEnd; ++i)
            columns[i] = InnerColumnOf(top + size_t(first + i) * 4, pitch);
    }
    else
        for (int32_t i = innerBegin; i < innerEnd; ++i)
            columns[i] = ColumnOf(source, pitch, y0, y1, first + i);
    for (int32_t x = x0; x < x1; ++x)
    {
        const PackedColumn* c = columns + (x - x0);
        const uint32_t weightAndCount = c[0].weightAndCount + c[1].weightAndCount + c[2].weightAndCount;
        uint8_t* texel = out + size_t(x) * 4;
        const uint32_t n = weightAndCount & 15;
        if (n == 0)
        {
            if (heldZero)
                std::memset(texel, 0, 4);
            continue;
        }
        const uint32_t weight = weightAndCount >> 4;
        const uint64_t reciprocal = kReciprocals.m[weight];
        for (int k = 0; k < 3; ++k)
            texel[k] = Quotient(c[0].colour[k] + c[1].colour[k] + c[2].colour[k], reciprocal);
        texel[3] = uint8_t((weight * kCountReciprocals[n]) >> 16);
    }
}

// Row y of one dilation pass into out (the row's first texel). With rowCopied, out already holds
// the source row, so covered runs need no copy.
void DilateAlbedoRow(const uint8_t* source, int32_t width, int32_t height, int32_t y, const int32_t* charts,
                     bool heldZero, bool rowCopied, uint8_t* out, PackedColumn* columns)
{
    const uint8_t* row = source + size_t(y) * size_t(width) * 4;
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
            if (!rowCopied)
                std::memcpy(out + size_t(x) * 4, row + size_t(x) * 4, size_t(end - x) * 4);
            x = end;
            continue;
        }
        while (end < width && row[end * 4 + 3] == 0)
            ++end;
        if (charts == nullptr)
            FillUncoveredRun(source, width, height, y, x, end, heldZero, out, columns);
        else
            for (; x < end; ++x)
            {
                uint8_t* texel = out + size_t(x) * 4;
                if (!FillAlbedoTexel(source, width, height, x, y, charts, texel) && heldZero)
                    std::memset(texel, 0, 4);
            }
        x = end;
    }
}

// The 2 x 2 block's per-byte average from the top and bottom texel pairs, each pair one word: the
// 16-bit lanes add the rows, the halves of the word add the columns.
inline uint32_t AverageOfPairs(uint64_t top, uint64_t bottom)
{
    const uint64_t lanes = 0x00FF00FF00FF00FFull;
    const uint64_t even = (top & lanes) + (bottom & lanes);
    const uint64_t odd = ((top >> 8) & lanes) + ((bottom >> 8) & lanes);
    const uint32_t evenSum = uint32_t(even) + uint32_t(even >> 32);
    const uint32_t oddSum = uint32_t(odd) + uint32_t(odd >> 32);
    const uint32_t halfLanes = 0x00FF00FFu;
    return ((evenSum >> 2) & halfLanes) | (((oddSum >> 2) & halfLanes) << 8);
}

// Two rows into one of half the width; out may be top, as each texel is read before it is written.
void DownsampleRowPair(const uint8_t* top, const uint8_t* bottom, int32_t halfWidth, uint8_t* out)
{
    for (int32_t x = 0; x < halfWidth; ++x)
    {
        uint64_t t, b;
        std::memcpy(&t, top + size_t(x) * 8, 8);
        std::memcpy(&b, bottom + size_t(x) * 8, 8);
        const uint32_t average = AverageOfPairs(t, b);
        std::memcpy(out + size_t(x) * 4, &average, 4);
    }
}
} // namespace

void DilateAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const int32_t* charts,
                  bool heldZero)
{
    std::vector<PackedColumn> columns(size_t(width) + 2);
    for (int32_t y = 0; y < height; ++y)
        DilateAlbedoRow(source, width, height, y, charts, heldZero, false, destination + size_t(y) * size_t(width) * 4,
                        columns.data());
}

bool DilateAndDownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                               const int32_t* charts)
{
    // Each row pair is dilated into a small buffer that stays in cache and shrunk from there.
    const size_t pitch = size_t(width) * 4;
    const size_t columnBytes = (size_t(width) + 2) * sizeof(PackedColumn);
    uint8_t* scratch = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, pitch * 2 + columnBytes, 16));
    if (scratch == nullptr)
        return false;
    uint8_t* rows = scratch;
    PackedColumn* columns = reinterpret_cast<PackedColumn*>(scratch + pitch * 2);
    const int32_t halfWidth = width / 2;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        // One copy of both rows: a fresh pass overwrites every uncovered texel anyway.
        std::memcpy(rows, source + size_t(2 * y) * pitch, pitch * 2);
        DilateAlbedoRow(source, width, height, 2 * y, charts, true, true, rows, columns);
        DilateAlbedoRow(source, width, height, 2 * y + 1, charts, true, true, rows + pitch, columns);
        DownsampleRowPair(rows, rows + pitch, halfWidth, destination + size_t(y) * size_t(halfWidth) * 4);
    }
    VZ_FREE(kMemTempAlloc, scratch);
    return true;
}

namespace
{
// One row of an emission dilation pass into out (the row's texels).
void DilateEmissionRow(const uint16_t* source, int32_t width, int32_t height, int32_t y, const int32_t* charts,
                       bool heldZero, uint16_t* out)
{
    const int32_t y0 = ClampedStart(y);
    const int32_t y1 = ClampedEnd(y, height);
    for (int32_t x = 0; x < width; ++x, out += 4)
    {
        const size_t index = size_t(y) * size_t(width) + size_t(x);
        const uint16_t* texel = source + index * 4;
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

void DownsampleEmissionRowPair(const uint16_t* top, const uint16_t* bottom, int32_t halfWidth, uint16_t* out)
{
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
} // namespace

void DilateEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                    const int32_t* charts, bool heldZero)
{
    for (int32_t y = 0; y < height; ++y)
        DilateEmissionRow(source, width, height, y, charts, heldZero, destination + size_t(y) * size_t(width) * 4);
}

bool DilateAndDownsampleEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                                 const int32_t* charts)
{
    // As for albedo: each row pair is dilated into a small buffer and shrunk from there.
    const size_t pitch = size_t(width) * 4;
    uint16_t* rows = static_cast<uint16_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, pitch * 2 * sizeof(uint16_t), 16));
    if (rows == nullptr)
        return false;
    const int32_t halfWidth = width / 2;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        DilateEmissionRow(source, width, height, 2 * y, charts, true, rows);
        DilateEmissionRow(source, width, height, 2 * y + 1, charts, true, rows + pitch);
        DownsampleEmissionRowPair(rows, rows + pitch, halfWidth, destination + size_t(y) * size_t(halfWidth) * 4);
    }
    VZ_FREE(kMemTempAlloc, rows);
    return true;
}

void DownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height)
{
    const int32_t halfWidth = width / 2;
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        // In place every output texel lands at or before the inputs it is made from.
        const uint8_t* top = source + size_t(2 * y) * pitch;
        DownsampleRowPair(top, top + pitch, halfWidth, destination + size_t(y) * size_t(halfWidth) * 4);
    }
}

void DownsampleEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    const int32_t halfWidth = width / 2;
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < height / 2; ++y)
    {
        const uint16_t* top = source + size_t(2 * y) * pitch;
        DownsampleEmissionRowPair(top, top + pitch, halfWidth, destination + size_t(y) * size_t(halfWidth) * 4);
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
