#pragma once
// The filter shader's vocabulary and the reports a step delivers to the simulation-event callback
// during fetchResults, on the thread that fetches.
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxRigidActor;
class PxShape;

enum PxPairFlag : uint32_t
{
    eSOLVE_CONTACT = 0x1,
    eMODIFY_CONTACTS = 0x2,
    eNOTIFY_TOUCH_FOUND = 0x4,
    eNOTIFY_TOUCH_PERSISTS = 0x8,
    eNOTIFY_TOUCH_LOST = 0x10,
    eNOTIFY_TOUCH_CCD = 0x20,
    eNOTIFY_CONTACT_POINTS = 0x200,
    eDETECT_DISCRETE_CONTACT = 0x400,
    eDETECT_CCD_CONTACT = 0x800,
    eCONTACT_DEFAULT = eSOLVE_CONTACT | eDETECT_DISCRETE_CONTACT,
    eTRIGGER_DEFAULT = eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST | eDETECT_DISCRETE_CONTACT,
};

enum PxFilterFlag : uint32_t
{
    eFILTER_DEFAULT = 0,
    eKILL = 1,      // the pair is dropped until its boxes separate
    eSUPPRESS = 2,  // likewise here: the pair is kept but never collides
    eCALLBACK = 4,
};

// Object attributes: the actor type in the low bits, then kinematic and trigger marks.
enum PxFilterObjectFlag : uint32_t
{
    eFILTER_RIGID_STATIC = 0,
    eFILTER_RIGID_DYNAMIC = 1,
    eFILTER_KINEMATIC = 16,
    eFILTER_TRIGGER = 32,
};
inline bool PxFilterObjectIsTrigger(uint32_t attributes)
{
    return (attributes & eFILTER_TRIGGER) != 0;
}
inline bool PxFilterObjectIsKinematic(uint32_t attributes)
{
    return (attributes & eFILTER_KINEMATIC) != 0;
}

// Called once for each new pair of shapes whose boxes meet (and again after a filter-data change),
// on the thread that runs the step.
typedef uint32_t (*PxSimulationFilterShader)(uint32_t attributes0, PxFilterData filterData0, uint32_t attributes1,
                                             PxFilterData filterData1, uint32_t& pairFlags,
                                             const void* constantBlock, uint32_t constantBlockSize);

struct PxContactPairPoint
{
    PxVec3 position;
    float separation;
    PxVec3 normal;  // from shape 1 towards shape 0
    uint32_t internalFaceIndex0;
    PxVec3 impulse;
    uint32_t internalFaceIndex1;
};

enum PxContactPairHeaderFlag : uint32_t
{
    eREMOVED_ACTOR_0 = 1,
    eREMOVED_ACTOR_1 = 2,
};

struct PxContactPairHeader
{
    PxRigidActor* actors[2];
    uint32_t flags;
};

enum PxContactPairFlag : uint32_t
{
    eREMOVED_SHAPE_0 = 1,
    eREMOVED_SHAPE_1 = 2,
    eACTOR_PAIR_HAS_FIRST_TOUCH = 4,
    eACTOR_PAIR_LOST_TOUCH = 8,
    eINTERNAL_HAS_IMPULSES = 16,
};

struct PxContactPair
{
    PxShape* shapes[2];
    uint32_t contactCount;
    uint32_t events;  // PxPairFlag touch bits
    uint32_t flags;   // PxContactPairFlag
    // Copies up to capacity points; returns the number copied.
    uint32_t extractContacts(PxContactPairPoint* out, uint32_t capacity) const;

    std::vector<PxContactPairPoint> points;
};

enum PxTriggerPairFlag : uint32_t
{
    eREMOVED_SHAPE_TRIGGER = 1,
    eREMOVED_SHAPE_OTHER = 2,
};

struct PxTriggerPair
{
    PxShape* triggerShape;
    PxRigidActor* triggerActor;
    PxShape* otherShape;
    PxRigidActor* otherActor;
    uint32_t status;  // eNOTIFY_TOUCH_FOUND or eNOTIFY_TOUCH_LOST
    uint32_t flags;   // PxTriggerPairFlag
};

struct PxConstraintInfo
{
    void* constraint;
    void* externalReference;
    uint32_t type;
};

class PxSimulationEventCallback
{
public:
    virtual void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(PxRigidActor** actors, uint32_t count) = 0;
    virtual void onSleep(PxRigidActor** actors, uint32_t count) = 0;
    virtual void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(PxTriggerPair* pairs, uint32_t count) = 0;
    virtual void onAdvance(const PxRigidActor* const* actors, const PxTransform* poses, uint32_t count) = 0;
    virtual ~PxSimulationEventCallback() = default;
};
}
