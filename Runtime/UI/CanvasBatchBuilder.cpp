#include "Runtime/UI/CanvasBatchBuilder.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasMeshReferenceRun.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr float kClipRectTolerance = 1e-6f;

bool ClipRectsMatch(const Vector4f& a, const Vector4f& b)
{
    return std::fabs(a.x - b.x) <= kClipRectTolerance && std::fabs(a.y - b.y) <= kClipRectTolerance &&
           std::fabs(a.z - b.z) <= kClipRectTolerance && std::fabs(a.w - b.w) <= kClipRectTolerance;
}

// Bit k set when lane k of the mask is.
uint32_t LaneBits(Lane4i m)
{
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    return (m[0] != 0 ? 1u : 0u) | (m[1] != 0 ? 2u : 0u) | (m[2] != 0 ? 4u : 0u) | (m[3] != 0 ? 8u : 0u);
#endif
}

bool IsDrawn(const CanvasInstruction& p)
{
    return p.flat && !p.nestedCanvas;
}

float ToLinear(float c)
{
    return ShaderGammaToLinear(c);
}

// Instructions only compete with those that share a cell; cells are keyed by their packed coordinates.
// A cell is cut across into four bands: an element's entries go into the bands its rect A spans, and
// a later element reads only the bands its rect B spans (see Span for why no overlap is missed), so
// the rows of a list, or the lines of a text, stop reading each other's entries. A band keeps its
// entries in a chain of four-entry chunks, rect A one column per component, read four lanes at once.
class CanvasSortGrid
{
public:
    explicit CanvasSortGrid(float cellSize)
        : m_CellSize(cellSize), m_Keys(kMemTempJobAlloc), m_Slots(kMemTempJobAlloc), m_BandStarts(kMemTempJobAlloc),
          m_Bands(kMemTempJobAlloc), m_Chunks(kMemTempJobAlloc), m_Touches(kMemTempJobAlloc)
    {
    }

    // Depths above baseDepth of the run of drawn instructions from begin (drawn itself) up to the next
    // barrier or count, written with their sort keys to records, and highest raised to the highest of
    // them; returns where the run ends.
    uint32_t AssignDepths(const CanvasInstruction* instructions, uint32_t begin, uint32_t count, int32_t baseDepth,
                          CanvasSortRecord* records, int32_t& highest)
    {
        Reset(count - begin);
        const CanvasInstruction* run = instructions + begin;
        Lane4i cells = {0, 0, 0, 0};
        bool everywhere = false;
        // Most elements read one band of one cell, and go into one band there, as long as no element
        // covers every cell; found anew with the touches' bands.
        bool oneBand = false;
        const Band* readBand = nullptr;
        Band* intoBand = nullptr;
        // Set when the loop of one band took the elements before: cells, touches and bands are then found
        // anew. Where it takes none, what is found here still holds (its look-ups only add cells).
        bool stale = false;
        uint32_t i = 0;
        for (; begin + i < count && IsDrawn(run[i]); ++i)
        {
            const CanvasInstruction& p = run[i];
            const Lane4i r = FindCellRange(p.rectA);
            // Neighbours in the hierarchy mostly cover the same cells (cells are large): the cells of
            // the element before, and its bands too when its edges in y are the same (a row of a list).
            const bool sameCells = i != 0 && !stale && LaneBits(r == cells) == 15u;
            stale = false;
            if (!sameCells)
            {
                cells = r;
                everywhere = !TouchCells(r);
            }
            if (!sameCells || !SameEdgesInY(p, run[i - 1]))
            {
                for (Touch& t : m_Touches)
                {
                    const Lane4f& starts = m_BandStarts[t.cell];
                    t.into = Span(starts, p.rectA.y, -p.rectA.w);
                    t.read = Span(starts, -p.rectB.w, p.rectB.y);
                }
                oneBand = m_Touches.size() == 1 && m_Touches[0].read.first == m_Touches[0].read.last &&
                          m_Touches[0].into.first == m_Touches[0].into.last && m_Everywhere.head == kNone;
                if (oneBand)
                {
                    readBand = &m_Bands[m_Touches[0].cell * kBands + m_Touches[0].read.first];
                    intoBand = &m_Bands[m_Touches[0].cell * kBands + m_Touches[0].into.first];
                }
            }

            int32_t local = 0;
            if (oneBand)
                local = DepthInBand(run, *readBand, p);
            else if (everywhere)
                local = DepthOverAll(run, p);
            else
            {
                for (const Touch& t : m_Touches)
                    for (uint32_t b = t.read.first; b <= t.read.last; ++b)
                        local = std::max(local, DepthInBand(run, m_Bands[t.cell * kBands + b], p));
                // An element of no cell (a NaN corner) meets none, not even one covering every cell.
                if (m_Everywhere.head != kNone && !m_Touches.empty())
                    local = std::max(local, DepthInBand(run, m_Everywhere, p));
            }
            if (oneBand)
                Append(*intoBand, p.rectA, local, i);
            else if (everywhere)
                Append(m_Everywhere, p.rectA, local, i);
            else
                for (const Touch& t : m_Touches)
                    for (uint32_t b = t.into.first; b <= t.into.last; ++b)
                        Append(m_Bands[t.cell * kBands + b], p.rectA, local, i);
            highest = std::max(highest, local + baseDepth);
            records[begin + i] =
                CanvasSortRecord{static_cast<int32_t>(begin + i), local + baseDepth, p.materialID, static_cast<uint32_t>(p.textureID)};
            // Elements after one of several cells or bands (one across a cell's edge) mostly take one band
            // again: the loop looks theirs up. None may while some element covers every cell.
            if (oneBand || m_Everywhere.head == kNone)
            {
                const Touch* t = oneBand ? &m_Touches[0] : nullptr;
                const uint32_t next = DepthsInOneBand(run, begin, i + 1, count - begin, t, cells, baseDepth, records, highest);
                stale = next != i + 1;
                i = next - 1;
            }
        }
        return begin + i;
    }

private:
    struct BandSpan
    {
        uint32_t first, last;
    };
    // A cell the current element covers, with the bands it goes into and the ones it reads there.
    struct Touch
    {
        uint32_t cell;
        BandSpan into, read;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kBands = 4;
    static constexpr uint64_t kMostCells = 65536;
    static constexpr uint32_t kCellsReserved = 256;
    // Four entries of a band, their rect A's columns newest first: entry k of count lies in lane
    // count - 1 - k; lanes not written yet hold +inf, which no rect B is above. depth and index are in
    // entry order. index: the entry's instruction, counted from the start of the run.
    struct Chunk
    {
        float ax[4], ay[4], az[4], aw[4];
        int32_t depth[4];
        uint32_t index[4];
        uint32_t next;
        uint32_t count;
    };
    struct Band
    {
        uint32_t head, tail, fill;
    };
    // The two flag bytes as they lie, one load: the word is only compared.
    static uint32_t FlagsOf(const CanvasInstruction& p)
    {
        static_assert(offsetof(CanvasInstruction, clipping) == offsetof(CanvasInstruction, alphaTextureFlag) + 1,
                      "the batch flags are read as one half word");
        uint16_t flags;
        std::memcpy(&flags, &p.alphaTextureFlag, sizeof(flags));
        return flags;
    }

