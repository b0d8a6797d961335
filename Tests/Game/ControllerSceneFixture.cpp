#include "Tests/Game/ControllerSceneFixture.h"
#include <map>
#include <memory>
#include <sstream>
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/Game/SceneTween.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
std::string Utf8(ScriptingStringPtr text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

void SetFloat(ScriptingObjectPtr, ScriptingStringPtr name, float value)
{
    std::ostringstream line;
    line << "float " << Utf8(name) << " " << value;
    LevelFlowFixture::Note(line.str());
}

void Play(ScriptingObjectPtr, int32_t hash, int32_t, float)
{
    LevelFlowFixture::Note("play " + std::to_string(hash));
}

// Integer parameters are kept per name (one animator's worth), so a script reads back what it set.
std::map<std::string, int32_t> s_Integers;

void SetInteger(ScriptingObjectPtr, ScriptingStringPtr name, int32_t value)
{
    s_Integers[Utf8(name)] = value;
    LevelFlowFixture::Note("int " + Utf8(name) + " " + std::to_string(value));
}

int32_t GetInteger(ScriptingObjectPtr, ScriptingStringPtr name)
{
    return s_Integers[Utf8(name)];
}

struct Slots
{
    ScopedInternalCallSlot<Binding::Animator_SetIntegerString> setInteger{&SetInteger};
    ScopedInternalCallSlot<Binding::Animator_GetIntegerString> getInteger{&GetInteger};
    ScopedInternalCallSlot<Binding::Animator_SetFloatString> setFloat{&SetFloat};
    ScopedInternalCallSlot<Binding::Animator_Play> play{&Play};
};
std::unique_ptr<Slots> s_Slots;
} // namespace

void ControllerSceneFixture::SetUp()
{
    LevelFlowFixture::SetUp();
    if (HasFatalFailure())
        return;
    s_Slots.reset(new Slots());
    s_Integers.clear();
    SoundRecording_SetEnabled(true);
}

void ControllerSceneFixture::TearDown()
{
    SoundRecording_SetEnabled(false);
    s_Slots.reset();
    LevelFlowFixture::TearDown();
}

void ControllerSceneFixture::StartScene()
{
    TweenManager::Get().Clear();
    Load(NewGameObject("Tween Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
    Step();
    TakeRecord();
    SoundRecording_Take();
}

VuruzEngine_Transform* ControllerSceneFixture::NewTransform(const char* name, float x, float y)
{
    auto* transform = Wrapper<VuruzEngine_Transform>(*NewGameObject(name).QueryComponent<Transform>());
    Transform_set_position(transform, VuruzEngine_Vector3{x, y, 0.0f});
    return transform;
}

Tweens_TweenAnimation* ControllerSceneFixture::NewSceneTween(GameObject& gameObject, const char* id)
{
    return SetUpSceneTween(AddScript<Tweens_TweenAnimation>(gameObject, VO2ROD_CLASS(Tweens_TweenAnimation)), id);
}

bool ControllerSceneFixture::Playing(Tweens_TweenAnimation* animation)
{
    return SceneTweenPlaying(animation);
}

ScriptingArray* ControllerSceneFixture::ObjectArray(ScriptingClassPtr klass, const std::vector<void*>& objects)
{
    ScriptingArray* array = scripting_array_new(klass, sizeof(void*), objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        *static_cast<void**>(scripting_array_element_address(array, sizeof(void*), i)) = objects[i];
    return array;
}

std::vector<std::string> ControllerSceneFixture::Sounds()
{
    std::vector<std::string> lines;
    for (const SoundRecord& sound : SoundRecording_Take())
    {
        if (sound.kind != SoundRecord::kPlay)
            continue;
        std::ostringstream line;
        line << sound.audioID;
        if (sound.volume != 1.0f || sound.delay != 0.0f || sound.startTime != 0.0f)
            line << " " << sound.volume << " " << sound.delay << " " << sound.startTime;
        lines.push_back(line.str());
    }
    return lines;
}

int ControllerSceneFixture::FramesUntilCleared(int limit)
{
    for (int frame = 1; frame <= limit; ++frame)
    {
        Step();
        for (const std::string& line : TakeRecord())
            if (line == "bool Open on")
                return frame;
    }
    return -1;
}

std::string ControllerSceneFixture::PlayLine(const char* state)
{
    return "play " + std::to_string(Animator_StringToHash(scripting_string_new(state)));
}
