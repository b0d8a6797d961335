/*
 * Covers the camera's defaults, its clamping, its serialized form and what it does when a render
 * target goes away. Store transfers an object twice, once into bytes and once into a type tree
 * that describes them, and Load reads the bytes back either directly or by way of that tree. The
 * serialization tests build on this pair: they patch the bytes, rename a field in the tree or
 * compare two written copies.
 */
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
struct Stored
{
    BlockMemoryCacheWriter stream{kMemTempAlloc};
    TypeTree tree;

    std::vector<uint8_t> Bytes()
    {
        std::vector<uint8_t> bytes(stream.GetFileLength());
        const uint64_t blockSize = BlockMemoryCacheWriter::kBlockSize;
        for (uint64_t offset = 0; offset < bytes.size(); offset += blockSize)
        {
            // The stream keeps its data in separate blocks of kBlockSize, which are joined here;
            // the last one is copied just as far as the file reaches. With a length of one block
            // plus 10 bytes, the copies are kBlockSize and then 10.
            const uint64_t n = std::min<uint64_t>(blockSize, bytes.size() - offset);
            std::memcpy(bytes.data() + offset, stream.GetCacheBlocks()[offset / blockSize], n);
        }
        return bytes;
    }
};

std::unique_ptr<Stored> Store(Object& object)
{
    std::unique_ptr<Stored> stored(new Stored);
    BinaryStreamWriteTransfer write(kTransferSkipsObjectLinks);
    write.GetCachedWriter().InitWrite(&stored->stream);
    object.Transfer(write);
    // Writing has to be completed before the stream's length and blocks are used, since the cached
    // writer may still hold data.
    EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
    TypeTreeGenerateTransfer generate(stored->tree, kTransferSkipsObjectLinks);
    object.Transfer(generate);
    return stored;
}

// The converting read finds fields through the stored tree and so copes with a different layout.
// The direct read takes the bytes in the order Transfer asks for them, and works for data written
// by the same Transfer.
void Load(Object& object, Stored& stored, bool converting)
{
    const uint64_t length = stored.stream.GetFileLength();
    MemoryCacherReadBlocks blocks(stored.stream.GetCacheBlocks(), static_cast<int32_t>(length),
                                  BlockMemoryCacheWriter::kBlockSize);
    if (converting)
    {
        ConvertingReadTransfer read;
        read.Init(stored.tree.Root(), 0, length, kTransferSkipsObjectLinks, kMemTempAlloc).Init(&blocks, 0, length);
        object.Transfer(read);
        EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
        read.GetCachedReader().End();
    }
    else
    {
        BinaryStreamReadTransfer read(kTransferSkipsObjectLinks);
        read.GetCachedReader().Init(&blocks, 0, length);
        object.Transfer(read);
        // End gives the final position; equal to the length, it shows that the read used up
        // exactly what was written.
        EXPECT_EQ(length, read.GetCachedReader().End());
    }
}

// Looks at the direct children of the root, not deeper, and returns a null iterator when the name
// is absent.
TypeTreeIterator FindField(const TypeTree& tree, const char* name)
{
    for (TypeTreeIterator it = tree.Root().Children(); !it.IsNull(); it = it.Next())
        if (std::strcmp(it.Name(), name) == 0)
            return it;
    return TypeTreeIterator();
}
} // namespace

TEST_F(CameraTest, ResetFieldsWritesTheDefaults)
{
    Camera& camera = NewCamera("Cam");
    EXPECT_FLOAT_EQ(0.3f, camera.GetNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFar());
    EXPECT_FLOAT_EQ(60.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(5.0f, camera.GetOrthographicSize());
    const Rectf viewport = camera.GetNormalizedViewportRect();
    EXPECT_EQ(0.0f, viewport.x);
    EXPECT_EQ(0.0f, viewport.y);
    EXPECT_EQ(1.0f, viewport.width);
    EXPECT_EQ(1.0f, viewport.height);
    EXPECT_EQ(1, camera.GetClearFlags());
    EXPECT_EQ(-1, camera.GetStoredRenderingPath());
    EXPECT_EQ(3, camera.GetTargetEye());
    EXPECT_TRUE(camera.GetAllowHDR());
    EXPECT_TRUE(camera.GetAllowMSAA());
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    const ColorRGBAf background = camera.GetBackgroundColor();
    EXPECT_FLOAT_EQ(49.0f / 255.0f, background.r);
    EXPECT_FLOAT_EQ(0.0f, background.a);
}

struct ClipCase
{
    bool orthographic;
    float nearIn, farIn;
    float nearOut, farOut;
};

TEST_F(CameraTest, CheckConsistencyClampsTheClipPlanes)
{
    // A perspective camera gets a near plane of at least 0.01, while an orthographic one may keep
    // 0. A far plane that does not lie beyond the near one is pushed out by 0.01: 2 and 2 become 2
    // and 2.01.
    const ClipCase cases[] = {
        {false, 0.0f, 1000.0f, 0.01f, 1000.0f},
        {false, 2.0f, 2.0f, 2.0f, 2.01f},
        {true, 0.0f, 10.0f, 0.0f, 10.0f},
        {false, 0.3f, 1000.0f, 0.3f, 1000.0f},
    };
    Camera& camera = NewCamera("Cam");
    for (const ClipCase& c : cases)
    {
        camera.ResetFields();
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearIn);
        camera.SetFar(c.farIn);
        camera.CheckConsistency();
        EXPECT_FLOAT_EQ(c.nearOut, camera.GetNear()) << c.nearIn << " " << c.orthographic;
        EXPECT_FLOAT_EQ(c.farOut, camera.GetFar()) << c.farIn;
    }
}

