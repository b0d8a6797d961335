#pragma once
#include "Modules/Physics/Collider.h"

class Mesh;

// A mesh's cooked form as a shape: its triangles, or with `convex` its hull. The kit meshes are
// kept in the mesh's collision data and cooked on first need.
class MeshCollider : public Collider
{
public:
    explicit MeshCollider(GameObject& gameObject) : Collider(gameObject) {}
    ~MeshCollider() override = default;

    int32_t GetMeshInstanceID() const { return m_Mesh; }
    void SetMesh(Mesh* mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    Vector3f GetCenter() const override { return Vector3f(0.0f, 0.0f, 0.0f); }

protected:
    bool MakeGeometry(physx::PxGeometryHolder& geometry) override;

private:
    int32_t m_Mesh = 0;
    bool m_Convex = false;
};

// Cooks what the mesh's collision usage asks for and does not have yet (bit 0x10 triangles, 0x8 hull).
void CookRequestedCollisionMeshes(Mesh& mesh, uint32_t usageFlags);
