#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

class Camera;
class GraphicsSettings;
class RendererSceneSnapshot;
class RenderTexture;
class ScriptMapper;

// A deferred camera rendering into its stack's intermediate target: the render manager's current
// stack lends the built-in temporaries, every format renders at 64 x 64, and the graphics settings
// make their built-in materials.
class DeferredLoopTest : public RenderLoopTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A camera of the path whose current target is the stack's intermediate texture.
    Camera& NewCamera(int32_t renderingPath, bool hdr);
    // A context over the fixture's queue for the camera (looking down +z from the origin).
    CameraLoopContext& MakeCameraContext(Camera& camera);
    RenderTexture* CameraTarget() const;
    // Installs a shader with these pass light modes as the built-in slot's shader.
    Shader& InstallBuiltinShader(int32_t slot, const char* name, const std::vector<const char*>& lightModes);

    // The colour surfaces of a recorded target setup.
    static std::vector<RenderSurfaceBase*> Colors(const RenderTargetsDesc& setup);

    CameraStackState m_Stack;
    GraphicsSettings* m_Graphics = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Camera* m_Camera = nullptr;
    RendererSceneSnapshot* m_Snapshot = nullptr;
    GraphicsSettingsHooks m_PreviousHooks = {};
};
