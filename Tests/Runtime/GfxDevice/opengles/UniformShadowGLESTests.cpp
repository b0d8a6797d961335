/*
 * Checks that a uniform shadow packs values from a constant block's padded layout into tight
 * 32-bit words, and that its change stamp moves only when the value does. Block builds the padded
 * input and Expected works out the packed result on its own, so the two can be compared after each
 * Write. The single test runs one table of layouts through three writes: a first value, the same
 * value again and a different one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/opengles/UniformShadowGLES.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
typedef GpuProgramParameters::ValueParam ValueParam;

ValueParam Param(int32_t type, uint8_t rows, uint8_t columns, int32_t arraySize, bool matrix)
{
    ValueParam param = {};
    param.type = type;
    param.rows = rows;
    param.columns = columns;
    param.arraySize = arraySize;
    param.isMatrix = matrix ? 1 : 0;
    return param;
}

// One value in the block's layout: element e, component k holds base + 10e + k.
std::vector<uint8_t> Block(const ValueParam& param, uint32_t count, float base)
{
    const uint32_t stride = BlockBytesPerElement(param);
    // Padding is filled with values too, not zeros, so a component copied from the wrong place
    // shows up in the comparison.
    std::vector<uint8_t> bytes(size_t(stride) * count, 0);
    for (uint32_t e = 0; e < count; ++e)
        for (uint32_t k = 0; k < stride / 4; ++k)
        {
            const float value = base + float(e * 10 + k);
            std::memcpy(bytes.data() + e * stride + k * 4, &value, 4);
        }
    return bytes;
}

// What the shadow must hold for that value: the components the parameter has (matrices column by column
// from the block's four-row columns), integers truncated.
std::vector<uint32_t> Expected(const ValueParam& param, uint32_t count, float base)
{
    std::vector<uint32_t> words;
    for (uint32_t e = 0; e < count; ++e)
        for (uint32_t k = 0; k < ShadowWordsPerElement(param); ++k)
        {
            // Skips the unused fourth row of each matrix column. For a 3x3 matrix, k = 4 gives (4
            // / 3) * 4 + 4 % 3 = 5, the second row of the second column.
            const uint32_t component = param.isMatrix != 0 ? (k / param.rows) * 4 + k % param.rows : k;
            const float value = base + float(e * 10 + component);
            uint32_t word;
            if (param.type == GpuProgramParameters::kValueFloat)
                std::memcpy(&word, &value, 4);
            else
                word = uint32_t(int32_t(std::trunc(value)));
            words.push_back(word);
        }
    return words;
}

// Every layout a value can have: a repeated write keeps the stamp, a changed one takes the new stamp, and
// the shadow holds the parameter's own components in either case.
TEST(UniformShadowGLESTest, WritesKeepTheComponentsAndStampOnlyChanges)
{
    struct Case
    {
        const char* name;
        ValueParam param;
        uint32_t count;
    };
    // An arraySize of 0 marks a single value and goes with a count of 1; the arrays are written at
    // their full length.
    const std::vector<Case> cases = {
        {"float4", Param(GpuProgramParameters::kValueFloat, 1, 4, 0, false), 1},
        {"float2", Param(GpuProgramParameters::kValueFloat, 1, 2, 0, false), 1},
        {"float2 array", Param(GpuProgramParameters::kValueFloat, 1, 2, 3, false), 3},
        {"float array", Param(GpuProgramParameters::kValueFloat, 1, 1, 3, false), 3},
        {"float4 array", Param(GpuProgramParameters::kValueFloat, 1, 4, 2, false), 2},
        {"int2", Param(GpuProgramParameters::kValueInt, 1, 2, 0, false), 1},
        {"float4x4", Param(GpuProgramParameters::kValueFloat, 4, 4, 0, true), 1},
        {"float3x3", Param(GpuProgramParameters::kValueFloat, 3, 3, 0, true), 1},
    };
    for (const Case& test : cases)
    {
        dynamic_array<ValueParam> params(kMemTempAlloc);
        params.push_back(test.param);
        std::vector<int> locations;
        UniformShadowGLES shadow;
        shadow.Init(params, locations);
        // Fetches the values anew at each call, so it shows the shadow as the latest Write left
        // it.
        const auto stored = [&] {
            const uint32_t* values = shadow.GetValues(0);
            const size_t words = size_t(ShadowWordsPerElement(test.param)) * test.count;
            return std::vector<uint32_t>(values, values + words);
        };

        const std::vector<uint8_t> first = Block(test.param, test.count, 1.25f);
        shadow.Write(0, test.param, first.data(), test.count, 5);
        EXPECT_EQ(Expected(test.param, test.count, 1.25f), stored()) << test.name;
        EXPECT_EQ(5u, shadow.GetEntry(0).stamp) << test.name;

        // The new stamp is 6, so a Write that stamped without comparing would be caught here.
        shadow.Write(0, test.param, first.data(), test.count, 6);
        EXPECT_EQ(5u, shadow.GetEntry(0).stamp) << test.name;

        // The two bases differ after truncation as well: int2 goes from 1, 2 to 2, 3, so the
        // integer case must also take the new stamp.
        const std::vector<uint8_t> second = Block(test.param, test.count, 2.75f);
        shadow.Write(0, test.param, second.data(), test.count, 7);
        EXPECT_EQ(Expected(test.param, test.count, 2.75f), stored()) << test.name;
        EXPECT_EQ(7u, shadow.GetEntry(0).stamp) << test.name;
    }
}
} // namespace
