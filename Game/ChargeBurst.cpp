/*
 * Runs a piece that is charged by repeated calls and then bursts. Charge adds up frame time in
 * chargeTime and hands over to ReleaseBurst past the limit, while StopCharge drops the charge
 * early. Burst is a separate ending that skips the charge and leaves no copy. ResetPiece sends the
 * piece from its start to its target and lets Returned zero the charge on arrival. ArmPartner and
 * ReleaseBurst set and clear a flag on the partner script.
 */
#include "Game/ChargeBurst.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const char* const kChargeSound = "charge_loop";
const char* const kBurstSound = "charge_burst";
const char* const kPartnerHoldField = "hold";
const int32_t kEaseInOutQuad = 7;

// Finds the field by name on the partner's runtime class, so no partner type is compiled in. The
// field's own type is not checked: it must be a boolean, since one bool is written at its offset
// from the start of the object.
void SetPartnerHold(Game_ChargeBurst* self, bool value)
{
    Need(self->partner);
    ScriptingFieldPtr field =
        scripting_class_get_field_from_name(scripting_object_get_class(&self->partner->base.base.base.header),
                                            kPartnerHoldField);
    Need(field);
    *reinterpret_cast<bool*>(reinterpret_cast<char*>(self->partner) + scripting_field_get_offset(field)) = value;
}

VuruzEngine_Transform* Own(Game_ChargeBurst* self)
{
    return TransformOf(self);
}
} // namespace

void ChargeBurst_ctor(Game_ChargeBurst* self)
{
    self->burstColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    self->unusedSpeed = 0.25f;
    self->returnDelay = 1.0f;
}

void ChargeBurst_Charge(Game_ChargeBurst* self)
{
    // Charge runs again and again during a hold; the flag lets the loop sound start just once.
    if (!self->chargeSoundOn)
    {
        PlayPieceSound(kChargeSound);
        self->chargeSoundOn = true;
    }
    // The test comes before the time is added, so the burst falls on the call after the sum passes
    // 3. With frames of 0.5 s, six calls reach 3.0, the seventh still adds to 3.5, and the eighth
    // bursts.
    if (self->chargeTime > kChargeBurstSeconds)
        return ChargeBurst_ReleaseBurst(self);
    TweenAnimation_DOPlay(Need(self->chargeAnim));
    self->chargeTime += Time_get_deltaTime();
}

void ChargeBurst_ReleaseBurst(Game_ChargeBurst* self)
{
    PlayPieceSound(kBurstSound);
    StopPieceSound(kChargeSound);
    ParticleSystem_Play(self->particles);
    SetPartnerHold(self, false);
    VuruzEngine_GameObject* own = GameObjectOf(self);
    // The copy is taken while this object is still alive; Destroy then removes the original at the
    // end of the frame.
    EngineObject_Instantiate(&own->base);
    EngineObject_Destroy(&own->base);
}

void ChargeBurst_StopCharge(Game_ChargeBurst* self)
{
    // The flag makes this callable when no charge is running.
    if (self->chargeSoundOn)
    {
        StopPieceSound(kChargeSound);
        self->chargeSoundOn = false;
    }
    // Pausing keeps the animation where it stands, while the charged time goes back to zero.
    TweenAnimation_DOPause(Need(self->chargeAnim));
    self->chargeTime = 0.0f;
}

void ChargeBurst_Burst(Game_ChargeBurst* self)
{
    PlayPieceSound(kBurstSound);
    // The start colour applies to particles emitted from now on, so it is set before Play.
    ParticleSystem_set_startColor(self->particles, self->burstColor);
    ParticleSystem_Play(self->particles);
    SetActive(self->shownObject, true);
    SetActive(self->hiddenObject, false);
    TweenAnimation_DOPlay(Need(self->burstAnim));
    EngineObject_Destroy(&GameObjectOf(self)->base);
}

void ChargeBurst_ResetPiece(Game_ChargeBurst* self)
{
    VuruzEngine_Transform* own = Own(self);
    // The piece jumps to startPos first, because the move below begins from wherever it stands.
    // With the default returnDelay of 1 it waits one second, travels for one, and Returned runs
    // after two.
    Transform_set_position(own, self->startPos);
    Transform_set_localScale(own, VuruzEngine_Vector3{1.0f, 1.0f, 1.0f});
    SpriteRenderer_set_color(self->view, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f});
    TweenAnimation_DORewind(Need(self->chargeAnim));
    Tweens_Move(own, self->targetPos, 1.0f)
        ->SetDelay(self->returnDelay)
        ->SetEase(kEaseInOutQuad)
        ->OnComplete(Tweens_Callback(ActionOf(&self->base.base.base.base.header, "Returned")));
}

void ChargeBurst_ArmPartner(Game_ChargeBurst* self)
{
    SetPartnerHold(self, true);
}

void ChargeBurst_Returned(Game_ChargeBurst* self)
{
    self->chargeTime = 0.0f;
}

// ResetPiece looks up "Returned" by its registered name, so that entry and the string there must
// change together.
VO2ROD_CLASS_BEGIN(Game_ChargeBurst, VUZ_GAME_IMAGE, "", "ChargeBurst", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(shownObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(hiddenObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(partner, "VuruzEngine.MonoBehaviour", kFieldAttrPublic);
    VO2ROD_FIELD(chargeAnim, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(burstAnim, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(particles, "VuruzEngine.ParticleSystem", kFieldAttrPublic);
    VO2ROD_FIELD(burstColor, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(targetPos, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(startPos, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(unusedSpeed, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(returnDelay, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(chargeTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(chargeSoundOn, "System.Boolean", kFieldAttrPrivate);
    const uint32_t wired = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", ChargeBurst_ctor, "System.Void", "", wired | kMethodAttrSpecialName);
    VO2ROD_METHOD("Charge", ChargeBurst_Charge, "System.Void", "", wired);
    VO2ROD_METHOD("ReleaseBurst", ChargeBurst_ReleaseBurst, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("StopCharge", ChargeBurst_StopCharge, "System.Void", "", wired);
    VO2ROD_METHOD("Burst", ChargeBurst_Burst, "System.Void", "", wired);
    VO2ROD_METHOD("ResetPiece", ChargeBurst_ResetPiece, "System.Void", "", wired);
    VO2ROD_METHOD("ArmPartner", ChargeBurst_ArmPartner, "System.Void", "", wired);
    VO2ROD_METHOD("Returned", ChargeBurst_Returned, "System.Void", "", wired);
VO2ROD_CLASS_END()
