/*
 * Makes the boot scene lead to a chosen level by changing data in memory. SetLinuxPlayerBootLevel
 * stores the level and hooks the engine's scene-awake callback; when the scene with build index 0
 * awakes, the hook checks that the target is in the build and writes its name into the starters.
 * The level and a done flag are shared between the two, and the flag limits the redirect to one
 * attempt per call of the setter.
 */
#include "Classes/BootLevel.h"
#include <cstring>
#include <string>
#include "Classes/LinuxPlayerOutcome.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
const char kStarterClass[] = "SceneJumpButton";
const char kStarterField[] = "targetScene";

int32_t s_Level = 0;
bool s_Done = false;

// The starters' target, set on their managed instances; the number of starters changed.
int32_t PointStartersAt(const std::string& scene)
{
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindObjectsOfType(MonoBehaviour::GetStaticType(), behaviours, true);
    int32_t changed = 0;
    for (Object* object : behaviours)
    {
        const MonoBehaviour* behaviour = static_cast<const MonoBehaviour*>(object);
        ScriptingClassPtr klass = behaviour->GetClass();
        ScriptingObjectPtr instance = behaviour->GetInstance();
        // A behaviour without a class or a managed instance is passed over before its class name
        // is read.
        if (klass == nullptr || instance == nullptr || std::strcmp(scripting_class_get_name(klass), kStarterClass) != 0)
            continue;
        // Looked up on each class found. The new string reference is then stored in the instance's
        // memory at the field's offset, so the field must be a string reference.
        ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, kStarterField);
        if (field == nullptr)
            continue;
        *reinterpret_cast<ScriptingStringPtr*>(reinterpret_cast<char*>(instance) + scripting_field_get_offset(field)) =
            scripting_string_new(scene.c_str());
        ++changed;
    }
    return changed;
}

// The first scene to awake is the boot scene; later loads are the game's own.
void RedirectBootScene(int32_t handle, AwakeFromLoadQueue*, int32_t)
{
    if (s_Level == 0 || s_Done)
        return;
    RuntimeScene* scene = GetSceneManager().GetSceneByHandle(handle);
    // Scenes with another build index return before s_Done is set, so the hook keeps waiting for
    // the boot scene.
    if (scene == nullptr || scene->GetBuildIndex() != 0)
        return;
    // Set before the checks below, so a failed redirect is recorded once and not tried again if
    // the boot scene awakes later.
    s_Done = true;
    const std::string option = "--level " + std::to_string(s_Level);
    const std::string target = "Level" + std::to_string(s_Level);
    BuildSettings* build = GetBuildSettingsPtr();
    // Level 3 looks for a scene named "Level3"; a negative index means the build does not list it.
    if (build == nullptr || build->GetSceneIndex(target.c_str()) < 0)
    {
        RecordLinuxPlayerFailure(option + ": the build has no scene " + target);
        return;
    }
    if (PointStartersAt(target) == 0)
    {
        RecordLinuxPlayerFailure(option + ": the boot scene has no " + kStarterClass + " to start " + target);
        return;
    }
    SystemLog("%s: the boot scene starts %s", option.c_str(), target.c_str());
}
} // namespace

void SetLinuxPlayerBootLevel(int32_t level)
{
    s_Level = level;
    // Arms the redirect again for the new level. The hook stays registered when the level goes
    // back to 0, and then returns at its first test.
    s_Done = false;
    CallbackArray<int32_t, AwakeFromLoadQueue*, int32_t>& awoken = GetGlobalCallbacks().afterSceneAwake;
    if (level != 0 && !awoken.IsRegistered(&RedirectBootScene))
        awoken.Register(&RedirectBootScene);
}
