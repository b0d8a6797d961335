#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Transform/Transform.h"

namespace
{
const AABB kZeroBounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
} // namespace

bool GetRendererBoundsInTransformSpace(GameObject* gameObject, AABB& outBounds)
{
    outBounds = kZeroBounds;
    Renderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<Renderer>() : nullptr;
    if (renderer == nullptr)
        return false;
    AABB local;
    renderer->GetLocalAABB(local);
    if (local.extent.x == 0.0f && local.extent.y == 0.0f && local.extent.z == 0.0f)
        return false;
    // A batched renderer without a loaded root is in world space.
    Transform* transform = renderer->GetStaticBatchTransform();
    if (transform == nullptr && renderer->staticBatchSubMeshCount == 0)
        return false;
    // The world matrix is the renderer's own (refreshed above), which a batch root need not share.
    Matrix4x4f toTransformSpace = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    MultiplyMatrices4x4(toTransformSpace, renderer->worldMatrix);
    TransformAABB(local, toTransformSpace, outBounds);
    return true;
}

AABB GetRendererWorldBoundsOrZero(Renderer* renderer)
{
    if (renderer == nullptr)
        return kZeroBounds;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    return bounds;
}
