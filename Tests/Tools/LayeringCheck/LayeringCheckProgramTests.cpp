#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "Tests/Tools/LayeringCheck/LayeringCheckTestSupport.h"
#include "Tools/LayeringCheck/LayeringManifest.h"

namespace
{
// The check as the build runs it, on the build's own manifest.
class LayeringCheckProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Scratch.IsValid()); }

    int Run(const std::string& arguments)
    {
        const std::string command = std::string(VURUZ_LAYERING_PROGRAM) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        m_Printed.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            m_Printed += buffer;
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Checks a scratch source holding the one include as if the library compiled it.
    int RunAs(const std::string& library, const std::string& include)
    {
        m_Source = m_Scratch.Write("Scratch.cpp", "#include <cstdint>\n#include \"" + include + "\"\n");
        return Run(std::string(VURUZ_LAYERING_MANIFEST) + " --as " + library + " " + m_Source);
    }

    ScratchTree m_Scratch;
    std::string m_Source;
    std::string m_Printed;
};

TEST_F(LayeringCheckProgramTest, AnIncludeOfAHigherLibraryFromUtilitiesFailsNamingFileIncludeAndBothLibraries)
{
    EXPECT_EQ(RunAs("RuntimeUtilities", "Runtime/Serialize/SerializedFile.h"), 1) << m_Printed;
    EXPECT_NE(m_Printed.find(m_Source + ":2: RuntimeUtilities includes \"Runtime/Serialize/SerializedFile.h\" of RuntimeSerialize, "
                                        "which it does not link"),
              std::string::npos)
        << m_Printed;
}

TEST_F(LayeringCheckProgramTest, AStandInsIncludeOfTheEngineFailsThoughItLinksIt)
{
    EXPECT_EQ(RunAs("PlatformTweens", "Runtime/Export/InternalCalls/InternalCallWrappers.h"), 1) << m_Printed;
    EXPECT_NE(m_Printed.find(m_Source + ":2: PlatformTweens includes \"Runtime/Export/InternalCalls/InternalCallWrappers.h\" "
                                        "of RuntimeExportInternalCalls, above the "
                                        "stand-ins, which include nothing of the engine but Runtime/Allocator/, Runtime/Logging/, "
                                        "Runtime/Threads/, Runtime/Utilities/, VuruzEngine/"),
              std::string::npos)
        << m_Printed;
    // Linked, so that is the only fault.
    EXPECT_EQ(m_Printed.find("which it does not link"), std::string::npos) << m_Printed;
}

TEST_F(LayeringCheckProgramTest, TheBuildsLinksDecide)
{
    const struct
    {
        const char* library;
        const char* include;
        int status;
    } cases[] = {
        {"RuntimeSerialize", "Runtime/Serialize/SerializedFile.h", 0},
        {"RuntimeSerialize", "Runtime/Utilities/CoreString.h", 0},
        // The core link group.
        {"RuntimeUtilities", "Runtime/Allocator/MemoryManager.h", 0},
        {"RuntimeAllocator", "Runtime/Threads/Mutex.h", 0},
        {"RuntimeThreads", "Runtime/Logging/LogAssert.h", 0},
        {"RuntimeUtilities", "Runtime/Math/Vector3.h", 1},
        // Through the links of what a test program links.
        {"PlatformVO2RODTests", "Runtime/BaseClasses/BaseObject.h", 0},
        // Nothing in Runtime/ reaches the platform stand-ins or the tools.
        {"RuntimeBaseClasses", "Platform/VO2ROD/ClassRegistry.h", 1},
        {"RuntimeSerialize", "Tools/DataTool/SerializedFileWriter.h", 1},
        // A stand-in includes nothing of the engine but its core, whatever it links; a managed kit
        // among them also the managed API.
        {"PlatformFoundation", "Runtime/Utilities/CoreString.h", 0},
        {"PlatformFoundation", "Runtime/Threads/Mutex.h", 0},
        {"PlatformTweens", "VuruzEngine/CoreModule/Transform.h", 0},
        {"PlatformTweens", "Runtime/Export/InternalCalls/InternalCallWrappers.h", 1},
        {"PlatformFoundation", "Runtime/VirtualFileSystem/ShellPaths.h", 1},
        {"PlatformTweens", "Runtime/Utilities/CoreString.h", 0},
        {"PlatformDevice", "Platform/UIKit/Application.h", 0},
        // Test support follows the libraries it tests.
        {"RuntimeFileTests", "Tests/Runtime/Allocator/AllocatorTestSupport.h", 0},
        {"RuntimeUtilitiesTests", "Tests/Runtime/Serialize/ObjectRoundTripSupport.h", 1},
        {"RuntimeSerialize", "Tests/Runtime/Allocator/AllocatorTestSupport.h", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunAs(c.library, c.include), c.status) << c.library << " " << c.include << "\n" << m_Printed;
}

TEST_F(LayeringCheckProgramTest, ABadCommandLineOrManifestIsNoPass)
{
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run(std::string(VURUZ_LAYERING_MANIFEST) + " --as RuntimeUtilities"), 2);
    EXPECT_EQ(Run(m_Scratch.At("missing.txt")), 2);
    EXPECT_NE(m_Printed.find("cannot read the manifest"), std::string::npos) << m_Printed;
}

