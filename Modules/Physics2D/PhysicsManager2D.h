#pragma once
#include <cstdint>
#include <unordered_map>
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/NonCopyable.h"
#include "Runtime/Math/Vector2.h"

class GameObject;

// What other subsystems reach of 2D physics.
class IPhysics2D : public NonCopyable
{
public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void AutoSyncTransforms() = 0;
    virtual void SetAutoSyncTransforms(bool value) = 0;
    virtual bool GetAutoSyncTransforms() = 0;
    virtual int32_t CreatePhysicsScene() = 0;
    virtual void DestroyPhysicsScene(int32_t handle) = 0;
    virtual bool IsDefaultPhysicsScene(int32_t handle) = 0;
    virtual int32_t GetDefaultPhysicsSceneHandle() = 0;
    virtual int32_t GetPhysicsSceneHandleForGameObject(GameObject* gameObject) = 0;
};

// The one owner of 2D physics at run time: the scenes, the player-loop steps and the simulation.
class PhysicsManager2D : public IPhysics2D
{
public:
    PhysicsManager2D();
    ~PhysicsManager2D() override;

    void FixedUpdate() override;
    void Update() override;
    void AutoSyncTransforms() override;
    void SetAutoSyncTransforms(bool value) override;
    bool GetAutoSyncTransforms() override;
    int32_t CreatePhysicsScene() override;
    void DestroyPhysicsScene(int32_t handle) override;
    bool IsDefaultPhysicsScene(int32_t handle) override { return handle == m_DefaultSceneHandle; }
    int32_t GetDefaultPhysicsSceneHandle() override { return m_DefaultSceneHandle; }
    int32_t GetPhysicsSceneHandleForGameObject(GameObject* gameObject) override;

    PhysicsScene2D* GetPhysicsScene(int32_t handle) const;
    PhysicsScene2D* GetPhysicsSceneForGameObject(GameObject* gameObject);
    PhysicsScene2D* GetDefaultPhysicsScene() const { return GetPhysicsScene(m_DefaultSceneHandle); }

    // One step of a scene; false (with a warning) for a negative step or a call from a callback.
    bool Simulate(PhysicsScene2D* scene, float step);
    // The interpolation pass of the default scene at a frame time (Update passes the clock's).
    void InterpolatePoses(double now);
    void SyncTransforms();
    void ClearTransformChanges();
    void SetGravity(const Vector2f& gravity);
    // While the player is stopped, forgets the scene's contacts so that edits start from nothing.
    void ResetContactsWhenStopped(int32_t handle);
    void ResetEmptyWorlds();

    void Initialize();
    void Cleanup();
    bool IsInitialized() const { return m_DefaultSceneHandle != -1; }

private:
    MemLabelId m_Label;
    std::unordered_map<int32_t, PhysicsScene2D*> m_Scenes;
    int32_t m_DefaultSceneHandle;
    int32_t m_NextSceneHandle;
};

// Null before the module loaded.
PhysicsManager2D* GetPhysicsManager2D();

// The module's load and unload (the static-module callbacks).
// Also names every 2D class, so that linking the module links (and registers) them all.
void Physics2DModuleLoad();
void Physics2DModuleUnload();
void InstallPhysics2DModuleCallbacks();
