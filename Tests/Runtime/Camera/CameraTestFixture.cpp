/*
 * Builds a small engine for the camera tests and takes it down again. SetUp registers the types
 * and messages, then installs two services: one answers texture sizes from statics, the other
 * notes the name of a rendered camera instead of drawing it. NewCamera and NewTexture create their
 * objects as game objects, which TearDown finds by type and destroys.
 */
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

std::vector<std::string> CameraTest::s_Rendered;
int32_t CameraTest::s_TextureWidth = 0;
int32_t CameraTest::s_TextureHeight = 0;

namespace
{
// The texture argument is ignored, so all textures share one size, the last one set.
bool TextureSize(Object*, bool, int32_t& width, int32_t& height)
{
    width = CameraTest::s_TextureWidth;
    height = CameraTest::s_TextureHeight;
    return true;
}

void RecordRender(Camera& camera, CullResults&, int32_t)
{
    CameraTest::s_Rendered.push_back(CameraName(camera));
}
} // namespace

std::string CameraName(const Camera& camera)
{
    return camera.GetGameObject().GetName();
}

void CameraTest::SetUp()
{
    RestartTestEngine(EngineStart::kTypes);
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();

    s_Rendered.clear();
    s_TextureWidth = 256;
    s_TextureHeight = 128;
    CameraServices services = {};
    services.getTextureSize = &TextureSize;
    services.render = &RecordRender;
    SetCameraServices(services);
    RenderManager::SetServices(RenderManagerServices{});
    RenderManager::SetScriptableRenderPipeline(nullptr);
}

void CameraTest::TearDown()
{
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    // Game objects go first, so that destroying them takes their components along; the second
    // search then sees just what is left and does not delete a camera twice.
    Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DestroyObjectInternal(leftovers[i]);
    leftovers.clear();
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    SetCameraServices(CameraServices{});
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
}

Camera& CameraTest::NewCamera(const char* name, float depth)
{
    GameObject& gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
    Camera& camera = *gameObject.QueryComponent<Camera>();
    camera.ResetFields();
    camera.SetDepth(depth);
    return camera;
}

Object& CameraTest::NewTexture(int32_t width, int32_t height)
{
    // This size applies to textures made earlier too, because the service reads the statics at
    // call time.
    s_TextureWidth = width;
    s_TextureHeight = height;
    GameObject& gameObject = CreateGameObject("Texture", nullptr);
    return gameObject;
}