    // Component k of v in every lane, shuffled out of the loaded vector rather than loaded on its own.
    template <int kComponent>
    static Lane4f Component(Lane4f v)
    {
        return __builtin_shufflevector(v, v, kComponent, kComponent, kComponent, kComponent);
    }

    void Reset(uint32_t most)
    {
        // Room for as many cells as a canvas's grid mostly has (some ten by ten) from the start: grown
        // cell by cell, the arrays were reallocated and the table rehashed several times a pass.
        const uint32_t cells = std::min<uint32_t>(most, kCellsReserved);
        size_t slots = 64;
        m_Shift = 58;
        for (; slots < 4 * size_t(cells); slots *= 2)
            --m_Shift;
        m_Keys.resize_uninitialized(slots);
        m_Slots.resize_uninitialized(slots);
        std::fill(m_Slots.begin(), m_Slots.end(), kNone);
        m_BandStarts.clear();
        m_BandStarts.reserve(cells);
        m_Bands.clear();
        m_Bands.reserve(size_t(cells) * kBands);
        m_Everywhere = Band{kNone, kNone, 4};
        m_Chunks.clear();
        m_Chunks.reserve(std::min<uint32_t>(most, 4096) / 2 + 16);
        m_Touches.clear();
    }

    // The cells rect A covers, as the floors of its components over the cell size: in x from the first
    // to ~third, in y from the second to ~fourth. The far corner is -z, -w, and (-z) / size is
    // -(z / size), so its last cell, the ceiling of the quotient less one, is -floor(z / size) - 1.
    Lane4i FindCellRange(const Vector4f& rectA) const { return FindCellRange(rectA, Lane4Splat(m_CellSize)); }

    // The same with the cell size in every lane, which a loop over elements holds in a register: read
    // from the grid, it is loaded again after every store the compiler cannot tell from it.
    Lane4i FindCellRange(const Vector4f& rectA, Lane4f cellSize) const
    {
#if defined(__SSE2__)
        const __m128 q = _mm_div_ps(_mm_loadu_ps(&rectA.x), reinterpret_cast<__m128>(cellSize));
        // Below 2^23 a quotient converts exactly in lanes: truncated, less one where that rounded up.
        // The masks as whole vectors, which the steps read from memory as they go, where scalars were
        // loaded and spread in every pass of the depth loop.
        alignas(16) static const uint32_t kMagnitude[4] = {0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu};
        alignas(16) static const float kExact[4] = {8388608.0f, 8388608.0f, 8388608.0f, 8388608.0f};
        const __m128 magnitude = _mm_and_ps(q, _mm_load_ps(reinterpret_cast<const float*>(kMagnitude)));
        if (_mm_movemask_ps(_mm_cmplt_ps(magnitude, _mm_load_ps(kExact))) == 15)
        {
            const __m128i truncated = _mm_cvttps_epi32(q);
            const __m128i rounded = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), q));
            return reinterpret_cast<Lane4i>(_mm_add_epi32(truncated, rounded));
        }
