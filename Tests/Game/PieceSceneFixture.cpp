#include "Tests/Game/PieceSceneFixture.h"
#include <sstream>
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenManager.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "Game/GridSlot.h"
#include "Game/MemoryCard.h"
#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"

namespace
{
std::vector<std::string> s_Sounds;

void PlaySound(ScriptingString* audioId)
{
    s_Sounds.push_back("play " + scripting_string_to_utf8(audioId));
}

void StopSound(ScriptingString* audioId)
{
    s_Sounds.push_back("stop " + scripting_string_to_utf8(audioId));
}

std::string NameOf(void* object)
{
    ScriptingString* name = EngineObject_get_name(static_cast<VuruzEngine_Object*>(object));
    return name != nullptr ? scripting_string_to_utf8(name) : "<none>";
}

void Note(const std::string& line)
{
    LevelFlowFixture::Note("main " + line);
}

void Level_DestroyDoomed(PieceTests_Level*)
{
    Note("DestroyDoomed");
}
void Level_Finish(PieceTests_Level* self)
{
    Note("Finish");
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

template <const char* name>
void Heard(PieceTests_Level*)
{
    Note(name);
}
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
    Note("Step after " + std::to_string(SoundRecording_Take().size()) + " sounds");
}
void Level_FaceChosen(PieceTests_Level*, int32_t value, int32_t kind)
{
    Note("FaceChosen " + std::to_string(value) + " " + std::to_string(kind));
}
void Level_Swap(PieceTests_Level* self, ScriptingObject* a, ScriptingObject* b)
{
    self->swapping = true;
    Note("Swap " + NameOf(a) + " " + NameOf(b));
}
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
    return -2.0f;
}
} // namespace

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
    VO2ROD_FIELD(groupOneReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(groupTwoReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_METHOD("StirDone", Heard<kStirDone>, "System.Void", "", api);
    VO2ROD_METHOD("RubDone", Heard<kRubDone>, "System.Void", "", api);
    VO2ROD_METHOD("BoardCleared", Heard<kBoardCleared>, "System.Void", "", api);
    VO2ROD_METHOD("CheckColors", Heard<kCheckColors>, "System.Void", "", api);
    VO2ROD_METHOD("CheckTiles", Heard<kCheckTiles>, "System.Void", "", api);
    VO2ROD_METHOD("CheckOutlines", Heard<kCheckOutlines>, "System.Void", "", api);
    VO2ROD_METHOD("PlayFlipSoundOnce", Heard<kPlayFlipSoundOnce>, "System.Void", "", api);
    VO2ROD_METHOD("Flipped", Heard<kFlipped>, "System.Void", "", api);
    VO2ROD_METHOD("PiecePlaced", Heard<kPiecePlaced>, "System.Void", "", api);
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
VO2ROD_CLASS_END()

void PieceSceneFixture::SetUp()
{
    LevelFlowFixture::SetUp();
    if (HasFatalFailure())
        return;
    GetTouchSounds() = TouchSounds{&PlaySound, &StopSound};
    s_Sounds.clear();
    BuildScene("Level32", false, VO2ROD_CLASS(PieceTests_Level));
    m_Main = reinterpret_cast<PieceTests_Level*>(m_Level);
    TweenManager::Get().Clear();
    Load(NewGameObject("Tween Runner"), VO2ROD_CLASS(Tweens_TweenRunner));
    SoundRecording_SetEnabled(true);
    Step();
    TakeRecord();
    SoundRecording_Take();
}

void PieceSceneFixture::TearDown()
{
    GetTouchSounds() = TouchSounds{nullptr, nullptr};
    SoundRecording_SetEnabled(false);
    TweenManager::Get().Clear();
    for (int32_t id : m_Assets)
        if (Object* asset = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(asset, false);
    m_Assets.clear();
    LevelFlowFixture::TearDown();
}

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
    m_Assets.push_back(sprite->GetInstanceID());
    return Wrapper<VuruzEngine_Sprite>(*sprite);
}

VuruzEngine_Sprite* PieceSceneFixture::Shown(VuruzEngine_SpriteRenderer* view)
{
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
    auto* animation = AddScript<Tweens_TweenAnimation>(gameObject, VO2ROD_CLASS(Tweens_TweenAnimation));
    animation->endValue = VuruzEngine_Vector3{50.0f, 0.0f, 0.0f};
    animation->duration = 100.0f;
    animation->id = scripting_string_new(id);
    animation->autoPlay = false;
    return animation;
}

bool PieceSceneFixture::Playing(Tweens_TweenAnimation* animation)
{
    Tween* tween = TweenAnimation_GetTween(animation);
    return tween != nullptr && tween->IsPlaying();
}

void PieceSceneFixture::SetAxis(const char* name, float value)
{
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
    std::vector<std::string> lines;
    for (const SoundRecord& record : SoundRecording_Take())
    {
        std::ostringstream line;
        if (record.kind == SoundRecord::kStop)
            line << "stop " << record.audioID << " " << record.fadeOut;
        else
            line << "play " << record.audioID;
        lines.push_back(line.str());
    }
    return lines;
}
