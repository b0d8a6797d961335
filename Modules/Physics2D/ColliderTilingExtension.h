#pragma once
#include <vector>
#include "Modules/Physics2D/Polygon2D.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/VectorTransfer.h"

// The sprite renderer's tiling state as a collider keeps it.
// Four floats stored under the "Vector4f" type name (the math type has no transfer of its own).
struct TilingBorder2D
{
    float x, y, z, w;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

struct ColliderTilingProperty2D
{
    TilingBorder2D border;
    Vector2f pivot;
    Vector2f oldSize;
    Vector2f newSize;
    int32_t drawMode;
    bool adaptiveTiling;
    float adaptiveTilingThreshold;

    bool operator==(const ColliderTilingProperty2D& other) const;
    static const char* GetTypeString() { return "SpriteTilingProperty"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(border, "border");
        transfer.Transfer(pivot, "pivot");
        transfer.Transfer(oldSize, "oldSize");
        transfer.Transfer(newSize, "newSize");
        transfer.Transfer(adaptiveTilingThreshold, "adaptiveTilingThreshold");
        transfer.Transfer(drawMode, "drawMode");
        transfer.Transfer(adaptiveTiling, "adaptiveTiling");
        transfer.Align();
    }
};

// The tiling outline generators; by default the tiled collider outlines, worked out on the job workers.
typedef void (*TilingPathsAdapter2D)(const ColliderTilingProperty2D& property, int mode,
                                     const std::vector<Polygon2D::Path>& paths, float tolerance,
                                     std::vector<Polygon2D::Path>& adapted);
void SetTilingPathsAdapter2D(TilingPathsAdapter2D adapter);
TilingPathsAdapter2D GetTilingPathsAdapter2D();
// The box form: the rectangle from rectMin to rectMax becomes a list of quads (four points each).
typedef void (*TilingBoxAdapter2D)(const ColliderTilingProperty2D& property, const Vector2f& rectMin,
                                   const Vector2f& rectMax, float tolerance, std::vector<Polygon2D::Path>& quads);
void SetTilingBoxAdapter2D(TilingBoxAdapter2D adapter);
TilingBoxAdapter2D GetTilingBoxAdapter2D();

// Copies the sprite renderer's message parameter (Runtime/Graphics SpriteTilingProperty) into the collider's form.
ColliderTilingProperty2D TilingPropertyFromMessage2D(const void* spriteTilingProperty);

class Collider2D;
class GameObject;

// Lets a box or polygon collider follow its sprite renderer's sliced or tiled drawing.
class ColliderTilingExtension
{
public:
    ColliderTilingExtension();
    virtual ~ColliderTilingExtension();

    bool IsActive() const { return m_AutoTiling && m_SpriteTilingProperty.drawMode != 0; }
    // A changed property is stored; the collider is rebuilt when auto-tiling is on.
    void OnSpriteTilingPropertyChange(const ColliderTilingProperty2D& property);
    virtual void RecreateForTiling() = 0;
    void ResetTiling() { m_AutoTiling = false; }
    // Takes the sprite renderer's current tiling property, without a rebuild.
    void CaptureFromSpriteRenderer(const GameObject* gameObject);
    // The sprite renderer's local bounds, else the collider's renderer bounds in its space; false with neither.
    static bool GetRendererBounds(const Collider2D& collider, Vector2f& centre, Vector2f& extents);

    template <class TransferFunction> void TransferTiling(TransferFunction& transfer)
    {
        transfer.Transfer(m_SpriteTilingProperty, "m_SpriteTilingProperty", 0x800011);
        transfer.Transfer(m_AutoTiling, "m_AutoTiling", 0x800000);
        transfer.Align();
    }

    bool m_AutoTiling;
    ColliderTilingProperty2D m_SpriteTilingProperty;
};
