/*
 * Checks the table of Metal descriptor classes, which LoadMetalDescriptorClasses fills by looking
 * up names in the framework bundle. Bundle and table outlive a test, so changes to the bundle take
 * effect after a new load and must be undone afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"

namespace
{
class MetalDescriptorClassesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The bundle is restored before the reload, since loading first would store null again for
        // a class that a test removed.
        MTLBundle::MetalFramework().Reset();
        LoadMetalDescriptorClasses();
    }
};

TEST_F(MetalDescriptorClassesTest, LoadingFindsEveryClassByNameInTheFramework)
{
    LoadMetalDescriptorClasses();
    ASSERT_EQ(20, kMetalDescriptorClassCount);
    EXPECT_STREQ("MTLDepthStencilDescriptor", GetMetalDescriptorClassName(kMetalClassMTLDepthStencilDescriptor));
    // 19 is the last valid index of the 20 classes. Index 20, checked at the end, is one past it
    // and must give null.
    EXPECT_STREQ("MTLAttributeDescriptor", GetMetalDescriptorClassName(MetalDescriptorClass(19)));
    for (int i = 0; i < kMetalDescriptorClassCount; ++i)
    {
        const MTLClass* cls = GetMetalDescriptorClass(MetalDescriptorClass(i));
        ASSERT_NE(nullptr, cls) << GetMetalDescriptorClassName(MetalDescriptorClass(i));
        EXPECT_EQ(GetMetalDescriptorClassName(MetalDescriptorClass(i)), cls->name());
        EXPECT_NE(nullptr, cls->New());
    }
    auto texture = NewMetalDescriptor<MTLTextureDescriptor>(kMetalClassMTLTextureDescriptor);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(1u, texture->mipmapLevelCount);
    // Asked for as the wrong class, the object is refused rather than misused.
    EXPECT_EQ(nullptr, NewMetalDescriptor<MTLTextureDescriptor>(kMetalClassMTLHeapDescriptor));
    EXPECT_EQ(nullptr, GetMetalDescriptorClass(MetalDescriptorClass(20)));
}

TEST_F(MetalDescriptorClassesTest, AClassMissingFromTheFrameworkStaysNull)
{
    MTLBundle::MetalFramework().RemoveClass("MTLHeapDescriptor");
    // The table keeps what the previous load found, so the removal shows up after this call. The
    // lookup of another class below proves that one missing name does not stop the rest.
    LoadMetalDescriptorClasses();
    EXPECT_EQ(nullptr, GetMetalDescriptorClass(kMetalClassMTLHeapDescriptor));
    EXPECT_EQ(nullptr, NewMetalDescriptor<MTLHeapDescriptor>(kMetalClassMTLHeapDescriptor));
    EXPECT_NE(nullptr, GetMetalDescriptorClass(kMetalClassMTLBufferLayoutDescriptor));
}
} // namespace
