/*
 * Checks how per-class hooks and per-module tables reach the type system. Hooks set on a listed
 * type record take effect once the classes are registered and the types initialized, after which
 * Produce can build the class. Static modules hand their dependency tables and callbacks to a
 * registry. Hooks and module callbacks are global, so the tests that set them reset or restore
 * them at the end.
 */
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

namespace
{
// Stands in for the transform unit filling in its row of the class list.
class FakeTransform : public Object
{
public:
    FakeTransform(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return &TypeRecords::Transform; }
    static const Vuruz::Type* GetStaticType() { return &TypeRecords::Transform; }
};

int s_TransformInitCalls = 0;
} // namespace

TEST(NativeClassRegistration, HooksGiveAClassItsFactorySizeAndCallbacks)
{
    NativeClassHooks hooks = {};
    hooks.factory = &NativeObjectFactory<FakeTransform>;
    hooks.size = static_cast<int32_t>(sizeof(FakeTransform));
    hooks.initCallback = [] { ++s_TransformInitCalls; };
    // Set before the registration below, since the size and factory checks read what that
    // registration made of the hooks.
    ASSERT_TRUE(SetNativeClassHooks(TypeRecords::Transform, hooks));

    RestartObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    EXPECT_EQ(static_cast<int32_t>(sizeof(FakeTransform)), TypeRecords::Transform.GetSize());
    // Zeroed after type initialization, so that the count covers CallInitializeClass alone.
    s_TransformInitCalls = 0;
    TypeManager::Get().CallInitializeClass();
    EXPECT_EQ(1, s_TransformInitCalls);

    // The first type is what the caller expects, the second what gets built. A Transform is a
    // Component, so this request is granted.
    Object* transform =
        Produce(&TypeRecords::Component, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(37u, transform->GetRuntimeTypeIndex());
    // Produced as a Transform but expected to be a GameObject: refused.
    EXPECT_EQ(nullptr,
              Produce(&TypeRecords::GameObject, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    DeleteObject(transform);

    // Left in place, the hooks would make later registrations build the test class for Transform.
    SetNativeClassHooks(TypeRecords::Transform, NativeClassHooks());
    CleanupObjectUnit();
}

TEST(NativeClassRegistration, RecordsOutsideTheListTakeNoHooks)
{
    static Vuruz::Type foreign;
    EXPECT_FALSE(SetNativeClassHooks(foreign, NativeClassHooks()));
}

TEST(NativeClassRegistration, ARecordsHooksReadBackAsSetAndAnOutsideRecordHasNone)
{
    // Saved first and put back at the end, so that the class keeps the hooks it had before the
    // test.
    const NativeClassHooks own = GetNativeClassHooks(TypeRecords::Transform);
    NativeClassHooks hooks = {};
    hooks.factory = &NativeObjectFactory<FakeTransform>;
    // Just a marker to read back: nothing is produced while it is set.
    hooks.size = 7;
    ASSERT_TRUE(SetNativeClassHooks(TypeRecords::Transform, hooks));
    EXPECT_EQ(hooks.factory, GetNativeClassHooks(TypeRecords::Transform).factory);
    EXPECT_EQ(7, GetNativeClassHooks(TypeRecords::Transform).size);
    SetNativeClassHooks(TypeRecords::Transform, own);
    EXPECT_EQ(own.factory, GetNativeClassHooks(TypeRecords::Transform).factory);

    static Vuruz::Type foreign;
    // A record outside the list answers with empty hooks, a null factory and size 0.
    EXPECT_EQ(nullptr, GetNativeClassHooks(foreign).factory);
    EXPECT_EQ(0, GetNativeClassHooks(foreign).size);
}

TEST(NativeClassRegistration, ModuleListRegistersEveryModuleTableInOrder)
{
    ModuleCallbackRegistry registry(kMemManager);
    RegisterStaticModules(registry);
    ASSERT_EQ(static_cast<size_t>(kStaticModuleCount), registry.moduleTables.size());
    EXPECT_EQ(23, kStaticModuleCount);

    struct Case
    {
        StaticModule module;
        size_t pairs;
    };
    const Case cases[] = {
        {kStaticModule_RegisterModule_Core, 18},          {kStaticModule_RegisterModule_Animation, 6},
        {kStaticModule_RegisterModule_AssetBundle, 0},    {kStaticModule_RegisterModule_Audio, 9},
        {kStaticModule_RegisterModule_ParticleSystem, 6}, {kStaticModule_RegisterModule_Physics, 14},
        {kStaticModule_RegisterModule_Physics2D, 32},     {kStaticModule_RegisterModule_SpriteMask, 1},
        {kStaticModule_RegisterModule_TextRendering, 3},  {kStaticModule_RegisterModule_UI, 1},
        {kStaticModule_RegisterCrashReportingModule, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetStaticModuleName(c.module));
        // The tables are looked up by the module's enum value, so they must be registered in enum
        // order.
        EXPECT_EQ(c.pairs, registry.moduleTables[c.module]->count);
        // The registry holds the address of the module's own table, not a copy.
        EXPECT_EQ(&GetStaticModuleTypeDependencies(c.module), registry.moduleTables[c.module]);
    }
    const ModuleTypeDependencyTable& ui = GetStaticModuleTypeDependencies(kStaticModule_RegisterModule_UI);
    // In a pair the dependent class comes first and the class it needs second.
    EXPECT_EQ(&TypeRecords::Canvas, ui.pairs[0].type);
    EXPECT_EQ(&TypeRecords::RectTransform, ui.pairs[0].requiredType);
}

TEST(NativeClassRegistration, AbsentDependencyClassesNeverMatchAnObject)
{
    RestartObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    const ModuleTypeDependencyTable& core = GetStaticModuleTypeDependencies(kStaticModule_RegisterModule_Core);
    // Classes left out of this build still have type records, but no valid runtime index. Of the
    // core module's 18 pairs, 6 have such a class on the dependent side.
    size_t absent = 0;
    for (size_t i = 0; i < core.count; ++i)
        if (!core.pairs[i].type->HasValidRuntimeTypeIndex())
            ++absent;
    EXPECT_EQ(6u, absent);
    CleanupObjectUnit();
}

TEST(NativeClassRegistration, ModuleCallbacksReachTheRegistry)
{
    StaticModuleCallbacks callbacks = {nullptr, [] {}, [] {}};
    // Has to come before RegisterStaticModules, the call that passes the callbacks on to the
    // registry.
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Audio, callbacks);
    ModuleCallbackRegistry registry(kMemManager);
    RegisterStaticModules(registry);
    EXPECT_TRUE(registry.moduleLoad.IsRegistered(callbacks.load));
    EXPECT_TRUE(registry.moduleUnload.IsRegistered(callbacks.unload));
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Audio, StaticModuleCallbacks());
}
