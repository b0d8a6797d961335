#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <vector>
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/GIMetaPostProcess.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
typedef std::array<uint8_t, 4> Texel;
const Texel kEmpty = {0, 0, 0, 0};
const Texel kRed = {255, 0, 0, 255};
const Texel kBlue = {0, 0, 255, 255};
// In an expected row: the destination kept what it held.
const Texel kHeld = {7, 7, 7, 7};

std::vector<uint8_t> Bytes(const std::vector<Texel>& texels)
{
    std::vector<uint8_t> bytes;
    for (const Texel& texel : texels)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    return bytes;
}

std::vector<Texel> Texels(const std::vector<uint8_t>& bytes)
{
    std::vector<Texel> texels(bytes.size() / 4);
    std::memcpy(texels.data(), bytes.data(), bytes.size());
    return texels;
}

struct DilationCase
{
    const char* name;
    int32_t width;
    int32_t height;
    std::vector<Texel> input;
    std::vector<int32_t> charts;
    std::vector<Texel> expected;
};

class GIMetaDilationTest : public ::testing::TestWithParam<DilationCase>
{
};

TEST_P(GIMetaDilationTest, FillsUncoveredTexelsFromCoveredNeighboursOfTheirChart)
{
    const DilationCase& row = GetParam();
    const std::vector<uint8_t> source = Bytes(row.input);
    // What the destination held must survive where nothing fills it.
    std::vector<uint8_t> destination(source.size(), 7);
    DilateAlbedo(source.data(), destination.data(), row.width, row.height,
                 row.charts.empty() ? nullptr : row.charts.data(), false);
    EXPECT_EQ(row.expected, Texels(destination));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GIMetaDilationTest,
    ::testing::Values(
        // alpha 255 and 51: R = (255*200) / 306, G = (51*100) / 306, A = 306 / 2.
        DilationCase{"AlphaWeighted", 3, 1, {{200, 0, 0, 255}, kEmpty, {0, 100, 0, 51}}, {},
                     {{200, 0, 0, 255}, {166, 16, 0, 153}, {0, 100, 0, 51}}},
        DilationCase{"CornerReachesDiagonal", 2, 2, {kEmpty, kEmpty, kEmpty, {10, 20, 30, 40}}, {},
                     {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
        DilationCase{"WideHoleOnlyPartlyFilled", 5, 1, {kRed, kEmpty, kEmpty, kEmpty, kBlue}, {},
                     {kRed, kRed, kHeld, kBlue, kBlue}},
        DilationCase{"NoColourAcrossCharts", 4, 1, {kRed, kEmpty, kEmpty, kBlue}, {0, 1, 1, 1},
                     {kRed, kHeld, kBlue, kBlue}},
        DilationCase{"WithoutChartsBothSidesMix", 4, 1, {kRed, kEmpty, kEmpty, kBlue}, {},
                     {kRed, kRed, kBlue, kBlue}}),
    [](const ::testing::TestParamInfo<DilationCase>& info) { return std::string(info.param.name); });

TEST(GIMetaPostProcessTest, AFreshDestinationIsZeroWhereNothingFillsIt)
{
    const std::vector<uint8_t> source = Bytes({kRed, {9, 9, 9, 0}, {9, 9, 9, 0}});
    std::vector<uint8_t> destination(source.size(), 7);
    DilateAlbedo(source.data(), destination.data(), 3, 1, nullptr, true);
    EXPECT_EQ((std::vector<Texel>{kRed, kRed, kEmpty}), Texels(destination));
}

TEST(GIMetaPostProcessTest, DownsampleAveragesTwoByTwoBlocksPerChannelRoundingDown)
{
    // Blocks {0, 1, 4, 5} and {2, 3, 6, 7} of a 4 x 2 image.
    const std::vector<uint8_t> source = Bytes({{0, 255, 1, 4}, {1, 255, 2, 4}, {100, 0, 0, 0}, {100, 0, 0, 0},
                                               {2, 255, 0, 4}, {2, 254, 0, 4}, {100, 0, 0, 0}, {104, 3, 0, 0}});
    std::vector<uint8_t> out(8, 0);
    DownsampleAlbedo(source.data(), out.data(), 4, 2);
    EXPECT_EQ((std::vector<Texel>{{1, 254, 0, 4}, {101, 0, 0, 0}}), Texels(out));
}

TEST(GIMetaPostProcessTest, ACoveredImageComesOutAtHalfSizeUnchanged)
{
    const std::vector<uint8_t> image = Bytes(std::vector<Texel>(8 * 6, kRed));
    std::vector<uint8_t> output(4 * 3 * 4, 0);
    ASSERT_TRUE(PostProcessAlbedo(image.data(), 8, 6, 1, 1, output.data(), nullptr));
    EXPECT_EQ(std::vector<Texel>(12, kRed), Texels(output));
}

TEST(GIMetaPostProcessTest, SecondPassKeepsTheImageWhereNeitherPassReaches)
{
    // Texel 3 of the 8-wide hole is reached by neither pass and keeps its image value.
    std::vector<Texel> texels(8, {50, 50, 50, 0});
    texels[0] = kRed;
    const std::vector<uint8_t> image = Bytes(texels);
    std::vector<uint8_t> output(image.size(), 0);
    ASSERT_TRUE(PostProcessAlbedo(image.data(), 8, 1, 0, 2, output.data(), nullptr));
    const std::vector<Texel> result = Texels(output);
    EXPECT_EQ(kRed, result[1]);
    EXPECT_EQ(kRed, result[2]);
    EXPECT_EQ((Texel{50, 50, 50, 0}), result[3]);
}

TEST(GIMetaPostProcessTest, ABigImageDilatesThenShrinks)
{
    // Above the stack threshold: a red left half with an empty column next to it.
    const int32_t size = 128;
    std::vector<Texel> texels(size * size, kEmpty);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size / 2 - 1; ++x)
            texels[y * size + x] = kRed;
    const std::vector<uint8_t> image = Bytes(texels);
    std::vector<uint8_t> output(size / 2 * size / 2 * 4, 0);
    ASSERT_TRUE(PostProcessAlbedo(image.data(), size, size, 1, 1, output.data(), nullptr));
    const std::vector<Texel> result = Texels(output);
    EXPECT_EQ(kRed, result[size / 2 * 10 + size / 4 - 1]);
    EXPECT_EQ(kEmpty, result[size / 2 * 10 + size / 4]);
}

TEST(GIMetaPostProcessTest, WithoutChartsTheFillEqualsTheFillOfOneChartBitForBit)
{
    // Runs of uncovered texels take their sums a column at a time; one chart for all takes them a
    // texel at a time. Sparse, varied alpha over images with edges of every kind.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int32_t sizes[][2] = {{1, 1}, {1, 7}, {9, 1}, {2, 3}, {17, 13}, {64, 40}};
    for (const auto& size : sizes)
    {
        const int32_t width = size[0];
        const int32_t height = size[1];
        std::vector<uint8_t> image(size_t(width) * height * 4);
        for (size_t i = 0; i < image.size(); i += 4)
        {
            const bool covered = next() % 3 == 0;
            for (int c = 0; c < 3; ++c)
                image[i + c] = uint8_t(next());
            image[i + 3] = covered ? uint8_t(1 + next() % 255) : 0;
        }
        const std::vector<int32_t> oneChart(size_t(width) * height, 3);
        for (bool heldZero : {false, true})
        {
            std::vector<uint8_t> byRuns(image.size(), 7);
            std::vector<uint8_t> byTexels(image.size(), 7);
            DilateAlbedo(image.data(), byRuns.data(), width, height, nullptr, heldZero);
            DilateAlbedo(image.data(), byTexels.data(), width, height, oneChart.data(), heldZero);
            EXPECT_EQ(byTexels, byRuns) << width << " x " << height << (heldZero ? " fresh" : " held");
        }
    }
}

TEST(GIMetaPostProcessTest, AChartMapOfAnotherSizeIsNotUsed)
{
    const std::vector<uint8_t> image = Bytes({kRed, kEmpty, kEmpty, kEmpty});
    GIChartMap charts;
    int32_t ids[8] = {0, 1, 1, 1, 1, 1, 1, 1};
    charts.data = ids;
    charts.width = 4;
    charts.height = 2;
    std::vector<uint8_t> output(image.size(), 0);
    ASSERT_TRUE(PostProcessAlbedo(image.data(), 2, 2, 0, 1, output.data(), &charts));
    charts.data = nullptr;
    EXPECT_EQ(std::vector<Texel>(4, kRed), Texels(output));
}

TEST(GIMetaPostProcessTest, SizesThatCannotShrinkAreRefused)
{
    std::vector<uint8_t> image(16, 255);
    std::vector<uint8_t> output(16, 0);
    EXPECT_FALSE(PostProcessAlbedo(image.data(), 1, 4, 1, 1, output.data(), nullptr));
    EXPECT_FALSE(PostProcessAlbedo(image.data(), 0, 4, 0, 1, output.data(), nullptr));
    EXPECT_FALSE(PostProcessAlbedo(image.data(), 2, 2, 0, -1, output.data(), nullptr));
}

// FNV-1a over every output of a set of dilation and downsample counts, with and without a chart map,
// for an image of random coverage and one laid out in charts with gutters.
uint64_t AlbedoDigest(int32_t width, int32_t height)
{
    uint32_t seed = uint32_t(width * 7919 + height);
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    uint64_t digest = 14695981039346656037ull;
    for (int layout = 0; layout < 2; ++layout)
    {
        std::vector<uint8_t> image(size_t(width) * height * 4);
        std::vector<int32_t> ids(size_t(width) * height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                uint8_t* texel = &image[(size_t(y) * width + x) * 4];
                const bool gutter = x % 12 >= 9 || y % 10 >= 7;
                const bool covered = layout == 0 ? next() % 3 == 0 : !gutter;
                for (int c = 0; c < 3; ++c)
                    texel[c] = uint8_t(next());
                texel[3] = covered ? uint8_t(layout == 0 ? 1 + next() % 255 : 255 - next() % 4) : 0;
                ids[size_t(y) * width + x] = (x / 12) * 31 + y / 10 + (next() % 16 == 0 ? 1 : 0);
            }
        GIChartMap charts;
        charts.data = ids.data();
        charts.width = width;
        charts.height = height;
        const int32_t counts[][2] = {{1, 1}, {2, 1}, {1, 2}, {1, 0}, {0, 1}, {3, 3}};
        for (const auto& count : counts)
            for (const GIChartMap* map : {static_cast<const GIChartMap*>(nullptr), static_cast<const GIChartMap*>(&charts)})
            {
                std::vector<uint8_t> output(size_t(width >> count[0]) * size_t(height >> count[0]) * 4, 0xA5);
                EXPECT_TRUE(PostProcessAlbedo(image.data(), width, height, count[0], count[1], output.data(), map));
                for (uint8_t byte : output)
                    digest = (digest ^ byte) * 1099511628211ull;
            }
    }
    return digest;
}

TEST(GIMetaPostProcessTest, ResultsStayBitForBitWhatTheyWere)
{
    // Taken from the separate dilation and downsample passes the fused walk replaced.
    EXPECT_EQ(3867877154488319658ull, AlbedoDigest(64, 40));
    EXPECT_EQ(17834742736020424147ull, AlbedoDigest(128, 128));
    EXPECT_EQ(13858870843939798858ull, AlbedoDigest(24, 16));
}

class GIMetaEmissionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitializeFloatToHalfTable(); }
    static std::vector<uint16_t> Halves(const std::vector<std::array<float, 4>>& texels)
    {
        std::vector<uint16_t> halves;
        for (const auto& texel : texels)
            for (float value : texel)
                halves.push_back(FloatToHalf(value));
        return halves;
    }
};

