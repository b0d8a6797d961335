/*
 * Picks between two outcomes from the piece's local height at release: a fall with a fade and a
 * sound, or a short return to its rest height. The level is told by operation name from the end of
 * the fade, not of the fall.
 */
#include "Game/PullDownRelease.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

const char* const kPullDownFadedOperation = "PieceFallen";

namespace
{
const char* const kFallSound = "piece_fall";
const float kReleaseDepth = -5.0f;
const float kFallenY = -12.0f;
const float kRestY = -0.18f;
} // namespace

void PullDownRelease_Release(Game_PullDownRelease* self)
{
    auto* own = TransformOf(self);
    // The comparison is strict: a piece at exactly -5 goes back up, one at -5.1 falls.
    if (Transform_get_localPosition(own).y < kReleaseDepth)
    {
        Tweens_LocalMoveY(own, kFallenY, 1.5f);
        auto* view = reinterpret_cast<VuruzEngine_SpriteRenderer*>(SiblingComponent(self, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
        Need(view);
        ScriptingObject* level = &self->level->base.base.base.base.header;
        Need(self->level);
        // The fade lasts 2.0 seconds and the fall 1.5, so the drop is over by the time the level's
        // operation runs.
        Tweens_Fade(view, 0.0f, 2.0f)->OnComplete(Tweens_Callback(ActionOf(level, kPullDownFadedOperation)));
        PlayPieceSound(kFallSound);
        return;
    }
    Tweens_LocalMoveY(own, kRestY, 0.5f);
}

void PullDownRelease_StopTweens(Game_PullDownRelease* self)
{
    // The pause is asked for on the transform, which carries both moves; the fade belongs to the
    // renderer, which is not passed here.
    Tweens_Pause(&TransformOf(self)->base.base.header);
}

VO2ROD_CLASS_BEGIN(Game_PullDownRelease, VUZ_GAME_IMAGE, "", "PullDownRelease", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD("Release", PullDownRelease_Release, "System.Void", "", wired);
    VO2ROD_METHOD("StopTweens", PullDownRelease_StopTweens, "System.Void", "", wired);
VO2ROD_CLASS_END()
