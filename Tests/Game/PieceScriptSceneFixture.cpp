/*
 * Builds a touch scene on a hand-moved clock and writes what the scripts in it do into one list of
 * text lines. The list is fed by replaced animator and sprite setters, by the touch sound
 * callbacks and by a level script that notes the operations called on it. Sounds of the toolkit
 * wait in its own recording and join the list when a level operation is noted or the record is
 * taken. The state is file-wide, so it is emptied in SetUp, and tests run frames through Step,
 * which moves the clock before each one.
 */
#include "Tests/Game/PieceScriptSceneFixture.h"
#include <map>
#include "Game/GameImage.h"
#include "Game/TouchSounds.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/VuruzEngine/CoreModule/InternalCallSlot.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
std::vector<std::string> s_Record;
// Names by object address, filled by NewBare and read by LabelOf. The addresses mean nothing once
// the scene is gone, so TearDown clears them.
std::map<ScriptingObject*, std::string> s_Labels;
int32_t s_CatchCount = 0;
// In seconds. It moves by 1/16, a binary fraction, so 16 steps from 100 give exactly 101 and tests
// can rely on exact frame counts.
double s_Now = 0.0;

double Clock()
{
    return s_Now;
}

std::string Utf8(ScriptingStringPtr text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

// Objects that NewBare did not make all share the fallback, sprites too, so a test that must tell
// two of them apart has to label them.
std::string LabelOf(ScriptingObjectPtr animator)
{
    const auto found = s_Labels.find(animator);
    return found != s_Labels.end() ? found->second : "animator";
}

void SetBool(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingBool value)
{
    s_Record.push_back(LabelOf(self) + " bool " + Utf8(name) + (value ? " on" : " off"));
}

void SetFloat(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    s_Record.push_back(LabelOf(self) + " float " + Utf8(name) + " " + std::to_string(value));
}

void SetTrigger(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    s_Record.push_back(LabelOf(self) + " trigger " + Utf8(name));
}

void SetSprite(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    s_Record.push_back(LabelOf(self) + " sprite " + (sprite != nullptr ? LabelOf(sprite) : "null"));
}

// While this object lives, the four setters lead to the recorders above instead of the engine, so
// scripts can call them on managed objects without a native side, such as those of NewBare.
struct Slots
{
    ScopedInternalCallSlot<Binding::SpriteRenderer_set_sprite> setSprite{&SetSprite};
    ScopedInternalCallSlot<Binding::Animator_SetBoolString> setBool{&SetBool};
    ScopedInternalCallSlot<Binding::Animator_SetFloatString> setFloat{&SetFloat};
    ScopedInternalCallSlot<Binding::Animator_SetTriggerString> setTrigger{&SetTrigger};
};
std::unique_ptr<Slots> s_Slots;

void StopSound(ScriptingString* audioId)
{
    s_Record.push_back("stop " + Utf8(audioId));
}

void PlaySound(ScriptingString* audioId)
{
    s_Record.push_back("sound " + Utf8(audioId));
}

// Moves the toolkit's pending sounds into the record in the wording of PlaySound and StopSound, so
// a test need not know which route a sound took. Other kinds of sound record are dropped.
void TakeSounds()
{
    for (const SoundRecord& sound : SoundRecording_Take())
        if (sound.kind == SoundRecord::kPlay)
            s_Record.push_back("sound " + sound.audioID);
        else if (sound.kind == SoundRecord::kStop)
            s_Record.push_back("stop " + sound.audioID);
}

// The recording main script: every operation a piece may call on its level.
struct PieceSceneTests_Level
{
    // Must stay the first member: NewLevel hands the script out as a Game_LevelSceneController by
    // a plain cast.
    Game_LevelSceneController base;
    VuruzEngine_GameObject* blockingObject;
};

void Heard(const std::string& line)
{
    // Fetched first, so that a toolkit sound played before the call stands above the call's line
    // and not below it.
    TakeSounds();
    s_Record.push_back("level " + line);
}

void Level_Start(PieceSceneTests_Level*) {}
void Level_ClearLevelAfter(PieceSceneTests_Level*, float seconds)
{
    // to_string gives six decimals: 2 becomes "2.000000", then "2." without its zeros, then "2"
    // without the point, while 0.5 ends as "0.5". The point stops the erasing, so 10 keeps its own
    // zero.
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    Heard("ClearAfter " + text);
}
void Level_ClearPieces(PieceSceneTests_Level*)
{
    Heard("ClearPieces");
}
void Level_AllDropped(PieceSceneTests_Level*)
{
    Heard("AllDropped");
}
void Level_ItemCaught(PieceSceneTests_Level*)
{
    Heard("ItemCaught");
}
void Level_Arrived(PieceSceneTests_Level*)
{
    Heard("Arrived");
}
void Level_ReleaseAll(PieceSceneTests_Level*)
{
    Heard("ReleaseAll");
}
void Level_ZoneDone(PieceSceneTests_Level*)
{
    Heard("ZoneDone");
}
void Level_WalkerTapped(PieceSceneTests_Level*, ScriptingObject* walker)
{
    Heard(std::string("WalkerTapped ") + (walker != nullptr ? "walker" : "null"));
}
void Level_Caught(PieceSceneTests_Level*)
{
    Heard("Caught");
}
void Level_ResetCatches(PieceSceneTests_Level*)
{
    Heard("ResetCatches");
}
void Level_PiecePlaced(PieceSceneTests_Level*, int32_t kind)
{
    Heard("PiecePlaced " + std::to_string(kind));
}
void Level_StepDone(PieceSceneTests_Level*)
{
    Heard("StepDone");
}
void Level_Grabbed(PieceSceneTests_Level*, ScriptingObject* piece)
{
    Heard("Grabbed " + Utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(piece))));
}
// Writes no line, so a piece may ask for the count without changing the record.
int32_t Level_get_CatchCount(PieceSceneTests_Level*)
{
    return s_CatchCount;
}
} // namespace

