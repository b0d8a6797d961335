#pragma once
// Library RuntimeResourceManager (with ResourceManager and BuiltinResourceTable).
#include <cstdint>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class AwakeFromLoadQueue;

// One class that lists start-up methods; the indexes point into the manager's name tables.
struct ClassInfo
{
    int32_t m_AssemblyNameIndex = 0;
    int32_t m_NamespaceIndex = 0;
    core::string m_ClassName;
    int32_t m_NumOfMethods = 0;
    int32_t m_MethodIndex = 0;
    bool m_IsVuruzClass = false;

    static const char* GetTypeString() { return "ClassInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One listed method of a ClassInfo.
struct ClassMethodInfo
{
    int32_t m_ClassIndex = 0;
    core::string m_MethodName;
    int32_t m_OrderNumber = 0;

    static const char* GetTypeString() { return "ClassMethodInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

template <> struct IsBitwiseRelocatable<ClassInfo> : std::true_type
{
};
template <> struct IsBitwiseRelocatable<ClassMethodInfo> : std::true_type
{
};

// The static managed methods that run once at start-up, before the first scene's objects awake and
// after the first scene has loaded (manager slot 16). The lists are stored in execution order; the
// engine's own list of a phase runs before the game's.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassVersion = 1;
    // ExecuteMethods phases.
    enum Phase : int32_t
    {
        kAfterSceneLoad = 0,
        kBeforeSceneLoad = 1,
    };

    RuntimeInitializeOnLoadManager(MemLabelId label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    DECLARE_OBJECT_TRANSFER()

    // The class hooks: engine start-up registers the scene-will-awake callback, clean-up removes it.
    static void RegisterCallbacks();
    static void UnregisterCallbacks();
    // The scene-will-awake callback (arguments: scene handle, the scene's AwakeQueue, loading mode).
    // Runs the before-scene-load lists for the first scene only.
    static void OnSceneObjectsAboutToAwake(int32_t sceneHandle, AwakeFromLoadQueue* awakeQueue, int32_t loadingMode);
    // Runs the engine list, then the game list, of a phase; each list is copied before it runs.
    static void ExecuteMethods(RuntimeInitializeOnLoadManager& manager, int32_t phase);
    // Invokes the listed methods as static calls without arguments. Entries whose indexes, class or
    // method cannot be resolved are skipped silently; an exception is logged and the next entry runs.
    static void ExecuteMethodList(RuntimeInitializeOnLoadManager& manager, const dynamic_array<int32_t>& list);

    dynamic_array<core::string> m_AssemblyNames;
    dynamic_array<core::string> m_NamespaceNames;
    dynamic_array<ClassInfo> m_ClassInfos;
    dynamic_array<ClassMethodInfo> m_ClassMethodInfos;
    dynamic_array<int32_t> m_BeforeVuruzMethodExecutionOrders;
    dynamic_array<int32_t> m_AfterVuruzMethodExecutionOrders;
    dynamic_array<int32_t> m_BeforeMethodExecutionOrders;
    dynamic_array<int32_t> m_AfterMethodExecutionOrders;
};

// The manager in slot 16; null before start-up loaded it.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();
