#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

namespace
{
std::vector<std::string> RequiredNames(const Vuruz::Type* type)
{
    std::vector<std::string> names;
    const ComponentTypeList required = FindRequiredComponents(type);
    for (size_t i = 0; i < required.size(); ++i)
        names.push_back(required[i]->GetName());
    return names;
}

// The modules' requirement records as the add-component rules read them: every pair of two
// registered classes reaches the dependent class and the classes derived from it, in array order
// and each once; records without pairs and pairs naming classes this build lacks add nothing.
TEST(ModuleComponentRequirements, RegisteredPairsReachTheRequirementsOfDerivedClasses)
{
    RestartObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    if (registry.moduleTables.empty())
        RegisterStaticModules(registry);
    CleanupComponentRequirementTables();

    const struct
    {
        const Vuruz::Type* type;
        std::vector<std::string> required;
    } cases[] = {
        {&TypeRecords::Rigidbody2D, {"Transform"}},
        {&TypeRecords::BoxCollider2D, {"Transform"}},
        {&TypeRecords::CapsuleCollider2D, {"Transform"}},
        {&TypeRecords::HingeJoint2D, {"Transform", "Rigidbody2D"}},
        {&TypeRecords::SpriteMask, {"Transform"}},
        {&TypeRecords::Canvas, {"RectTransform"}},
        {&TypeRecords::MonoBehaviour, {}},
        {&TypeRecords::Transform, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type->GetName());
        EXPECT_EQ(c.required, RequiredNames(c.type));
    }

    // Records of modules that declare nothing hold no pairs at all.
    for (StaticModule module : {kStaticModule_RegisterModule_Grid, kStaticModule_RegisterModule_ImageConversion,
                                kStaticModule_RegisterIMGUIModule, kStaticModule_RegisterTlsModule})
    {
        const ModuleTypeDependencyTable& table = GetStaticModuleTypeDependencies(module);
        EXPECT_EQ(nullptr, table.pairs) << GetStaticModuleName(module);
        EXPECT_EQ(0u, table.count) << GetStaticModuleName(module);
    }
    // TextRendering names only classes this build leaves out.
    const ModuleTypeDependencyTable& text = GetStaticModuleTypeDependencies(kStaticModule_RegisterModule_TextRendering);
    ASSERT_EQ(3u, text.count);
    for (size_t i = 0; i < text.count; ++i)
        EXPECT_FALSE(text.pairs[i].type->HasValidRuntimeTypeIndex()) << i;

    CleanupComponentRequirementTables();
    CleanupObjectUnit();
}
} // namespace
