#pragma once
#include <vector>
#include "Modules/Physics2D/ColliderTilingExtension.h"
#include "Modules/Physics2D/Polygon2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"

// Free outlines: one or more closed paths, cut into convex pieces of up to eight vertices.
class PolygonCollider2D : public Collider2D, public ColliderTilingExtension
{
public:
    static constexpr int32_t kClassVersion = 1;

    PolygonCollider2D(MemLabelId label, ObjectCreationMode mode);
    ~PolygonCollider2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    static void InitializeClass();
    void CheckConsistency() override;
    void ResetFields() override;
    // Fit when added: a regular pentagon of radius 1 around the origin (renderer fitting is not done).
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()
    int GetCompositeCapability() const override { return 2; }
    bool GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& colliderToBody) override;
    void SetFromPolygon2D(const Polygon2D& polygon) override;
    void RecreateForTiling() override { Recreate(nullptr); }

    // Nothing for empty points; else the path is set, non-finite points zeroed and the fixtures rebuilt.
    void SetPath(size_t index, const Polygon2D::Path& points);
    const Polygon2D& GetPolygon() const { return m_Points; }

    // Tessellates the paths (odd winding) into convex polygon shapes; false when none was made.
    static bool CreatePolygonShapes(ColliderShapes2D& shapes, const std::vector<Polygon2D::Path>& paths,
                                    const Matrix4x4f& matrix, const Vector2f& offset, float weldDistance);
    // The tiling union: the paths merged by Clipper at 1e-7 resolution. False for an empty solution or
    // when no path could be given to the clipper (non-finite points, or beyond the clipper's range).
    static bool UnionPaths(const std::vector<Polygon2D::Path>& paths, std::vector<Polygon2D::Path>& merged);

    Polygon2D m_Points;
};
