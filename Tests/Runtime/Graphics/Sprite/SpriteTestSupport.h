#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/BaseClasses/DeleteAllObjects.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        for (uint32_t& usage : caps.formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        caps.npotSupport = 2;
        caps.maxTextureSize = 16384;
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

    // An RGBA32 texture whose alpha is 255 where opaque(x, y) holds, else 0.
    template <class F> static Texture2D& AlphaTexture(int32_t w, int32_t h, F opaque, bool readable = true)
    {
        Texture2D& texture = NewObject<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(w, h, kTexFormatRGBA32, 0, 1, 1));
        std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = ColorRGBA32(255, 255, 255, opaque(x, y) ? 255 : 0);
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture.SetIsReadable(readable);
        return texture;
    }

    size_t CountLogged(const std::string& prefix) const
    {
        size_t n = 0;
        for (const auto& e : m_Log.Entries())
            n += e.message.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};

inline float SignedArea(const std::vector<Vector2f>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2f& u = p[i];
        const Vector2f& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(a * 0.5);
}
