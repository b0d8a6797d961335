/*
 * Arms on a first press, quits on a second and disarms itself by a tween callback. Start has to
 * run before the first Press, because it stores the colours that Press puts back. The armed flag
 * is the only state between presses: Press sets it, and the end of the hint's fade clears it
 * through QuitButton_Disarm.
 */
#include "Game/QuitButton.h"
#include "Game/GameImage.h"
#include "Game/Log.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/Graphic.h"
#include "VuruzEngine/CoreModule/Application.h"

namespace
{
const int32_t kEaseInOutQuadratic = 7;

// Works on a copy, so the graphic keeps its own colour until a caller sets one.
VuruzEngine_Color Opaque(VuruzEngine_Color color)
{
    color.a = 1.0f;
    return color;
}

// The setter reads the colour again at each step and replaces only its alpha, so red, green and
// blue stay as Press set them.
Tween* FadeOut(Game_QuitButton* self, VuruzEngine_UI_Graphic* graphic)
{
    Tween* fade = Tweens_To([graphic] { return Graphic_get_color(graphic).a; },
                            [graphic](float alpha)
                            {
                                VuruzEngine_Color color = Graphic_get_color(graphic);
                                color.a = alpha;
                                Graphic_set_color(graphic, color);
                            },
                            0.0f, self->fadeTime);
    // The delay is the time the hint stands at full strength before it starts to fade.
    return fade->SetDelay(self->fadeDelay)->SetEase(kEaseInOutQuadratic);
}
} // namespace

void QuitButton_Awake(Game_QuitButton* self)
{
    VO2ROD_STATICS(Game_QuitButton)->s_Instance = self;
}

void QuitButton_Start(Game_QuitButton* self)
{
    // The scene's colours are read before the hint is made invisible below; the other way round,
    // transparent white would be stored. Opaque makes them visible even if the scene holds them
    // with alpha 0.
    self->hintColor = Opaque(Graphic_get_color(self->hint));
    self->hintTextColor = Opaque(Graphic_get_color(self->hintText));
    Graphic_set_color(self->hint, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.0f});
    Graphic_set_color(self->hintText, VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.0f});
}

void QuitButton_Press(Game_QuitButton* self)
{
    if (self->armed)
    {
        LogInfoLine("QuitButton: quit");
        Application_QuitDefault();
        return;
    }
    // Full alpha is put back first, since the fade runs from the current alpha down to 0.
    Graphic_set_color(self->hint, self->hintColor);
    Graphic_set_color(self->hintText, self->hintTextColor);
    // One callback is enough: both fades use the same delay and time, so the text goes out
    // together with the hint.
    FadeOut(self, self->hint)->OnComplete([self] { QuitButton_Disarm(self); });
    FadeOut(self, self->hintText);
    self->armed = true;
}

void QuitButton_Disarm(Game_QuitButton* self)
{
    self->armed = false;
}

namespace
{
void QuitButton_ctor(Game_QuitButton* self)
{
    // With these defaults a second press counts for 1 + 1 = 2 seconds after the first.
    self->fadeDelay = 1.0f;
    self->fadeTime = 1.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_QuitButton, VUZ_GAME_IMAGE, "", "QuitButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    typedef Game_QuitButton_StaticFields Statics;
    VO2ROD_FIELD(hint, "VuruzEngine.UI.Graphic", kFieldAttrPublic);
    VO2ROD_FIELD(hintText, "VuruzEngine.UI.Graphic", kFieldAttrPublic);
    VO2ROD_FIELD(fadeDelay, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(fadeTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(armed, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(hintColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD(hintTextColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "QuitButton", kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_METHOD("Awake", QuitButton_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", QuitButton_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Press", QuitButton_Press, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Disarm", QuitButton_Disarm, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", QuitButton_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
