#pragma once
#include "Modules/Physics/ErrorStream.h"
#include "Modules/Physics/NovodexAllocator.h"
#include "Modules/Physics/PhysxJobDispatcher.h"

namespace physx
{
class PxFoundation;
class PxPhysics;
class PxCooking;
class PxPvd;
class PxPvdTransport;
}

// The kit's foundation, SDK and cooking objects with the engine's callbacks. The kit counts as
// loaded exactly while m_Physics is set. Made on first use and kept to process exit.
struct PhysicsSDKContext
{
    PhysxJobDispatcher m_Dispatcher;
    ErrorStream m_ErrorStream;
    NovodexAllocator m_Allocator;
    physx::PxFoundation* m_Foundation = nullptr;
    physx::PxPhysics* m_Physics = nullptr;
    physx::PxCooking* m_Cooking = nullptr;
    physx::PxPvdTransport* m_PvdTransport = nullptr;
    physx::PxPvd* m_Pvd = nullptr;
};

PhysicsSDKContext& GetPhysicsSDKContext();
bool IsPhysicsKitLoaded();

// The class start-up and shutdown of the physics manager: the kit, the default scene and the loop
// systems, released again in reverse order.
void InitializePhysicsKit();
void CleanupPhysicsKit();

void ConnectVisualDebugger();
void DisconnectVisualDebugger();