TEST(LayeringManifestOfTheBuild, CarriesTheTransitiveLinksAndTheSharedFolders)
{
    LayeringManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Load(VURUZ_LAYERING_MANIFEST, error)) << error;
    EXPECT_EQ(manifest.Root(), VURUZ_SOURCE_ROOT);
    EXPECT_EQ(manifest.Tests(), std::string(VURUZ_SOURCE_ROOT) + "/Tests");
    const auto links = [&](const char* from, const char* to) {
        const LayeringTarget* target = manifest.Find(from);
        return target != nullptr && std::find(target->links.begin(), target->links.end(), to) != target->links.end();
    };
    // Linked through the interfaces of what it links (the scripting bridge's), never named by the test program itself.
    EXPECT_TRUE(links("PlatformVO2RODTests", "PlatformVO2ROD"));
    EXPECT_TRUE(links("PlatformVO2RODTests", "RuntimeBaseClasses"));
    EXPECT_TRUE(links("PlatformVO2RODTests", "RuntimeUtilities"));
    EXPECT_TRUE(links("RuntimeUtilities", "RuntimeAllocator"));
    EXPECT_FALSE(links("RuntimeUtilities", "RuntimeSerialize"));
    EXPECT_FALSE(links("RuntimeUtilities", "RuntimeUtilities"));
    // Direct links are only those the target names itself; none names itself.
    const auto direct = [&](const char* from) {
        const LayeringTarget* target = manifest.Find(from);
        return target != nullptr ? target->directLinks : std::vector<std::string>{"no such target"};
    };
    // Every test folder names the build's paths (Tests/Fixtures/BuildPaths) through vuruz_tests.
    EXPECT_EQ(direct("PlatformVO2RODTests"), (std::vector<std::string>{"PlatformVO2ROD", "RuntimeScriptingBackend", "TestBuildPaths"}));
    EXPECT_EQ(direct("RuntimeUtilities"), (std::vector<std::string>{"RuntimeAllocator", "RuntimeLogging", "RuntimeThreads"}));
    for (const LayeringTarget& target : manifest.Targets())
        EXPECT_EQ(std::count(target.directLinks.begin(), target.directLinks.end(), target.name), 0) << target.name;
    EXPECT_EQ(manifest.Group(), (std::vector<std::string>{"RuntimeAllocator", "RuntimeLogging", "RuntimeThreads", "RuntimeUtilities"}));
    // Two libraries in one folder, told apart by their sources' patterns.
    const LayeringTarget* common = manifest.Find("RuntimeCommonStrings");
    const LayeringTarget* base = manifest.Find("RuntimeBaseClasses");
    ASSERT_NE(common, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(common->folder, base->folder);
    EXPECT_EQ(common->ownPatterns, (std::vector<std::string>{"CommonTypeTreeStrings*", "ConstantStringTable*"}));
    EXPECT_EQ(base->ownPatterns, std::vector<std::string>{"*"});
    EXPECT_EQ(base->excludePatterns, common->ownPatterns);
    // The stand-ins stand below the engine, on its core; the managed kits among them also on the managed API.
    const std::string root = VURUZ_SOURCE_ROOT;
    EXPECT_EQ(manifest.Below(), std::vector<std::string>{root + "/Platform"});
    EXPECT_EQ(manifest.Core(), (std::vector<std::string>{root + "/Runtime/Allocator", root + "/Runtime/Logging", root + "/Runtime/Threads",
                                                         root + "/Runtime/Utilities"}));
    EXPECT_EQ(manifest.ManagedApi(), std::vector<std::string>{root + "/VuruzEngine"});
    const std::vector<std::string>& managed = manifest.Managed();
    EXPECT_NE(std::find(managed.begin(), managed.end(), "PlatformTweens"), managed.end());
    EXPECT_EQ(std::find(managed.begin(), managed.end(), "PlatformFoundation"), managed.end());
}
}