// Loading writes fields without the setters' clamps: the stored field of view is patched in the
// stream of a written camera, found as the 4 bytes that change with it.
TEST_F(CameraTest, FieldOfViewLoadsClamped)
{
    Camera& camera = NewCamera("Cam");
    std::unique_ptr<Stored> stored = Store(camera);
    camera.SetFov(61.0f);
    const std::vector<uint8_t> changed = Store(camera)->Bytes();
    const std::vector<uint8_t> original = stored->Bytes();
    ASSERT_EQ(original.size(), changed.size());
    size_t offset = 0;
    while (offset < original.size() && original[offset] == changed[offset])
        ++offset;
    // The first differing byte can lie inside the float, so the offset is rounded down to a
    // multiple of 4. In little-endian order 60 is 00 00 70 42 and 61 is 00 00 74 42, so the
    // difference starts at byte 2 and the mask goes back to byte 0.
    offset &= ~size_t(3);
    ASSERT_LT(offset, original.size());

    const float cases[][2] = {{200.0f, 179.0f}, {-5.0f, 0.00001f}, {90.0f, 90.0f}};
    for (const auto& c : cases)
    {
        const uint64_t blockSize = BlockMemoryCacheWriter::kBlockSize;
        const uint8_t* source = reinterpret_cast<const uint8_t*>(&c[0]);
        // Written byte by byte because the stream is split into blocks and each position has to be
        // mapped to its own block.
        for (size_t k = 0; k < 4; ++k)
            stored->stream.GetCacheBlocks()[(offset + k) / blockSize][(offset + k) % blockSize] = source[k];
        Camera& loaded = NewCamera("Loaded");
        Load(loaded, *stored, false);
        // Loading keeps the raw 200 or -5; the clamp to 179 or 0.00001 comes with
        // CheckConsistency.
        EXPECT_FLOAT_EQ(c[0], loaded.GetFov());
        loaded.CheckConsistency();
        EXPECT_FLOAT_EQ(c[1], loaded.GetFov()) << c[0];
        DestroyObjectInternal(&loaded.GetGameObject());
    }
}

TEST_F(CameraTest, StoredDataRoundTripsByteForByte)
{
    Camera& camera = NewCamera("Cam");
    // The values are set away from the defaults, so a field that is not read back shows up as a
    // difference in the bytes of the copy.
    camera.SetNear(0.5f);
    camera.SetFar(321.0f);
    camera.SetFov(47.0f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.5f);
    camera.SetClearFlags(2);
    camera.SetCullingMask(0x1234u);
    camera.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNormalizedViewportRect(Rectf{0.1f, 0.2f, 0.3f, 0.4f});
    camera.SetRenderingPath(3);
    camera.SetForceIntoRenderTexture(true);
    camera.SetUseOcclusionCulling(false);
    for (bool converting : {false, true})
    {
        std::unique_ptr<Stored> first = Store(camera);
        Camera& copy = NewCamera("Copy");
        Load(copy, *first, converting);
        std::unique_ptr<Stored> second = Store(copy);
        EXPECT_EQ(first->Bytes(), second->Bytes()) << converting;
        EXPECT_TRUE(copy.GetOrthographic());
        EXPECT_EQ(0x1234u, copy.GetCullingMask());
        DestroyObjectInternal(&copy.GetGameObject());
    }
}

