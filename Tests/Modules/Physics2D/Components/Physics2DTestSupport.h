/*
 * Gives the 2D physics tests their shared footing: a collector that gathers records through the
 * global log callback, and a fixture that brings the object model, the 2D settings and the physics
 * module up before a test and takes them down afterwards. SetUp fills the manager slot before
 * loading the module; TearDown removes the scene's objects before the module goes. Tests build
 * bodies through the fixture's helpers and reach the manager through its global getter, while
 * m_Settings stays at hand for changing options between calls.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Fixtures/Objects/DestroyRootGameObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

// Log records with their instance IDs while it lives.
class CapturedLog2D
{
public:
    struct Record
    {
        std::string message;
        int32_t mode;
        int32_t instanceID;
    };
    CapturedLog2D() { GetGlobalCallbacks().logCallbacks.Register(&CapturedLog2D::Capture, this); }
    ~CapturedLog2D() { GetGlobalCallbacks().logCallbacks.Unregister(&CapturedLog2D::Capture, this); }
    // The callback is registered with this object's address; a copy would collect nothing yet
    // still unregister in its destructor.
    CapturedLog2D(const CapturedLog2D&) = delete;
    CapturedLog2D& operator=(const CapturedLog2D&) = delete;
    const std::vector<Record>& Records() const { return m_Records; }
    // Substring search over the messages gathered so far; an empty log gives false.
    bool Contains(const std::string& text) const
    {
        for (const Record& record : m_Records)
            if (record.message.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    // Static because the callback list takes a plain function; userData carries the collector back
    // in.
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        // A null message is stored as an empty string, since std::string cannot be built from
        // null.
        static_cast<CapturedLog2D*>(userData)->m_Records.push_back(
            {record.message != nullptr ? record.message : "", record.mode, record.instanceID});
    }
    std::vector<Record> m_Records;
};

// The object model with fresh 2D physics settings in their slot and the module loaded.
class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        RegisterMessageHandlers(handler);
        handler.Initialize();
        TypeManager::Get().CallInitializeClass();
        InitializeManagerContext();
        p2ResetGlobals();
        m_Settings = MakeSettings();
        m_Settings->ResetFields();
        // The settings go into their slot here so that they are in place when the module load and
        // class initialisation run.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, m_Settings);
        Physics2DModuleLoad();
        Physics2DSettings::InitializeClass();
    }

    // Run before the message table is built.
    virtual void RegisterMessageHandlers(MessageHandler&) {}

    void TearDown() override
    {
        // Game objects first, while the manager still owns the worlds their bodies live in.
        DestroyRootGameObjects();
        Physics2DModuleUnload();
        // The slot is cleared before the object is deleted, so the context does not keep a
        // dangling pointer.
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        p2ResetGlobals();
    }

    static Physics2DSettings* MakeSettings()
    {
        Object* object = Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager,
                                 kCreateObjectDefault);
        // A non-fatal check: this function returns a value, and the ASSERT macros need a void one.
        EXPECT_NE(nullptr, object);
        return static_cast<Physics2DSettings*>(object);
    }

    PhysicsManager2D& Manager() { return *GetPhysicsManager2D(); }
    PhysicsScene2D& DefaultScene() { return *Manager().GetDefaultPhysicsScene(); }

    // Gravity off, so bodies move only as the test pushes them.
    void NoGravity()
    {
        m_Settings->m_Gravity = Vector2f(0.0f, 0.0f);
        // Set in both places: the settings hold the value and the manager passes it on to the
        // worlds.
        Manager().SetGravity(m_Settings->m_Gravity);
    }

    // A named game object at a position with a rigid body of the given kind.
    Rigidbody2D& NewBody(const char* name, const Vector2f& position, int32_t bodyType = kBodyDynamic)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(position.x, position.y, 0.0f));
        AddComponent(gameObject, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        Rigidbody2D& rigidbody = *gameObject.QueryComponent<Rigidbody2D>();
        rigidbody.SetBodyType(bodyType, true);
        return rigidbody;
    }

    Physics2DSettings* m_Settings = nullptr;
};