#endif
        // A NaN corner overlaps nothing, earlier or later: no cell (0 to ~0), where its quotient would
        // have given a range of some 2^64 cells.
        if (std::isnan(rectA.x) || std::isnan(rectA.y) || std::isnan(rectA.z) || std::isnan(rectA.w))
            return Lane4i{0, 0, 0, 0};
        return Lane4i{FloorCell(rectA.x / m_CellSize), FloorCell(rectA.y / m_CellSize), FloorCell(rectA.z / m_CellSize),
                      FloorCell(rectA.w / m_CellSize)};
    }

    // The keys tell cells apart by 32-bit coordinates: a quotient past them stops at their ends.
    static int32_t FloorCell(float q)
    {
        const float f = std::floor(q);
        if (f >= 2147483648.0f)
            return INT32_MAX;
        if (f <= -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(f);
    }

    // The same bits in y in both rects, so the same bands in every cell.
    static bool SameEdgesInY(const CanvasInstruction& p, const CanvasInstruction& q)
    {
        Lane4u pa, pb, qa, qb;
        std::memcpy(&pa, &p.rectA, sizeof(pa));
        std::memcpy(&pb, &p.rectB, sizeof(pb));
        std::memcpy(&qa, &q.rectA, sizeof(qa));
        std::memcpy(&qb, &q.rectB, sizeof(qb));
        return (LaneBits((pa == qa) & (pb == qb)) & 0xAu) == 0xAu;
    }

    static uint64_t Key(int64_t x, int64_t y)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    // Makes the touches the cells of the range (see FindCellRange), each added on its first touch; false,
    // with no touches, when the range holds more than kMostCells cells: the element is then taken as
    // covering every cell, which no sane one comes near (cells are a tenth of the canvas or more).
    bool TouchCells(Lane4i r)
    {
        m_Touches.clear();
        const int64_t x0 = r[0], y0 = r[1], x1 = ~r[2], y1 = ~r[3];
        if (x1 < x0 || y1 < y0)
            return true;
        const uint64_t columns = static_cast<uint64_t>(x1 - x0) + 1, rows = static_cast<uint64_t>(y1 - y0) + 1;
        if (columns > kMostCells || rows > kMostCells || columns * rows > kMostCells)
            return false;
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
            {
                m_Touches.resize_uninitialized(m_Touches.size() + 1);
                m_Touches.back().cell = FindCell(x, y);
            }
        return true;
    }

    uint32_t FindCell(int64_t x, int64_t y)
    {
        const uint64_t key = Key(x, y);
        const size_t mask = m_Slots.size() - 1;
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_Shift);
        while (m_Slots[at] != kNone && m_Keys[at] != key)
            at = (at + 1) & mask;
        if (m_Slots[at] != kNone)
            return m_Slots[at];
        const uint32_t cell = static_cast<uint32_t>(m_BandStarts.size());
        m_Keys[at] = key;
        m_Slots[at] = cell;
        m_BandStarts.push_back(BandStartsOfRow(y));
        m_Bands.resize_with_value(m_Bands.size() + kBands, Band{kNone, kNone, 4});
        // At most a quarter full: most look-ups then end at their first slot, and a probe of varying length
        // is a branch mispredicted.
        if (4 * m_BandStarts.size() > m_Slots.size())
            Grow();
        return cell;
    }

    void Grow()
    {
        dynamic_array<uint64_t> keys(kMemTempJobAlloc);
        dynamic_array<uint32_t> slots(kMemTempJobAlloc);
        keys.swap(m_Keys);
        slots.swap(m_Slots);
        m_Keys.resize_uninitialized(slots.size() * 2);
        m_Slots.resize_uninitialized(slots.size() * 2);
        std::fill(m_Slots.begin(), m_Slots.end(), kNone);
        --m_Shift;
        const size_t mask = m_Slots.size() - 1;
        for (size_t k = 0; k < slots.size(); ++k)
        {
            if (slots[k] == kNone)
                continue;
            size_t at = static_cast<size_t>((keys[k] * 0x9E3779B97F4A7C15ull) >> m_Shift);
            while (m_Slots[at] != kNone)
                at = (at + 1) & mask;
            m_Keys[at] = keys[k];
            m_Slots[at] = slots[k];
        }
    }

    // Where bands 1 to 3 of the cells of row y start, then +inf. Taken from the row as the key packs
    // it, so that cells which share a key share their bands as well.
    Lane4f BandStartsOfRow(int64_t y) const
    {
        const float base = static_cast<float>(static_cast<int32_t>(y)) * m_CellSize;
        const float quarter = m_CellSize * 0.25f;
        return Lane4f{base + quarter, base + quarter * 2.0f, base + quarter * 3.0f, INFINITY};
    }

    // The bands of a cell from the one the lower edge lies in to the last one starting below the upper
    // edge; of an inverted pair, that last one alone. An earlier rect A and a later rect B that overlap
    // have each one's lower edge below the other's upper edge, so each one's first band is at most the
    // other's last: their spans meet. The starts ascend, so each comparison mask is a run of low bits.
    static BandSpan Span(const Lane4f& starts, float lower, float upper)
    {
        const uint32_t last = static_cast<uint32_t>(__builtin_ctz(~LaneBits(starts < Lane4Splat(upper))));
        const uint32_t first = static_cast<uint32_t>(__builtin_ctz(~LaneBits(starts <= Lane4Splat(lower))));
        return BandSpan{std::min(first, last), last};
    }

    void Append(Band& b, const Vector4f& rectA, int32_t depth, uint32_t index)
    {
        if (b.fill == 4)
        {
            // Made in place: a chunk built aside is copied in through the stack.
            const uint32_t chunk = static_cast<uint32_t>(m_Chunks.size());
            m_Chunks.resize_uninitialized(chunk + 1);
            Chunk& fresh = m_Chunks[chunk];
            const Lane4f none = Lane4Splat(INFINITY);
            Lane4Store(fresh.ax, none);
            Lane4Store(fresh.ay, none);
            Lane4Store(fresh.az, none);
            Lane4Store(fresh.aw, none);
            fresh.next = kNone;
            (b.tail == kNone ? b.head : m_Chunks[b.tail].next) = chunk;
            b.tail = chunk;
            b.fill = 0;
        }
        Chunk& c = m_Chunks[b.tail];
        const uint32_t entry = b.fill++;
        // The next element reads these columns four lanes at once, likely before the stores reach the
        // cache: stores of all four lanes hand their values straight to those reads, where stores of
        // one lane would hold each read up until they had landed. The newest entry goes into lane 0
        // and the others move up a lane (the last, not written yet, drops out): a shuffle and a move,
        // where merging it into a lane of its own took three steps and a mask.
        PushColumn(c.ax, rectA.x);
        PushColumn(c.ay, rectA.y);
        PushColumn(c.az, rectA.z);
        PushColumn(c.aw, rectA.w);
        c.count = entry + 1;
        c.depth[entry] = depth;
        c.index[entry] = index;
    }

    static void PushColumn(float* column, float value)
    {
        const Lane4f loaded = Lane4Load(column);
        Lane4f v = __builtin_shufflevector(loaded, loaded, 3, 0, 1, 2);
        v[0] = value;
        Lane4Store(column, v);
    }

    // run: the instructions of the run, which entries count from.
    int32_t DepthInBand(const CanvasInstruction* run, const Band& band, const CanvasInstruction& p) const
    {
        Overlapped o(p);
        for (uint32_t k = band.head; k != kNone; k = m_Chunks[k].next)
            TakeOverlapped(run, m_Chunks[k], p, o);
        return o.Depth();
    }

    // The same over every entry of the run, in whatever band: an element covering every cell meets them all.
    int32_t DepthOverAll(const CanvasInstruction* run, const CanvasInstruction& p) const
    {
        Overlapped o(p);
        for (const Chunk& c : m_Chunks)
            TakeOverlapped(run, c, p, o);
        return o.Depth();
    }

    // The highest depth among the entries p overlaps, and whether p breaks the batch of any at that depth.
    struct Overlapped
    {
        Lane4f bx, by, bz, bw;
        int32_t highest = -1;
        bool breaks = false;

        explicit Overlapped(const CanvasInstruction& p) : Overlapped(Lane4Load(&p.rectB.x)) {}
        explicit Overlapped(Lane4f b) : bx(Component<0>(b)), by(Component<1>(b)), bz(Component<2>(b)), bw(Component<3>(b))
        {
        }
        int32_t Depth() const { return highest < 0 ? 0 : (breaks ? highest + 1 : highest); }
    };

    void TakeOverlapped(const CanvasInstruction* run, const Chunk& c, const CanvasInstruction& p, Overlapped& o) const
    {
        // Overlap is every component of the later rect B above the earlier rect A; a NaN fails it.
        const Lane4i above = (o.bx > Lane4Load(c.ax)) & (o.by > Lane4Load(c.ay)) & (o.bz > Lane4Load(c.az)) &
                             (o.bw > Lane4Load(c.aw));
        for (uint32_t lanes = LaneBits(above); lanes != 0; lanes &= lanes - 1)
        {
            const uint32_t entry = c.count - 1 - static_cast<uint32_t>(__builtin_ctz(lanes));
            if (c.depth[entry] > o.highest)
            {
                o.highest = c.depth[entry];
                o.breaks = false;
            }
            if (c.depth[entry] == o.highest && !o.breaks)
                o.breaks = Breaks(run, c.index[entry], p);
        }
    }

    // CanvasInstructionBreaksBatch of an earlier entry's instruction and the drawn p.
    bool Breaks(const CanvasInstruction* run, uint32_t index, const CanvasInstruction& p) const
    {
        // Read from the entry's instruction, which its element's own reads brought in (an entry is met
        // mostly by the elements soon after it). One test of all four: neighbours that differ in one
        // or another take turns, which a branch per field mispredicts.
        const CanvasInstruction& e = run[index];
        const uint32_t differs = static_cast<uint32_t>(e.materialID ^ p.materialID) |
                                 static_cast<uint32_t>(e.textureID ^ p.textureID) | (FlagsOf(e) ^ FlagsOf(p));
        if (differs != 0)
            return true;
        return p.clipping && !ClipRectsMatch(e.clipRect, p.clipRect);
    }

    // The elements from i on (up to end) that read one band of one cell and go into one band there, or
    // of two cells side by side (one across a cell's edge in x), taken in a loop of their own that keeps
    // what they share in registers, while no element covers every cell. An element of other cells or
    // edges in y than the one before finds its cells and bands in a look-up of those cells, which the
    // loop above would make as well. last: the touch of the element before, with its cells, when it
    // took one band (else the first element looks up its own). Returns where the elements stop doing
    // so (the cells of that one may have been touched already).
    __attribute__((noinline)) uint32_t DepthsInOneBand(const CanvasInstruction* run, uint32_t begin, uint32_t i,
                                                       uint32_t end, const Touch* last, Lane4i cells,
                                                       int32_t baseDepth, CanvasSortRecord* records, int32_t& highest)
    {
        int32_t top = highest;
        uint32_t cell = last != nullptr ? last->cell : kNone;
        const Band* readBand = last != nullptr ? &m_Bands[cell * kBands + last->read.first] : nullptr;
        Band* intoBand = last != nullptr ? &m_Bands[cell * kBands + last->into.first] : nullptr;
        // The same bands of the cell to the right, for an element across the edge between them.
        uint32_t right = kNone;
        const Band* readRight = nullptr;
        Band* intoRight = nullptr;
        bool lookUp = last == nullptr;
        // The bands the element before reads and goes into, in its cells: held once it has a cell.
        uint32_t readAt = last != nullptr ? last->read.first : 0, intoAt = last != nullptr ? last->into.first : 0;
        const Lane4f cellSize = Lane4Splat(m_CellSize);
        for (; i < end && IsDrawn(run[i]); ++i)
        {
            const CanvasInstruction& p = run[i];
            const Lane4i r = FindCellRange(p.rectA, cellSize);
            const bool sameCells = !lookUp && LaneBits(r == cells) == 15u;
            lookUp = false;
            // From p itself: an index of run is multiplied out again.
            if (!sameCells || !SameEdgesInY(p, (&p)[-1]))
            {
                // An element moving along a row with the same edges in y as the one before (the next
                // quad of a list's row) keeps its bands: the cells of a row share their band starts.
                bool sameBands = false;
                if (!sameCells)
                {
                    const Lane4i far = ~r;
                    const int64_t x0 = r[0], x1 = far[2];
                    if (r[1] != far[3] || (x1 != x0 && x1 != x0 + 1))
                        break;
                    // Along a row the cells go A, A and B, B: a cell of the element before is taken as it
                    // is. The look-ups may add the cells, and their bands with them.
                    const bool sameRow = cell != kNone && r[1] == cells[1];
                    const int64_t before = cells[0];
                    const uint32_t left = cell, beforeRight = right;
                    if (sameRow && x0 == before)
                        cell = left;
                    else if (sameRow && beforeRight != kNone && x0 == before + 1)
                        cell = beforeRight;
                    else
                        cell = FindCell(x0, r[1]);
                    if (x1 == x0)
                        right = kNone;
                    else if (sameRow && beforeRight != kNone && x1 == before + 1)
                        right = beforeRight;
                    else
                        right = FindCell(x1, r[1]);
                    cells = r;
                    sameBands = sameRow && SameEdgesInY(p, (&p)[-1]);
                }
                if (!sameBands)
                {
                    // Cells of one row have the same band starts, so the same bands.
                    const Lane4f& starts = m_BandStarts[cell];
                    const BandSpan intoSpan = Span(starts, p.rectA.y, -p.rectA.w);
                    const BandSpan readSpan = Span(starts, -p.rectB.w, p.rectB.y);
                    if (intoSpan.first != intoSpan.last || readSpan.first != readSpan.last)
                        break;
                    readAt = readSpan.first;
                    intoAt = intoSpan.first;
                }
                readBand = &m_Bands[cell * kBands + readAt];
                intoBand = &m_Bands[cell * kBands + intoAt];
                readRight = right != kNone ? &m_Bands[right * kBands + readAt] : nullptr;
                intoRight = right != kNone ? &m_Bands[right * kBands + intoAt] : nullptr;
            }
            int32_t local = DepthInBand(run, *readBand, p);
            if (readRight != nullptr)
                local = std::max(local, DepthInBand(run, *readRight, p));
            Append(*intoBand, p.rectA, local, i);
            if (intoRight != nullptr)
                Append(*intoRight, p.rectA, local, i);
            top = std::max(top, local + baseDepth);
            records[begin + i] = CanvasSortRecord{static_cast<int32_t>(begin + i), local + baseDepth, p.materialID,
                                                  static_cast<uint32_t>(p.textureID)};
        }
        highest = top;
        return i;
    }

    float m_CellSize;
    // The cells by key, open addressing; m_Shift takes a hash's top bits as a slot.
    dynamic_array<uint64_t> m_Keys;
    dynamic_array<uint32_t> m_Slots;
    int m_Shift = 58;
    // Per cell; its bands are the four from four times its number.
    dynamic_array<Lane4f> m_BandStarts;
    // A full tail (fill 4) takes a new chunk on the next entry.
    dynamic_array<Band> m_Bands;
    // The entries of elements covering more cells than kMostCells, which every element reads.
    Band m_Everywhere{kNone, kNone, 4};
    dynamic_array<Chunk> m_Chunks;
    dynamic_array<Touch> m_Touches;
};

