// Vertex stream building and bit unpacking next to their plain references: memcpy of the same vertex
// bytes, and a shift-and-mask loop over the same packed bits.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
constexpr uint32_t kVertexCount = 100000;
// One bit per channel: 1 and 2 stand for channels 0 and 1, and the other two bits are shifted by
// their channel index. SplitStreams has to place these same four.
constexpr uint32_t kChannels = 1u | 2u | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// Fills a vertex buffer with random floats. The fill treats the whole buffer as one float array,
// so each channel in use must be made of floats; that is why colour is switched to four floats
// before Resize. The half table is set up here because each vertex benchmark begins with this
// call, whichever runs first.
VertexData MakeSource()
{
    InitializeFloatToHalfTable();
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[kShaderChannelColor] = {kVertexFormatFloat, 4};
    VertexData source;
    source.Resize(kVertexCount, kChannels, 0, GetDefaultStreamsLayout(), formats);
    // A fixed seed gives the three vertex benchmarks the same data on each run.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float* f = reinterpret_cast<float*>(source.GetData());
    for (size_t i = 0; i < source.GetDataSize() / 4; ++i)
        f[i] = d(rng);
    return source;
}

// Position and normal in stream 0, colour and uv in stream 1: every channel moves.
VertexStreamsLayout SplitStreams()
{
    // An entry holds the stream number from bit 4 up and the channel in the low four bits, so an
    // entry in stream 1 is 16 plus its channel. Entries without the shift are in stream 0. The
    // tangent gets a slot behind the four used channels although kChannels leaves it out.
    VertexStreamsLayout layout = GetDefaultStreamsLayout();
    layout.channels[0] = 0;
    layout.channels[1] = 1;
    layout.channels[2] = (1 << 4) | kShaderChannelColor;
    layout.channels[3] = (1 << 4) | kShaderChannelTexCoord0;
    layout.channels[4] = kShaderChannelTangent;
    return layout;
}

void BM_BuildStreamsSameFormat(benchmark::State& state)
{
    const VertexData source = MakeSource();
    VertexChannelFormats formats;
    source.GetChannelFormats(formats);
    for (auto _ : state)
    {
        // Built and destroyed on each pass, so allocation and release are timed along with the
        // copying.
        VertexData built(kMemTempAlloc, source, kChannels, SplitStreams(), formats);
        benchmark::DoNotOptimize(built.GetData());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.GetDataSize()));
}

// Does the same split with three channels converted on the way; positions keep their format. The
// rate counts source bytes, not output bytes, so it compares directly with the same-format build
// and the memcpy.
void BM_BuildStreamsConverted(benchmark::State& state)
{
    const VertexData source = MakeSource();
    VertexChannelFormats formats;
    source.GetChannelFormats(formats);
    formats[kShaderChannelColor] = {kVertexFormatUNorm8, 4};
    formats[kShaderChannelTexCoord0] = {kVertexFormatFloat16, 2};
    // Four halves take 8 bytes, a multiple of four, where three would take 6.
    formats[kShaderChannelNormal] = {kVertexFormatFloat16, 4};
    for (auto _ : state)
    {
        VertexData built(kMemTempAlloc, source, kChannels, SplitStreams(), formats);
        benchmark::DoNotOptimize(built.GetData());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.GetDataSize()));
}

// The vector is made inside the loop, as the built vertex data is, so its allocation and zero fill
// are timed with the copy.
void BM_MemcpyVertexBytes(benchmark::State& state)
{
    const VertexData source = MakeSource();
    for (auto _ : state)
    {
        std::vector<uint8_t> copy(source.GetDataSize());
        std::memcpy(copy.data(), source.GetData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.GetDataSize()));
}

constexpr uint32_t kItems = 1000000;

// Keeps the low `bits` bits of each random number: 7 gives values from 0 to 127. `bits` has to
// stay below 32, because shifting a 32-bit one by 32 is undefined.
std::vector<uint32_t> RandomInts(uint32_t bits)
{
    std::mt19937 rng(2);
    std::vector<uint32_t> v(kItems);
    for (uint32_t& x : v)
        x = rng() & ((1u << bits) - 1);
    return v;
}

void BM_UnpackInts(benchmark::State& state)
{
    const uint32_t bits = uint32_t(state.range(0));
    const std::vector<uint32_t> values = RandomInts(bits);
    PackedBitVector packed;
    packed.PackInts(values.data(), kItems);
    std::vector<uint32_t> out(kItems);
    for (auto _ : state)
    {
        packed.UnpackInts(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_UnpackFloats(benchmark::State& state)
{
    std::vector<float> values(kItems);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-5.0f, 5.0f);
    for (float& f : values)
        f = d(rng);
    PackedBitVector packed(PackedBitVector::kFloatForm);
    // The 1 and 4 are repeated in UnpackFloats, so the values come back in the layout they were
    // packed from.
    packed.PackFloats(values.data(), 1, 4, int(kItems), int(state.range(0)), false);
    std::vector<float> out(kItems);
    for (auto _ : state)
    {
        packed.UnpackFloats(out.data(), 1, 4);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The reference: a 64-bit window over the packed bytes, one shift and mask per item.
void BM_ShiftAndMaskReference(benchmark::State& state)
{
    const uint32_t bits = uint32_t(state.range(0));
    const std::vector<uint32_t> values = RandomInts(bits);
    PackedBitVector packed;
    packed.PackInts(values.data(), kItems);
    std::vector<uint8_t> data(packed.GetData().begin(), packed.GetData().end());
    // The window load takes 8 bytes wherever an item starts, so the tail needs padding. At 7 bits
    // the items fill 875,000 bytes and the last starts in byte 874,999; its load runs 7 bytes past
    // the packed data.
    data.resize(data.size() + 8, 0);
    std::vector<uint32_t> out(kItems);
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    for (auto _ : state)
    {
        uint64_t bit = 0;
        // Stepping by `bits` assumes the packed width equals `bits`. With a million random values,
        // the largest is all but certain to need that full width.
        for (uint32_t i = 0; i < kItems; ++i, bit += bits)
        {
            uint64_t window;
            std::memcpy(&window, data.data() + (bit >> 3), 8);
            // At 7 bits, item 2 starts at bit 14: byte 1, shifted right by 6. The shift is at most
            // 7, which leaves 57 usable bits in the window. Reading the bytes as one integer
            // assumes a little-endian machine.
            out[i] = uint32_t((window >> (bit & 7)) & mask);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
} // namespace

BENCHMARK(BM_BuildStreamsSameFormat);
BENCHMARK(BM_BuildStreamsConverted);
BENCHMARK(BM_MemcpyVertexBytes);
BENCHMARK(BM_UnpackInts)->Arg(7)->Arg(16);
BENCHMARK(BM_UnpackFloats)->Arg(16);
BENCHMARK(BM_ShiftAndMaskReference)->Arg(7)->Arg(16);
