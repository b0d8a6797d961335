/*
 * Gives the physics tests short ways to make objects, colliders, meshes and simulation steps. Add
 * and NewMesh record what they make in m_Colliders and m_Meshes, hand out plain references, and
 * leave destruction to TearDown. That runs in a fixed order: colliders, then meshes, then the base
 * fixture, so a reference from these helpers must not outlive its test.
 */
#pragma once
#include <memory>
#include <vector>
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/CapsuleCollider.h"
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/SphereCollider.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tests/Modules/Physics/PhysicsTestSupport.h"

// Bodies, colliders and meshes made in code over the started kit; colliders go before their objects.
class PhysicsBodyTest : public PhysicsKitTest
{
protected:
    void TearDown() override
    {
        m_Colliders.clear();
        // Their kit meshes go while the kit is still loaded.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        m_Meshes.clear();
        PhysicsKitTest::TearDown();
    }

public:
    static GameObject& NewObject(const char* name, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        return gameObject;
    }

    template <class T> T& Add(GameObject& gameObject)
    {
        // The vector holds pointers, so growing it does not move the colliders and references
        // returned earlier stay valid.
        m_Colliders.push_back(std::make_unique<T>(gameObject));
        return static_cast<T&>(*m_Colliders.back());
    }

    // A static box whose top face is y 0.
    BoxCollider& Floor()
    {
        // Centred at -0.5 with height 1, so the top is at -0.5 + 0.5 = 0. Create is left to the
        // caller.
        BoxCollider& box = Add<BoxCollider>(NewObject("Floor", Vector3f(0.0f, -0.5f, 0.0f)));
        box.SetSize(Vector3f(20.0f, 1.0f, 20.0f));
        return box;
    }

    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices)
    {
        Object* object = Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
        object->ResetFields();
        Mesh& mesh = static_cast<Mesh&>(*object);
        // Recorded before it is filled, because this raw pointer is what TearDown uses to delete
        // the mesh.
        m_Meshes.push_back(&mesh);
        mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh.SetTriangles(0, kPrimitiveTriangles, indices.data(), static_cast<uint32_t>(indices.size()), true, 0);
        return mesh;
    }

    // A unit cube around the origin.
    Mesh& Cube()
    {
        std::vector<Vector3f> corners;
        // The bits of the index choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
        // is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        // Two triangles per face, wound so that (b - a) x (c - a) points outward. Reordering the
        // corners would break this list.
        return NewMesh(corners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    }

    static void Step(int count, float dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
            Manager().Simulate(Manager().GetDefaultPhysicsSceneHandle(), dt);
    }

    std::vector<std::unique_ptr<Collider>> m_Colliders;
    std::vector<Mesh*> m_Meshes;
};
