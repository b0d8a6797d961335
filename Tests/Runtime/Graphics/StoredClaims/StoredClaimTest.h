#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Fixtures/Allocator/ScopedAddressSpaceCap.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"

// Meshes, sprites and textures read with the memory manager routing every label, so that a
// HeapAllocationCounter sees each request the readers make.
class StoredClaimTest : public GraphicsObjectTest
{
protected:
    void SetUp() override
    {
        MemoryManager& manager = GetMemoryManager();
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        GraphicsObjectTest::SetUp();
        InitializeFloatToHalfTable();
        GetGraphicsCapsForUpdate().maxTextureArraySlices = 16;
    }

    static size_t FindOnce(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
    {
        size_t found = bytes.size();
        for (size_t at = 0; at + pattern.size() <= bytes.size(); ++at)
            if (std::memcmp(bytes.data() + at, pattern.data(), pattern.size()) == 0)
            {
                EXPECT_EQ(bytes.size(), found) << "the pattern is not unique";
                found = at;
            }
        EXPECT_NE(bytes.size(), found) << "the pattern is not there";
        return found;
    }
    static void WriteU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
    {
        if (offset + sizeof(value) <= bytes.size())
            std::memcpy(bytes.data() + offset, &value, sizeof(value));
    }
};