VO2ROD_DECLARE_CLASS(PieceSceneTests_Level);
VO2ROD_CLASS_BEGIN(PieceSceneTests_Level, VUZ_BEHAVIOUR_TEST_IMAGE, "PieceSceneTests", "Level",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    VO2ROD_FIELD(blockingObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Start", Level_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ClearLevelAfter", Level_ClearLevelAfter, "System.Void", "System.Single", op);
    VO2ROD_METHOD("ClearPieces", Level_ClearPieces, "System.Void", "", op);
    VO2ROD_METHOD("AllDropped", Level_AllDropped, "System.Void", "", op);
    VO2ROD_METHOD("ItemCaught", Level_ItemCaught, "System.Void", "", op);
    VO2ROD_METHOD("Arrived", Level_Arrived, "System.Void", "", op);
    VO2ROD_METHOD("ReleaseAll", Level_ReleaseAll, "System.Void", "", op);
    VO2ROD_METHOD("ZoneDone", Level_ZoneDone, "System.Void", "", op);
    VO2ROD_METHOD("WalkerTapped", Level_WalkerTapped, "System.Void", "System.Object", op);
    VO2ROD_METHOD("Caught", Level_Caught, "System.Void", "", op);
    VO2ROD_METHOD("ResetCatches", Level_ResetCatches, "System.Void", "", op);
    VO2ROD_METHOD("PiecePlaced", Level_PiecePlaced, "System.Void", "System.Int32", op);
    VO2ROD_METHOD("StepDone", Level_StepDone, "System.Void", "", op);
    VO2ROD_METHOD("Grabbed", Level_Grabbed, "System.Void", "VuruzEngine.MonoBehaviour", op);
    VO2ROD_METHOD("get_CatchCount", Level_get_CatchCount, "System.Int32", "", op | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

void PieceScriptSceneFixture::SetUp()
{
    s_Now = 100.0;
    SetTimeSinceStartupFunction(&Clock);
    TouchSceneFixture::SetUp();
    if (HasFatalFailure())
        return;
    // The second list runs parallel to the first, one number per image, ten of each. An image
    // added to one needs its entry at the same place in the other.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                              VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_AUDIO_MODULE_IMAGE,
                                              VUZ_ANIMATION_MODULE_IMAGE, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE,
                                              VUZ_TWEENS_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_GAME_IMAGE},
                                             {0, 2, 0, 2, 2, 2, 2, 0, 0, 0}));
    s_Slots.reset(new Slots());
    GetTouchSounds() = TouchSounds{&PlaySound, &StopSound};
    SoundRecording_SetEnabled(true);
    SoundRecording_Take();
    s_Record.clear();
    s_Labels.clear();
    s_CatchCount = 0;
    m_Time->ResetTime(true);
    // Past the first frames, whose deltas are not yet the clock's.
    Step(3);
    s_Record.clear();
}

void PieceScriptSceneFixture::TearDown()
{
    // The scene goes first, while the setters and the clock are still replaced, so calls that
    // scripts make on the way out still reach the recorders.
    TouchSceneFixture::TearDown();
    SoundRecording_SetEnabled(false);
    s_Slots.reset();
    s_Labels.clear();
    SetTimeSinceStartupFunction(nullptr);
}

void PieceScriptSceneFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // Moved before the frame runs, so that the frame sees a delta of 1/16 s.
        s_Now += kFrameSeconds;
        TouchSceneFixture::Step();
    }
}

Game_LevelSceneController* PieceScriptSceneFixture::NewLevel()
{
    return AddScript<Game_LevelSceneController>(NewGameObject("Level"), VO2ROD_CLASS(PieceSceneTests_Level));
}

VuruzEngine_Animator* PieceScriptSceneFixture::NewAnimator(const char* label)
{
    return reinterpret_cast<VuruzEngine_Animator*>(NewBare(VO2ROD_CLASS(VuruzEngine_Animator), label));
}

ScriptingObject* PieceScriptSceneFixture::NewBare(ScriptingClass* klass, const char* label)
{
    ScriptingObject* object = scripting_object_new(klass);
    s_Labels[object] = label;
    return object;
}

ScriptingObject* PieceScriptSceneFixture::Managed(Object* component)
{
    return GetOrCreateScriptingWrapper(component);
}

std::vector<std::string> PieceScriptSceneFixture::Take()
{
    // Picks up toolkit sounds played since the last level call, which would otherwise turn up in a
    // later take.
    TakeSounds();
    std::vector<std::string> record;
    record.swap(s_Record);
    return record;
}

int32_t& PieceScriptSceneFixture::CatchCount()
{
    return s_CatchCount;
}
