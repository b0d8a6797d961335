/*
 * Steps a sprite through a palette that belongs to the level. Start fetches the palette from the
 * level's script and paints the starting colour; after that a tap advances the linked tiles and
 * then the tile itself. Each advance moves the index, repaints and asks the level to check the
 * board, so Start must have filled palette and view before the first tap.
 */
#include "Game/ColorCycleTile.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// The field is looked up by this text, so it has to match the name in the level's script.
const char* const kPaletteField = "colors";

void ColorCycleTile_Start(Game_ColorCycleTile* self)
{
    self->palette = *static_cast<ScriptingArray**>(LevelMainScript_Field(self->level, kPaletteField));
    self->view = reinterpret_cast<VuruzEngine_SpriteRenderer*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    SpriteRenderer_set_color(self->view, ArrayItem<VuruzEngine_Color>(self->palette, self->startIndex));
    self->colorIndex = self->startIndex;
}

void ColorCycleTile_Tap(Game_ColorCycleTile* self)
{
    // Linked tiles are advanced, not tapped, so their own links are not followed and two tiles may
    // link to each other without looping. With three linked tiles one tap causes four checks.
    for (int32_t i = 0; i < scripting_array_length32(Need(self->linked)); ++i)
        ColorCycleTile_Advance(Need(ArrayItem<Game_ColorCycleTile*>(self->linked, i)));
    ColorCycleTile_Advance(self);
}

void ColorCycleTile_Advance(Game_ColorCycleTile* self)
{
    // Wraps at the end: with four colours index 2 becomes 3, and 3 becomes 0.
    self->colorIndex = self->colorIndex + 1 == scripting_array_length32(Need(self->palette)) ? 0 : self->colorIndex + 1;
    SpriteRenderer_set_color(self->view, ArrayItem<VuruzEngine_Color>(self->palette, self->colorIndex));
    LevelMainScript_Call(self->level, "CheckColors");
}

int32_t ColorCycleTile_get_ColorIndex(Game_ColorCycleTile* self)
{
    return self->colorIndex;
}

void ColorCycleTile_set_ColorIndex(Game_ColorCycleTile* self, int32_t value)
{
    // Only the number changes here; the sprite keeps its colour until the next advance.
    self->colorIndex = value;
}

VO2ROD_CLASS_BEGIN(Game_ColorCycleTile, VUZ_GAME_IMAGE, "", "ColorCycleTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(colorIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(startIndex, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(linked, "ColorCycleTile[]", kFieldAttrPublic);
    VO2ROD_FIELD(palette, "VuruzEngine.Color[]", kFieldAttrPrivate);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("Start", ColorCycleTile_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Tap", ColorCycleTile_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Advance", ColorCycleTile_Advance, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_ColorIndex", ColorCycleTile_get_ColorIndex, "System.Int32", "", accessor);
    VO2ROD_METHOD("set_ColorIndex", ColorCycleTile_set_ColorIndex, "System.Void", "System.Int32", accessor);
VO2ROD_CLASS_END()