void FillSheet(ShaderPropertySheet& sheet, const CanvasInstruction& f)
{
    const UIShaderProperties& names = GetUIShaderProperties();
    sheet.SetTextureID(names.mainTex, static_cast<uint32_t>(f.textureID), 2, 0);
    sheet.SetVector(names.mainTexTexelSize, f.texelSize, 0);
    sheet.SetTextureID(names.alphaTex, static_cast<uint32_t>(f.alphaTextureID), 2, 0);
    sheet.SetVector(names.textureSampleAdd, f.alphaTextureFlag ? Vector4f(1, 1, 1, 0) : Vector4f(0, 0, 0, 0), 0);
    sheet.SetFloat(names.useClipRect, 0, f.clipping ? 1.0f : 0.0f);
    const float inf = INFINITY;
    const Vector4f& r = f.clipRect;
    sheet.SetVector(names.clipRect, f.clipping ? Vector4f(r.x, r.y, r.x + r.z, r.y + r.w) : Vector4f(-inf, -inf, inf, inf),
                    0);
}

// What FillSheet reads of f; the clip rect only where it is used.
CanvasSheetSource SheetSourceOf(const CanvasInstruction& f)
{
    CanvasSheetSource source;
    source.textureID = f.textureID;
    source.alphaTextureID = f.alphaTextureID;
    source.texelSize = f.texelSize;
    if (f.clipping)
        source.clipRect = f.clipRect;
    source.alphaTextureFlag = f.alphaTextureFlag != 0;
    source.clipping = f.clipping != 0;
    return source;
}

// Bit for bit, so that equal sources fill equal sheets.
bool SameSheetSource(const CanvasSheetSource& a, const CanvasSheetSource& b)
{
    return a.textureID == b.textureID && a.alphaTextureID == b.alphaTextureID &&
           std::memcmp(&a.texelSize, &b.texelSize, sizeof(Vector4f)) == 0 &&
           std::memcmp(&a.clipRect, &b.clipRect, sizeof(Vector4f)) == 0 && a.alphaTextureFlag == b.alphaTextureFlag &&
           a.clipping == b.clipping;
}

// Makes the entry's sheet hold what f draws with. A sheet held elsewhere (a render node still draws
// with it) must not change under its holder: the entry takes a new one.
void UpdateSheet(CanvasDrawCall& entry, const CanvasInstruction& f)
{
    if (entry.sheet != nullptr && entry.sheet->GetRefCount() > 1)
    {
        entry.sheet->Release();
        entry.sheet = nullptr;
    }
    const CanvasSheetSource source = SheetSourceOf(f);
    if (entry.sheet != nullptr && SameSheetSource(entry.source, source))
        return;
    if (entry.sheet == nullptr)
        entry.sheet = CreatePropertySheet(kMemRenderer);
    entry.sheet->Clear(true);
    entry.sheet->ReserveProperties(6);
    FillSheet(*entry.sheet, f);
    entry.source = source;
}

// A box grown one box at a time as EncapsulateMinMaxAABB grows it, in lanes: lo holds the minimum in
// lanes 0 to 2 and hi the maximum in lanes 1 to 3, as two overlapping loads of a box's 24 bytes give
// them. Lane4Min(add, box) is std::min(box, add) lane by lane, NaNs included; so is the maximum.
struct GrowingBounds
{
    Lane4f lo, hi;

