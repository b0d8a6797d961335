/*
 * Registers a component made of four public references and no methods; it neither creates nor
 * checks the parts it points to, it just holds them.
 */
#include "Game/RevealCanvasParts.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

VO2ROD_CLASS_BEGIN(Game_RevealCanvasParts, VUZ_GAME_IMAGE, "", "RevealCanvasParts",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(setup, "RevealSpriteSetup", kFieldAttrPublic);
    VO2ROD_FIELD(mask, "PaintMaskCanvas", kFieldAttrPublic);
    VO2ROD_FIELD(meter, "RevealProgressMeter", kFieldAttrPublic);
    VO2ROD_FIELD(cover, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
VO2ROD_CLASS_END()
