/*
 * Builds the engine objects that widget tests need without loading a scene or a player: script
 * components, a material on the built-in UI shader, and the managers of play mode. Each is
 * assembled by hand in the order a load would follow, with its data in place before it awakes.
 */
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"

ScriptingObject* AddScriptComponent(GameObject& gameObject, ScriptingClassPtr klass)
{
    // The component joins its game object, is enabled and gets its script before it awakes, so the
    // managed side starts with its owner and state known. On a failed creation the test records
    // the failure and the caller gets null.
    core::string error;
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, &error);
    EXPECT_NE(nullptr, component) << error.c_str();
    if (component == nullptr)
        return nullptr;
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(component);
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return behaviour.GetInstance();
}

VuruzEngine_Material* NewBuiltinUIMaterial(std::vector<int32_t>& made)
{
    BuiltinShaderResources builtin;
    MakeBuiltinShaders(builtin, 4);
    Shader& shader = *static_cast<Shader*>(
        Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
    made.push_back(shader.GetInstanceID());
    *shader.GetParsedFormForEditing() = *builtin.uiDefaultShader.m_ParsedForm;
    // The parsed form has to be in place by now, since both awake steps work from it.
    shader.AwakeFromLoadThreaded();
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(material, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
    return material;
}

void PlayModeManagers::Start()
{
    m_Time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    // Leaves Start at once, so play mode is not switched on without its managers.
    ASSERT_NE(nullptr, m_Time);
    m_Time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
    m_Calls = static_cast<DelayedCallManager*>(Produce(
        &TypeRecords::DelayedCallManager, &TypeRecords::DelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(nullptr, m_Calls);
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_Calls);
    SetIsPlaying(true);
}

void PlayModeManagers::Stop()
{
    if (m_Calls != nullptr)
    {
        // Waiting calls are dealt with while the manager is still current and play mode is on,
        // with the time manager also in place.
        m_Calls->ClearAll();
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, nullptr);
        DeleteObject(m_Calls);
        // Clearing the pointers lets Stop run twice, or after a Start that failed halfway.
        m_Calls = nullptr;
    }
    SetIsPlaying(false);
    if (m_Time != nullptr)
    {
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        m_Time = nullptr;
    }
}
