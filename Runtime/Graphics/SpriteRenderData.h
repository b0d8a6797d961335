#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;
class Object;
class Sprite;
class Texture2D;
struct BoneWeights4;

// Bits of SpriteRenderData::settingsRaw.
enum SpriteSettingsBits : uint32_t
{
    kSpritePackedBit = 1u << 0,
    kSpritePackingModeRectBit = 1u << 1,
    kSpritePackingRotationShift = 2,
    kSpritePackingRotationMask = 0xFu << 2,
    kSpriteMeshTypeTightBit = 1u << 6,
    kSpriteUVsFinalBit = 1u << 7,
    kSpriteDrawWithoutTextureBit = 1u << 8,
};

enum SpritePackingRotation : uint32_t
{
    kSpritePackingRotationNone = 0,
    kSpritePackingRotationFlipHorizontal = 1,
    kSpritePackingRotationFlipVertical = 2,
    kSpritePackingRotation180 = 3,
    kSpritePackingRotation90 = 4,
};

// Sprites keep position in stream 0 and texture coordinates 0 in stream 1.
VertexStreamsLayout GetSpriteStreamsLayout();

// How a sprite is drawn: the texture it samples, the part of it the mesh covers, how sprite-local
// positions map to texels, and the mesh. Mesh and device buffers live in counted records shared with
// render nodes in flight; every change of the mesh copies a shared record first.
class SpriteRenderData
{
public:
    SpriteRenderData();
    SpriteRenderData(const SpriteRenderData& other);
    SpriteRenderData& operator=(const SpriteRenderData& other);
    ~SpriteRenderData();

    // --- shared records ---
    void UnshareMeshData();
    // The caller owns the returned reference.
    SharedMeshData* AcquireMeshData() const;
    SharedMeshData* AcquireUniqueMeshData();
    MeshBuffers* AcquireMeshBuffers() const;
    void UnshareGpuBuffers();
    const SharedMeshData& GetMeshData() const { return *m_MeshData; }
    SharedMeshData& GetMeshDataForWrite() { UnshareMeshData(); return *m_MeshData; }
    const MeshBuffers& GetMeshBuffers() const { return *m_MeshBuffers; }

    // --- mesh generation ---
    void GenerateFullRectMesh(const Rectf& rect, const Vector2f& offset, float pixelsPerUnit);
    // Traced outline (or the given one) of the texture inside rect; falls back to the rectangle mesh
    // when nothing can be tessellated. outRect receives the covered texel bounds relative to rect.
    void GenerateTightMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, Rectf& outRect,
                           bool isPolygon, const std::vector<std::vector<Vector2f>>* outline,
                           float pixelsPerUnit, float detail);
    void GenerateUVs(bool force, const Vector2f& pivot, const Rectf& spriteRect);
    void SetBoneWeights(const BoneWeights4* weights, uint32_t count);

    // --- device ---
    void UpdateGpuBuffers();
    void UploadToGfxDevice(GfxDevice& device);
    void InvalidateGpuBuffers();
    // Releases the device buffers at once and drops both records (used by the sprite's clean-up).
    void DestroyResources();

    uint32_t GetPackingRotation() const { return (settingsRaw & kSpritePackingRotationMask) >> kSpritePackingRotationShift; }
    bool IsPacked() const { return (settingsRaw & kSpritePackedBit) != 0; }
    uint32_t GetPackingMode() const { return (settingsRaw >> 1) & 1u; }
    void SetDirty() { m_UVsDirty = true; m_BuffersDirty = true; }
    bool AreUVsDirty() const { return m_UVsDirty; }
    bool AreBuffersDirty() const { return m_BuffersDirty; }

    // Stored form, version 3.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SpriteRenderData"; }

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;
    Vector2f textureRectOffset;
    Vector2f atlasRectOffset;
    Vector4f uvTransform;
    float downscaleMultiplier;
    uint32_t settingsRaw;

private:
    // Deletes the device buffers of retired records no node holds any more (all of them when
    // everything goes) and drops them.
    void ReleaseRetiredBuffers(bool all);

    SharedMeshData* m_MeshData;
    MeshBuffers* m_MeshBuffers;
    // Records given up while nodes in flight still drew from them; their buffers are this sprite's
    // to delete once the nodes let go.
    std::vector<MeshBuffers*> m_RetiredBuffers;
    bool m_UVsDirty;
    bool m_BuffersDirty;
};

// Positions of the sprite mesh resized to count vertices, keeping only position and texture
// coordinates 0; indices resized to count 16-bit entries.
void ResizeSpriteMeshVertices(SharedMeshData& mesh, uint32_t count);
void ResizeSpriteMeshIndices(SharedMeshData& mesh, uint32_t count);

// A mesh a sprite node may draw: exactly one submesh with indices. Anything else logs the
// incomplete-mesh warning (each call) with the context's instance id and returns false. A drawable
// mesh without vertices returns false silently.
bool CheckSpriteMeshDrawable(const SharedMeshData& mesh, const Object* context);
extern const char* const kIncompleteSpriteMeshMessage;

// Local and world boxes of a sprite node. The world box moves the local box by the matrix.
AABB TransformSpriteAABB(const AABB& local, const Matrix4x4f& localToWorld);
AABB CalculateSpriteLocalBounds(const Sprite& sprite, bool flipX, bool flipY);
// Sliced and tiled draw modes: a box (centre, extent) placed around the pivot.
AABB CalculateSizedSpriteLocalBounds(const AABB& box, const Vector2f& pivot, bool flipX, bool flipY);
