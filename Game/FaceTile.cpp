/*
 * Shows a sprite for the level and remembers the number that goes with it. SetFace stores sprite
 * and number together; Tap later sends the stored number and the tile's slot to the level's
 * FaceChosen method.
 */
#include "Game/FaceTile.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void FaceTile_SetFace(Game_FaceTile* self, VuruzEngine_Sprite* sprite, int32_t value)
{
    SpriteRenderer_set_sprite(Need(self->view), sprite);
    self->value = value;
}

void FaceTile_Tap(Game_FaceTile* self)
{
    // Integers go by address, in the order value, slot; the count passed below must match this
    // array.
    void* arguments[] = {&self->value, &self->slot};
    LevelMainScript_Call(self->level, "FaceChosen", arguments, 2);
}

VO2ROD_CLASS_BEGIN(Game_FaceTile, VUZ_GAME_IMAGE, "", "FaceTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(value, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(slot, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("SetFace", FaceTile_SetFace, "System.Void", "VuruzEngine.Sprite,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Tap", FaceTile_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
