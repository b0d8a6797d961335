/*
 * Starts a managed runtime with the UI and text images on top of the widget fixture's set-up, and
 * converts between C++ vectors and the managed arrays and lists the text code works with. The
 * remaining helpers ask the engine's own object functions for an id and for whether an object
 * still exists.
 */
#pragma once
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Widgets/WidgetTestFixture.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"

// The text engine's managed classes over an overlay canvas in play mode, as the text components
// run them.
class TypesetUITest : public UIWidgetTestBase
{
protected:
    void SetUp() override
    {
        UIWidgetTestBase::SetUp();
        // A fatal failure in the base set-up only returns from the base's function, so it is
        // checked here before anything is built on top.
        if (HasFatalFailure())
            return;
        // The UI's set-up with the text image added, so that text assets get their native side.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll", VUZ_TYPESET_IMAGE},
                                                 {0, 2, 2, 2, 0, 0}));
    }
    template <typename T> static ScriptingArray* ArrayOf(const std::vector<T>& values)
    {
        ScriptingArray* array = vo2rod_collections::NewArray<T>(static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            vo2rod_collections::Elements<T>(array)[i] = values[i];
        return array;
    }
    template <typename T> static std::vector<T> VectorOf(ScriptingArray* array)
    {
        // The length is read only from a non-null array; null counts as 0 items and gives an empty
        // vector.
        const T* items = vo2rod_collections::Elements<T>(array);
        return std::vector<T>(items, items + (array != nullptr ? array->length : 0));
    }
    template <typename T> static ManagedList<T>* ListOf(const std::vector<T>& values)
    {
        ManagedList<T>* list = List_New<T>();
        for (const T& value : values)
            List_Add(list, value);
        return list;
    }
    static int32_t IdOf(void* object)
    {
        return EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(object));
    }
    static bool IsDestroyed(void* object)
    {
        // Compares through the engine's equality and not by address, since the managed wrapper of
        // a destroyed object can still have a non-null address.
        return EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(object), nullptr);
    }
};
