/*
 * Builds a small scene around one level and records what game pieces do, so tests can compare
 * plain text lines. Animator and sprite calls are caught through replaced internal call slots,
 * touch sounds through function hooks, toolkit sounds through the toolkit's recording, and calls
 * to the level through PieceTests_Level, whose methods mostly just note their name. The lines meet
 * in s_SceneRecord, which Take hands out, while narrower lists serve Sounds, ToolkitSounds and
 * MainCalls. SetUp must save the earlier slot functions before it installs its own, and TearDown
 * clears the scene while the replacements are still in place.
 */
#include "Tests/Game/PieceSceneFixture.h"
#include <map>
#include <memory>
#include <sstream>
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Game/SceneTween.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "Game/GridSlot.h"
#include "Game/MemoryCard.h"
#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Game/SwipeDetector.h"
#include "Tests/Game/TouchSceneFixture.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"

namespace
{
// Touch sounds alone, as heard through the two GetTouchSounds hooks; toolkit sounds go to
// s_Toolkit instead.
std::vector<std::string> s_Sounds;
// One timeline for animator, sprite, sound and level lines, for tests that care about order across
// these sources.
std::vector<std::string> s_SceneRecord;
std::vector<SoundRecord> s_Toolkit; // taken from the recording, not yet handed out
// Keyed by raw managed pointers. SetUp and TearDown both empty it, since an old key could
// otherwise name an unrelated object that later gets the same address.
std::map<ScriptingObject*, std::string> s_Labels;
// What the level's get_CatchCount answers; a test sets it through the reference from CatchCount().
int32_t s_CatchCount = 0;

std::string Utf8(ScriptingStringPtr text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

// The sound toolkit's calls so far join the scene record, in order with what follows.
void TakeToolkitSounds()
{
    for (const SoundRecord& sound : SoundRecording_Take())
    {
        // Each record is kept for ToolkitSounds whatever its kind, but only plays and stops add a
        // scene line.
        s_Toolkit.push_back(sound);
        if (sound.kind == SoundRecord::kPlay)
            s_SceneRecord.push_back("sound " + sound.audioID);
        else if (sound.kind == SoundRecord::kStop)
            s_SceneRecord.push_back("stop " + sound.audioID);
    }
}

void PlaySound(ScriptingString* audioId)
{
    // The two lists word a play differently: for an id of Tap, Sounds() gives "play Tap" and
    // Take() gives "sound Tap", the same form as a toolkit play.
    s_Sounds.push_back("play " + Utf8(audioId));
    s_SceneRecord.push_back("sound " + Utf8(audioId));
}

void StopSound(ScriptingString* audioId)
{
    s_Sounds.push_back("stop " + Utf8(audioId));
    s_SceneRecord.push_back("stop " + Utf8(audioId));
}

// Unknown objects fall back to "animator", which could also be a real label, so callers that must
// tell the two apart ask through labelled.
std::string LabelOf(ScriptingObjectPtr object, bool* labelled = nullptr)
{
    const auto found = s_Labels.find(object);
    if (labelled != nullptr)
        *labelled = found != s_Labels.end();
    return found != s_Labels.end() ? found->second : "animator";
}

// Takes the place of the engine call and never forwards it, so an animator's real state doesn't
// change. The level flow record gets the bare line, the scene record the same line with the label
// in front, such as "catcher bool Open on".
void SetBool(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingBool value)
{
    const std::string line = "bool " + Utf8(name) + (value ? " on" : " off");
    LevelFlowFixture::Note(line);
    s_SceneRecord.push_back(LabelOf(self) + " " + line);
}

void SetTrigger(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    const std::string line = "trigger " + Utf8(name);
    LevelFlowFixture::Note(line);
    s_SceneRecord.push_back(LabelOf(self) + " " + line);
}

// The functions that answered before SetUp installed the recorders. They have to be read first, or
// forwarding would call the recorder again without end.
Binding::Animator_SetFloatString::Pointer s_EngineSetFloat = nullptr;
Binding::SpriteRenderer_set_sprite::Pointer s_EngineSetSprite = nullptr;

// Labelled objects have no native side: they are only recorded.
void SetFloat(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    bool labelled = false;
    // std::to_string prints six decimals, so 0.5 is recorded as 0.500000. The line is written for
    // unlabelled objects too, before the call goes on to the engine.
    s_SceneRecord.push_back(LabelOf(self, &labelled) + " float " + Utf8(name) + " " + std::to_string(value));
    if (!labelled)
        s_EngineSetFloat(self, name, value);
}

void SetSprite(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    bool labelled = false;
    const std::string label = LabelOf(self, &labelled);
    // Unlike SetFloat, a call on an unlabelled renderer leaves no line and is just passed on.
    if (!labelled)
        return s_EngineSetSprite(self, sprite);
    s_SceneRecord.push_back(label + " sprite " + (sprite != nullptr ? LabelOf(sprite) : "null"));
}

// Groups the four replacements so that a single pointer controls them: they last from SetUp until
// TearDown resets it, longer than any one function's scope.
struct Slots
{
    ScopedInternalCallSlot<Binding::SpriteRenderer_set_sprite> setSprite{&SetSprite};
    ScopedInternalCallSlot<Binding::Animator_SetBoolString> setBool{&SetBool};
    ScopedInternalCallSlot<Binding::Animator_SetFloatString> setFloat{&SetFloat};
    ScopedInternalCallSlot<Binding::Animator_SetTriggerString> setTrigger{&SetTrigger};
};
std::unique_ptr<Slots> s_Slots;

// Takes void* because callers pass typed wrappers and plain ScriptingObject pointers alike. Both
// are treated as engine objects, so pass nothing else.
std::string NameOf(void* object)
{
    ScriptingString* name = EngineObject_get_name(static_cast<VuruzEngine_Object*>(object));
    return name != nullptr ? scripting_string_to_utf8(name) : "<none>";
}

// Pulls pending toolkit sounds first, so a sound played before a level call also stands before it
// in the scene record. The "main " prefix is what MainCalls later filters on.
void Note(const std::string& line)
{
    TakeToolkitSounds();
    LevelFlowFixture::Note("main " + line);
    s_SceneRecord.push_back("level " + line);
}

void Level_DestroyDoomed(PieceTests_Level*)
{
    Note("DestroyDoomed");
}
void Level_Finish(PieceTests_Level* self)
{
    Note("Finish");
    // Goes straight to the controller's function, so this starts a real clear after two seconds,
    // whereas the ClearLevelAfter method registered below only writes a line.
    LevelSceneController_ClearLevelAfter(&self->base, 2.0f);
}
void Level_Select(PieceTests_Level* self, Game_GridTile* tile)
{
    self->selected = tile;
}
void Level_Deselect(PieceTests_Level* self)
{
    self->selected = nullptr;
}
void Level_OnCellTapped(PieceTests_Level* self, Game_GridSlot* slot)
{
    // Passes on whatever Select stored last, which is null after Deselect or when nothing was
    // selected.
    GridSlot_TakeTile(slot, self->selected);
}
void Level_OnCardTapped(PieceTests_Level*, int32_t id, Game_MemoryCard* card)
{
    Note("OnCardTapped " + std::to_string(id) + " " + NameOf(card));
}
void Level_AddPaint(PieceTests_Level*, ScriptingString* key)
{
    Note("AddPaint " + scripting_string_to_utf8(key));
}
void Level_StepTo(PieceTests_Level* self)
{
    // Reads the field at the time of the call, so the line shows whether the piece set step
    // beforehand.
    Note("StepTo " + std::to_string(self->step));
}
void Level_BringToFront(PieceTests_Level*, ScriptingObject* renderer, ScriptingObject* transform)
{
    Note("BringToFront " + NameOf(renderer) + " " + NameOf(transform));
}
void Level_OnPieceReleased(PieceTests_Level*)
{
    Note("OnPieceReleased");
}

// One instantiation per name gives each registered method its own function without a body written
// for each. The argument must be a named array with static storage, such as the constants below,
// because C++ doesn't accept a string literal there.
template <const char* name>
void Heard(PieceTests_Level*)
{
    Note(name);
}
// Same scheme with the argument after the name: PiecePlaced called with 3 is noted as "PiecePlaced
// 3".
template <const char* name>
void HeardInt(PieceTests_Level*, int32_t value)
{
    Note(std::string(name) + " " + std::to_string(value));
}
template <const char* name>
void HeardObject(PieceTests_Level*, ScriptingObject* object)
{
    Note(std::string(name) + " " + NameOf(object));
}
// The toolkit sounds played before the step are taken, so the test sees the order.
void Level_Step(PieceTests_Level*)
{
    // After two toolkit plays the line reads "Step after 2 sounds". Stops count as well. Clearing
    // the list means that ToolkitSounds won't return these again, though their scene lines stay.
    TakeToolkitSounds();
    const size_t sounds = s_Toolkit.size();
    s_Toolkit.clear();
    Note("Step after " + std::to_string(sounds) + " sounds");
}
void Level_FaceChosen(PieceTests_Level*, int32_t value, int32_t kind)
{
    Note("FaceChosen " + std::to_string(value) + " " + std::to_string(kind));
}
void Level_Swap(PieceTests_Level* self, ScriptingObject* a, ScriptingObject* b)
{
    // Stays set until the test clears it, as SwapFinished is only noted and changes no field.
    self->swapping = true;
    Note("Swap " + NameOf(a) + " " + NameOf(b));
}
// A null array or an index outside it gives null: with three places, 0 to 2 are valid while -1 and
// 3 return null.
ScriptingObject* Place(ScriptingArray* places, int32_t index)
{
    if (places == nullptr || index < 0 || index >= scripting_array_length32(places))
        return nullptr;
    return *static_cast<ScriptingObject**>(scripting_array_element_address(places, sizeof(void*), index));
}
ScriptingObject* Level_SlotPlace(PieceTests_Level* self, int32_t index)
{
    return Place(self->slotPlaces, index);
}
ScriptingObject* Level_FinalPlace(PieceTests_Level* self, int32_t index)
{
    return Place(self->finalPlaces, index);
}

// Each text becomes the recorded line, and the registrations below repeat it as the method name,
// so change both together.
constexpr char kStirDone[] = "StirDone";
constexpr char kRubDone[] = "RubDone";
constexpr char kBoardCleared[] = "BoardCleared";
constexpr char kCheckColors[] = "CheckColors";
constexpr char kCheckTiles[] = "CheckTiles";
constexpr char kCheckOutlines[] = "CheckOutlines";
constexpr char kPlayFlipSoundOnce[] = "PlayFlipSoundOnce";
constexpr char kFlipped[] = "Flipped";
constexpr char kPiecePlaced[] = "PiecePlaced";
constexpr char kItemLanded[] = "ItemLanded";
constexpr char kToggleLight[] = "ToggleLight";
constexpr char kStepDone[] = "StepDone";
constexpr char kSwapFinished[] = "SwapFinished";
constexpr char kGrabbed[] = "Grabbed";
constexpr char kItemTapped[] = "ItemTapped";
void Level_OnPlaced(PieceTests_Level*)
{
    Note("OnPlaced");
}
float Level_LandingHeight(PieceTests_Level*, ScriptingObject* transform)
{
    Note("LandingHeight " + NameOf(transform));
    // A fixed answer, so a test knows the landing height whatever transform the piece passes.
    return -2.0f;
}
void Level_ClearLevelAfter(PieceTests_Level*, float seconds)
{
    // Trims the six decimals: 2.500000 becomes 2.5, and 2.000000 becomes "2." and then 2. The
    // search stops at the point, so zeros before it, as in 10, survive.
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    Note("ClearAfter " + text);
}
void Level_WalkerTapped(PieceTests_Level*, ScriptingObject* walker)
{
    // The parameter is a plain System.Object, so no engine name is read from it; only null or not
    // is noted.
    Note(std::string("WalkerTapped ") + (walker != nullptr ? "walker" : "null"));
}
int32_t Level_get_CatchCount(PieceTests_Level*)
{
    return s_CatchCount;
}
constexpr char kClearPieces[] = "ClearPieces";
constexpr char kAllDropped[] = "AllDropped";
constexpr char kItemCaught[] = "ItemCaught";
constexpr char kArrived[] = "Arrived";
constexpr char kReleaseAll[] = "ReleaseAll";
constexpr char kZoneDone[] = "ZoneDone";
constexpr char kCaught[] = "Caught";
constexpr char kResetCatches[] = "ResetCatches";
constexpr char kMoved[] = "Moved";
} // namespace

// Derives from the real level controller, so it can stand as the scene's level. The strings are
// what a lookup by name and signature sees, so a piece's call arrives only if the name and
// parameter types here agree with what it asks for.
VO2ROD_CLASS_BEGIN(PieceTests_Level, VUZ_BEHAVIOUR_TEST_IMAGE, "PieceTests", "Level",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    VO2ROD_FIELD(selected, "GridTile", kFieldAttrPrivate);
    VO2ROD_FIELD(blockingObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPublic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("DestroyDoomed", Level_DestroyDoomed, "System.Void", "", api);
    VO2ROD_METHOD("Finish", Level_Finish, "System.Void", "", api);
    VO2ROD_METHOD("Select", Level_Select, "System.Void", "GridTile", api);
    VO2ROD_METHOD("Deselect", Level_Deselect, "System.Void", "", api);
    VO2ROD_METHOD("OnCellTapped", Level_OnCellTapped, "System.Void", "GridSlot", api);
    VO2ROD_METHOD("OnCardTapped", Level_OnCardTapped, "System.Void", "System.Int32,MemoryCard", api);
    VO2ROD_METHOD("AddPaint", Level_AddPaint, "System.Void", "System.String", api);
    VO2ROD_METHOD("StepTo", Level_StepTo, "System.Void", "", api);
    VO2ROD_METHOD("BringToFront", Level_BringToFront, "System.Void", "VuruzEngine.SpriteRenderer,VuruzEngine.Transform",
                  api);
    VO2ROD_METHOD("OnPieceReleased", Level_OnPieceReleased, "System.Void", "", api);
    VO2ROD_FIELD(revealDistance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(colors, "VuruzEngine.Color[]", kFieldAttrPublic);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", kFieldAttrPublic);
    VO2ROD_FIELD(swapping, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(locked, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(sortingCounter, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(darkNotification, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(lightNotification, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(slotPlaces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(finalPlaces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(LineOneReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(LineTwoReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_METHOD("StirDone", Heard<kStirDone>, "System.Void", "", api);
    VO2ROD_METHOD("RubDone", Heard<kRubDone>, "System.Void", "", api);
    VO2ROD_METHOD("BoardCleared", Heard<kBoardCleared>, "System.Void", "", api);
    VO2ROD_METHOD("CheckColors", Heard<kCheckColors>, "System.Void", "", api);
    VO2ROD_METHOD("CheckTiles", Heard<kCheckTiles>, "System.Void", "", api);
    VO2ROD_METHOD("CheckOutlines", Heard<kCheckOutlines>, "System.Void", "", api);
    VO2ROD_METHOD("PlayFlipSoundOnce", Heard<kPlayFlipSoundOnce>, "System.Void", "", api);
    VO2ROD_METHOD("Flipped", Heard<kFlipped>, "System.Void", "", api);
    VO2ROD_METHOD("PiecePlaced", Heard<kPiecePlaced>, "System.Void", "", api);
    // Overload of the method above; the parameter list alone tells them apart.
    VO2ROD_METHOD("PiecePlaced", HeardInt<kPiecePlaced>, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("ItemLanded", Heard<kItemLanded>, "System.Void", "", api);
    VO2ROD_METHOD("ToggleLight", Heard<kToggleLight>, "System.Void", "", api);
    VO2ROD_METHOD("StepDone", Heard<kStepDone>, "System.Void", "", api);
    VO2ROD_METHOD("SwapFinished", Heard<kSwapFinished>, "System.Void", "", api);
    VO2ROD_METHOD("Step", Level_Step, "System.Void", "", api);
    VO2ROD_METHOD("Grabbed", HeardObject<kGrabbed>, "System.Void", "VuruzEngine.MonoBehaviour", api);
    VO2ROD_METHOD("ItemTapped", HeardObject<kItemTapped>, "System.Void", "VuruzEngine.MonoBehaviour", api);
    VO2ROD_METHOD("FaceChosen", Level_FaceChosen, "System.Void", "System.Int32,System.Int32", api);
    VO2ROD_METHOD("Swap", Level_Swap, "System.Void", "VuruzEngine.MonoBehaviour,VuruzEngine.MonoBehaviour", api);
    VO2ROD_METHOD("SlotPlace", Level_SlotPlace, "VuruzEngine.Transform", "System.Int32", api);
    VO2ROD_METHOD("FinalPlace", Level_FinalPlace, "VuruzEngine.Transform", "System.Int32", api);
    VO2ROD_METHOD("OnPlaced", Level_OnPlaced, "System.Void", "", api);
    VO2ROD_METHOD("LandingHeight", Level_LandingHeight, "System.Single", "VuruzEngine.Transform", api);
    VO2ROD_METHOD("ClearLevelAfter", Level_ClearLevelAfter, "System.Void", "System.Single", api);
    VO2ROD_METHOD("ClearPieces", Heard<kClearPieces>, "System.Void", "", api);
    VO2ROD_METHOD("AllDropped", Heard<kAllDropped>, "System.Void", "", api);
    VO2ROD_METHOD("ItemCaught", Heard<kItemCaught>, "System.Void", "", api);
    VO2ROD_METHOD("Arrived", Heard<kArrived>, "System.Void", "", api);
    VO2ROD_METHOD("ReleaseAll", Heard<kReleaseAll>, "System.Void", "", api);
    VO2ROD_METHOD("ZoneDone", Heard<kZoneDone>, "System.Void", "", api);
    VO2ROD_METHOD("WalkerTapped", Level_WalkerTapped, "System.Void", "System.Object", api);
    VO2ROD_METHOD("Caught", Heard<kCaught>, "System.Void", "", api);
    VO2ROD_METHOD("ResetCatches", Heard<kResetCatches>, "System.Void", "", api);
    VO2ROD_METHOD("Moved", Heard<kMoved>, "System.Void", "", api);
    // A property getter in metadata terms: the get_ prefix and the special name flag go together.
    VO2ROD_METHOD("get_CatchCount", Level_get_CatchCount, "System.Int32", "", api | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

void PieceSceneFixture::SetUp()
{
    LevelFlowFixture::SetUp();
    if (HasFatalFailure())
        return;
    // Physics has to run before a box collider is created; TearDown mirrors this by stopping it
    // after the scene is cleared.
    m_Physics = StartFlatPhysics2D();
    ASSERT_NE(nullptr, m_Physics);
    GameObject& cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject.GetInstanceID());
    m_Camera = MakeMainCamera(cameraObject);
    // The last swipe is the program's, not the scene's.
    VO2ROD_STATICS(Game_SwipeDetector)->s_LastSwipe = kSwipeNone;
    VO2ROD_STATICS(Game_SwipeDetector)->s_CurrentMove = kSwipeNone;
    // Unlabelled objects go on to what answered before: a test's own slot, else the engine.
    s_EngineSetFloat = Binding::Animator_SetFloatString::slot.load();
    // An empty slot holds no function to forward to, so the engine's own is resolved here.
    if (s_EngineSetFloat == nullptr)
        s_EngineSetFloat = Binding::Animator_SetFloatString::Resolve();
    s_EngineSetSprite = Binding::SpriteRenderer_set_sprite::slot.load();
    if (s_EngineSetSprite == nullptr)
        s_EngineSetSprite = Binding::SpriteRenderer_set_sprite::Resolve();
    s_Slots.reset(new Slots());
    GetTouchSounds() = TouchSounds{&PlaySound, &StopSound};
    s_Sounds.clear();
    s_Labels.clear();
    s_CatchCount = 0;
    BuildScene(LevelScene(), false, LevelClass());
    // A subclass that brings its own level class gets null here, since its object doesn't have the
    // PieceTests_Level fields.
    m_Main = LevelClass() == VO2ROD_CLASS(PieceTests_Level) ? reinterpret_cast<PieceTests_Level*>(m_Level) : nullptr;
    // The manager outlives a single test, so tweens left by an earlier one are dropped before a
    // runner is added.
    TweenManager::Get().Clear();
    Load(NewGameObject("Tween Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
    SoundRecording_SetEnabled(true);
    // Runs before the first frame, so a subclass can fill in fields that scripts read when they
    // start.
    PrepareLevel();
    // The first frame's lines belong to start-up. They are taken and dropped so that a test begins
    // with empty scene, level and toolkit records.
    Step();
    TakeRecord();
    SoundRecording_Take();
    s_Toolkit.clear();
    s_SceneRecord.clear();
}

ScriptingClassPtr PieceSceneFixture::LevelClass() const
{
    return VO2ROD_CLASS(PieceTests_Level);
}

void PieceSceneFixture::TearDown()
{
    GetTouchSounds() = TouchSounds{nullptr, nullptr};
    SoundRecording_SetEnabled(false);
    TweenManager::Get().Clear();
    // Assets are kept by instance id, not pointer, so one that is already gone is simply not found
    // and isn't destroyed twice.
    for (int32_t id : m_Assets)
        if (Object* asset = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(asset, false);
    m_Assets.clear();
    // Colliders go before the world they live in.
    ClearScene();
    // TearDown also runs when SetUp failed, so the physics may never have started.
    if (m_Physics != nullptr)
        StopFlatPhysics2D(m_Physics);
    // Kept until the scene is gone, so calls made while objects are destroyed still reach the
    // recorders.
    s_Slots.reset();
    s_Labels.clear();
    LevelFlowFixture::TearDown();
}

void PieceSceneFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // Commits before the frame runs, so touches added since the last one are there for the
        // scripts in this frame.
        GetTouchTable().Commit();
        LevelFlowFixture::Step();
    }
}

std::vector<std::string> PieceSceneFixture::Take()
{
    // Toolkit sounds played after the last level call haven't been pulled yet; without this they
    // would be missing from the result.
    TakeToolkitSounds();
    std::vector<std::string> record;
    record.swap(s_SceneRecord);
    return record;
}

VuruzEngine_Animator* PieceSceneFixture::NewAnimator(const char* label)
{
    return reinterpret_cast<VuruzEngine_Animator*>(NewBare(VO2ROD_CLASS(VuruzEngine_Animator), label));
}

ScriptingObject* PieceSceneFixture::NewBare(ScriptingClass* klass, const char* label)
{
    ScriptingObject* object = scripting_object_new(klass);
    // The label must be set before a replaced setter sees the object, or SetFloat and SetSprite
    // would pass it on to the engine.
    s_Labels[object] = label;
    return object;
}

ScriptingObject* PieceSceneFixture::Managed(Object* component)
{
    return GetOrCreateScriptingWrapper(component);
}

int32_t& PieceSceneFixture::CatchCount()
{
    return s_CatchCount;
}

GameObject& PieceSceneFixture::NewBox(const char* name, const Vector3f& position)
{
    GameObject& gameObject = NewGameObject(name);
    AddBox2D(gameObject, position);
    return gameObject;
}

// Gives the screen point to hand to Touch for a world position, as seen by the scene's own camera.
Vector3f PieceSceneFixture::ScreenOf(const Vector3f& world) const
{
    return m_Camera->WorldToScreenPoint(world);
}

void PieceSceneFixture::Touch(const void* finger, int32_t phase, const Vector3f& screen)
{
    AddTouch(finger, phase, screen);
}

// Counts from 1 and gives -1 when the limit passes. Each frame drains the record, so other lines
// seen on the way are lost, and a matching line left over from before the call is reported as
// frame 1. Empty the record first when that matters.
int PieceSceneFixture::FramesUntil(const std::string& line, int limit)
{
    for (int frame = 1; frame <= limit; ++frame)
    {
        Step();
        for (const std::string& each : TakeRecord())
            if (each == line)
                return frame;
    }
    return -1;
}

std::vector<std::string> PieceSceneFixture::Sounds()
{
    std::vector<std::string> lines;
    lines.swap(s_Sounds);
    return lines;
}

std::vector<std::string> PieceSceneFixture::MainCalls()
{
    std::vector<std::string> calls;
    // Lines without the prefix are dropped, and since TakeRecord has emptied the record they can't
    // be read afterwards. "main Finish" comes back as "Finish".
    for (const std::string& line : TakeRecord())
        if (line.compare(0, 5, "main ") == 0)
            calls.push_back(line.substr(5));
    return calls;
}

VuruzEngine_Transform* PieceSceneFixture::TransformOf(void* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(static_cast<VuruzEngine_Component*>(component)));
}

VuruzEngine_Transform* PieceSceneFixture::NewTransform(const char* name, VuruzEngine_Vector3 position)
{
    GameObject& gameObject = NewGameObject(name);
    auto* transform = Wrapper<VuruzEngine_Transform>(*gameObject.QueryComponent<Transform>());
    Transform_set_position(transform, position);
    return transform;
}

VuruzEngine_SpriteRenderer* PieceSceneFixture::NewSprite(const char* name)
{
    GameObject& gameObject = NewGameObject(name);
    AddComponent(gameObject, &TypeRecords::SpriteRenderer, nullptr, nullptr);
    return Wrapper<VuruzEngine_SpriteRenderer>(*gameObject.QueryComponent<SpriteRenderer>());
}

VuruzEngine_Sprite* PieceSceneFixture::NewSpriteAsset()
{
    auto* sprite = static_cast<Sprite*>(Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Initialize(nullptr, Rectf{0, 0, 16, 16}, Vector2f(0.0f, 0.0f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                       false, 100.0f, 0.0f, nullptr, nullptr, false);
    // A sprite asset isn't part of the scene, so its id is noted here for TearDown to destroy it.
    m_Assets.push_back(sprite->GetInstanceID());
    return Wrapper<VuruzEngine_Sprite>(*sprite);
}

VuruzEngine_Sprite* PieceSceneFixture::Shown(VuruzEngine_SpriteRenderer* view)
{
    // Reads the sprite from the native renderer, so the view must have a native side, as one from
    // NewSprite does; an object from NewBare won't do. The result is null when the renderer shows
    // no sprite.
    auto* renderer = static_cast<SpriteRenderer*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(view)));
    Object* sprite = InstanceIDToObjectMap::find(renderer->GetSpriteID());
    return sprite != nullptr ? reinterpret_cast<VuruzEngine_Sprite*>(GetOrCreateScriptingWrapper(sprite)) : nullptr;
}

ScriptingArray* PieceSceneFixture::SpriteArray(std::initializer_list<VuruzEngine_Sprite*> sprites)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Sprite), sizeof(void*), sprites.size());
    uintptr_t i = 0;
    for (VuruzEngine_Sprite* sprite : sprites)
        *static_cast<VuruzEngine_Sprite**>(scripting_array_element_address(array, sizeof(void*), i++)) = sprite;
    return array;
}

Tweens_TweenAnimation* PieceSceneFixture::NewSceneTween(GameObject& gameObject, const char* id)
{
    return SetUpSceneTween(AddScript<Tweens_TweenAnimation>(gameObject, VO2ROD_CLASS(Tweens_TweenAnimation)), id);
}

bool PieceSceneFixture::Playing(Tweens_TweenAnimation* animation)
{
    return SceneTweenPlaying(animation);
}

void PieceSceneFixture::SetAxis(const char* name, float value)
{
    // An existing axis is updated in place, so a second call with the same name changes the value
    // and adds no duplicate. An unknown name is added as a mouse movement axis.
    for (InputAxis& axis : m_Input->Get()->GetAxes())
        if (axis.GetName() == name)
        {
            axis.SetValue(value);
            return;
        }
    InputAxis axis(name);
    axis.type = InputAxis::kMouseMovement;
    axis.SetValue(value);
    m_Input->Get()->AddAxis(axis);
}

std::vector<std::string> PieceSceneFixture::ToolkitSounds()
{
    // Catches up with sounds played since the last level call before the list is read.
    TakeToolkitSounds();
    std::vector<std::string> lines;
    for (const SoundRecord& record : s_Toolkit)
    {
        std::ostringstream line;
        // The stream prints a fade of 0.5 without the padding of std::to_string, so a stop may
        // read "stop Rub 0.5". A record of another kind is written as a play.
        if (record.kind == SoundRecord::kStop)
            line << "stop " << record.audioID << " " << record.fadeOut;
        else
            line << "play " << record.audioID;
        lines.push_back(line.str());
    }
    // Only this list is emptied; the matching lines in the scene record remain for Take.
    s_Toolkit.clear();
    return lines;
}