    explicit GrowingBounds(const MinMaxAABB& start)
    {
        std::memcpy(&lo, &start.minimum.x, sizeof(lo));
        std::memcpy(&hi, &start.minimum.z, sizeof(hi));
    }
    void Take(const MinMaxAABB& add)
    {
        Lane4f addLo, addHi;
        std::memcpy(&addLo, &add.minimum.x, sizeof(addLo));
        std::memcpy(&addHi, &add.minimum.z, sizeof(addHi));
        // Empty when either corner is infinite throughout.
        if ((LaneBits(addLo == Lane4Splat(INFINITY)) & 7u) == 7u || (LaneBits(addHi == Lane4Splat(-INFINITY)) & 14u) == 14u)
            return;
#if defined(__SSE__)
        // minps and maxps pick as Lane4Min and Lane4Max do, in one instruction each.
        lo = reinterpret_cast<Lane4f>(_mm_min_ps(reinterpret_cast<__m128>(addLo), reinterpret_cast<__m128>(lo)));
        hi = reinterpret_cast<Lane4f>(_mm_max_ps(reinterpret_cast<__m128>(addHi), reinterpret_cast<__m128>(hi)));
#else
        lo = Lane4Min(addLo, lo);
        hi = Lane4Max(addHi, hi);
#endif
    }
    MinMaxAABB Get() const
    {
        float l[4], h[4];
        Lane4Store(l, lo);
        Lane4Store(h, hi);
        return MinMaxAABB{Vector3f(l[0], l[1], l[2]), Vector3f(h[1], h[2], h[3])};
    }
};

static_assert(offsetof(CanvasInstruction, textureID) == offsetof(CanvasInstruction, materialID) + 4 &&
                  offsetof(CanvasInstruction, clipping) == offsetof(CanvasInstruction, alphaTextureFlag) + 1 &&
                  offsetof(CanvasInstruction, nestedCanvas) == offsetof(CanvasInstruction, alphaTextureFlag) + 2 &&
                  offsetof(CanvasInstruction, flat) == offsetof(CanvasInstruction, alphaTextureFlag) + 3,
              "a draw call's keys are compared as two words");

uint64_t IDsWord(const CanvasInstruction& p)
{
    uint64_t w;
    std::memcpy(&w, &p.materialID, sizeof(w));
    return w;
}

// The alpha texture, clipping and nested flags, and the flat one, which draw calls do not compare.
uint32_t FlagsWord(const CanvasInstruction& p)
{
    uint32_t w;
    std::memcpy(&w, &p.alphaTextureFlag, sizeof(w));
    return w;
}

// f starts the draw call and is drawn, so p is a nested canvas exactly where their nested flags differ.
// The keys compare as two words: neighbours that differ in one or another take turns, which a branch
// per field mispredicts.
bool JoinsDrawCall(const CanvasInstruction& f, const CanvasInstruction& p)
{
    const unsigned char keep[4] = {0xFF, 0xFF, 0xFF, 0};
    uint32_t flagsMask;
    std::memcpy(&flagsMask, keep, sizeof(flagsMask));
    if ((IDsWord(f) ^ IDsWord(p)) != 0 || ((FlagsWord(f) ^ FlagsWord(p)) & flagsMask) != 0)
        return false;
    return !f.clipping || ClipRectsMatch(f.clipRect, p.clipRect);
}
} // namespace

const UIShaderProperties& GetUIShaderProperties()
{
    static const UIShaderProperties properties;
    return properties;
}

void InitializeUIShaderProperties()
{
    GetUIShaderProperties();
}

bool IsMeshFullyTransparent(const SharedMeshData& mesh)
{
    const VertexData& vertices = mesh.vertexData;
    if (!vertices.HasChannel(kShaderChannelColor))
        return false;
    const uint32_t count = vertices.GetVertexCount();
    if (count == 0)
        return true;
    const ChannelInfo& channel = vertices.GetChannel(kShaderChannelColor);
    const StrideIterator it = vertices.MakeStrideIterator(kShaderChannelColor);
    if (it.pointer == nullptr)
        return false;
    if (channel.format == kVertexFormatFloat)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            float alpha;
            std::memcpy(&alpha, it.pointer + size_t(i) * it.stride + 3 * sizeof(float), sizeof(float));
            if (!(alpha <= 0.001f))
                return false;
        }
        return true;
    }
    if (channel.format == kVertexFormatColor || channel.format == kVertexFormatUNorm8)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (it.pointer[size_t(i) * it.stride + 3] != 0)
                return false;
        return true;
    }
    return false;
}

namespace
{
static_assert(offsetof(SubMesh, vertexCount) == offsetof(SubMesh, firstVertex) + 4 &&
                  offsetof(SubMesh, indexCount) == offsetof(SubMesh, firstByte) + 4 &&
                  offsetof(CanvasSubMeshRange, vertexCount) == offsetof(CanvasSubMeshRange, firstVertex) + 4 &&
                  offsetof(CanvasSubMeshRange, indexCount) == offsetof(CanvasSubMeshRange, firstByte) + 4,
              "a submesh range is copied as two pairs of words");

// What markers and drawn instructions both take from their record.
void CopyPlacement(const CanvasRenderRecord& r, CanvasInstruction& out)
{
    out.index = static_cast<uint32_t>(r.recordIndex);
    out.matrix = r.rendererToCanvas;
    out.rectA = r.rectA;
    out.rectB = r.rectB;
    out.canvasBounds = r.canvasBounds;
    out.color = r.color;
    out.inheritedAlpha = r.inheritedAlpha;
    out.flat = r.flat;
}
} // namespace

bool FillCanvasInstruction(const CanvasRenderRecord& r, int32_t k, bool notWorldSpace, CanvasInstruction& out,
                           CanvasLoadedMaterial* lookup)
{
    if (!FillCanvasInstructionUncounted(r, k, notWorldSpace, out, lookup))
        return false;
    if (HoldsMeshReference(out))
        out.meshData->AddRef();
    return true;
}

