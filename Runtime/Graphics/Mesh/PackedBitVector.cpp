/*
 * Stores arrays of floats, integers and rotations in as few bits per item as they are given or
 * need, and reads them back. Items lie end to end, least significant bit first, without padding
 * between them. Floats are mapped to whole steps between m_Start and m_Start plus m_Range,
 * integers take the width of the largest one, and rotations take 32 bits each. Reading needs the
 * same m_BitSize, m_NumItems and form that the packing used.
 */
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Math/Quaternion.h"

namespace
{
// Appends bits least significant first; the buffer starts zeroed.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    void Write(uint32_t value, uint32_t bits)
    {
        for (uint32_t b = 0; b < bits;)
        {
            const uint32_t byte = m_Bit >> 3, shift = m_Bit & 7;
            const uint32_t take = std::min(8 - shift, bits - b);
            // Bits are ORed in, so leftover ones in the buffer would corrupt the value. After a
            // 3-bit write, a 10-bit value puts 5 bits into the rest of the first byte and 5 into
            // the next.
            m_Data[byte] |= static_cast<uint8_t>(((value >> b) & ((1u << take) - 1)) << shift);
            b += take;
            m_Bit += take;
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_Bit = 0;
};

// Reads what BitWriter wrote, in the same order and widths. It does not test the end of the data,
// so the buffer must hold every bit that is asked for.
class BitReader
{
public:
    BitReader(const uint8_t* data, uint64_t startBit) : m_Data(data), m_Bit(startBit) {}
    uint32_t Read(uint32_t bits)
    {
        uint64_t value = 0;
        for (uint32_t b = 0; b < bits;)
        {
            const uint64_t byte = m_Bit >> 3;
            const uint32_t shift = m_Bit & 7;
            const uint32_t take = std::min(8 - shift, bits - b);
            value |= uint64_t((m_Data[byte] >> shift) & ((1u << take) - 1)) << b;
            b += take;
            m_Bit += take;
        }
        return static_cast<uint32_t>(value);
    }

private:
    const uint8_t* m_Data;
    uint64_t m_Bit;
};

// The bits at a stream position through a 64-bit window; the window never reads past the data.
inline uint32_t ReadBitsAt(const uint8_t* data, size_t size, uint64_t bit, uint32_t bits)
{
    const size_t byte = static_cast<size_t>(bit >> 3);
    uint64_t window = 0;
    // Near the end only the bytes that exist are copied and the rest of the window stays zero, so
    // bits past the data read as 0. A shift of at most 7 plus 32 bits fits in the 64-bit window.
    if (byte + 8 <= size)
        std::memcpy(&window, data + byte, 8);
    else if (byte < size)
        std::memcpy(&window, data + byte, size - byte);
    return static_cast<uint32_t>((window >> (bit & 7)) & ((uint64_t(1) << bits) - 1));
}

// The same read for a window known to lie inside the data.
inline uint32_t ReadBitsInside(const uint8_t* data, uint64_t bit, uint32_t bits)
{
    uint64_t window;
    std::memcpy(&window, data + (bit >> 3), 8);
    return static_cast<uint32_t>((window >> (bit & 7)) & ((uint64_t(1) << bits) - 1));
}

// How many of the items from bit on have their whole 8-byte window inside the data: those skip the
// bounds test, the few at the end take it.
size_t ItemsWithFullWindow(size_t size, uint64_t bit, uint32_t bits, size_t items)
{
    if (size < 8 || bits == 0)
        return 0;
    // The first bit position whose window would overrun the data. With 10 bytes and 10-bit items
    // the limit is 24, so the items at bits 0, 10 and 20 qualify, three in all, and the one at bit
    // 30 does not.
    const uint64_t limit = uint64_t(size - 7) * 8;
    if (bit >= limit)
        return 0;
    return static_cast<size_t>(std::min<uint64_t>(items, (limit - bit + bits - 1) / bits));
}

uint32_t SignificantBits(uint32_t v)
{
    uint32_t bits = 0;
    while (v != 0)
    {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// Rounds up to whole bytes: three 10-bit items are 30 bits and take 4 bytes. The 64-bit item count
// keeps the product from overflowing.
size_t ByteCount(uint64_t items, uint32_t bits)
{
    return static_cast<size_t>((items * bits + 7) / 8);
}

// The chunk stride is in bytes while item counts floats, which lets a chunk be one channel inside
// interleaved vertices.
const float* FloatAt(const float* base, int chunk, int chunkStride, int item)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t(chunk) * chunkStride) + item;
}
} // namespace

// Takes the fields as given and does not compare the item count with the data size; IsSound makes
// that comparison.
void PackedBitVector::SetRaw(uint32_t numItems, uint8_t bitSize, const uint8_t* data, size_t size, float range,
                             float start)
{
    m_NumItems = numItems;
    m_BitSize = bitSize;
    m_Range = range;
    m_Start = start;
    m_Data.assign(data, data + size);
}

bool PackedBitVector::IsSound() const
{
    const uint32_t bits = m_Form == kQuaternionForm ? 32 : m_BitSize;
    // Without bits there is no data to measure the item count against, so a fixed limit bounds it
    // instead. A constant float array is a valid vector of this kind.
    if (bits == 0)
        return m_NumItems <= kMaxItemsWithoutBits;
    return bits <= 32 && m_Data.size() >= ByteCount(m_NumItems, bits);
}

uint32_t PackedBitVector::GetInt(uint32_t index) const
{
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    return bits != 0 ? ReadBitsAt(m_Data.data(), m_Data.size(), uint64_t(index) * bits, bits) : 0;
}

// Maps the smallest value to 0 and the largest to the highest step. For values from 2 to 6 in 8
// bits, 3 gives 0.25 * 255 + 0.5 and is stored as 64, which reads back as about 3.004.
void PackedBitVector::QuantizeFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                                     bool adaptBitSize)
{
    float minValue = std::numeric_limits<float>::infinity();
    float maxValue = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float v = *FloatAt(data, c, chunkStride, i);
            minValue = std::min(minValue, v);
            maxValue = std::max(maxValue, v);
        }
    m_Range = maxValue - minValue;
    if (adaptBitSize && m_Range > 0)
    {
        // A range above 1 gets extra bits so that the step does not grow with it: a range of 10
        // adds 4 bits, and 16 becomes 20. Smaller ranges keep the requested size.
        const int grow = static_cast<int>(std::ceil(std::log2(m_Range)));
        if (grow > 0)
            bitSize += grow;
    }
    m_Start = minValue;
    m_NumItems = static_cast<uint32_t>(std::max(0, itemsPerChunk * chunkCount));
    // Equal values need no bits, since m_Start alone restores them. The cap of 24 matches the
    // precision of a float, in which the steps are computed.
    m_BitSize = static_cast<uint8_t>(minValue == maxValue ? 0 : std::min(bitSize, 24));
    m_Data.clear();
    m_Data.resize_with_value(ByteCount(m_NumItems, m_BitSize), 0);
    if (bitSize == 0 || minValue == maxValue || m_BitSize == 0)
        return;
    const float scale = m_Range > 0 ? 1.0f / m_Range : 0.0f;
    const uint32_t maxQ = (1u << m_BitSize) - 1;
    BitWriter writer(m_Data.data());
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float t = (*FloatAt(data, c, chunkStride, i) - m_Start) * scale;
            t = std::min(std::max(t, 0.0f), 1.0f);
            // The cap on maxQ matters at 24 bits: 16777215 + 0.5 rounds to 16777216 as a float,
            // whose low 24 bits are zero, so the largest value would be stored as the smallest.
            const uint32_t q = std::min(maxQ, static_cast<uint32_t>(float(maxQ) * t + 0.5f));
            writer.Write(q, m_BitSize);
        }
}

