#pragma once
#include <string>
#include <vector>
#include "Game/GridTile.h"
#include "Game/LevelSceneController.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Game/LevelFlowFixture.h"

// The level script of the piece scenes: it notes every report of the pieces as "main <operation>
// <arguments>", keeps the grid's selection, and clears 2 s after a full charge, as a level's main
// script does. Its fields are the ones pieces read.
struct PieceTests_Level
{
    Game_LevelSceneController base;
    Game_GridTile* selected;
    VuruzEngine_GameObject* blockingObject;
    int32_t step;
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
    // Steps until the line is recorded; the number of frames that took, or -1 past the limit.
    int FramesUntil(const std::string& line, int limit);
    static std::vector<std::string> Sounds();

    PieceTests_Level* m_Main = nullptr;
};