namespace
{
// Inlined into the gather's loop, which calls it for every submesh of every record.
inline __attribute__((always_inline)) bool FillInstruction(const CanvasRenderRecord& r, int32_t k, bool notWorldSpace,
                                                           CanvasInstruction& out, CanvasLoadedMaterial* lookup)
{
    out.valid = 0;
    if (r.nestedCanvas)
    {
        CopyPlacement(r, out);
        out.materialID = out.textureID = out.alphaTextureID = 0;
        out.texelSize = Vector4f(0, 0, 0, 0);
        out.meshData = r.meshData;
        out.subMesh = CanvasSubMeshRange();
        out.clipRect = Vector4f(0, 0, 0, 0);
        out.alphaTextureFlag = out.clipping = 0;
        out.nestedCanvas = 1;
        out.valid = 1;
        return true;
    }
    if (r.cull[0] != 0 || r.meshData == nullptr || k >= r.instructionCount)
        return false;
    // Any component of rect A at or above rect B's, in one compare of the lanes (a NaN is neither).
    if (notWorldSpace && LaneBits(Lane4Load(&r.rectA.x) >= Lane4Load(&r.rectB.x)) != 0)
        return false;
    if (!(r.inheritedAlpha > 0.0f) || !(r.color.a > 0.0f))
        return false;
    const SubMesh& subMesh = r.subMeshes[k];
    if (subMesh.vertexCount == 0 || subMesh.indexCount == 0)
        return false;
    if (subMesh.vertexCount >= kCanvasMaxDrawCallVertices)
    {
        WarningString(FormatString("A canvas element of %u vertices fits no draw call (at most %u) and is not drawn.",
                                   subMesh.vertexCount, kCanvasMaxDrawCallVertices - 1)
                          .c_str());
        return false;
    }
    // Only what is loaded already: a job must not start a load.
    const int32_t materialID = r.materialIDs[k];
    if (lookup == nullptr || !lookup->Remembers(materialID))
    {
        if (InstanceIDToObjectThreaded(materialID, true) == nullptr)
            return false;
        if (lookup != nullptr)
            lookup->Remember(materialID);
    }
    if (r.cull[1] != 0 && IsMeshFullyTransparent(*r.meshData))
        return false;

    CopyPlacement(r, out);
    out.materialID = r.materialIDs[k];
    out.textureID = r.textureID;
    out.alphaTextureID = r.alphaTextureID;
    out.texelSize = r.texelSize;
    // Two pairs of words, each a run in both: two moves rather than four words gathered into lanes.
    std::memcpy(&out.subMesh.firstVertex, &subMesh.firstVertex, 2 * sizeof(uint32_t));
    std::memcpy(&out.subMesh.firstByte, &subMesh.firstByte, 2 * sizeof(uint32_t));
    out.clipRect = r.clipRect;
    out.alphaTextureFlag = r.alphaTextureFlag;
    out.clipping = r.clipping;
    out.nestedCanvas = 0;
    out.meshData = r.meshData;
    out.valid = 1;
    return true;
}


constexpr uint32_t kRecordPrefetchDistance = 8;

// The lines of a record an instruction is filled from: the first material and submesh, and the
// placement, colour and flags at its end. Read once a rebuild, they are asked for as lines not to be
// kept, so that they push less of the instructions and orders out of the caches.
void PrefetchRecordLines(const CanvasRenderRecord& record)
{
    const char* base = reinterpret_cast<const char*>(&record);
    __builtin_prefetch(base, 0, 0);
    __builtin_prefetch(base + 64, 0, 0);
    for (size_t at = offsetof(CanvasRenderRecord, instructionCount); at < sizeof(CanvasRenderRecord); at += 64)
        __builtin_prefetch(base + at, 0, 0);
    __builtin_prefetch(base + sizeof(CanvasRenderRecord) - 1, 0, 0);
}
} // namespace

bool FillCanvasInstructionUncounted(const CanvasRenderRecord& r, int32_t k, bool notWorldSpace,
                                    CanvasInstruction& out, CanvasLoadedMaterial* lookup)
{
    return FillInstruction(r, k, notWorldSpace, out, lookup);
}

CanvasGatherSums GatherCanvasInstructions(const CanvasRenderRecord* records, uint32_t recordCount, bool notWorldSpace,
                                          CanvasInstruction* out)
{
    uint32_t kept = 0, vertices = 0, indices = 0;
    GrowingBounds bounds(EmptyMinMaxAABB());
    CanvasLoadedMaterial material;
    CanvasMeshReferenceRun references(true);
    for (uint32_t r = 0; r < recordCount; ++r)
    {
        // Records are some 700 bytes apart and read in a few lines each: ask for those lines of a
        // record a few ahead, so they arrive while this one is filled.
        if (r + kRecordPrefetchDistance < recordCount)
            PrefetchRecordLines(records[r + kRecordPrefetchDistance]);
        const CanvasRenderRecord& record = records[r];
        const int32_t count = std::max(record.instructionCount, 1);
        for (int32_t k = 0; k < count; ++k)
        {
            CanvasInstruction& slot = out[kept];
            if (!FillInstruction(record, k, notWorldSpace, slot, &material))
                continue;
            if (HoldsMeshReference(slot))
                references.Count(slot.meshData);
            slot.index = kept++;
            vertices += slot.subMesh.vertexCount;
            indices += slot.subMesh.indexCount;
            // The record's box, which the slot holds a copy of: the slot's was just stored in two parts,
            // and a read of the box's upper half across them would wait for both stores to land.
            bounds.Take(record.canvasBounds);
        }
    }
    return CanvasGatherSums{kept, vertices, indices, bounds.Get()};
}

int32_t CanvasInstructionBreaksBatch(const CanvasInstruction& e, const CanvasInstruction& p)
{
    if (&e == &p)
        return 0;
    if (!p.flat)
        return 1;
    if (p.nestedCanvas)
        return 2;
    if (e.materialID != p.materialID)
        return 4;
    if (e.clipping != p.clipping)
        return 8;
    if (e.textureID != p.textureID)
        return 16;
    if (e.alphaTextureFlag != p.alphaTextureFlag)
        return 32;
    if (!p.clipping)
        return 0;
    return ClipRectsMatch(e.clipRect, p.clipRect) ? 0 : 64;
}

namespace
{
// The key words, least significant first (index, texture, material, depth), as lanes of a record, the
// signed ones with their sign bit flipped so that their bits order as the values do.
struct SortWord
{
    int lane;
    uint32_t flip;
};
constexpr SortWord kSortWords[4] = {{0, 0x80000000u}, {3, 0}, {2, 0x80000000u}, {1, 0x80000000u}};
static_assert(offsetof(CanvasSortRecord, index) == 0 && offsetof(CanvasSortRecord, depth) == 4 &&
                  offsetof(CanvasSortRecord, materialID) == 8 && offsetof(CanvasSortRecord, textureID) == 12 &&
                  sizeof(CanvasSortRecord) == 16,
              "the sort reads records as four words");

Lane4u RecordLanes(const CanvasSortRecord& r)
{
    Lane4u v;
    std::memcpy(&v, &r, sizeof(v));
    return v;
}

// A run of bits of one key word, placed at a digit's bit position.
struct DigitPart
{
    int lane;
    uint32_t flip;
    int shift;
    uint32_t mask;
    int at;
};
struct SortDigit
{
    DigitPart parts[4];
    int partCount = 0;
    int bits = 0;
};
constexpr int kSortDigitBits = 11;
constexpr size_t kCountingSortMinimum = 256;

uint32_t DigitOf(const CanvasSortRecord& r, const SortDigit& digit)
{
    uint32_t words[4];
    std::memcpy(words, &r, sizeof(words));
    uint32_t value = 0;
    for (int k = 0; k < digit.partCount; ++k)
    {
        const DigitPart& part = digit.parts[k];
        value |= (((words[part.lane] ^ part.flip) >> part.shift) & part.mask) << part.at;
    }
    return value;
}

// The digits of the counting sort of count records (at least one); none when the records are all equal
// in the bits that order them.
// differs: the bits in which some records differ, per key word.
int PlanSortDigits(Lane4u differs, bool inIndexOrder, SortDigit* digits)
{
    int digitCount = 0;
    for (int w = inIndexOrder ? 1 : 0; w < 4; ++w)
    {
        const uint32_t differ = differs[kSortWords[w].lane];
        if (differ == 0)
            continue;
        int low = __builtin_ctz(differ);
        int span = 32 - __builtin_clz(differ) - low;
        while (span > 0)
        {
            if (digitCount == 0 || digits[digitCount - 1].bits == kSortDigitBits)
                ++digitCount;
            SortDigit& digit = digits[digitCount - 1];
            const int take = std::min(span, kSortDigitBits - digit.bits);
            digit.parts[digit.partCount++] =
                DigitPart{kSortWords[w].lane, kSortWords[w].flip, low, (1u << take) - 1u, digit.bits};
            digit.bits += take;
            low += take;
            span -= take;
        }
    }
    return digitCount;
}

int PlanSortDigits(const CanvasSortRecord* first, size_t count, SortDigit* digits)
{
    bool inIndexOrder = true;
    Lane4u anyBits = RecordLanes(first[0]), allBits = anyBits;
    for (size_t i = 1; i < count; ++i)
    {
        inIndexOrder = inIndexOrder && first[i - 1].index <= first[i].index;
        const Lane4u v = RecordLanes(first[i]);
        anyBits |= v;
        allBits &= v;
    }
    return PlanSortDigits(anyBits ^ allBits, inIndexOrder, digits);
}

// Each bucket's count becomes the index its first record goes to.
void CountsToStarts(dynamic_array<uint32_t>& counts)
{
    uint32_t start = 0;
    for (uint32_t& bucket : counts)
    {
        const uint32_t n = bucket;
        bucket = start;
        start += n;
    }
}
} // namespace

