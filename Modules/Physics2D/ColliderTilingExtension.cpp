#include "Modules/Physics2D/ColliderTilingExtension.h"
#include <cmath>
#include <cstring>
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/SpriteRenderer.h"

namespace
{
TilingPathsAdapter2D s_Adapter = nullptr;
TilingBoxAdapter2D s_BoxAdapter = nullptr;
} // namespace

void SetTilingBoxAdapter2D(TilingBoxAdapter2D adapter)
{
    s_BoxAdapter = adapter;
}

TilingBoxAdapter2D GetTilingBoxAdapter2D()
{
    return s_BoxAdapter;
}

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

ColliderTilingExtension::ColliderTilingExtension() : m_AutoTiling(false)
{
    std::memset(&m_SpriteTilingProperty, 0, sizeof(m_SpriteTilingProperty));
}

ColliderTilingExtension::~ColliderTilingExtension() = default;

void ColliderTilingExtension::OnSpriteTilingPropertyChange(const ColliderTilingProperty2D& property)
{
    if (property == m_SpriteTilingProperty)
        return;
    m_SpriteTilingProperty = property;
    if (m_AutoTiling)
        RecreateForTiling();
}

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
    if (renderer == nullptr)
        return collider.GetRendererLocalBounds(centre, extents);
    AABB local;
    renderer->GetLocalAABB(local);
    centre = Vector2f(local.center.x, local.center.y);
    extents = Vector2f(local.extent.x, local.extent.y);
    return true;
}
