/*
 * Builds the game's root and level objects in code and answers their engine calls with functions
 * that append text lines to one record. SetUp makes the scripting manager first, then the data,
 * the input and the slots, and TearDown starts by dropping the tweens. A test builds a scene,
 * moves the clock with Step and reads the lines with TakeRecord. The statics of the bootstrap and
 * the loader outlive their objects, so they are cleared at both ends of a test and by ClearScene.
 */
#include "Tests/Game/LevelFlowFixture.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweensImage.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"
#include "Game/AllPictureData.h"
#include "Game/BackKeyHandler.h"
#include "Game/GameImage.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

namespace
{
std::vector<std::string> s_Record;
// The name given for the active scene, whatever handle is asked about. BuildRoot sets it before
// the root wakes; a recorded load does not change it.
std::string s_ActiveScene;
int32_t s_FrameRate = 0;

std::string Utf8(ScriptingStringPtr text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

void SetFrameRate(int32_t rate)
{
    s_FrameRate = rate;
}

void KeepObject(ScriptingObjectPtr object)
{
    s_Record.push_back("kept " + Utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(object))));
}

void ActiveScene(void* scene)
{
    static_cast<VuruzEngine_SceneManagement_Scene*>(scene)->m_Handle = 1;
}

ScriptingStringPtr SceneName(int32_t)
{
    return scripting_string_new(s_ActiveScene.c_str());
}

// A load by name is recorded as load ChapterMenu, one by index, where the name is null, as load #
// and the index. The null result means that no operation is handed back and no scene really
// changes.
ScriptingObjectPtr LoadScene(ScriptingStringPtr name, int32_t buildIndex, void*, ScriptingBool)
{
    s_Record.push_back(name != nullptr ? "load " + Utf8(name) : "load #" + std::to_string(buildIndex));
    return nullptr;
}

void SetBool(ScriptingObjectPtr, ScriptingStringPtr name, ScriptingBool value)
{
    s_Record.push_back("bool " + Utf8(name) + (value ? " on" : " off"));
}

void SetTrigger(ScriptingObjectPtr, ScriptingStringPtr name)
{
    s_Record.push_back("trigger " + Utf8(name));
}

ScriptingBool AnalyticsReady()
{
    return true;
}

int32_t SendNamed(ScriptingStringPtr name)
{
    s_Record.push_back("event " + Utf8(name));
    return 0;
}

// Records nothing, since CreateData has already written the event's name.
int32_t SendData(ScriptingObjectPtr)
{
    return 0;
}

intptr_t CreateData(ScriptingObjectPtr, ScriptingStringPtr name)
{
    s_Record.push_back("event " + Utf8(name));
    return 1;
}

void DestroyData(intptr_t) {}

// Parameters are accepted but left out of the record, so tests of the flow see only event names.
ScriptingBool AddText(ScriptingObjectPtr, ScriptingStringPtr, ScriptingStringPtr)
{
    return true;
}

ScriptingBool AddNumber(ScriptingObjectPtr, ScriptingStringPtr, double)
{
    return true;
}

// Every slot the flow reaches, for the life of the fixture.
struct Slots
{
    ScopedInternalCallSlot<Binding::Application_set_targetFrameRate> frameRate{&SetFrameRate};
    ScopedInternalCallSlot<Binding::Object_DontDestroyOnLoad> keep{&KeepObject};
    ScopedInternalCallSlot<Binding::SceneManagement_SceneManager_GetActiveScene_Injected> active{&ActiveScene};
    ScopedInternalCallSlot<Binding::SceneManagement_Scene_GetNameInternal> name{&SceneName};
    ScopedInternalCallSlot<Binding::SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal_Injected> load{
        &LoadScene};
    ScopedInternalCallSlot<Binding::Animator_SetBoolString> setBool{&SetBool};
    ScopedInternalCallSlot<Binding::Animator_SetTriggerString> setTrigger{&SetTrigger};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_IsInitialized> ready{&AnalyticsReady};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEventName> sendName{&SendNamed};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEvent> send{&SendData};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Create> create{&CreateData};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Destroy> destroy{&DestroyData};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddString> addString{&AddText};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddDouble> addDouble{&AddNumber};
};
// Held through a pointer so that SetUp and TearDown decide when the slots are filled and released,
// not the start and end of the process.
std::unique_ptr<Slots> s_Slots;

// Makes only the managed object, with no native animator behind it. That is enough while SetBool
// and SetTrigger answer its calls.
VuruzEngine_Animator* BareAnimator()
{
    return reinterpret_cast<VuruzEngine_Animator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Animator)));
}

void ForgetBehaviours()
{
    // Left as they are, these would go on naming scripts of a destroyed scene. The scene manager's
    // statics are put back to their defaults as a whole.
    VO2ROD_STATICS(Game_GameBootstrap)->s_Instance = nullptr;
    VO2ROD_STATICS(Game_SceneLoader)->s_Instance = nullptr;
    *VO2ROD_STATICS(VuruzEngine_SceneManagement_SceneManager) = VuruzEngine_SceneManagement_SceneManager_StaticFields();
}
} // namespace

