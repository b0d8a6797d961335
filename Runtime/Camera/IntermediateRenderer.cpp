/*
 * Turns one immediate draw request into a renderer that can fill a render node. Initialize stores
 * the matrix, packs the shadow options into typeAndFlags and derives the transform type and world
 * bounds; AddAsRenderNode later copies this state into a node of the queue. The property sheet is
 * held by reference through the render node hooks, taken in SetCustomProperties and given back
 * there or in the destructor.
 */
#include "Runtime/Camera/IntermediateRenderer.h"
#include <cmath>
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Transform/TransformType.h"

namespace
{
bool IsFinite(const AABB& box)
{
    return std::isfinite(box.center.x) && std::isfinite(box.center.y) && std::isfinite(box.center.z) &&
           std::isfinite(box.extent.x) && std::isfinite(box.extent.y) && std::isfinite(box.extent.z);
}

uint32_t ClassifyMatrix(const Matrix4x4f& m)
{
    const Vector3f x = m.GetAxisX();
    const Vector3f y = m.GetAxisY();
    const Vector3f z(m[8], m[9], m[10]);
    // Axis lengths alone lose the sign, so the determinant of the upper 3x3 part supplies it. A
    // scale of (1, -2, 1) comes out as (-1, 2, 1): which axis was mirrored is not recovered, only
    // that the basis is.
    const float det = x.x * (y.y * z.z - y.z * z.y) - y.x * (x.y * z.z - x.z * z.y) + z.x * (x.y * y.z - x.z * y.y);
    Vector3f scale(std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z), std::sqrt(y.x * y.x + y.y * y.y + y.z * y.z),
                   std::sqrt(z.x * z.x + z.y * z.y + z.z * z.z));
    // A mirrored basis flips the winding; one negative axis says so.
    if (det < 0.0f)
        scale.x = -scale.x;
    return ComputeTransformType(scale);
}

void ReleaseSheet(const ShaderPropertySheet* sheet)
{
    const RenderNodeReferenceHooks& hooks = GetRenderNodeReferenceHooks();
    if (sheet != nullptr && hooks.releasePropertySheet != nullptr)
        hooks.releasePropertySheet(sheet);
}
} // namespace

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererType), customProperties(nullptr), m_Material(0), m_Layer(0)
{
}

IntermediateRenderer::~IntermediateRenderer()
{
    ReleaseSheet(customProperties);
    customProperties = nullptr;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& bounds, int32_t material, int32_t layer,
                                      uint32_t shadowCastingMode, bool receiveShadows)
{
    m_Material = material;
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    // The mask clears bits 6 to 12 before they are set again, so a second call leaves no old
    // options behind. Mode 1 with received shadows gives 0x40 | 0x100 | 0x1000 = 0x1140.
    typeAndFlags = (typeAndFlags & ~0x1FC0u) | ((shadowCastingMode & 3u) << 6) | (receiveShadows ? 1u << 8 : 0u) |
                   kIntermediateFlag;
    worldMatrix = matrix;
    transformType = ClassifyMatrix(matrix);
    if (IsFinite(bounds))
    {
        localBounds = bounds;
        TransformAABB(bounds, matrix, worldBounds);
    }
    else
    {
        // The matrix is not applied here, so the empty world box sits at the world origin and not
        // at the object's position.
        localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        worldBounds = localBounds;
    }
}

void IntermediateRenderer::SetCustomProperties(const ShaderPropertySheet* sheet)
{
    const RenderNodeReferenceHooks& hooks = GetRenderNodeReferenceHooks();
    // Retain comes before release: when the same sheet is set again, releasing first could drop
    // its last reference.
    if (sheet != nullptr && hooks.retainPropertySheet != nullptr)
        hooks.retainPropertySheet(sheet);
    ReleaseSheet(customProperties);
    customProperties = sheet;
}

int32_t IntermediateRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // The slot at nodeIndex must already exist in the queue; this method only fills it and hands
    // the same index back.
    RenderNode& node = queue.GetNodes()[request.nodeIndex];
    FillRenderNodeBasicData(*this, node, request.lodFade);
    const ShaderPropertySheet* sheet = customProperties;
    FillRenderNodeCustomProperties(&sheet, 1, *request.pages, node);
    ResetRenderNodeProbeData(node);
    FillRenderNodeMaterials(*this, *request.pages, node);
    // The remaining pointers are cleared explicitly, so the node carries no custom data, draw
    // callback or cleanup from this renderer.
    node.customData = nullptr;
    node.drawNode = nullptr;
    node.drawNodeAlternative = nullptr;
    node.cleanup = nullptr;
    return static_cast<int32_t>(request.nodeIndex);
}
