/*
 * Builds the SDK objects in dependency order and releases them in reverse, so that a test has
 * little more to do than add actors, step and look. Actors enter through one helper that gives
 * them a shape and, if dynamic, a mass before they join the scene. An in-memory stream that is
 * both output and input stands beside the world for data written and read back.
 */
#pragma once
// A kit world for tests: foundation, SDK and one scene stepped on the calling thread, with the
// kit's messages collected.
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace test
{
class HeapAllocator : public PxAllocatorCallback
{
public:
    // aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes become (20 + 15)
    // & ~15 = 32. Its memory goes back through free.
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* ptr) override { std::free(ptr); }
};

class CollectedErrors : public PxErrorCallback
{
public:
    void reportError(PxErrorCode code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        // Copied into a string, so the text outlives the call. It shares its index with the entry
        // in codes.
        messages.push_back(message);
    }
    std::vector<PxErrorCode> codes;
    std::vector<std::string> messages;
};

inline uint32_t SolveEverything(uint32_t attributes0, PxFilterData, uint32_t attributes1, PxFilterData, uint32_t& flags,
                                const void*, uint32_t)
{
    // One trigger is enough to make the pair a trigger pair, which reports overlap but gets no
    // contact response. Other pairs are solved and report their touches with contact points.
    flags = (PxFilterObjectIsTrigger(attributes0) || PxFilterObjectIsTrigger(attributes1))
                ? uint32_t(eTRIGGER_DEFAULT)
                : uint32_t(eCONTACT_DEFAULT | eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_PERSISTS | eNOTIFY_TOUCH_LOST |
                           eNOTIFY_CONTACT_POINTS);
    return eFILTER_DEFAULT;
}

struct KitWorld
{
    explicit KitWorld(PxCpuDispatcher* dispatcher = nullptr, PxSimulationFilterShader shader = SolveEverything)
    {
        foundation = PxCreateFoundation(PX_FOUNDATION_VERSION, allocator, errors);
        physics = PxCreatePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale());
        cooking = PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams(PxTolerancesScale()));
        // Friction 0.6 and restitution 0: bodies landing on each other do not bounce.
        material = physics->createMaterial(0.6f, 0.6f, 0);
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = PxVec3(0, -9.81f, 0);
        desc.filterShader = shader;
        desc.cpuDispatcher = dispatcher;
        scene = physics->createScene(desc);
    }
    ~KitWorld()
    {
        // The actors still in the scene are the world's to release; a test releases any it took out.
        // Their lost touches are not reported: a test's recorder is gone by now.
        scene->setSimulationEventCallback(nullptr);
        // Releasing an actor takes it out of the scene, so the count is read afresh each time and
        // the last index stays valid.
        while (scene->getNbActors() != 0)
            scene->getActor(scene->getNbActors() - 1)->release();
        scene->release();
        cooking->release();
        physics->release();
        foundation->release();
    }
    PxRigidActor* add(PxRigidActor* actor, const PxGeometryHolder& geometry, uint32_t flags = eSCENE_QUERY_SHAPE | eSIMULATION_SHAPE)
    {
        actor->attachShape(*physics->createShape(geometry, *material, true, flags));
        // Inertia is computed from the attached shapes, so this must follow attachShape. Static
        // actors have no mass to set.
        if (actor->isDynamic())
            PxRigidBodyExt::setMassAndUpdateInertia(*actor, 1);
        scene->addActor(*actor);
        return actor;
    }
    PxRigidActor* addStatic(const PxVec3& at, const PxGeometryHolder& geometry)
    {
        return add(physics->createRigidStatic(PxTransform(at)), geometry);
    }
    PxRigidActor* addDynamic(const PxVec3& at, const PxGeometryHolder& geometry, const PxQuat& q = PxQuat())
    {
        return add(physics->createRigidDynamic(PxTransform(at, q)), geometry);
    }
    void step(float dt, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            // Waits for the step to finish. Without it the next simulate would be refused.
            scene->fetchResults(true);
        }
    }

    // The foundation uses these two until it is released. Members are destroyed after the
    // destructor's body, so they still exist when foundation->release() runs.
    HeapAllocator allocator;
    CollectedErrors errors;
    PxFoundation* foundation;
    PxPhysics* physics;
    PxCooking* cooking;
    PxMaterial* material;
    PxScene* scene;
};

struct ByteStream : PxOutputStream, PxInputStream
{
    uint32_t write(const void* src, uint32_t count) override
    {
        const uint8_t* b = static_cast<const uint8_t*>(src);
        // Appends without moving position, so what was written can be read back from the start.
        bytes.insert(bytes.end(), b, b + count);
        return count;
    }
    uint32_t read(void* dest, uint32_t count) override
    {
        // A read past the end is cut short: with 10 bytes and position 8, asking for 4 returns 2,
        // and the next read returns 0.
        const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(bytes.size()) - position);
        std::copy(bytes.begin() + position, bytes.begin() + position + n, static_cast<uint8_t*>(dest));
        position += n;
        return n;
    }
    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};
}
}
