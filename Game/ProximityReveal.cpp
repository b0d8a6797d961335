/*
 * Measures how far a piece is from its outline and, once it is near enough, shows the outline,
 * tells the level and destroys the piece. The level's script is reached by name, both to read the
 * distance and to run the check.
 */
#include "Game/ProximityReveal.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kRevealDistanceField = "revealDistance";
const char* const kRevealSound = "reveal";

void ProximityReveal_Check(Game_ProximityReveal* self)
{
    const VuruzEngine_Vector3 at = Transform_get_position(TransformOf(self));
    const VuruzEngine_Vector3 outline = Transform_get_position(TransformOf(self->outline));
    // Only x and y count, so a difference in z is ignored. With a reveal distance of 5, offsets of
    // 3 and 4 give exactly 5 and return; the piece must be nearer than that.
    if (std::hypot(at.x - outline.x, at.y - outline.y) >= *static_cast<float*>(LevelMainScript_Field(self->level, kRevealDistanceField)))
        return;
    AudioController_Play(kRevealSound);
    auto* renderer = reinterpret_cast<VuruzEngine_Renderer*>(SiblingOf(self->outline, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    // The renderer goes on before CheckOutlines is called, so the outline is already enabled when
    // the level checks.
    Renderer_set_enabled(Need(renderer), true);
    LevelMainScript_Call(self->level, "CheckOutlines");
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

VO2ROD_CLASS_BEGIN(Game_ProximityReveal, VUZ_GAME_IMAGE, "", "ProximityReveal", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(outline, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_METHOD("Check", ProximityReveal_Check, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
