/*
 * Turns the intro page once enough of the masked picture is uncovered. Start subscribes OnProgress
 * to the meter, OnProgress stores the reported fraction as a percentage, and Update compares that
 * stored value with the threshold each frame. Update also polls the mask for painting, so the
 * lifting of the finger is noticed without a further progress event.
 */
#include "Game/IntroRevealStep.h"
#include "Game/GameImage.h"
#include "Game/IntroSequence.h"
#include "Game/LevelFlowServices.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/RevealProgressMeter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
const char kScratchSound[] = "IntroScratch";
} // namespace

void IntroRevealStep_Start(Game_IntroRevealStep* self)
{
    auto* target = reinterpret_cast<ScriptingObject*>(self);
    // The handler is looked up by its name and its single argument, so both must match the
    // registration at the end of the class definition.
    const ScriptingMethod* onProgress =
        scripting_class_get_method_from_name(VO2ROD_CLASS(Game_IntroRevealStep), "OnProgress", 1);
    RevealProgressMeter_add_progressChanged(
        Need(self->meter), reinterpret_cast<System_MulticastDelegate*>(ManagedDelegate::Create(
                         VO2ROD_CLASS(Game_RevealProgressMeter_FractionHandler), target, onProgress)));
}

void IntroRevealStep_OnProgress(Game_IntroRevealStep* self, float fraction)
{
    // Scaled to match the threshold's unit: 0.25 becomes 25 and scratches if the last value
    // differed, while a second 0.25 in a row stays silent.
    self->percent = fraction * 100.0f;
    // Every change of the measured value scratches once.
    if (self->percent != self->lastPercent)
    {
        self->lastPercent = self->percent;
        GetLevelFlowServices().playSound(scripting_string_new(kScratchSound));
    }
}

void IntroRevealStep_Update(Game_IntroRevealStep* self)
{
    // The percentage is tested first, so the mask is asked about painting only past the threshold.
    if (self->percent > self->threshold && !PaintMaskCanvas_get_IsPainting(Need(self->mask)) && !self->done)
    {
        // Set before the page request, because the other conditions can stay true on later frames
        // and each extra request would advance the intro again.
        self->done = true;
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->mask), false);
        IntroSequence_ShowNextPage(Need(self->intro), 1.0f);
    }
}

namespace
{
void IntroRevealStep_ctor(Game_IntroRevealStep* self)
{
    // In percent, so by default a fraction of 0.81 is enough and 0.8 is not.
    self->threshold = 80.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_IntroRevealStep, VUZ_GAME_IMAGE, "", "IntroRevealStep", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(intro, "IntroSequence", kFieldAttrPublic);
    VO2ROD_FIELD(mask, "PaintMaskCanvas", kFieldAttrPublic);
    VO2ROD_FIELD(meter, "RevealProgressMeter", kFieldAttrPublic);
    VO2ROD_FIELD(threshold, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(percent, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(lastPercent, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", IntroRevealStep_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnProgress", IntroRevealStep_OnProgress, "System.Void", "System.Single", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", IntroRevealStep_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", IntroRevealStep_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
