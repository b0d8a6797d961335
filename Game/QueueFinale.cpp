/*
 * Starts the closing animation, then clears the level after a delay. QueueJumpLevel calls Finale
 * when its last queue has emptied; Finale schedules Done by name, and Done does the clearing.
 */
#include "Game/QueueFinale.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The list is expanded twice, once into enum ids and once into table rows, so an id and its row
// stay in step when an entry is added.
#define QUEUE_FINALE_LITERALS(X) X(kFinaleTrigger, "finale trigger", "Finale")
enum QueueFinaleLiteral
{
    QUEUE_FINALE_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kQueueFinaleRows[] = {QUEUE_FINALE_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("QueueFinale", kQueueFinaleRows);

void QueueFinale_ctor(Game_QueueFinale* self)
{
    // Default wait of 3 seconds between the finale and the clear.
    self->clearAfter = 3.0f;
}

void QueueFinale_Done(Game_QueueFinale* self)
{
    // The level is looked up at this point because the component keeps no reference to it.
    LevelSceneController_ClearLevelNow(LevelMainScript_Find());
    (void)self;
}
} // namespace

void QueueFinale_Finale(Game_QueueFinale* self)
{
    SetLevelTrigger(self->animator, g_Literals, kFinaleTrigger);
    SetEnabled(self->component, true);
    // The string must match the name under which QueueFinale_Done is registered below.
    RunAfter(&self->base, self->clearAfter, "Done");
}

VO2ROD_CLASS_BEGIN(Game_QueueFinale, VUZ_GAME_IMAGE, "", "QueueFinale", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(component, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(clearAfter, "System.Single", kFieldAttrPublic);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", QueueFinale_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finale", QueueFinale_Finale, "System.Void", "", op);
    VO2ROD_METHOD("Done", QueueFinale_Done, "System.Void", "", op);
VO2ROD_CLASS_END()
