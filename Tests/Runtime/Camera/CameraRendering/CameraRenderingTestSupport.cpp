#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

std::function<void(Camera&)> CameraRenderingTest::s_OnPreRender;
std::function<void(Camera&)> CameraRenderingTest::s_OnPostRender;
std::vector<std::string> CameraRenderingTest::s_Messages;
std::vector<std::string>* CameraRenderingTest::s_Log = nullptr;

namespace
{
void OnPreRender(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    CameraRenderingTest::s_Messages.push_back("OnPreRender");
    if (CameraRenderingTest::s_OnPreRender)
        CameraRenderingTest::s_OnPreRender(*static_cast<Camera*>(receiver));
}

void OnPostRender(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    CameraRenderingTest::s_Messages.push_back("OnPostRender");
    if (CameraRenderingTest::s_OnPostRender)
        CameraRenderingTest::s_OnPostRender(*static_cast<Camera*>(receiver));
}

bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 640;
    height = 480;
    return true;
}

void OnLog(const LogRecord& record, LogType, bool)
{
    if (CameraRenderingTest::s_Log != nullptr)
        CameraRenderingTest::s_Log->push_back(record.message);
}
} // namespace

void CameraRenderingTest::SetUp()
{
    RestartTestEngine(EngineStart::kTypes);
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.RegisterMessageCallback(&TypeRecords::Camera, EngineMessages::OnPreRender, &OnPreRender, nullptr);
    handler.RegisterMessageCallback(&TypeRecords::Camera, EngineMessages::OnPostRender, &OnPostRender, nullptr);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();
    ResetGraphicsCaps();
    device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
    InitializePassApplication();
    CameraServices services = {};
    services.getScreenSize = &ScreenSize;
    SetCameraServices(services);
    SetCameraRenderingHooks(CameraRenderingHooks{});
    s_Messages.clear();
    s_OnPreRender = nullptr;
    s_OnPostRender = nullptr;
    // "Once" errors must be seen again by each test, whatever ran before it.
    ClearPostedOnceMessages();
    s_Log = &log;
    GetGlobalCallbacks().logCallbacks.Register(&OnLog);
}

void CameraRenderingTest::TearDown()
{
    GetGlobalCallbacks().logCallbacks.Unregister(&OnLog);
    s_Log = nullptr;
    s_OnPreRender = nullptr;
    s_OnPostRender = nullptr;
    ReleaseSkyboxBuffers();
    DeleteAllObjects();
    CleanupPassApplication();
    SetMetalGpuProgramFactory(nullptr);
    SetCameraServices(CameraServices{});
    SetCameraRenderingHooks(CameraRenderingHooks{});
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    ResetGraphicsCaps();
}

Camera& CameraRenderingTest::NewCamera(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
    Camera& camera = *gameObject.QueryComponent<Camera>();
    camera.ResetFields();
    return camera;
}

Shader& CameraRenderingTest::MakeShader(const char* name, int passCount)
{
    return MakePlainTestShader(name, passCount);
}

Material& CameraRenderingTest::NewMaterial(Shader& shader)
{
    return *Material::CreateMaterial(&shader, 0);
}

std::vector<std::string> CameraRenderingTest::Messages() const
{
    return s_Messages;
}

size_t CameraRenderingTest::CountMessage(const std::string& text) const
{
    size_t count = 0;
    for (const std::string& message : log)
        count += message == text ? 1 : 0;
    return count;
}
