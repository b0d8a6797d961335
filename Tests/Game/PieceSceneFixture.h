#pragma once
#include <string>
#include <vector>
#include "Game/GridTile.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Vector3.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "Game/LevelSceneController.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// The level script of the piece scenes: it notes every report of the pieces as "main <operation>
// <arguments>" in the level record and as "level <operation> <arguments>" in the scene record, keeps
// the grid's selection, and clears 2 s after a full charge, as a level's main script does (a clear
// asked for by name is only noted). Its fields are the ones pieces read.
struct PieceTests_Level
{
    Game_LevelSceneController base;
    Game_GridTile* selected;
    VuruzEngine_GameObject* blockingObject;
    int32_t step;
    float revealDistance;
    ScriptingArray* colors;  // Color[], the colour tiles' palette
    ScriptingArray* sprites; // Sprite[], the sprite tiles' list
    bool swapping;
    bool locked;
    int32_t sortingCounter;
    VuruzEngine_Events_VuruzEvent* darkNotification;
    VuruzEngine_Events_VuruzEvent* lightNotification;
    ScriptingArray* slotPlaces;  // Transform[], by index
    ScriptingArray* finalPlaces; // Transform[]
    VuruzEngine_Events_VuruzEvent* LineOneReset;
    VuruzEngine_Events_VuruzEvent* LineTwoReset;
};
VO2ROD_DECLARE_CLASS(PieceTests_Level);

// A level scene (LevelFlowFixture) whose level script is a PieceTests_Level, with the touch scene's
// parts: 2D physics without gravity, the orthographic main camera and fingers fed into the touch
// table (Step commits them before each frame). Two records: the level record (TakeRecord, MainCalls)
// has the flow's lines, the level script's "main" notes and unlabelled "bool"/"trigger" lines; the
// scene record (Take) has the level script's "level" notes, the sounds played and stopped ("sound
// <id>", "stop <id>") and the parameters set on animators, labelled by NewAnimator ("walk trigger
// Name", "walk bool Name on"; others are "animator"). Sounds of the touch helpers are also noted as
// "play <id>" and "stop <id>" (Sounds), those of the sound toolkit with their fade (ToolkitSounds).
class PieceSceneFixture : public LevelFlowFixture
{
protected:
    static constexpr float kFrameSeconds = 1.0f / 16.0f;

    void SetUp() override;
    void TearDown() override;
    void Step(int frames = 1);
    // A fixture of a real level script names its class and scene, and sets the script's scene
    // references in PrepareLevel, before its start; m_Main is then null.
    virtual ScriptingClassPtr LevelClass() const;
    virtual const char* LevelScene() const { return "Level32"; }
    virtual void PrepareLevel() {}

    template <typename T>
    T* AddScript(GameObject& gameObject, ScriptingClassPtr klass, bool enabled = true)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(gameObject, klass, enabled)));
    }
    template <typename T>
    T* Wrapper(Object& object)
    {
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(&object));
    }
    // The level script's notes ("<operation> <arguments>", without "main ") since the last call; other
    // lines of the level record are dropped.
    static std::vector<std::string> MainCalls();
    // The scene record since the last call.
    static std::vector<std::string> Take();
    // The level script, for pieces that are handed it.
    Game_LevelSceneController* NewLevel() { return &m_Main->base; }
    // An animator without a controller, labelled in the scene record.
    static VuruzEngine_Animator* NewAnimator(const char* label);
    // A managed object of the class without a native side, labelled in the scene record: sprite
    // renderers record the sprites set on them ("view sprite pressed").
    static ScriptingObject* NewBare(ScriptingClass* klass, const char* label);
    // The managed side of a component of the object.
    static ScriptingObject* Managed(Object* component);
    // What the level script answers for its catch count.
    static int32_t& CatchCount();

    // A 2 by 2 box collider centred at the position.
    GameObject& NewBox(const char* name, const Vector3f& position);
    Vector3f ScreenOf(const Vector3f& world) const;
    static void Touch(const void* finger, int32_t phase, const Vector3f& screen);
    // An object at the world position.
    VuruzEngine_Transform* NewTransform(const char* name, VuruzEngine_Vector3 position);
    // A sprite renderer on a new object, white and opaque.
    VuruzEngine_SpriteRenderer* NewSprite(const char* name);
    // A sprite asset (no texture), destroyed after the test, and the sprite a renderer shows.
    VuruzEngine_Sprite* NewSpriteAsset();
    static VuruzEngine_Sprite* Shown(VuruzEngine_SpriteRenderer* view);
    static ScriptingArray* SpriteArray(std::initializer_list<VuruzEngine_Sprite*> sprites);
    // A scene tween on the object, not playing: a long move, still running when checked.
    Tweens_TweenAnimation* NewSceneTween(GameObject& gameObject, const char* id);
    static bool Playing(Tweens_TweenAnimation* animation);
    // The input axis of that name reads the value until it is set again.
    void SetAxis(const char* name, float value);
    // The sound toolkit's calls since the last call: "play <id>" and "stop <id> <fade>".
    static std::vector<std::string> ToolkitSounds();
    static VuruzEngine_Transform* TransformOf(void* component);

    // Steps until the line is recorded in the level record; the number of frames that took, or -1
    // past the limit.
    int FramesUntil(const std::string& line, int limit);
    static std::vector<std::string> Sounds();

    PieceTests_Level* m_Main = nullptr;
    std::vector<int32_t> m_Assets;
    Camera* m_Camera = nullptr;
    Object* m_Physics = nullptr;
};