void SortCanvasInstructionsByComparison(CanvasSortRecord* first, CanvasSortRecord* last)
{
    std::sort(first, last, [](const CanvasSortRecord& a, const CanvasSortRecord& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.materialID != b.materialID)
            return a.materialID < b.materialID;
        if (a.textureID != b.textureID)
            return a.textureID < b.textureID;
        return a.index < b.index;
    });
}

void SortCanvasInstructions(CanvasSortRecord* first, CanvasSortRecord* last)
{
    const size_t count = static_cast<size_t>(last - first);
    // Below a few hundred records the counts cost more than the comparisons.
    if (count < kCountingSortMinimum)
    {
        SortCanvasInstructionsByComparison(first, last);
        return;
    }
    // A stable counting sort by digits of the key, least significant first, gives the comparison order
    // exactly, and the records' keys are whole: equal keys are equal records. Only the bits in which the
    // records differ make digits (between a word's lowest and highest differing bit the rest are common,
    // so that span orders as the word does); the index makes none when the records already come in
    // index order, as the batcher makes them. A canvas's few depths, materials and textures mostly fit
    // one digit, so one pass.
    SortDigit digits[16];
    const int digitCount = PlanSortDigits(first, count, digits);
    if (digitCount == 0)
        return;
    dynamic_array<uint32_t> counts(kMemTempJobAlloc);
    dynamic_array<uint16_t> values(kMemTempJobAlloc);
    values.resize_uninitialized(count);
    dynamic_array<CanvasSortRecord> spare(kMemTempJobAlloc);
    spare.resize_uninitialized(count);
    CanvasSortRecord* from = first;
    CanvasSortRecord* to = spare.data();
    for (int d = 0; d < digitCount; ++d)
    {
        const SortDigit& digit = digits[d];
        counts.resize_uninitialized(size_t(1) << digit.bits);
        std::fill(counts.begin(), counts.end(), 0u);
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t value = DigitOf(from[i], digit);
            values[i] = static_cast<uint16_t>(value);
            ++counts[value];
        }
        CountsToStarts(counts);
        for (size_t i = 0; i < count; ++i)
            to[counts[values[i]]++] = from[i];
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + count, first);
}

namespace
{
// The records come in index order, so when their keys make at most one digit the sort is a single
// counting pass, and it can write the order itself rather than move records. False when it takes more.
bool WriteOrderInOnePass(const CanvasSortRecord* records, uint32_t count, Lane4u differs, uint32_t* order)
{
    SortDigit digits[16];
    const int digitCount = PlanSortDigits(differs, true, digits);
    if (digitCount > 1)
        return false;
    if (digitCount == 0)
    {
        for (uint32_t k = 0; k < count; ++k)
            order[k] = k;
        return true;
    }
    // One digit takes at most one run of bits of each word: a fixed expression of the four. A run is
    // moved to its place by a multiply into the upper word rather than by shifts of a varying count:
    // (x & (mask << shift)) * 2^(32 - shift + at) is ((x >> shift) & mask) << (at + 32), below 2^43.
    const SortDigit& digit = digits[0];
    uint32_t flip[4] = {}, keep[4] = {};
    uint64_t scale[4] = {};
    for (int k = 0; k < digit.partCount; ++k)
    {
        const DigitPart& part = digit.parts[k];
        flip[part.lane] = part.flip;
        keep[part.lane] = part.mask << part.shift;
        scale[part.lane] = uint64_t(1) << (32 - part.shift + part.at);
    }
    dynamic_array<uint32_t> counts(kMemTempJobAlloc);
    counts.resize_uninitialized(size_t(1) << digit.bits);
    std::fill(counts.begin(), counts.end(), 0u);
    dynamic_array<uint16_t> values(kMemTempJobAlloc);
    values.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const CanvasSortRecord& r = records[i];
        // The runs are apart, so the sum is their union.
        const uint32_t value = static_cast<uint32_t>(
            (uint64_t((static_cast<uint32_t>(r.depth) ^ flip[1]) & keep[1]) * scale[1] +
             uint64_t((static_cast<uint32_t>(r.materialID) ^ flip[2]) & keep[2]) * scale[2] +
             uint64_t((r.textureID ^ flip[3]) & keep[3]) * scale[3]) >>
            32);
        values[i] = static_cast<uint16_t>(value);
        ++counts[value];
    }
    CountsToStarts(counts);
    for (uint32_t i = 0; i < count; ++i)
        order[counts[values[i]]++] = i;
    return true;
}
} // namespace

int32_t GetCanvasBatchCellSize(const MinMaxAABB& bounds, float bucket, int32_t canvasCellSize)
{
    int32_t boundsCell = 120;
    if (!IsEmptyMinMaxAABB(bounds))
    {
        const float side = std::max(bounds.maximum.x - bounds.minimum.x, bounds.maximum.y - bounds.minimum.y);
        boundsCell = static_cast<int32_t>(std::min(std::fabs(side) * bucket, 2147483520.0f));
    }
    return std::max(boundsCell, canvasCellSize);
}

