#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingManager.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// A renderer class of the tests, on an unused renderer row.
class StreamingTestRenderer : public Renderer
{
public:
    StreamingTestRenderer(MemLabelId label, ObjectCreationMode mode);
    const Vuruz::Type* GetType() const override;
};

// The engine's classes with the test renderer class, the recording device, the log ignored and mip
// streaming installed.
class TextureStreamingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> static T& NewObject()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }

    // A 64 x 64 RGBA32 texture with a full chain, streamed from a resource file; variants leave one of
    // the three conditions out.
    static Texture2D& NewTexture(bool flag = true, bool mips = true, bool streamed = true);
    // A game object with a mesh that has texture coordinates and a renderer whose material shows
    // the texture as "_MainTex".
    static StreamingTestRenderer& NewRenderer(Texture2D& texture);

    const TextureStreamingData& Data() const { return m_Manager->GetData(); }
    int32_t ReferenceCount(const Renderer& renderer) const
    {
        return Data().GetRenderers()[renderer.GetTextureStreamingIndex()].GetReferenceCount();
    }
    int32_t FirstReferencedTexture(const Renderer& renderer) const
    {
        return Data().GetReferences(renderer.GetTextureStreamingIndex())[0].textureIndex;
    }

    RecordingGfxDevice m_Device;
    TextureStreamingManager* m_Manager = nullptr;
};