// Writes chunkCount chunks of itemsPerChunk floats, starting at item firstItem of the vector. The
// stride is in bytes, and the bytes between chunks are left alone. A chunkCount of -1 means as
// many whole chunks as m_NumItems holds, counted from the start of the vector and not from
// firstItem.
void PackedBitVector::DequantizeFloats(float* out, int itemsPerChunk, int chunkStride, int firstItem,
                                       int chunkCount) const
{
    if (chunkCount == -1)
        chunkCount = itemsPerChunk != 0 ? static_cast<int>(m_NumItems / uint32_t(itemsPerChunk)) : 0;
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    const double scale = bits == 0 ? double(m_Range) : double(m_Range) / double((uint64_t(1) << bits) - 1);
    const double start = m_Start;
    const uint8_t* data = m_Data.data();
    const size_t size = m_Data.size();
    uint64_t bit = uint64_t(firstItem) * bits;
    if (chunkStride == itemsPerChunk * int(sizeof(float)))
    {
        // Contiguous chunks: one run over every item.
        const size_t total = size_t(std::max(0, chunkCount)) * size_t(std::max(0, itemsPerChunk));
        if (bits == 0)
            std::fill(out, out + total, static_cast<float>(start));
        else
        {
            // Only the items whose window fits take the unchecked read; the second loop goes on
            // from the same bit with the bounds test.
            const size_t inside = ItemsWithFullWindow(size, bit, bits, total);
            size_t i = 0;
            for (; i < inside; ++i, bit += bits)
                out[i] = static_cast<float>(scale * ReadBitsInside(data, bit, bits) + start);
            for (; i < total; ++i, bit += bits)
                out[i] = static_cast<float>(scale * ReadBitsAt(data, size, bit, bits) + start);
        }
        return;
    }
    for (int c = 0; c < chunkCount; ++c)
    {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(out) + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i, bit += bits)
        {
            const uint32_t q = bits != 0 ? ReadBitsAt(data, size, bit, bits) : 0;
            chunk[i] = static_cast<float>(scale * q + start);
        }
    }
}

