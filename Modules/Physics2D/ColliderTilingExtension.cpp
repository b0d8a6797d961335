/*
 * Links 2D colliders to the tiling of a sprite renderer on the same game object. An extension
 * remembers the last tiling property and rebuilds its shape when a different one arrives while
 * auto tiling is on. The tiling itself is reached through two replaceable function pointers, whose
 * defaults schedule the jobs and wait for them. The renderer's property type is converted to the
 * collider's own on the way in and back again before scheduling.
 */
#include "Modules/Physics2D/ColliderTilingExtension.h"
#include <cmath>
#include <cstring>
#include "Modules/Physics2D/ColliderOutlineTiling.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Graphics/SpriteRenderer.h"

namespace
{
SpriteTilingProperty ToSpriteTilingProperty(const ColliderTilingProperty2D& property)
{
    SpriteTilingProperty result{};
    result.border = Vector4f(property.border.x, property.border.y, property.border.z, property.border.w);
    result.pivot = property.pivot;
    result.oldSize = property.oldSize;
    result.newSize = property.newSize;
    result.drawMode = property.drawMode;
    result.adaptiveTiling = property.adaptiveTiling;
    result.adaptiveTilingThreshold = property.adaptiveTilingThreshold;
    return result;
}

// Blocks until the jobs finish. The polygon and the fence are locals that the jobs write to, so
// returning or reading the paths before the sync would be a race.
void TilePathsOnWorkers(const ColliderTilingProperty2D& property, int minimumPoints,
                        const std::vector<Polygon2D::Path>& paths, float tolerance,
                        std::vector<Polygon2D::Path>& adapted)
{
    Polygon2D output;
    JobFence fence;
    ScheduleColliderPathTiling(fence, ToSpriteTilingProperty(property), minimumPoints, paths, output, tolerance);
    SyncFence(fence);
    adapted = output.GetPaths();
}

void TileBoxOnWorker(const ColliderTilingProperty2D& property, const Vector2f& rectMin, const Vector2f& rectMax,
                     float tolerance, std::vector<Polygon2D::Path>& quads)
{
    Polygon2D output;
    JobFence fence;
    ScheduleBoxColliderTiling(fence, ToSpriteTilingProperty(property), rectMin, rectMax, output, tolerance);
    SyncFence(fence);
    quads = output.GetPaths();
}

// Shared by the whole process: replacing one changes what its getter hands out from then on.
TilingPathsAdapter2D s_Adapter = &TilePathsOnWorkers;
TilingBoxAdapter2D s_BoxAdapter = &TileBoxOnWorker;
} // namespace

void SetTilingBoxAdapter2D(TilingBoxAdapter2D adapter)
{
    s_BoxAdapter = adapter;
}

TilingBoxAdapter2D GetTilingBoxAdapter2D()
{
    return s_BoxAdapter;
}

// The pointer must refer to a SpriteTilingProperty, since the cast cannot check it. Null gives a
// property of all zeros.
ColliderTilingProperty2D TilingPropertyFromMessage2D(const void* spriteTilingProperty)
{
    ColliderTilingProperty2D result;
    std::memset(&result, 0, sizeof(result));
    if (spriteTilingProperty == nullptr)
        return result;
    const SpriteTilingProperty& source = *static_cast<const SpriteTilingProperty*>(spriteTilingProperty);
    result.border = TilingBorder2D{source.border.x, source.border.y, source.border.z, source.border.w};
    result.pivot = source.pivot;
    result.oldSize = source.oldSize;
    result.newSize = source.newSize;
    result.drawMode = source.drawMode;
    result.adaptiveTiling = source.adaptiveTiling;
    result.adaptiveTilingThreshold = source.adaptiveTilingThreshold;
    return result;
}

void SetTilingPathsAdapter2D(TilingPathsAdapter2D adapter)
{
    s_Adapter = adapter;
}

TilingPathsAdapter2D GetTilingPathsAdapter2D()
{
    return s_Adapter;
}

bool ColliderTilingProperty2D::operator==(const ColliderTilingProperty2D& other) const
{
    return border.x == other.border.x && border.y == other.border.y && border.z == other.border.z &&
           border.w == other.border.w && pivot == other.pivot && oldSize == other.oldSize &&
           newSize == other.newSize && drawMode == other.drawMode && adaptiveTiling == other.adaptiveTiling &&
           std::fabs(adaptiveTilingThreshold - other.adaptiveTilingThreshold) <= 0.000001f;
}

// Starting from zeros, the first property with real sizes counts as a change.
ColliderTilingExtension::ColliderTilingExtension() : m_AutoTiling(false)
{
    std::memset(&m_SpriteTilingProperty, 0, sizeof(m_SpriteTilingProperty));
}

ColliderTilingExtension::~ColliderTilingExtension() = default;

void ColliderTilingExtension::OnSpriteTilingPropertyChange(const ColliderTilingProperty2D& property)
{
    if (property == m_SpriteTilingProperty)
        return;
    // Stored before the rebuild so that RecreateForTiling can work from the new values, and stored
    // even with auto tiling off so that the property is current if it is turned on later.
    m_SpriteTilingProperty = property;
    if (m_AutoTiling)
        RecreateForTiling();
}

// Unlike OnSpriteTilingPropertyChange this never rebuilds the shape. Without a game object or
// sprite renderer the earlier property stays.
void ColliderTilingExtension::CaptureFromSpriteRenderer(const GameObject* gameObject)
{
    const SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    SpriteTilingProperty property;
    renderer->FillSpriteTilingProperty(property);
    const ColliderTilingProperty2D captured = TilingPropertyFromMessage2D(&property);
    if (!(captured == m_SpriteTilingProperty))
        m_SpriteTilingProperty = captured;
}

bool ColliderTilingExtension::GetRendererBounds(const Collider2D& collider, Vector2f& centre, Vector2f& extents)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    AABB local;
    if (renderer == nullptr)
    {
        // The outputs are written even when nothing was found, so callers must check the result
        // before using them.
        const bool found = GetRendererBoundsInTransformSpace(collider.GetGameObjectPtr(), local);
        centre = Vector2f(local.center.x, local.center.y);
        extents = Vector2f(local.extent.x, local.extent.y);
        return found;
    }
    // A sprite renderer supplies its own local box and the result is then always true; only x and
    // y are kept.
    renderer->GetLocalAABB(local);
    centre = Vector2f(local.center.x, local.center.y);
    extents = Vector2f(local.extent.x, local.extent.y);
    return true;
}