TEST_F(CameraTest, TypeTreeNamesTheStoredFields)
{
    Camera& camera = NewCamera("Cam");
    std::unique_ptr<Stored> stored = Store(camera);
    const struct
    {
        const char* name;
        const char* type;
    } fields[] = {{"m_ClearFlags", "unsigned int"}, {"m_BackGroundColor", "ColorRGBA"},
                  {"m_projectionMatrixMode", "int"}, {"m_SensorSize", "Vector2f"},
                  {"m_NormalizedViewPortRect", "Rectf"}, {"near clip plane", "float"},
                  {"orthographic", "bool"}, {"m_CullingMask", "BitField"},
                  {"m_TargetTexture", "PPtr<RenderTexture>"}, {"m_StereoSeparation", "float"}};
    for (const auto& field : fields)
    {
        TypeTreeIterator it = FindField(stored->tree, field.name);
        ASSERT_FALSE(it.IsNull()) << field.name;
        EXPECT_STREQ(field.type, it.Type()) << field.name;
    }
    TypeTreeIterator bits = FindField(stored->tree, "m_CullingMask").Children();
    ASSERT_FALSE(bits.IsNull());
    EXPECT_STREQ("m_Bits", bits.Name());
    EXPECT_EQ(0x400001u, bits.GetNode().m_MetaFlag);
}

TEST_F(CameraTest, OldOrthographicFieldNameStillReads)
{
    Camera& camera = NewCamera("Cam");
    camera.SetOrthographic(true);
    std::unique_ptr<Stored> stored = Store(camera);
    TypeTreeIterator field = FindField(stored->tree, "orthographic");
    ASSERT_FALSE(field.IsNull());
    // Just the name in the tree changes and the bytes stay, so the converting read has to accept
    // the older name. The direct read does not use the tree and would show nothing.
    stored->tree.AssignNameString(field, "is ortho graphic");
    Camera& loaded = NewCamera("Loaded");
    ASSERT_FALSE(loaded.GetOrthographic());
    Load(loaded, *stored, true);
    EXPECT_TRUE(loaded.GetOrthographic());
}

TEST_F(CameraTest, SettingOrthographicToItsValueKeepsTheProjectionMode)
{
    Camera& camera = NewCamera("Cam");
    camera.SetUsePhysicalProperties(true);
    // The camera is already not orthographic, so this call changes nothing and the physical mode
    // stays. The next one is a real change and moves the mode to implicit.
    camera.SetOrthographic(false);
    EXPECT_EQ(Camera::kProjectionMatrixModePhysical, camera.GetProjectionMatrixMode());
    camera.SetOrthographic(true);
    EXPECT_EQ(Camera::kProjectionMatrixModeImplicit, camera.GetProjectionMatrixMode());
}

TEST_F(CameraTest, DestroyedTargetTextureLogsOncePerEnabledCameraAndReturnsToTheScreen)
{
    Object& texture = NewTexture(64, 64);
    Camera& a = NewCamera("A");
    Camera& b = NewCamera("B");
    Camera& c = NewCamera("C");
    a.SetTargetTexture(&texture);
    b.SetTargetTexture(&texture);
    b.SetEnabled(false);
    TestLogRecorder log;
    // A is enabled and uses the texture, so it logs. B uses it but is disabled and drops it
    // silently, and C does not use it.
    for (Camera* camera : Camera::GetAllCameras())
        camera->OnRenderTextureDestroyed(&texture);
    EXPECT_EQ(1u, log.Count("Releasing render texture that is set as Camera.targetTexture!"));
    EXPECT_EQ(nullptr, a.GetTargetTexture());
    EXPECT_EQ(nullptr, b.GetTargetTexture());
    EXPECT_EQ(nullptr, c.GetTargetTexture());
    const std::list<int32_t>& onscreen = GetRenderManager().GetOnscreenCameras();
    EXPECT_EQ(2u, onscreen.size());
    EXPECT_TRUE(GetRenderManager().GetOffscreenCameras().empty());
}

TEST_F(CameraTest, ReleasedTargetBufferSurfaceResetsTheCameraAndWarns)
{
    RenderSurfaceBase color = {};
    RenderSurfaceBase depth = {};
    color.width = 40;
    color.height = 20;
    color.colorSurface = true;
    Camera& camera = NewCamera("Cam");
    RenderSurfaceBase* colors[1] = {&color};
    camera.SetTargetBuffers(nullptr, 1, colors, &depth, nullptr);
    // The aspect follows the color buffer: 40 / 20 = 2.
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
    TestLogRecorder log;
    // Releasing the depth surface alone makes the camera give up both buffers. One color slot
    // remains, with null in it.
    camera.OnRenderTextureSurfacesReleased(&depth, nullptr);
    EXPECT_EQ(1u, log.Count("Releasing a render texture which is being used as a camera target (via "
                            "Camera.SetTargetBuffers) for camera with name 'Cam'."));
    EXPECT_EQ(nullptr, camera.GetTargetColorBuffer(0));
    EXPECT_EQ(nullptr, camera.GetTargetDepthBuffer());
    EXPECT_EQ(1, camera.GetTargetColorBufferCount());
}
