#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Fixtures/Allocator/ScopedAddressSpaceCap.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/BaseClasses/DeleteAllObjects.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// Meshes, sprites and textures on a recording device whose capabilities sample every format, read
// with the memory manager routing every label, so that a HeapAllocationCounter sees each request the
// readers make.
class StoredClaimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoryManager& manager = GetMemoryManager();
        if (!manager.IsInitialized())
            manager.ThreadInitialize(1 << 20);
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        for (uint32_t& usage : caps.formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        caps.maxTextureArraySlices = 16;
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    template <class T> static T& NewObject()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemSprites, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }
    size_t CountLogged(const std::string& prefix) const
    {
        size_t n = 0;
        for (const auto& e : m_Log.Entries())
            n += e.message.compare(0, prefix.size(), prefix) == 0;
        return n;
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

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};
