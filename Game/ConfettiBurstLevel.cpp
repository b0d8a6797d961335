/*
 * Runs a level's finale in two separate operations. Launch raises an event and slides the mover
 * away; Burst starts a routine that scatters copies of a prefab and then clears the level. The
 * routine keeps its own count of copies and reads the ranges, prefab and total from the level at
 * each step, so the level has to outlive it.
 */
#include "Game/ConfettiBurstLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Random.h"

namespace
{
#define CONFETTI_BURST_LITERALS(X) X(kBurstSound, "burst sound", "ConfettiBurst")
enum ConfettiBurstLiteral
{
    CONFETTI_BURST_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kConfettiBurstRows[] = {CONFETTI_BURST_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("ConfettiBurstLevel", kConfettiBurstRows);

const float kMoverDepth = -31.0f;
const float kLongestGap = 0.05f;
} // namespace

void ConfettiBurstLevel_Launch(Game_ConfettiBurstLevel* self)
{
    VuruzEvent_Invoke(Need(self->onLaunch));
    // Only the behaviour is switched off, so it no longer runs while the tween moves its
    // transform.
    SetEnabled(self->mover, false);
    // After a wait of two seconds the move takes three, so the mover arrives five seconds after
    // the launch, slow at first and fastest at the end.
    Tweens_LocalMoveY(TransformOf(self->mover), kMoverDepth, 3.0f)->SetDelay(2.0f)->SetEase(kEaseInQuad);
}

void ConfettiBurstLevel_Burst(Game_ConfettiBurstLevel* self)
{
    auto* routine =
        reinterpret_cast<Game_ConfettiSpawnRoutine*>(GameRoutine_New(VO2ROD_CLASS(Game_ConfettiSpawnRoutine), 0.0f));
    // The owner must be set before the routine starts, because its first step already reads it.
    routine->owner = self;
    MonoBehaviour_StartCoroutine(&self->base.base, &routine->base.header);
    PlayLevelSound(g_Literals, kBurstSound, 1.0f, 1.0f, 0.0f);
}

bool ConfettiSpawnRoutine_MoveNext(Game_ConfettiSpawnRoutine* self)
{
    // A negative state marks a finished routine; a further call stops here and cannot clear the
    // level again.
    if (self->base.state < 0)
        return false;
    Game_ConfettiBurstLevel* owner = self->owner;
    // One copy per call: with a count of 3, three calls spawn and the fourth clears the level. A
    // count of zero or less clears it on the first call.
    if (self->spawned < owner->count)
    {
        ++self->spawned;
        const float x = Random_Range(owner->minX, owner->maxX);
        const float y = Random_Range(owner->minY, owner->maxY);
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(owner->prefab)),
                                 VuruzEngine_Vector3{x, y, 0.0f}, Quaternion_get_identity());
        // A fresh random gap after each copy, the last included, so the clear follows that copy by
        // at most 0.05 seconds.
        self->base.current = GameRoutine_WaitFor(Random_Range(0.0f, kLongestGap));
        return true;
    }
    self->base.state = -1;
    self->base.current = nullptr;
    LevelSceneController_ClearLevelNow(&owner->base);
    return false;
}

VO2ROD_CLASS_BEGIN(Game_ConfettiSpawnRoutine, VUZ_GAME_IMAGE, "", "ConfettiSpawnRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(owner, "ConfettiBurstLevel", kFieldAttrPublic);
    VO2ROD_FIELD(spawned, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", ConfettiSpawnRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Game_ConfettiBurstLevel, VUZ_GAME_IMAGE, "", "ConfettiBurstLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(onLaunch, "VuruzEngine.Events.VuruzEvent", pub);
    VO2ROD_FIELD(minX, "System.Single", pub);
    VO2ROD_FIELD(maxX, "System.Single", pub);
    VO2ROD_FIELD(minY, "System.Single", pub);
    VO2ROD_FIELD(maxY, "System.Single", pub);
    VO2ROD_FIELD(prefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(count, "System.Int32", pub);
    VO2ROD_FIELD(mover, "VuruzEngine.Behaviour", pub);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Launch", ConfettiBurstLevel_Launch, "System.Void", "", op);
    VO2ROD_METHOD("Burst", ConfettiBurstLevel_Burst, "System.Void", "", op);
VO2ROD_CLASS_END()
