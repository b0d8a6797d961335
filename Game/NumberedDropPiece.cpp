/*
 * Lets a piece into the level only when its turn has come. Start subscribes OnDropped to the
 * DragToTarget beside it and stores the object's name, which OnDropped then checks against the
 * count kept in the main script. A match goes through Accept, which shows the mark, calls the
 * advance operation and destroys the piece. The count lives in the counter, so pieces sharing one
 * counter see the same turn.
 */
#include "Game/NumberedDropPiece.h"
#include <string>
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kNumberedCountField = "step";
const char* const kNumberedAdvanceOperation = "StepTo";
const char* const kNumberedSpecialName = "Last";
const char* const kNumberedGoalName = "Goal";

namespace
{
constexpr float kReturnSeconds = 1.0f;

std::string Text(ScriptingString* text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : std::string();
}

void Accept(Game_NumberedDropPiece* self)
{
    SetActive(GameObjectOf(self->placedMark), true);
    LevelMainScript_Call(self->counter, kNumberedAdvanceOperation);
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}
} // namespace

void NumberedDropPiece_Start(Game_NumberedDropPiece* self)
{
    auto* drag = Need(static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget))));
    ListenToDrop(drag->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
    self->ownName = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

void NumberedDropPiece_ReturnHome(Game_NumberedDropPiece* self)
{
    // The target is home's local position, so the piece lands on home only when both share the
    // same parent space.
    Tweens_LocalMove(TransformOf(self), Transform_get_localPosition(Need(self->home)), kReturnSeconds);
}

void NumberedDropPiece_OnDropped(Game_NumberedDropPiece* self, VuruzEngine_Transform* dropped)
{
    // A pointer to the counter's field, so the increment below writes the shared count itself.
    auto* count = static_cast<int32_t*>(LevelMainScript_Field(self->counter, kNumberedCountField));
    const std::string name = Text(self->ownName);
    // Only this test looks at where the piece was dropped; numbered pieces are judged by the count
    // alone.
    if (name == kNumberedSpecialName && *count == kNumberedLastCount &&
        Text(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(Need(dropped)))) == kNumberedGoalName)
    {
        Accept(self);
        return;
    }
    if (name == std::to_string(*count))
    {
        // At count 1, piece "1" raises it to 2 before Accept calls StepTo. At 3 the count stays,
        // which leaves "Last" able to pass its own test.
        if (*count != kNumberedLastCount)
            ++*count;
        Accept(self);
    }
}

VO2ROD_CLASS_BEGIN(Game_NumberedDropPiece, VUZ_GAME_IMAGE, "", "NumberedDropPiece",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(home, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(placedMark, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_FIELD(counter, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(ownName, "System.String", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", NumberedDropPiece_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ReturnHome", NumberedDropPiece_ReturnHome, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnDropped", NumberedDropPiece_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
VO2ROD_CLASS_END()
