#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/BuiltinShaderNames.h"

namespace
{
enum Kind
{
    kInstanceMatrix,
    kVector,
    kMatrix,
    kTexture
};

bool Find(Kind kind, const char* name, int& index)
{
    switch (kind)
    {
    case kInstanceMatrix:
        return BuiltinShaderNames::FindInstanceMatrix(name, index);
    case kVector:
        return BuiltinShaderNames::FindVector(name, index);
    case kMatrix:
        return BuiltinShaderNames::FindMatrix(name, index);
    case kTexture:
        return BuiltinShaderNames::FindTexture(name, index);
    }
    return false;
}

const char* NameOf(Kind kind, int index)
{
    switch (kind)
    {
    case kInstanceMatrix:
        return BuiltinShaderNames::GetInstanceMatrixName(index);
    case kVector:
        return BuiltinShaderNames::GetVectorName(index);
    case kMatrix:
        return BuiltinShaderNames::GetMatrixName(index);
    case kTexture:
        return BuiltinShaderNames::GetTextureName(index);
    }
    return nullptr;
}

struct NameCase
{
    Kind kind;
    const char* name;
    int index;
    int arraySize; // 0: not checked (kinds without counts)
};

const NameCase kNameCases[] = {
    {kVector, "vuruz_LightColor", 0, 8},
    {kVector, "vuruz_LightColor3", 3, 1},
    {kVector, "vuruz_LightPosition", 8, 8},
    {kVector, "_ShadowOffsets", 48, 4},
    {kVector, "vuruz_ShadowSplitSpheres", 56, 4},
    {kVector, "vuruz_CameraWorldClipPlanes", 90, 6},
    {kVector, "vuruz_CameraWorldClipPlanes5", 95, 1},
    {kVector, "glstate_light2_position", 10, 1},
    {kVector, "glstate_light3_attenuation", 27, 1},
    {kVector, "_LightColor0", 35, 1},
    {kVector, "vuruz_StereoEyeIndex", 114, 1},
    {kVector, "vuruz_HalfStereoSeparation", 120, 1},
    {kMatrix, "_World2Shadow2", 8, 1},
    {kMatrix, "vuruz_WorldToShadow2", 8, 1},
    {kMatrix, "vuruz_WorldToShadow", 6, 4},
    {kMatrix, "_LightMatrix0", 15, 1},
    {kMatrix, "vuruz_MatrixPreviousMI", 20, 1},
    {kInstanceMatrix, "_Object2World", 0, 0},
    {kInstanceMatrix, "vuruz_MatrixVP", 5, 0},
    {kTexture, "white", 0, 0},
    {kTexture, "lightmap", 11, 0},
    {kTexture, "vuruz_ProbeVolumeSH", 24, 0},
};
} // namespace

TEST(BuiltinShaderNames, NamesResolveToTheirIndexAndArraySize)
{
    for (const NameCase& c : kNameCases)
    {
        SCOPED_TRACE(c.name);
        int index = -7;
        ASSERT_TRUE(Find(c.kind, c.name, index));
        EXPECT_EQ(index, c.index);
        if (c.kind == kVector)
        {
            EXPECT_EQ(BuiltinShaderNames::GetVectorArraySize(index), c.arraySize);
        }
        if (c.kind == kMatrix)
        {
            EXPECT_EQ(BuiltinShaderNames::GetMatrixArraySize(index), c.arraySize);
        }
    }
}

TEST(BuiltinShaderNames, EveryCanonicalNameFindsItsOwnIndex)
{
    const Kind kinds[] = {kInstanceMatrix, kVector, kMatrix, kTexture};
    const int counts[] = {kShaderInstanceMatCount, kShaderVecCount, kShaderMatCount, kShaderTexCount};
    for (int k = 0; k < 4; ++k)
    {
        for (int i = 0; i < counts[k]; ++i)
        {
            const char* name = NameOf(kinds[k], i);
            SCOPED_TRACE(name);
            int index = -1;
            ASSERT_TRUE(Find(kinds[k], name, index));
            EXPECT_EQ(index, i);
        }
    }
    EXPECT_EQ(kShaderInstanceMatCount, 6);
    EXPECT_EQ(kShaderVecCount, 121);
    EXPECT_EQ(kShaderMatCount, 21);
    EXPECT_EQ(kShaderTexCount, 25);
}

TEST(BuiltinShaderNames, LookupIsExactAndLeavesTheIndexOnFailure)
{
    const struct
    {
        Kind kind;
        const char* name;
    } misses[] = {
        {kInstanceMatrix, "Vuruz_ObjectToWorld"},
        {kVector, "vuruz_lightcolor0"},
        {kVector, "vuruz_LightColor8"},
        {kVector, "vuruz_LightColo"},
        {kVector, ""},
        {kMatrix, "_World2Shadow4"},
        {kTexture, "White"},
        {kTexture, "zzz"},
        {kMatrix, "vuruz_ObjectToWorld"},
    };
    for (const auto& miss : misses)
    {
        SCOPED_TRACE(miss.name);
        int index = 1234;
        EXPECT_FALSE(Find(miss.kind, miss.name, index));
        EXPECT_EQ(index, 1234);
    }
}

TEST(BuiltinShaderNames, IndexOutsideATableHasNoName)
{
    EXPECT_STREQ(BuiltinShaderNames::GetTextureName(25), "<noninit>");
    EXPECT_STREQ(BuiltinShaderNames::GetTextureName(24), "vuruz_ProbeVolumeSH");
    EXPECT_STREQ(BuiltinShaderNames::GetInstanceMatrixName(6), "<noninit>");
    EXPECT_STREQ(BuiltinShaderNames::GetMatrixName(21), "<noninit>");
    EXPECT_STREQ(BuiltinShaderNames::GetVectorName(121), "<noninit>");
    EXPECT_STREQ(BuiltinShaderNames::GetVectorName(-1), "<noninit>");
    EXPECT_STREQ(BuiltinShaderNames::GetMatrixName(0), "glstate_matrix_projection");
    EXPECT_EQ(BuiltinShaderNames::GetVectorArraySize(-1), 1);
    EXPECT_EQ(BuiltinShaderNames::GetMatrixArraySize(21), 1);
}

TEST(BuiltinShaderNames, RegistryIsRebuiltAfterCleanup)
{
    BuiltinShaderNames::Initialize();
    BuiltinShaderNames::Initialize();
    BuiltinShaderNames::Cleanup();
    int index = -1;
    EXPECT_TRUE(BuiltinShaderNames::FindVector("vuruz_LightAtten", index));
    EXPECT_EQ(index, 24);
    EXPECT_EQ(BuiltinShaderNames::GetVectorArraySize(24), 8);
}

TEST(BuiltinShaderNames, FirstLookupsOnSeveralThreadsBuildOneRegistry)
{
    BuiltinShaderNames::Cleanup();
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&found] {
            int index = -1;
            if (BuiltinShaderNames::FindMatrix("vuruz_World2Shadow3", index) && index == 9)
                ++found;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found.load(), 4);
}