void OrderCanvasInstructions(const CanvasInstruction* instructions, uint32_t count, uint32_t* order, int32_t cellSize,
                             int32_t* depthsOut)
{
    dynamic_array<CanvasSortRecord> records(kMemTempJobAlloc);
    records.resize_uninitialized(count);
    // A zero cell would divide into infinities; one unit is the finest grid that still means something.
    CanvasSortGrid grid(static_cast<float>(std::max(cellSize, 1)));
    int32_t maxDepth = 0, baseDepth = 0;
    uint32_t i = 0;
    while (i < count)
    {
        if (IsDrawn(instructions[i]))
        {
            i = grid.AssignDepths(instructions, i, count, baseDepth, records.data(), maxDepth);
            continue;
        }
        // A barrier: nothing moves across it, so it sits strictly between what comes before and after.
        for (; i < count && !IsDrawn(instructions[i]); ++i)
        {
            records[i] = CanvasSortRecord{static_cast<int32_t>(i), ++maxDepth, instructions[i].materialID,
                                          static_cast<uint32_t>(instructions[i].textureID)};
        }
        if (i == count)
            break;
        baseDepth = ++maxDepth;
    }
    // The records are written as their depths are taken, each long before it is read back here whole.
    Lane4u anyBits = Lane4Splat(0u), allBits = Lane4Splat(0xFFFFFFFFu);
    for (uint32_t at = 0; at < count; ++at)
    {
        const Lane4u v = RecordLanes(records[at]);
        anyBits |= v;
        allBits &= v;
    }
    const Lane4u differs = anyBits ^ allBits;
    if (depthsOut != nullptr)
        for (uint32_t k = 0; k < count; ++k)
            depthsOut[k] = records[k].depth;
    if (count >= kCountingSortMinimum && WriteOrderInOnePass(records.data(), count, differs, order))
        return;
    SortCanvasInstructions(records.begin(), records.end());
    for (uint32_t k = 0; k < count; ++k)
        order[k] = static_cast<uint32_t>(records[k].index);
}

void OrderCanvasInstructions(const CanvasInstruction* instructions, uint32_t count, CanvasInstruction* output,
                             int32_t cellSize, int32_t* depthsOut)
{
    dynamic_array<uint32_t> order(kMemTempJobAlloc);
    order.resize_uninitialized(count);
    OrderCanvasInstructions(instructions, count, order.data(), cellSize, depthsOut);
    for (uint32_t k = 0; k < count; ++k)
        output[k] = instructions[order[k]];
}

static_assert(sizeof(CanvasSubMeshRange) == 16 && offsetof(CanvasSubMeshRange, firstVertex) == 0 &&
                  offsetof(CanvasSubMeshRange, vertexCount) == 4 && offsetof(CanvasSubMeshRange, firstByte) == 8 &&
                  offsetof(CanvasSubMeshRange, indexCount) == 12 &&
                  offsetof(CanvasVertexCopy, vertexCount) == offsetof(CanvasVertexCopy, firstVertex) + 4 &&
                  offsetof(CanvasVertexCopy, firstIndexByte) == offsetof(CanvasVertexCopy, firstVertex) + 8 &&
                  offsetof(CanvasVertexCopy, indexCount) == offsetof(CanvasVertexCopy, firstVertex) + 12,
              "a copy order takes its source range as one run of four words");

namespace
{
// sorted[k] is the instruction that goes k-th, whether stored in order or reached through one.
template <typename Sorted>
uint32_t BuildBatchesOf(CanvasBatchData& data, Sorted sorted, uint32_t count, CanvasVertexCopy* copies,
                        bool linearColorSpace, CanvasMeshReferences* references)
{
    uint32_t vertices = 0, indices = 0;
    // The run of one mesh the orders are in, held here and stored once it ends.
    uint32_t runs = 0;
    SharedMeshData* runMesh = nullptr;
    uint32_t runLength = 0;
    GrowingBounds bounds(data.batchBounds);
    uint32_t i = 0;
    while (i < count)
    {
        CanvasBatch batch{0, 0, static_cast<uint32_t>(data.usedDrawCalls), 0};
        const CanvasInstruction* p = &sorted[i];
        if (p->nestedCanvas)
        {
            batch.nestedCanvas = 1;
            copies[i].meshData = nullptr;
            copies[i].valid = 0;
            data.batches.push_back(batch);
            ++i;
            continue;
        }
        batch.materialID = static_cast<uint32_t>(p->materialID);
        // p is the instruction at i throughout, taken once each: the sorted order is read through an index.
        while (!p->nestedCanvas && static_cast<uint32_t>(p->materialID) == batch.materialID)
        {
            if (static_cast<size_t>(data.usedDrawCalls) == data.drawCalls.size())
                data.drawCalls.emplace_back();
            CanvasDrawCall& call = data.drawCalls[data.usedDrawCalls++];
            const CanvasInstruction& f = *p;
            UpdateSheet(call, f);
            call.range = DrawBuffersRange();
            call.range.topology = kPrimitiveTriangles;
            call.range.firstIndexByte = 2 * indices;
            call.range.baseVertex = vertices;
            call.range.firstVertex = 0;
            const int32_t baseVertex = static_cast<int32_t>(vertices);
            uint32_t callVertices = 0;
            bool joins;
            do
            {
                CanvasVertexCopy& copy = copies[i];
                copy.meshData = p->meshData;
                // The range's four words lie in the same order in both: one move.
                std::memcpy(&copy.firstVertex, &p->subMesh, sizeof(CanvasSubMeshRange));
                copy.matrix = p->matrix;
                copy.color = linearColorSpace ? ColorRGBAf(ToLinear(p->color.r), ToLinear(p->color.g), ToLinear(p->color.b), 0)
                                              : p->color;
                copy.color.a = p->color.a * p->inheritedAlpha;
                copy.drawBaseVertex = baseVertex;
                copy.valid = 1;
                if (p->meshData == runMesh)
                    ++runLength;
                else
                {
                    if (references != nullptr && runMesh != nullptr)
                        references[runs++] = CanvasMeshReferences{runMesh, runLength};
                    runMesh = p->meshData;
                    runLength = 1;
                }
                vertices += p->subMesh.vertexCount;
                indices += p->subMesh.indexCount;
                callVertices += p->subMesh.vertexCount;
                bounds.Take(p->canvasBounds);
                if (++i == count)
                    break;
                p = &sorted[i];
                joins = JoinsDrawCall(f, *p) && callVertices + p->subMesh.vertexCount < kCanvasMaxDrawCallVertices;
            } while (joins);
            call.range.vertexCount = vertices - call.range.baseVertex;
            call.range.indexCount = indices - call.range.firstIndexByte / 2;
            ++batch.drawCallCount;
            if (i == count)
                break;
        }
        data.batches.push_back(batch);
    }
    data.batchBounds = bounds.Get();
    if (references != nullptr && runMesh != nullptr)
        references[runs++] = CanvasMeshReferences{runMesh, runLength};
    return runs;
}

struct InstructionsInOrder
{
    const CanvasInstruction* instructions;
    const uint32_t* order;
    const CanvasInstruction& operator[](uint32_t k) const { return instructions[order[k]]; }
};
} // namespace

void BuildCanvasBatches(CanvasBatchData& data, const CanvasInstruction* sorted, uint32_t count,
                        CanvasVertexCopy* copies, bool linearColorSpace)
{
    BuildBatchesOf(data, sorted, count, copies, linearColorSpace, nullptr);
}

uint32_t BuildCanvasBatches(CanvasBatchData& data, const CanvasInstruction* instructions, const uint32_t* order,
                            uint32_t count, CanvasVertexCopy* copies, bool linearColorSpace,
                            CanvasMeshReferences* references)
{
    return BuildBatchesOf(data, InstructionsInOrder{instructions, order}, count, copies, linearColorSpace, references);
}

uint32_t GetCanvasVertexChannelMask(int32_t channels)
{
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    if (channels & 8)
        mask |= 1u << kShaderChannelNormal;
    if (channels & 16)
        mask |= 1u << kShaderChannelTangent;
    for (int32_t k = 0; k < 3; ++k)
        if (channels & (1 << k))
            mask |= 1u << (kShaderChannelTexCoord0 + 1 + k);
    return mask;
}
