#include "Tests/Game/PieceSceneFixture.h"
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
    Step();
    TakeRecord();
}

void PieceSceneFixture::TearDown()
{
    GetTouchSounds() = TouchSounds{nullptr, nullptr};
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