void LevelFlowFixture::SetUp()
{
    ClockedBehaviourFixture::SetUp();
    // A failed assertion in the base class leaves only its own SetUp, so the failure has to be
    // looked for here before anything is built on it.
    if (HasFatalFailure())
        return;
    // The numbers run parallel to the image names, one for each, so an added image needs a number
    // at the same place.
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE, VUZ_GAME_IMAGE,
                            VUZ_AUDIO_MODULE_IMAGE, VUZ_ANIMATION_MODULE_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_TWEENS_IMAGE,
                            VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE},
                           {0, 2, 0, 0, 0, 0, 0, 0, 2, 2}));
    m_Data.Begin();
    // Set before a scene is built, because the scripts look up the chapter and music of a level in
    // this table.
    m_Data.SetResource(kPictureTableResourcePath, GameData::LevelTable());
    m_Input.reset(new TestInputManagerScope());
    s_Record.clear();
    s_FrameRate = 0;
    s_Slots.reset(new Slots());
    ForgetBehaviours();
}

void LevelFlowFixture::TearDown()
{
    // Tweens still running go first, while the objects and classes they may refer to exist.
    TweenManager::Get().Clear();
    s_Slots.reset();
    ForgetBehaviours();
    // The data ends while the scripting manager is still up, so this must stay ahead of the base
    // class's TearDown.
    m_Data.End();
    ClockedBehaviourFixture::TearDown();
    m_Input.reset();
}

void LevelFlowFixture::BuildScene(const std::string& sceneName, bool unlockAllSetting, ScriptingClassPtr levelClass)
{
    // The root is awake before the level's scripts are loaded, so they find the bootstrap and the
    // loader. The references below are filled in after loading, which is early enough for code
    // that runs at the next Step but not for code that runs during the load.
    BuildRoot(sceneName, unlockAllSetting);
    GameObject& level = NewGameObject("Level");
    m_Manager = reinterpret_cast<Game_LevelManager*>(
        GetOrCreateScriptingWrapper(Load(level, VO2ROD_CLASS(Game_LevelManager))));
    m_Manager->clearAnimator = BareAnimator();
    m_Manager->transitionAnimator = BareAnimator();
    // A given levelClass must derive from Game_LevelSceneController, as the result is read as that
    // type without a check.
    m_Level = reinterpret_cast<Game_LevelSceneController*>(
        GetOrCreateScriptingWrapper(Load(level, levelClass != nullptr ? levelClass : VO2ROD_CLASS(Game_LevelSceneController))));
    auto* back = reinterpret_cast<Game_BackKeyHandler*>(
        GetOrCreateScriptingWrapper(Load(level, VO2ROD_CLASS(Game_BackKeyHandler))));
    back->levelManager = m_Manager;
}

void LevelFlowFixture::BuildRoot(const std::string& sceneName, bool unlockAllSetting)
{
    s_ActiveScene = sceneName;
    // Created inactive so that the scripts do not wake before the setting and the keep-alive list
    // are in place; SetActive at the end wakes them.
    GameObject& root = NewGameObject("Root", false);
    m_RootId = root.GetInstanceID();
    m_Bootstrap = reinterpret_cast<Game_GameBootstrap*>(
        GetOrCreateScriptingWrapper(Load(root, VO2ROD_CLASS(Game_GameBootstrap))));
    m_Loader =
        reinterpret_cast<Game_SceneLoader*>(GetOrCreateScriptingWrapper(Load(root, VO2ROD_CLASS(Game_SceneLoader))));
    m_Bootstrap->unlockAllSetting = unlockAllSetting;
    // The array has one element, the root itself. A new array holds null, so the element is
    // written before the root wakes.
    m_Bootstrap->keepAlive = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Object), sizeof(ScriptingObject*), 1);
    *static_cast<ScriptingObject**>(scripting_array_element_address(m_Bootstrap->keepAlive, sizeof(ScriptingObject*),
                                                                    0)) = GetOrCreateScriptingWrapper(&root);
    root.SetActive(true);
}

void LevelFlowFixture::ClearScene()
{
    // Destroying one object can take others with it, so each id is looked up afresh and skipped
    // when it no longer resolves; a stored pointer could be dangling by then.
    for (int32_t id : m_GameObjects)
        if (Object* gameObject = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(gameObject, false);
    m_GameObjects.clear();
    ForgetBehaviours();
}

std::vector<std::string> LevelFlowFixture::TakeRecord()
{
    std::vector<std::string> record;
    // The swap hands over the lines and leaves the record empty, so a second call returns only
    // what has happened since the first.
    record.swap(s_Record);
    return record;
}

void LevelFlowFixture::Note(const std::string& line)
{
    s_Record.push_back(line);
}

// The animator records nothing itself; its lines come from the slots filled in SetUp. They do not
// say which animator was meant, so two of them in a scene cannot be told apart.
VuruzEngine_Animator* LevelFlowFixture::RecordingAnimator()
{
    return BareAnimator();
}

// Gives 0 until the flow sets a rate, because SetUp puts the value back before each test.
int32_t LevelFlowFixture::TargetFrameRate()
{
    return s_FrameRate;
}
