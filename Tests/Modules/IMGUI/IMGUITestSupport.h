#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/GUIEvent.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// The managed GUI calls the stand-ins saw, in order, and what they answer.
std::vector<std::string>& ManagedGUICalls();
struct ManagedGUIAnswers
{
    bool exceptionHandled = false;
    int32_t targetDisplays = -1;
    // Runs as the body of every window function called, with the window's id.
    void (*windowFunction)(int32_t windowID) = nullptr;
};
ManagedGUIAnswers& GetManagedGUIAnswers();

// A display state with its own event over the stand-in managed modules, and a fresh shared record so
// ids start at 1.
class GUIStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        ManagedGUICalls().clear();
        GetManagedGUIAnswers() = ManagedGUIAnswers();
        FreeSharedGUIState();
        m_State.reset(new GUIState(0));
        m_Event = VZ_NEW(GUIEvent, kMemEditorGui)(0);
        m_State->SetOwnedEvent(m_Event);
    }
    void TearDown() override
    {
        m_State.reset();
        FreeSharedGUIState();
        DestroyTestMonoManager();
    }

    GUIClipState& Clips() { return m_State->m_CanvasGUIState.m_GUIClipState; }
    void SetMouse(float x, float y)
    {
        m_Event->m_MousePosition[0] = x;
        m_Event->m_MousePosition[1] = y;
    }

    std::unique_ptr<GUIState> m_State;
    GUIEvent* m_Event = nullptr;
};
