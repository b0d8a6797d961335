/*
 * Tints a button's own sprite or graphic when pressed and returns it to its first colour on
 * release. Awake finds the target chosen by targetKind and remembers its colour; Press and Release
 * each raise their event and then start a tween towards the pressed or the remembered colour. The
 * tween works through ReadColour and WriteColour, which get the button back from the owner
 * pointer. Awake has to run before either, since it supplies both the target and the colour to
 * return to.
 */
#include "Game/ColorTweenButton.h"
#include "Game/GameImage.h"
#include "Game/OwnedColorTween.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/Graphic.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_SpriteRenderer*, "VuruzEngine.SpriteRenderer", VuruzEngine_SpriteRenderer);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Graphic*, "VuruzEngine.UI.Graphic", VuruzEngine_UI_Graphic);

namespace
{
Game_ColorTweenButton* Self(VuruzEngine_Object* owner)
{
    // The cast holds because the engine object is the first member all the way down the base
    // chain, so both pointers share one address.
    return reinterpret_cast<Game_ColorTweenButton*>(owner);
}

VuruzEngine_Color ReadColour(VuruzEngine_Object* owner)
{
    Game_ColorTweenButton* self = Self(owner);
    // A missing component reads as the remembered colour, so the tween still gets a value to start
    // from.
    if (self->targetKind == kColorTweenGraphic)
        return self->graphic != nullptr ? Graphic_get_color(self->graphic) : self->restColour;
    return self->spriteRenderer != nullptr ? SpriteRenderer_get_color(self->spriteRenderer) : self->restColour;
}

void WriteColour(VuruzEngine_Object* owner, VuruzEngine_Color value)
{
    Game_ColorTweenButton* self = Self(owner);
    // Without the component the value is dropped, so a tween on a button with no target has no
    // visible effect.
    if (self->targetKind == kColorTweenGraphic && self->graphic != nullptr)
        Graphic_set_color(self->graphic, value);
    else if (self->targetKind == kColorTweenSpriteRenderer && self->spriteRenderer != nullptr)
        SpriteRenderer_set_color(self->spriteRenderer, value);
}

void TweenTo(Game_ColorTweenButton* self, VuruzEngine_Color end)
{
    // Other kinds get no tween, yet their events still fire, because the callers raise them first.
    if (self->targetKind != kColorTweenSpriteRenderer && self->targetKind != kColorTweenGraphic)
        return;
    // Press and Release hand over the same tween field, so one serial covers both directions.
    OwnedColorTween_Start(&self->base.base.base.base, &ReadColour, &WriteColour, end, kColorTweenSeconds, &self->tween);
}

void Raise(VuruzEngine_Events_VuruzEvent* event)
{
    if (event != nullptr)
        VuruzEvent_Invoke(event);
}

void ColorTweenButton_ctor(Game_ColorTweenButton* self)
{
    self->pressedColour = kPressedGrey;
    self->unusedSwitch = true;
    self->onPress = VuruzEvent_New();
    self->onRelease = VuruzEvent_New();
}
} // namespace

void ColorTweenButton_Awake(Game_ColorTweenButton* self)
{
    auto* own = reinterpret_cast<VuruzEngine_Component*>(self);
    if (self->targetKind == kColorTweenGraphic)
    {
        self->graphic = Component_GetComponent<VuruzEngine_UI_Graphic>(own);
        // Read once here, so a release in the middle of the darkening still returns to the scene's
        // colour and not to a half-darkened one.
        if (self->graphic != nullptr)
            self->restColour = Graphic_get_color(self->graphic);
    }
    else if (self->targetKind == kColorTweenSpriteRenderer)
    {
        self->spriteRenderer = Component_GetComponent<VuruzEngine_SpriteRenderer>(own);
        if (self->spriteRenderer != nullptr)
            self->restColour = SpriteRenderer_get_color(self->spriteRenderer);
    }
}

void ColorTweenButton_Press(Game_ColorTweenButton* self)
{
    Raise(self->onPress);
    TweenTo(self, self->pressedColour);
}

void ColorTweenButton_Release(Game_ColorTweenButton* self)
{
    Raise(self->onRelease);
    TweenTo(self, self->restColour);
}

VO2ROD_CLASS_BEGIN(Game_ColorTweenButton, VUZ_GAME_IMAGE, "", "ColorTweenButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(targetKind, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(pressedColour, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(unusedSwitch, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(onPress, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(onRelease, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(spriteRenderer, "VuruzEngine.SpriteRenderer", kFieldAttrPrivate);
    VO2ROD_FIELD(graphic, "VuruzEngine.UI.Graphic", kFieldAttrPrivate);
    VO2ROD_FIELD(restColour, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD(tween, "System.UInt64", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", ColorTweenButton_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", ColorTweenButton_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Press", ColorTweenButton_Press, "System.Void", "", api);
    VO2ROD_METHOD("Release", ColorTweenButton_Release, "System.Void", "", api);
    // The forwarders that scene events bind to.
    VO2ROD_METHOD("OnPressForward", ColorTweenButton_Press, "System.Void", "", api);
    VO2ROD_METHOD("OnReleaseForward", ColorTweenButton_Release, "System.Void", "", api);
VO2ROD_CLASS_END()
