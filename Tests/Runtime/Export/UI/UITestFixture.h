#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

// The managed runtime with the UI module's image, the internal-call table, the engine's class
// set-ups (so the canvas manager exists) and a 1024 x 768 screen.
class UITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a RectTransform and the named components, under parent when given.
    GameObject& NewUIObject(const char* name, const char* component = nullptr, GameObject* parent = nullptr);
    UI::Canvas& NewCanvas(const char* name, int32_t renderMode, GameObject* parent = nullptr);
    static RectTransform& RectOf(GameObject& gameObject) { return *gameObject.QueryComponent<RectTransform>(); }
    static ScriptingObjectPtr Wrap(Object* object);
    // An enabled, awake script component of the managed class on the object; its managed instance.
    static ScriptingObjectPtr AddScript(GameObject& gameObject, ScriptingClassPtr klass);

    std::vector<int32_t> m_Roots;
};
