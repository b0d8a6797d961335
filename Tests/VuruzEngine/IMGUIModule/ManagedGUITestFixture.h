#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Modules/IMGUI/SharedGUIState.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"
#include "VuruzEngine/IMGUIModule/TextEditor.h"

// The GUI module whose built-in skin is the one the test made, with line heights and the cursor
// flash time set by the test.
class SkinnedGUIModule : public IMGUIModule
{
public:
    ScriptingObjectPtr GetDefaultGUISkin() override
    {
        return m_Skin != 0 ? scripting_gchandle_get_target(m_Skin) : nullptr;
    }
    float GetLineHeight(const GUIStyle&) override { return m_LineHeight; }
    float GetCursorFlashOffset(GUIState&) override { return m_FlashOffset; }
    uint32_t m_Skin = 0;
    float m_LineHeight = 0.0f;
    float m_FlashOffset = 0.0f;
};

// Display 0's state with the managed master event current, a script-made skin as the default, and
// passes run the way the OnGUI driver runs them: BeginGUI, the body, then EndGUI or
// EndGUIFromException.
class ManagedGUITest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The engine finds the GUI's entry points by name in the module's image, as the player does.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_IMGUI_MODULE_IMAGE},
                                                 {0, 2, 0}));
        ASSERT_NE(nullptr, GetIMGUIScriptingClasses().guiUtility_TakeCapture);
        ASSERT_NE(nullptr, GetIMGUIScriptingClasses().guiUtility_RemoveCapture);
        FreeSharedGUIState();
        SetIIMGUI(&m_Module);
        CreateGUIStateForDisplay(0);
        Event_Internal_MakeMasterEventCurrent(0);
        m_MasterEvent = Event_get_current();
        m_Event = reinterpret_cast<GUIEvent*>(m_MasterEvent->m_Ptr);
        m_Skin = MakeSkin();
        ASSERT_NE(nullptr, m_Skin);
        // As the enable message of a loaded skin would.
        GUISkin_Apply(m_Skin);
        m_Module.m_Skin = scripting_gchandle_new(&m_Skin->base.base.header, false);
    }
    void TearDown() override
    {
        if (m_Module.m_Skin != 0)
            scripting_gchandle_free(m_Module.m_Skin);
        // The styles' names and the master event's record stay on the engine heap until finalized,
        // which the collector need not do before the process ends.
        for (VuruzEngine_GUISkin* skin : m_Skins)
            FinalizeStyles(skin);
        GUIStyle_Finalize(GUISkin_get_error());
        TextEditor_ClearKeyActions();
        GUISkin_ClearRoots();
        if (m_MasterEvent != nullptr)
            Event_Finalize(m_MasterEvent);
        Event_ClearRoots();
        for (Object* object : m_SkinObjects)
            DestroySingleObject(object);
        DestroyGUIStateForDisplay(0);
        SetIIMGUI(nullptr);
        FreeSharedGUIState();
        DestroyTestMonoManager();
    }

    // A skin as the engine makes one: its native object first, then the managed constructor.
    VuruzEngine_GUISkin* MakeSkin()
    {
        Object* native = Produce(&TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour, 0, kMemBaseObject,
                                 kCreateObjectDefault);
        if (native == nullptr)
            return nullptr;
        m_SkinObjects.push_back(native);
        ScriptingObject* skin = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUISkin));
        BindScriptingWrapper(skin, native);
        ScriptingExceptionPtr exception = nullptr;
        scripting_method_invoke(scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_GUISkin), ".ctor", 0), skin,
                                nullptr, &exception);
        if (exception != nullptr)
            return nullptr;
        m_Skins.push_back(reinterpret_cast<VuruzEngine_GUISkin*>(skin));
        return m_Skins.back();
    }
    static void FinalizeStyles(VuruzEngine_GUISkin* skin)
    {
        for (GUIStyleObject* style : skin->m_Styles)
            if (style != nullptr)
                GUIStyle_Finalize(style);
        if (skin->m_CustomStyles == nullptr)
            return;
        for (int32_t i = 0; i < scripting_array_length32(skin->m_CustomStyles); ++i)
            if (GUIStyleObject* style = *static_cast<GUIStyleObject**>(
                    scripting_array_element_address(skin->m_CustomStyles, sizeof(GUIStyleObject*), i)))
                GUIStyle_Finalize(style);
    }
    GUIState& State() { return *GetGUIStateForDisplay(0); }
    static GUIStyle& Native(GUIStyleObject* style) { return *reinterpret_cast<GUIStyle*>(style->m_Ptr); }
    void SetMouse(float x, float y)
    {
        m_Event->m_MousePosition[0] = x;
        m_Event->m_MousePosition[1] = y;
    }

    // One pass of one behaviour for an event of that type; false when the body threw something the
    // GUI reports (the exception is kept).
    bool Pass(int64_t type, const std::function<void()>& body, int32_t layout = 0)
    {
        m_Event->m_Type = type;
        State().BeginOnGUI(m_IDs);
        State().m_CanvasGUIState.m_GUIClipState.BeginOnGUI(*m_Event);
        bool quiet = true;
        try
        {
            GUIUtility_BeginGUI(0, kInstanceID, layout);
            body();
            GUIUtility_EndGUI(layout);
        }
        catch (const ManagedException& thrown)
        {
            m_Thrown = thrown.GetException();
            quiet = GUIUtility_EndGUIFromException(m_Thrown);
        }
        State().m_CanvasGUIState.m_GUIClipState.EndOnGUI(*m_Event);
        State().EndOnGUI();
        return quiet;
    }

    static constexpr int32_t kInstanceID = 4242;
    SkinnedGUIModule m_Module;
    ControlIDList m_IDs;
    VuruzEngine_Event* m_MasterEvent = nullptr;
    GUIEvent* m_Event = nullptr;
    std::vector<Object*> m_SkinObjects;
    std::vector<VuruzEngine_GUISkin*> m_Skins;
    VuruzEngine_GUISkin* m_Skin = nullptr;
    ScriptingObject* m_Thrown = nullptr;
};
