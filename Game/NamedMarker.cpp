/*
 * Gives a new marker a default label in its constructor, registered as .ctor, so label already
 * holds a text before a scene or script sets another.
 */
#include "Game/NamedMarker.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

const char* const kNamedMarkerDefault = "marker";

void NamedMarker_ctor(Game_NamedMarker* self)
{
    self->label = scripting_string_new(kNamedMarkerDefault);
}

VO2ROD_CLASS_BEGIN(Game_NamedMarker, VUZ_GAME_IMAGE, "", "NamedMarker", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(label, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", NamedMarker_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
