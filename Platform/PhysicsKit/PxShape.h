#pragma once
// A collision shape: one geometry at a local pose on its actor, one material, and the filter words
// the filter shader and the queries read. A shape belongs to at most one actor.
#include <cstdint>
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxGeometry.h"

namespace physx
{
class PxMaterial;
class PxRigidActor;

enum PxShapeFlag : uint32_t
{
    eSIMULATION_SHAPE = 1,
    eSCENE_QUERY_SHAPE = 2,
    eTRIGGER_SHAPE = 4,  // overlaps are reported, never solved; not together with eSIMULATION_SHAPE
    eVISUALIZATION = 8,
};

class PxShape
{
public:
    PxShape(const PxGeometryHolder& geometry, PxMaterial& material, uint32_t flags, uint64_t id);
    ~PxShape();

    PxGeometryType getGeometryType() const { return m_Geometry.type; }
    const PxGeometryHolder& getGeometry() const { return m_Geometry; }
    // Takes a reference on a mesh geometry's mesh and drops the old one. The type may not change.
    void setGeometry(const PxGeometryHolder& geometry);
    bool getSphereGeometry(PxSphereGeometry& out) const;
    bool getBoxGeometry(PxBoxGeometry& out) const;
    bool getCapsuleGeometry(PxCapsuleGeometry& out) const;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& out) const;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const;

    const PxTransform& getLocalPose() const { return m_LocalPose; }
    void setLocalPose(const PxTransform& pose);
    const PxFilterData& getSimulationFilterData() const { return m_SimulationFilter; }
    // A changed filter takes effect when the pair is next found: the scene re-filters the shape's pairs.
    void setSimulationFilterData(const PxFilterData& data);
    const PxFilterData& getQueryFilterData() const { return m_QueryFilter; }
    void setQueryFilterData(const PxFilterData& data) { m_QueryFilter = data; }
    uint32_t getFlags() const { return m_Flags; }
    void setFlag(PxShapeFlag flag, bool value) { setFlags(value ? (m_Flags | flag) : (m_Flags & ~uint32_t(flag))); }
    void setFlags(uint32_t flags);
    bool isTrigger() const { return (m_Flags & eTRIGGER_SHAPE) != 0; }
    PxMaterial* getMaterial() const { return m_Material; }
    void setMaterial(PxMaterial& material) { m_Material = &material; }
    float getContactOffset() const { return m_ContactOffset; }
    void setContactOffset(float offset) { m_ContactOffset = offset; }
    float getRestOffset() const { return m_RestOffset; }
    void setRestOffset(float offset) { m_RestOffset = offset; }
    PxRigidActor* getActor() const { return m_Actor; }
    // Detached shapes are deleted; attached ones go with their actor.
    void release();

    void* userData = nullptr;

    // Kit-internal.
    uint64_t id() const { return m_Id; }
    void setActor(PxRigidActor* actor) { m_Actor = actor; }
    uint32_t filterGeneration() const { return m_FilterGeneration; }

private:
    PxGeometryHolder m_Geometry;
    PxTransform m_LocalPose;
    PxFilterData m_SimulationFilter;
    PxFilterData m_QueryFilter;
    uint32_t m_Flags;
    PxMaterial* m_Material;
    float m_ContactOffset = 0.02f;
    float m_RestOffset = 0;
    PxRigidActor* m_Actor = nullptr;
    uint64_t m_Id;
    uint32_t m_FilterGeneration = 0;
};
}