TEST_F(GIMetaEmissionTest, DilationWeightsByAlphaWithoutRounding)
{
    // Weights 1 and 0.5: colour (2 * 1 + 4 * 0.5) / 1.5, alpha 1.5 / 2.
    const std::vector<uint16_t> source = Halves({{2, 0, 0, 1}, {9, 9, 9, 0}, {4, 1, 0, 0.5f}});
    std::vector<uint16_t> destination(source.size(), 0);
    DilateEmission(source.data(), destination.data(), 3, 1, nullptr, true);
    EXPECT_EQ(Halves({{2, 0, 0, 1}, {4.0f / 1.5f, 0.5f / 1.5f, 0, 0.75f}, {4, 1, 0, 0.5f}}), destination);
}

TEST_F(GIMetaEmissionTest, PostProcessAveragesBlocksAsFloats)
{
    const std::vector<uint16_t> image = Halves({{1, 2, 3, 1}, {3, 2, 1, 1}, {0.5f, 8, 1, 1}, {0.5f, 0, 3, 1}});
    std::vector<uint16_t> output(4, 0);
    ASSERT_TRUE(PostProcessEmission(image.data(), 2, 2, 1, 1, output.data(), nullptr));
    EXPECT_EQ(Halves({{1.25f, 3, 2, 1}}), output);
}
// One pass and a downsample, the runtime's case, take the fused walk; it gives what a dilation pass
// followed by a downsample gives, bit for bit, with and without a chart map.
TEST_F(GIMetaEmissionTest, TheFusedWalkEqualsADilationPassThenADownsample)
{
    const int32_t width = 24, height = 16;
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<std::array<float, 4>> texels;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < width * height; ++i)
    {
        const bool covered = next() % 3 == 0;
        texels.push_back({float(next() % 1000) / 100.0f, float(next() % 1000) / 250.0f, float(next() % 7),
                          covered ? float(1 + next() % 255) / 255.0f : 0.0f});
        ids.push_back((i % width) / 6 + (next() % 9 == 0 ? 1 : 0));
    }
    const std::vector<uint16_t> image = Halves(texels);
    GIChartMap charts;
    charts.data = ids.data();
    charts.width = width;
    charts.height = height;
    for (const GIChartMap* map : {static_cast<const GIChartMap*>(nullptr), static_cast<const GIChartMap*>(&charts)})
    {
        SCOPED_TRACE(map != nullptr ? "charts" : "no charts");
        std::vector<uint16_t> dilated(image.size(), 0);
        DilateEmission(image.data(), dilated.data(), width, height, map != nullptr ? ids.data() : nullptr, true);
        std::vector<uint16_t> separate(image.size() / 4, 0);
        DownsampleEmission(dilated.data(), separate.data(), width, height);
        std::vector<uint16_t> fused(image.size() / 4, 0xA5A5);
        ASSERT_TRUE(PostProcessEmission(image.data(), width, height, 1, 1, fused.data(), map));
        EXPECT_EQ(separate, fused);
        std::vector<uint16_t> direct(image.size() / 4, 0xA5A5);
        ASSERT_TRUE(DilateAndDownsampleEmission(image.data(), direct.data(), width, height,
                                                map != nullptr ? ids.data() : nullptr));
        EXPECT_EQ(separate, direct);
    }
}
} // namespace
