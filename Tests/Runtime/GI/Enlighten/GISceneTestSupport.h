#pragma once
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"

// A scene for the GI runtime: render and lightmap settings in the context, and lights on game
// objects that the light manager lists.
class GISceneTest : public GraphicsObjectTest
{
protected:
    void SetUp() override
    {
        GraphicsObjectTest::SetUp();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        m_Render = &NewObject<RenderSettings>();
        SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Render);
        m_Lightmaps = &NewObject<LightmapSettings>();
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
    }
    void TearDown() override
    {
        DestroyGameObjects();
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        GraphicsObjectTest::TearDown();
        GetMessageHandler().Cleanup();
    }

    // Through the object system, so lights leave the light manager before they go.
    static void DestroyGameObjects()
    {
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::GameObject, gameObjects, false);
        for (Object* gameObject : gameObjects)
            DestroyObjectInternal(gameObject);
    }
    Light& NewLight(int32_t type, float intensity = 1.0f)
    {
        GameObject& gameObject = CreateGameObject("Light", "Transform", "Light", nullptr);
        Light& light = *gameObject.QueryComponent<Light>();
        light.ResetFields();
        light.SetType(type);
        light.SetIntensity(intensity);
        return light;
    }
    static void MoveTo(Light& light, const Vector3f& position)
    {
        light.GetTransformPtr()->SetPosition(position);
        light.UpdateChangedLightTransforms();
    }

    RenderSettings* m_Render = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
};
