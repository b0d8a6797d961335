/*
 * Gives the stored-claim tests a fixture that readies the memory manager ahead of the graphics
 * set-up, and helpers to patch or decode stored bytes. A test finds a unique byte pattern with
 * FindOnce, overwrites the count there with WriteU32 and reads the result back as an object;
 * fuzzer inputs come in through DecodeBase64.
 */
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
        // Done before the base SetUp, so that its allocations go through the manager too; a
        // manager already running is kept.
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        GraphicsObjectTest::SetUp();
        InitializeFloatToHalfTable();
        GetGraphicsCapsForUpdate().maxTextureArraySlices = 16;
    }

    static size_t FindOnce(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
    {
        // The size stands for "not found": no match of a non-empty pattern can start there.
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
        // An offset too near the end writes nothing, which covers the "not found" result of
        // FindOnce.
        if (offset + sizeof(value) <= bytes.size())
            std::memcpy(bytes.data() + offset, &value, sizeof(value));
    }
    // Fuzz inputs are kept in the tests as libFuzzer prints them.
    static std::vector<uint8_t> DecodeBase64(const std::string& text)
    {
        static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::vector<uint8_t> out;
        uint32_t bits = 0;
        int count = 0;
        for (char c : text)
        {
            const size_t digit = kDigits.find(c);
            // The '=' padding is no digit and ends the text.
            if (digit == std::string::npos)
                break;
            // Older bits may run off the top, as just the lowest count bits are still needed. "TW"
            // is 19 and 22: 19 * 64 + 22 = 1238 with 12 bits, and 1238 >> 4 gives 77, leaving 4
            // bits.
            bits = (bits << 6) | uint32_t(digit);
            count += 6;
            if (count >= 8)
            {
                count -= 8;
                out.push_back(uint8_t(bits >> count));
            }
        }
        return out;
    }
};
