#pragma once
#include <string>
#include <vector>
#include "Game/GridTile.h"
#include "Game/LevelSceneController.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Tests/Game/LevelFlowFixture.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// The level script of the piece scenes: it notes every report of the pieces as "main <operation>
// <arguments>", keeps the grid's selection, and clears 2 s after a full charge, as a level's main
// script does. Its fields are the ones pieces read.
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
    VuruzEngine_Events_VuruzEvent* groupOneReset;
    VuruzEngine_Events_VuruzEvent* groupTwoReset;
};
VO2ROD_DECLARE_CLASS(PieceTests_Level);

// A level scene (LevelFlowFixture) whose level script is a PieceTests_Level; sounds that pieces play
// and stop are noted as "play <id>" and "stop <id>".
class PieceSceneFixture : public LevelFlowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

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
    // lines of the record are dropped.
    static std::vector<std::string> MainCalls();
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
    VuruzEngine_Transform* TransformOf(void* component);

    // Steps until the line is recorded; the number of frames that took, or -1 past the limit.
    int FramesUntil(const std::string& line, int limit);
    static std::vector<std::string> Sounds();

    PieceTests_Level* m_Main = nullptr;
    std::vector<int32_t> m_Assets;
};
