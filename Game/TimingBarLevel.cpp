/*
 * Runs a level where a press starts the bar sliding out and a release samples its local x against
 * the current window before sending it home. A hit advances windowIndex, which picks both the
 * window and its marker. The winning release only sets done; the end is shown later, when the home
 * tween completes and calls ShowEnd. The moving and done flags both turn a press away.
 */
#include "Game/TimingBarLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TapReaction.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector2.h"

namespace
{
const float kOutSeconds = 5.0f;
const float kHomeSeconds = 1.0f;
const int32_t kWindowsToWin = 4;

ScriptingObject* Self(Game_TimingBarLevel* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

void TestWindow(Game_TimingBarLevel* self, float x)
{
    // The index is tested before the array is read, so running past the last window is a miss
    // rather than a bad access.
    if (self->done || self->windowIndex >= scripting_array_length32(Need(self->windows)))
        return;
    const VuruzEngine_Vector2 window = ArrayItem<VuruzEngine_Vector2>(self->windows, self->windowIndex);
    // For a window of (4, 6), x = 4 and x = 6 both miss, while 4.1 hits.
    if (!(window.x < x && x < window.y))
        return;
    // The marker shares the window's index, so it has to be tapped before the increment.
    TapReaction_Tap(Need(ArrayItem<Game_TapReaction*>(Need(self->markers), self->windowIndex)));
    ++self->windowIndex;
    // This needs at least four windows: with three, the index stops at 3 and done is never set. A
    // fifth would never be tested.
    if (self->windowIndex == kWindowsToWin)
    {
        self->done = true;
        SetEnabled(self->blocker, false);
    }
}
} // namespace

void TimingBarLevel_Press(Game_TimingBarLevel* self)
{
    if (self->moving || self->done)
        return;
    // A press may come while the bar is still on its way home, so that tween is paused before a
    // new one takes over x.
    Tweens_Pause(reinterpret_cast<ScriptingObject*>(Need(self->bar)));
    Tweens_LocalMoveX(self->bar, kTimingBarEndX, kOutSeconds)->SetEase(kEaseLinear);
    self->moving = true;
}

void TimingBarLevel_Release(Game_TimingBarLevel* self)
{
    // x is sampled first, at the spot where the player let go, before the home tween can change
    // it.
    TestWindow(self, Transform_get_localPosition(Need(self->bar)).x);
    Tweens_Pause(reinterpret_cast<ScriptingObject*>(self->bar));
    Tweens_LocalMoveX(self->bar, 0.0f, kHomeSeconds)->OnComplete(Tweens_Callback(ActionOf(Self(self), "ShowEnd")));
    self->moving = false;
}

void TimingBarLevel_ShowEnd(Game_TimingBarLevel* self)
{
    // The callback is attached on every release, so a release that has not won the level ends
    // here.
    if (!self->done)
        return;
    auto* view = static_cast<VuruzEngine_SpriteRenderer*>(SiblingOf(Need(self->endTween), VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    SpriteRenderer_set_color(Need(view), VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.0f});
    // The home tween has just left the bar at 0, so it is put back at the far end for the end
    // tween.
    Transform_set_localPosition(Need(self->bar), VuruzEngine_Vector3{kTimingBarEndX, 0.0f, 0.0f});
    TweenAnimation_DOPlay(self->endTween);
}

VO2ROD_CLASS_BEGIN(Game_TimingBarLevel, VUZ_GAME_IMAGE, "", "TimingBarLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(markers, "TapReaction[]", pub);
    VO2ROD_FIELD(windows, "VuruzEngine.Vector2[]", pub);
    VO2ROD_FIELD(bar, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(blocker, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(endTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(windowIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(moving, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Press", TimingBarLevel_Press, "System.Void", "", op);
    VO2ROD_METHOD("Release", TimingBarLevel_Release, "System.Void", "", op);
    // Release looks this method up by the same string, so the two names must change together.
    VO2ROD_METHOD("ShowEnd", TimingBarLevel_ShowEnd, "System.Void", "", op);
VO2ROD_CLASS_END()
