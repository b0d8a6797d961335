/*
 * Works out mass properties from an actor's shapes, splits a force at a point into force and
 * torque, and cuts bounds into a grid. MassOf describes one shape at unit mass;
 * setMassAndUpdateInertia then shares the body's mass out by volume and sums the parts about a
 * common centre. addForceAtPos measures its lever arm from the centre of mass stored on the body,
 * so that has to be set beforehand.
 */
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxConvexMesh.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace PxRigidBodyExt
{
namespace
{
struct ShapeMass
{
    float volume = 0;
    PxVec3 centre;      // in the actor frame
    PxVec3 unitInertia; // per unit mass, about the centre, in the shape frame
};

// A geometry type without a case here, or a convex one without a hull, keeps volume 0 and so gets
// no share of the mass.
ShapeMass MassOf(const PxShape& shape)
{
    ShapeMass m;
    const PxGeometryHolder& g = shape.getGeometry();
    const float pi = 3.14159265f;
    PxVec3 localCentre;
    switch (g.type)
    {
    case PxGeometryType::eSPHERE:
    {
        const float r = g.sphere.radius;
        m.volume = 4.0f / 3.0f * pi * r * r * r;
        m.unitInertia = PxVec3(1, 1, 1) * (0.4f * r * r);
        break;
    }
    case PxGeometryType::eBOX:
    {
        const PxVec3 h = g.box.halfExtents;
        m.volume = 8 * h.x * h.y * h.z;
        // With full sides the divisor would be 12; half extents make it 3. Half extents (1, 2, 3)
        // give (4 + 9) / 3, about 4.33, around x.
        m.unitInertia = PxVec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (1.0f / 3.0f);
        break;
    }
    case PxGeometryType::eCAPSULE:
    {
        // The capsule lies along x. Its volume is a cylinder plus two half spheres, but the
        // inertia is an estimate: a sphere's around x, and that of a cylinder of half length hh +
        // r around y and z.
        const float r = g.capsule.radius, hh = g.capsule.halfHeight;
        m.volume = pi * r * r * (2 * hh + 4.0f / 3.0f * r);
        const float along = hh + r;
        m.unitInertia = PxVec3(0.4f * r * r, along * along / 3.0f + r * r / 4.0f, along * along / 3.0f + r * r / 4.0f);
        break;
    }
    case PxGeometryType::eCONVEXMESH:
        if (const PxConvexMesh* hull = g.convex.convexMesh)
        {
            const PxVec3 s = g.convex.scale;
            // The absolute value keeps the volume positive for a mirroring scale; the extents
            // below need none because they are squared.
            m.volume = hull->getVolume() * std::fabs(s.x * s.y * s.z);
            localCentre = hull->getCenterOfMass().multiply(s);
            // The hull's inertia is approximated by that of its local bounding box.
            const PxVec3 h = hull->getLocalBounds().getExtents().multiply(s);
            m.unitInertia = PxVec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (1.0f / 3.0f);
        }
        break;
    default:
        break;
    }
    m.centre = shape.getLocalPose().transform(localCentre);
    return m;
}
}

bool setMassAndUpdateInertia(PxRigidActor& body, float mass, const PxVec3* massLocalPose, bool includeNonSimShapes)
{
    // Written as a negation so that a NaN mass is refused too. Nothing on the body has changed at
    // this point.
    if (!body.isDynamic() || !(mass > 0))
        return false;
    std::vector<ShapeMass> parts;
    float volume = 0;
    PxVec3 weighted;
    for (const PxShape* shape : body.shapes())
    {
        if (!includeNonSimShapes && !(shape->getFlags() & eSIMULATION_SHAPE))
            continue;
        parts.push_back(MassOf(*shape));
        volume += parts.back().volume;
        weighted += parts.back().centre * parts.back().volume;
    }
    body.setMass(mass);
    // A given centre wins over the volume-weighted mean. Volumes 1 at x = 0 and 3 at x = 4 put the
    // mean at 12 / 4 = 3.
    const PxVec3 centre = massLocalPose ? *massLocalPose : (volume > 0 ? weighted * (1.0f / volume) : PxVec3());
    if (!(volume > 0))
    {
        body.setCMassLocalPose(PxTransform(centre));
        body.setMassSpaceInertiaTensor(PxVec3(1, 1, 1) * mass);
        return true;
    }
    // Parallel axes onto the common centre; off-diagonal terms are left out.
    PxVec3 inertia;
    size_t i = 0;
    for (const PxShape* shape : body.shapes())
    {
        // The filter and order must match the first loop, or parts[i] would describe a different
        // shape.
        if (!includeNonSimShapes && !(shape->getFlags() & eSIMULATION_SHAPE))
            continue;
        const ShapeMass& part = parts[i++];
        const float share = mass * part.volume / volume;
        const PxMat33 r = PxMat33::fromQuat(shape->getLocalPose().q);
        // Turns the shape's inertia into the actor's axes; only the diagonal of the result is
        // used.
        const PxMat33 local = r * PxMat33::diagonal(part.unitInertia * share) * r.getTranspose();
        const PxVec3 d = part.centre - centre;
        // A share of 2 with d = (0, 3, 0) adds 2 * 9 = 18 around x and z and nothing around y.
        inertia += PxVec3(local.c0.x + share * (d.y * d.y + d.z * d.z), local.c1.y + share * (d.x * d.x + d.z * d.z),
                          local.c2.z + share * (d.x * d.x + d.y * d.y));
    }
    body.setCMassLocalPose(PxTransform(centre));
    body.setMassSpaceInertiaTensor(inertia);
    return true;
}

void addForceAtPos(PxRigidActor& body, const PxVec3& force, const PxVec3& position, PxForceMode mode, bool wakeup)
{
    // The stored centre of mass is in the actor frame, while position is a world point, so the
    // centre is moved to world space first.
    const PxVec3 com = body.getGlobalPose().transform(body.getCMassLocalPose().p);
    const PxVec3 torque = (position - com).cross(force);
    body.addForce(force, mode, wakeup);
    body.addTorque(torque, mode == PxForceMode::eVELOCITY_CHANGE ? PxForceMode::eIMPULSE
                           : mode == PxForceMode::eACCELERATION ? PxForceMode::eFORCE : mode,
                   wakeup);
}
}

