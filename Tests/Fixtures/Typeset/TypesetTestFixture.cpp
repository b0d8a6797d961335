/*
 * Sets up and takes down the surroundings of a text-engine test: scripting runtime, graphics
 * device, resource hooks and singletons. Resource look-ups come in through a static hook, which
 * counts the path and answers from the running test's own table. AddResource and LoadsOf turn
 * their paths to lower case so that they meet the same keys.
 */
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include <cctype>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Typeset/FontAsset.h"
#include "Typeset/Settings.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/TypesetImage.h"

namespace
{
TypesetTest* s_Current = nullptr;

std::string Lower(const std::string& path)
{
    std::string lower = path;
    // The cast keeps negative values out of tolower, which is undefined for them.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
} // namespace

// The hooks are plain functions: they reach the running test through s_Current.
struct TypesetTestAccess
{
    // The path is used as it comes, so it must already be lower-case to match. A path with no
    // resource is counted too.
    static void GetPathRange(const core::string& path, std::vector<int32_t>& ids)
    {
        if (s_Current == nullptr)
            return;
        ++s_Current->m_Loads[path.c_str()];
        auto range = s_Current->m_Resources.equal_range(path.c_str());
        for (auto it = range.first; it != range.second; ++it)
            ids.push_back(it->second);
    }
};

void TypesetTest::SetUp()
{
    UITest::SetUp();
    // A fatal assertion in the base returns only from the base, so it has to be checked here.
    if (HasFatalFailure())
        return;
    // Again, knowing the managed UI and the text engine.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.UI.dll", VUZ_TYPESET_IMAGE},
                                             {0, 2, 2, 2, 0, 0}));
    SetGfxDevice(&m_Device);
    s_Current = this;
    ResourceManagerHooks hooks = {};
    hooks.getPathRange = &TypesetTestAccess::GetPathRange;
    hooks.preloadDependencies = [](int32_t) {};
    SetResourceManagerHooks(hooks);
    ResetTypesetSingletons();
}

void TypesetTest::TearDown()
{
    ResetTypesetSingletons();
    SetResourceManagerHooks(ResourceManagerHooks{});
    s_Current = nullptr;
    // Comes before the base's tear-down, while the graphics device is still set.
    DestroyTestObjects(m_Made);
    UITest::TearDown();
    // m_Device goes away with the test, so the global pointer must not keep it.
    SetGfxDevice(nullptr);
}

void TypesetTest::AddResource(const char* path, void* managedObject)
{
    // A throwaway list yields the id. The object does not join m_Made here, so the test must list
    // it there to have it destroyed.
    std::vector<int32_t> ids;
    TrackTestObject(managedObject, ids);
    m_Resources.emplace(Lower(path), ids.front());
}

int TypesetTest::LoadsOf(const char* path) const
{
    auto it = m_Loads.find(Lower(path));
    return it != m_Loads.end() ? it->second : 0;
}

void TypesetTest::ResetTypesetSingletons()
{
    TYP_Settings_ResetForTests();
    TYP_FontAsset_ResetForTests();
    TYP_SpriteAsset_ResetForTests();
    TYP_StyleSheet_ResetForTests();
    TYP_ShaderUtilities_ResetForTests();
}
