/*
 * Brings the object model and the physics kit up before a test and takes them down after it, so
 * tests start from reset settings and an empty world. Derived fixtures can add message handlers
 * through a hook that runs before the handler table is built, and place bodies with NewBody. A
 * separate scoped recorder hooks the global log callbacks and keeps copies of what is logged while
 * it lives, for tests that expect an error.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Objects/DestroyRootGameObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

// Log records with their place while it lives.
class CapturedPhysicsLog
{
public:
    // Holds its own strings, so a record stays valid after the log call that produced it has
    // returned.
    struct Record
    {
        std::string message;
        std::string file;
        int line;
        int32_t mode;
        int32_t instanceID;
    };
    // The callback is registered with `this` as its user data and removed with the same pair,
    // which is why the object must not be copied.
    CapturedPhysicsLog() { GetGlobalCallbacks().logCallbacks.Register(&CapturedPhysicsLog::Capture, this); }
    ~CapturedPhysicsLog() { GetGlobalCallbacks().logCallbacks.Unregister(&CapturedPhysicsLog::Capture, this); }
    CapturedPhysicsLog(const CapturedPhysicsLog&) = delete;
    CapturedPhysicsLog& operator=(const CapturedPhysicsLog&) = delete;
    const std::vector<Record>& Records() const { return m_Records; }
    // Counts whole-message matches; a message that merely contains `text` does not count.
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const Record& record : m_Records)
            count += record.message == text ? 1 : 0;
        return count;
    }

private:
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        // A null message or file becomes an empty string, since building a std::string from a null
        // pointer is undefined.
        static_cast<CapturedPhysicsLog*>(userData)->m_Records.push_back(
            {record.message != nullptr ? record.message : "", record.file != nullptr ? record.file : "", record.line,
             record.mode, record.instanceID});
    }
    std::vector<Record> m_Records;
};

// The object model with fresh physics settings and the kit started.
class PhysicsKitTest : public ::testing::Test
{
protected:
    // Stand-in script handlers, registered before the handler is built.
    virtual void RegisterMessageHandlers(MessageHandler&) {}

    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        RegisterMessageHandlers(handler);
        // As the player starts: class start-ups register their handlers before the table is built.
        TypeManager::Get().CallInitializeClass();
        handler.Initialize();
        InitializeManagerContext();
        // Settings are reset before the kit starts, so it comes up with fresh values and not with
        // what an earlier test left.
        GetPhysicsManager().ResetSettings();
        InitializePhysicsKit();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a kit that did not start.
        ASSERT_TRUE(IsPhysicsKitLoaded());
    }

    // Runs roughly in reverse of SetUp: game objects go while the kit still exists to release
    // their bodies, and the object unit goes last.
    void TearDown() override
    {
        DestroyRootGameObjects();
        CleanupPhysicsKit();
        GetPhysicsManager().ResetSettings();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    static PhysicsManager& Manager() { return GetPhysicsManager(); }
    // Dereferences without a check, so the default scene must exist when this is called.
    static PhysicsScene& DefaultScene() { return *GetPhysicsManager().GetDefaultPhysicsScenePtr(); }

    // A game object at a world position with a dynamic body, under `parent` when given.
    static Rigidbody& NewBody(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        if (parent != nullptr)
            transform.SetParent(parent, true);
        // Set after parenting, so `position` is the final world position whatever the parent's
        // pose. The body is added last, onto a transform that is already in place.
        transform.SetPosition(position);
        AddComponent(gameObject, &TypeRecords::Rigidbody, nullptr, nullptr);
        return *gameObject.QueryComponent<Rigidbody>();
    }
};