namespace PxBroadPhaseExt
{
uint32_t createRegionsFromWorldBounds(PxBounds3* regions, const PxBounds3& bounds, uint32_t subdivisions,
                                      uint32_t upAxis)
{
    // Picks the two axes other than upAxis: 0 gives 1 and 2, 1 gives 0 and 2, 2 gives 0 and 1.
    const int axis0 = upAxis == 0 ? 1 : 0;
    const int axis1 = upAxis == 2 ? 1 : 2;
    uint32_t count = 0;
    for (uint32_t j = 0; j < subdivisions; ++j)
        for (uint32_t i = 0; i < subdivisions; ++i)
        {
            // Starting from the whole bounds leaves the up axis at full height in each region.
            PxBounds3 region = bounds;
            const float size0 = (bounds.maximum[axis0] - bounds.minimum[axis0]) / static_cast<float>(subdivisions);
            const float size1 = (bounds.maximum[axis1] - bounds.minimum[axis1]) / static_cast<float>(subdivisions);
            region.minimum[axis0] = bounds.minimum[axis0] + size0 * static_cast<float>(i);
            region.maximum[axis0] = region.minimum[axis0] + size0;
            region.minimum[axis1] = bounds.minimum[axis1] + size1 * static_cast<float>(j);
            region.maximum[axis1] = region.minimum[axis1] + size1;
            // axis0 runs fastest, so a region's index is j * subdivisions + i. With 2 subdivisions
            // over 0 to 10, i = 1 covers 5 to 10. Zero subdivisions write nothing and never reach
            // the division.
            regions[count++] = region;
        }
    return count;
}
}
}
