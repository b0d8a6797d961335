#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Game/LevelSceneController.h"
#include "Tests/Game/TouchSceneFixture.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The touch scene on a clock that only Step moves, by 1/16 s frames, with the kits the piece scripts
// call (tweens, sounds, particles) and a recording main script. Its calls, the sounds played and
// stopped and the parameters set on the animators made by NewAnimator are written down in order as
// text lines ("level ClearPieces", "sound hold_charge", "walk trigger Name", "walk bool Name on").
class PieceScriptSceneFixture : public TouchSceneFixture
{
protected:
    static constexpr float kFrameSeconds = 1.0f / 16.0f;

    void SetUp() override;
    void TearDown() override;
    void Step(int frames = 1);

    // A main script on its own object that records every operation a piece calls on it.
    Game_LevelSceneController* NewLevel();
    // An animator without a controller, labelled in the record.
    static VuruzEngine_Animator* NewAnimator(const char* label);
    // A managed object of the class without a native side, labelled in the record: sprite renderers
    // record the sprites set on them ("view sprite pressed").
    static ScriptingObject* NewBare(ScriptingClass* klass, const char* label);
    // The managed side of a component of the object.
    static ScriptingObject* Managed(Object* component);
    static std::vector<std::string> Take();

    // What the recording main script answers for its catch count.
    static int32_t& CatchCount();
};