// The largest value sets the width for all: 0, 5 and 9 take 4 bits each, 12 bits in 2 bytes. If
// every value is zero, no data is stored and the count alone restores them.
void PackedBitVector::PackIntegers(const uint32_t* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, values[i]);
    m_NumItems = count;
    m_BitSize = static_cast<uint8_t>(SignificantBits(largest));
    m_Data.clear();
    m_Data.resize_with_value(ByteCount(count, m_BitSize), 0);
    BitWriter writer(m_Data.data());
    if (m_BitSize != 0)
        for (uint32_t i = 0; i < count; ++i)
            writer.Write(values[i], m_BitSize);
}

void PackedBitVector::PackInts16(const uint16_t* values, uint32_t count)
{
    dynamic_array<uint32_t> wide(count, kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
        wide[i] = values[i];
    PackIntegers(wide.data(), count);
}

// The output must have room for m_NumItems values. A width of zero means they are all zero.
void PackedBitVector::UnpackInts(uint32_t* out) const
{
    // Stored sizes above 32 are corrupt; they read as 32 and never shift past the window.
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    if (bits == 0)
    {
        std::fill(out, out + m_NumItems, 0u);
        return;
    }
    const uint8_t* data = m_Data.data();
    const size_t size = m_Data.size();
    const size_t inside = ItemsWithFullWindow(size, 0, bits, m_NumItems);
    uint64_t bit = 0;
    size_t i = 0;
    for (; i < inside; ++i, bit += bits)
        out[i] = ReadBitsInside(data, bit, bits);
    for (; i < m_NumItems; ++i, bit += bits)
        out[i] = ReadBitsAt(data, size, bit, bits);
}

// Keeps the low 16 bits of each item, so values packed from wider integers come back whole only up
// to 65535.
void PackedBitVector::UnpackInts16(uint16_t* out) const
{
    const uint32_t bits = std::min<uint32_t>(m_BitSize, 32);
    const uint8_t* data = m_Data.data();
    const size_t size = m_Data.size();
    uint64_t bit = 0;
    for (uint32_t i = 0; i < m_NumItems; ++i, bit += bits)
        out[i] = static_cast<uint16_t>(bits != 0 ? ReadBitsAt(data, size, bit, bits) : 0);
}

// Stores three components and leaves out the one with the largest magnitude, which unit length
// gives back. Each rotation takes 3 + 10 + 10 + 9 = 32 bits, hence the 4 bytes per item. m_BitSize
// is not set here, which is why IsSound counts 32 bits for the quaternion form.
void PackedBitVector::PackRotations(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.clear();
    m_Data.resize_with_value(size_t(count) * 4, 0);
    BitWriter writer(m_Data.data());
    for (uint32_t q = 0; q < count; ++q)
    {
        const float c[4] = {values[q].x, values[q].y, values[q].z, values[q].w};
        const float ax = std::fabs(c[0]), ay = std::fabs(c[1]), az = std::fabs(c[2]), aw = std::fabs(c[3]);
        uint32_t largest;
        if (aw > std::max(ax, std::max(ay, az)))
            largest = 3;
        else if (az > std::max(ax, ay))
            largest = 2;
        else if (ay > ax)
            largest = 1;
        else
            largest = 0;
        // Two bits name the component left out and the third holds its sign, which a square root
        // cannot restore. On a tie the lower index wins.
        writer.Write(largest | (c[largest] < 0 ? 4u : 0u), 3);
        for (uint32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            // The component after the largest, wrapping from 3 to 0, gets 9 bits and the other two
            // get 10. UnpackRotations repeats this rule and must stay in step with it.
            const uint32_t bits = i == ((largest + 1) & 3) ? 9 : 10;
            const float t = std::min(std::max((c[i] + 1.0f) * 0.5f, 0.0f), 1.0f);
            writer.Write(static_cast<uint32_t>(float((1u << bits) - 1) * t), bits);
        }
    }
}

void PackedBitVector::UnpackRotations(Quaternionf* out) const
{
    BitReader reader(m_Data.data(), 0);
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const uint32_t code = reader.Read(3);
        const uint32_t largest = code & 3;
        float c[4] = {};
        float sum = 0;
        for (uint32_t i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const uint32_t bits = i == ((largest + 1) & 3) ? 9 : 10;
            c[i] = static_cast<float>(reader.Read(bits)) / (float((1u << bits) - 1) * 0.5f) - 1.0f;
            sum += c[i] * c[i];
        }
        // Rounding can push the sum of squares slightly above 1, so a negative rest counts as
        // zero; its square root would otherwise be NaN.
        const float rest = 1.0f - sum;
        c[largest] = std::sqrt(rest > 0 ? rest : 0.0f);
        if ((code & 4) != 0)
            c[largest] = -c[largest];
        out[q] = Quaternionf(c[0], c[1], c[2], c[3]);
    }
}
