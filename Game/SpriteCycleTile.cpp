/*
 * Steps a tile through sprites borrowed from its level, triggering the step animation and asking
 * the level for a check after each step. Start has to run before a tap, because it fetches the
 * sprite list and the animator that Advance needs.
 */
#include "Game/SpriteCycleTile.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// Used to look the list up in the level script, so it has to equal the field name registered
// there.
const char* const kSpriteListField = "sprites";
const char* const kTileStepTrigger = "step";
const char* const kTileFinishTrigger = "finish";

void SpriteCycleTile_Start(Game_SpriteCycleTile* self)
{
    // The lookup gives the address of the field, hence the cast and dereference. The tile then
    // shares the level's array and makes no copy.
    self->sprites = *static_cast<ScriptingArray**>(LevelMainScript_Field(self->level, kSpriteListField));
    self->animator = reinterpret_cast<VuruzEngine_Animator*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Animator)));
    // Comes last because Advance uses both fields set above.
    SpriteCycleTile_Advance(self);
}

void SpriteCycleTile_Tap(Game_SpriteCycleTile* self)
{
    SpriteCycleTile_Advance(self);
}

void SpriteCycleTile_Advance(Game_SpriteCycleTile* self)
{
    // With three sprites the index runs 0, 1, 2, 0. Because Start also passes through here, a
    // scene index of -1 makes the tile open on sprite 0.
    self->index = self->index + 1 >= scripting_array_length32(Need(self->sprites)) ? 0 : self->index + 1;
    Animator_SetTrigger(Need(self->animator), scripting_string_new(kTileStepTrigger));
    SpriteRenderer_set_sprite(Need(self->view), ArrayItem<VuruzEngine_Sprite*>(self->sprites, self->index));
    // Called after the index and the sprite have changed, so the level's check sees the tile's new
    // state.
    LevelMainScript_Call(self->level, "CheckTiles");
}

// Only fires the closing trigger; the index and the sprite stay as the last step left them.
void SpriteCycleTile_Finish(Game_SpriteCycleTile* self)
{
    Animator_SetTrigger(Need(self->animator), scripting_string_new(kTileFinishTrigger));
}

VO2ROD_CLASS_BEGIN(Game_SpriteCycleTile, VUZ_GAME_IMAGE, "", "SpriteCycleTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPrivate);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", kFieldAttrPrivate);
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Start", SpriteCycleTile_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Tap", SpriteCycleTile_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Advance", SpriteCycleTile_Advance, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Finish", SpriteCycleTile_Finish, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
