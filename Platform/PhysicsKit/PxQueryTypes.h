#pragma once
// Scene-query vocabulary: filters, hit records and the callbacks that collect them.
#include <cstdint>
#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxRigidActor;
class PxShape;

enum PxQueryFlag : uint32_t
{
    eSTATIC = 1,
    eDYNAMIC = 2,
    ePREFILTER = 4,
    ePOSTFILTER = 8,
    eANY_HIT = 16,
    eNO_BLOCK = 32,
};

enum class PxQueryHitType : int32_t
{
    eNONE = 0,
    eTOUCH = 1,
    eBLOCK = 2,
};

enum PxHitFlag : uint32_t
{
    ePOSITION = 1,
    eNORMAL = 2,
    eDISTANCE = 4,
    eUV = 8,
    eMESH_BOTH_SIDES = 128,
    eMTD = 512,
    eFACE_INDEX = 1024,
    eHIT_DEFAULT = ePOSITION | eNORMAL | eDISTANCE | eFACE_INDEX,
};

struct PxQueryFilterData
{
    PxFilterData data;
    uint32_t flags = eSTATIC | eDYNAMIC;
    PxQueryFilterData() = default;
    PxQueryFilterData(const PxFilterData& d, uint32_t f) : data(d), flags(f) {}
    explicit PxQueryFilterData(uint32_t f) : flags(f) {}
};

struct PxQueryHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    uint32_t faceIndex = 0xffffffffu;  // kit triangle of a mesh hit
};

struct PxLocationHit : PxQueryHit
{
    uint32_t flags = 0;  // PxHitFlag bits that hold values
    PxVec3 position;
    PxVec3 normal;
    float distance = 0;  // 0 when the query starts inside the shape
};

struct PxRaycastHit : PxLocationHit
{
    float u = 0, v = 0;
};

struct PxSweepHit : PxLocationHit
{
};

struct PxOverlapHit : PxQueryHit
{
};

class PxQueryFilterCallback
{
public:
    virtual PxQueryHitType preFilter(const PxFilterData& filterData, const PxShape* shape, const PxRigidActor* actor,
                                     uint32_t& queryFlags) = 0;
    virtual PxQueryHitType postFilter(const PxFilterData& filterData, const PxQueryHit& hit) = 0;
    virtual ~PxQueryFilterCallback() = default;
};

// Collects one blocking hit and touches. A touch buffer that fills is handed to processTouches,
// which answers whether the query goes on; without a buffer touches are dropped.
template <typename Hit>
class PxHitCallback
{
public:
    PxHitCallback(Hit* touchBuffer, uint32_t maxTouches) : touches(touchBuffer), maxNbTouches(maxTouches) {}
    virtual ~PxHitCallback() = default;
    virtual bool processTouches(const Hit* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

template <typename Hit>
class PxHitBuffer : public PxHitCallback<Hit>
{
public:
    explicit PxHitBuffer(Hit* touchBuffer = nullptr, uint32_t maxTouches = 0) : PxHitCallback<Hit>(touchBuffer, maxTouches) {}
    bool processTouches(const Hit*, uint32_t) override { return false; }
};

typedef PxHitCallback<PxRaycastHit> PxRaycastCallback;
typedef PxHitCallback<PxSweepHit> PxSweepCallback;
typedef PxHitCallback<PxOverlapHit> PxOverlapCallback;
typedef PxHitBuffer<PxRaycastHit> PxRaycastBuffer;
typedef PxHitBuffer<PxSweepHit> PxSweepBuffer;
typedef PxHitBuffer<PxOverlapHit> PxOverlapBuffer;
}
