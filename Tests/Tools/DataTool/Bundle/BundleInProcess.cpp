/*
 * Builds a game bundle with the external data tool and starts it inside the calling process.
 * Module callbacks are installed first by one of the Prepare functions, then StartBundleInProcess
 * brings up the runtime, scripting, the engine and graphics in that order. The graphics device is
 * chosen by a function that runs between the two engine steps, so callers can put in their own.
 */
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "Modules/Audio/Public/AudioModule.h"
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/TextRendering/Public/TextRenderingModule.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

void PrepareAnimationAsThePlayerDoes()
{
    InstallAnimationModuleCallbacks();
    GetDirectorManager().InstallPlayerLoopSteps();
    SetIsPlaying(true);
}

void PrepareGameModulesAsThePlayerDoes()
{
    // Includes SetIsPlaying(true), so callers need one of the two Prepare functions, not both.
    PrepareAnimationAsThePlayerDoes();
    InstallJSONSerializeModuleCallbacks();
    InstallAudioModuleCallbacks();
    InstallPhysics2DModuleCallbacks();
    InstallTextRenderingModuleCallbacks();
    InstallUIModuleCallbacks();
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

std::string WriteBundleWithDataTool(const std::string& folder, const std::string& description)
{
    const std::string input = folder + "/bundle.json";
    // The temporary stream closes at the end of the statement, so the description is complete on
    // disk before the tool reads it.
    std::ofstream(input, std::ios::binary) << description;
    const std::string errors = folder + "/errors.txt";
    // The quotes keep paths with spaces whole for the shell. Normal output is dropped and errors
    // go to a file, since std::system returns just a status.
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle '" + folder + "/bundle' '" + input +
                                "' > /dev/null 2> '" + errors + "'";
    if (std::system(command.c_str()) == 0)
        return std::string();
    const std::string written = ReadTextFile(errors);
    // A tool that fails silently still gives a text here, because an empty result means success.
    return written.empty() ? "the data tool failed" : written;
}

namespace
{
void StartRecordingDevice()
{
    RecordingGfxDevice* device = new RecordingGfxDevice();
    device->SetDynamicVBOFactory(&CountingDynamicVBO::Create);
    // Sets the same device as both the real and the current one; it is not deleted here.
    SetRealGfxDevice(device);
    SetGfxDevice(device);
}
} // namespace

bool StartBundleInProcess(const std::string& bundle, void (*startDevice)())
{
    const std::string data = bundle + "/Data";
    const std::string managed = data + "/Managed";
    RuntimeInitialize();
    // The scene loader opens "level0" and its shared assets by their plain names.
    SetCurrentDirectory(data.c_str());
    const char* const argv[] = {"player"};
    InstallInternalCallTable();
    // The order matters: if scripting does not start, the engine's initialization is not tried.
    if (!PlayerStartScriptingRuntime(managed.c_str(), managed.c_str(), 1, argv) ||
        !PlayerInitEngineNoGraphics(data.c_str(), bundle.c_str()))
        return false;
    // The device must be current before PlayerInitEngineGraphics runs; with null nothing is set
    // here.
    if (startDevice != nullptr)
        startDevice();
    if (!PlayerInitEngineGraphics())
        return false;
    LoadFirstSceneIfAllowed(false);
    return true;
}

bool StartBundleInProcess(const std::string& bundle, bool recordingDevice)
{
    // Both branches give a function pointer, so this picks the other overload and does not call
    // itself.
    return StartBundleInProcess(bundle, recordingDevice ? &StartRecordingDevice : nullptr);
}
