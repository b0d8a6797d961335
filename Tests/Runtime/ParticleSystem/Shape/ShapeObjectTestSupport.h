#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/BaseClasses/DeleteAllObjects.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/Shape/ShapeTestSupport.h"

// Meshes and textures as real objects behind the shape's references.
class ShapeObjectTest : public ::testing::Test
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

    template <class T> static T& New(MemLabelId label)
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, label, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }

    static Mesh& NewMesh(const std::vector<Vector3f>& positions, int32_t topology, const std::vector<uint32_t>& indices)
    {
        Mesh& mesh = New<Mesh>(kMemGeometry);
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        if (!indices.empty())
            mesh.SetIndicesFromScript(0, topology, indices.data(), uint32_t(indices.size()), true, 0);
        mesh.SetIsReadable(true);
        return mesh;
    }

    static Texture2D& NewTexture(const std::vector<ColorRGBA32>& pixels, int32_t width, int32_t height, bool readable)
    {
        Texture2D& texture = New<Texture2D>(kMemTexture);
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32));
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture.SetIsReadable(readable);
        return texture;
    }

    size_t CountLogged(const std::string& text) const
    {
        size_t n = 0;
        for (const auto& e : m_Log.Entries())
            n += e.message.find(text) != std::string::npos;
        return n;
    }

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};
