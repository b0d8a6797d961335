/*
 * Runs LayeringManifest and LayeringChecker on small made-up projects: a manifest is put together
 * as text and parsed, files go into a ScratchTree, and the fault messages are compared word for
 * word and in order. CheckFile judges one file as the given target's, while CheckAll covers the
 * whole tree and the links between targets. The manifests carry absolute paths of the scratch
 * folder, so the tree must exist before the text is built. The last two tests use no folder and
 * look only at how manifest text is read or refused.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Tools/LayeringCheck/LayeringCheckTestSupport.h"
#include "Tools/LayeringCheck/LayeringChecker.h"
#include "Tools/LayeringCheck/LayeringManifest.h"

namespace
{
// A small project: Low under Mid under High, two libraries sharing the Split folder, a two-member
// link group, test programs of Low and Mid sharing a fixture and one mirroring no library, a folder
// of no target, and a folder whose two libraries leave a header unclaimed.
class LayeringCheckerTest : public ::testing::Test
{
protected:
    // The files have to exist on disk, since an include that names no file of the project is
    // passed over without a fault. They are written empty, so a fault can only come from text that
    // a test adds.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running. With an empty path the writes
        // below would go to folders directly under the file system's root.
        ASSERT_TRUE(m_Tree.IsValid());
        for (const char* file : {"Low/Low.cpp", "Low/Low.h", "Low/Detail/Inner.h", "Mid/Mid.cpp", "Mid/Mid.h", "High/High.cpp",
                                 "High/High.h", "Split/Alpha.cpp", "Split/Alpha.h", "Split/AlphaExtra.h", "Split/Beta.cpp",
                                 "Split/Beta.h", "Split/Shared.h", "Core1/Core1.h", "Core2/Core2.h", "External/Lib/lib.h",
                                 "Tests/Low/LowTests.cpp", "Tests/Low/Fixture.cpp", "Tests/Low/Fixture.h", "Tests/Low/Helper.h",
                                 "Tests/Mid/MidTests.cpp", "Tests/Mid/MidHelper.h", "Tests/Other/OtherTests.cpp",
                                 "Tests/Other/OtherHelper.h", "Odd/ApplePie.h", "Odd/Banana.h"})
            m_Tree.Write(file, "");
    }

    // Builds the manifest as text. The entries own, exclude, source and link belong to the target
    // line last written before them, so their order matters. Only link entries are given, no
    // direct ones: the cycle check reads direct links, which is why Core1 and Core2 can link each
    // other here without a fault.
    std::string Manifest() const
    {
        const std::string root = m_Tree.Path();
        std::string text = "root " + root + "\ntests " + root + "/Tests\n";
        // The folder comes last on the line because it may contain blanks, while name and type are
        // single words.
        const auto target = [&](const char* name, const char* type, const char* folder) {
            text += std::string("target ") + name + " " + type + " " + root + "/" + folder + "\n";
        };
        const auto line = [&](const char* key, const std::string& value) { text += std::string(key) + " " + value + "\n"; };
        target("Low", "STATIC_LIBRARY", "Low");
        line("own", "*");
        line("source", root + "/Low/Low.cpp");
        target("Mid", "STATIC_LIBRARY", "Mid");
        line("own", "*");
        line("source", root + "/Mid/Mid.cpp");
        line("link", "Low");
        // The links are spelled out in full: High lists Low itself and does not rely on Mid's link
        // to it.
        target("High", "STATIC_LIBRARY", "High");
        line("own", "*");
        line("source", root + "/High/High.cpp");
        line("link", "Low");
        line("link", "Mid");
        // Both targets have the folder Split, so the patterns decide. AlphaExtra.h matches Alpha*
        // and goes to SplitAlpha; Shared.h matches only the * of SplitBeta. The exclude entry
        // keeps SplitBeta from claiming the Alpha files as well.
        target("SplitAlpha", "STATIC_LIBRARY", "Split");
        line("own", "Alpha*");
        line("source", root + "/Split/Alpha.cpp");
        target("SplitBeta", "STATIC_LIBRARY", "Split");
        line("own", "*");
        line("exclude", "Alpha*");
        line("source", root + "/Split/Beta.cpp");
        line("link", "SplitAlpha");
        target("Core1", "INTERFACE_LIBRARY", "Core1");
        line("own", "*");
        line("link", "Core2");
        target("Core2", "INTERFACE_LIBRARY", "Core2");
        line("own", "*");
        line("link", "Core1");
        target("LowTests", "EXECUTABLE", "Tests/Low");
        line("own", "*");
        line("source", root + "/Tests/Low/LowTests.cpp");
        line("source", root + "/Tests/Low/Fixture.cpp");
        line("link", "Low");
        // Fixture.cpp lies in Tests/Low but is a source of MidTests too. That makes Fixture.h, the
        // header of the same name, belong to both test programs, while Helper.h, which has no such
        // source, stays with LowTests alone.
        target("MidTests", "EXECUTABLE", "Tests/Mid");
        line("own", "*");
        line("source", root + "/Tests/Mid/MidTests.cpp");
        line("source", root + "/Tests/Low/Fixture.cpp");
        line("link", "Low");
        line("link", "Mid");
        // No library has the folder Other, so messages about this target carry no "(the tests of
        // ...)" part.
        target("OtherTests", "EXECUTABLE", "Tests/Other");
        line("own", "*");
        line("source", root + "/Tests/Other/OtherTests.cpp");
        line("link", "High");
        // Neither target claims *, so a header such as Cherry.h can be left without an owner in
        // this folder. ApplePie.h and Banana.h each match one pattern.
        target("OddA", "STATIC_LIBRARY", "Odd");
        line("own", "Apple*");
        target("OddB", "STATIC_LIBRARY", "Odd");
        line("own", "Banana*");
        // A target whose folder lies outside the root; CheckAll must have nothing to say about it.
        target("Outside", "STATIC_LIBRARY", "/usr/include/outside");
        line("own", "*");
        line("source", "/usr/include/outside/outside.c");
        return text;
    }

    // Uses EXPECT and a returned flag because the ASSERT macros return without a value and do not
    // compile in a bool function. Callers wrap the call in ASSERT_TRUE to stop there, and the
    // parser's message has been recorded by then.
    bool Load(LayeringManifest& manifest) const
    {
        std::string error;
        const bool loaded = manifest.Parse(Manifest(), error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    // GoogleTest makes a new fixture object for each test, so files rewritten by one test are not
    // seen by the next, and the folder goes away with the object.
    ScratchTree m_Tree;
};

// One file checked as one target's. The path is relative to the scratch tree, and the expected
// messages stand in the order of the include lines; an empty list means the file passes.
struct FileCase
{
    const char* target;
    const char* file;
    const char* text;
    std::vector<std::string> expected;
};

TEST_F(LayeringCheckerTest, AnIncludeMustNameAHeaderOfTheLibraryOrOfOneItLinks)
{
    const FileCase cases[] = {
        {"Mid", "Mid/Scratch.cpp", "#include \"Low/Low.h\"\n#include \"Mid/Mid.h\"\n#include <vector>\n", {}},
        {"Low", "Low/Scratch.cpp", "#include \"Mid/Mid.h\"\n", {"Low/Scratch.cpp:1: Low includes \"Mid/Mid.h\" of Mid, which it does not link"}},
        {"Low", "Low/Scratch.cpp", "#include \"Low/Low.h\"\n\n#include <High/High.h>\n",
         {"Low/Scratch.cpp:3: Low includes <High/High.h> of High, which it does not link"}},
        // A plain subfolder is its folder's library; quoted names resolve beside the file first.
        {"Low", "Low/Scratch.cpp", "#include \"Low/Detail/Inner.h\"\n#include \"Detail/Inner.h\"\n#include \"Low.h\"\n", {}},
        {"Low", "Low/Scratch.cpp", "#include \"../High/High.h\"\n",
         {"Low/Scratch.cpp:1: Low includes \"../High/High.h\" of High, which it does not link"}},
        // Two libraries in one folder, told apart by their patterns.
        {"SplitAlpha", "Split/Scratch.cpp", "#include \"Split/Alpha.h\"\n#include \"Split/AlphaExtra.h\"\n", {}},
        {"SplitAlpha", "Split/Scratch.cpp", "#include \"Split/Shared.h\"\n",
         {"Split/Scratch.cpp:1: SplitAlpha includes \"Split/Shared.h\" of SplitBeta, which it does not link"}},
        {"SplitBeta", "Split/Scratch.cpp", "#include \"Split/Alpha.h\"\n#include \"Split/Beta.h\"\n#include \"Split/Shared.h\"\n", {}},
        // Members of a link group include each other.
        {"Core1", "Core1/Scratch.h", "#include \"Core2/Core2.h\"\n", {}},
        {"Core2", "Core2/Scratch.h", "#include \"Core1/Core1.h\"\n", {}},
        // Headers of no target, and names that are no file of the project.
        {"Low", "Low/Scratch.cpp", "#include \"External/Lib/lib.h\"\n#include \"Missing/Nothing.h\"\n#include <string>\n", {}},
        // Tests mirror the tree: a test program includes the test headers of the libraries it links.
        {"MidTests", "Tests/Mid/Scratch.cpp", "#include \"Tests/Low/Fixture.h\"\n#include \"Tests/Low/Helper.h\"\n", {}},
        {"LowTests", "Tests/Low/Scratch.cpp", "#include \"Tests/Mid/MidHelper.h\"\n",
         {"Tests/Low/Scratch.cpp:1: LowTests includes \"Tests/Mid/MidHelper.h\" of MidTests (the tests of Mid), which it does not link"}},
        {"MidTests", "Tests/Mid/Scratch.cpp", "#include \"Tests/Other/OtherHelper.h\"\n",
         {"Tests/Mid/Scratch.cpp:1: MidTests includes \"Tests/Other/OtherHelper.h\" of OtherTests, which it does not link"}},
        // A library never reaches into the tests, not even into those of what it links.
        {"Mid", "Mid/Scratch.cpp", "#include \"Tests/Low/Helper.h\"\n",
         {"Mid/Scratch.cpp:1: Mid includes \"Tests/Low/Helper.h\" of LowTests (the tests of Low), which it does not link"}},
        {"Nope", "Low/Scratch.cpp", "#include \"Low/Low.h\"\n", {"Nope: no such target in the manifest"}},
    };
    LayeringManifest manifest;
    ASSERT_TRUE(Load(manifest));
    for (const FileCase& c : cases)
    {
        // Several rows use the same scratch name, so a file is written, checked and removed before
        // the next row. EXPECT_EQ does not leave the loop on a mismatch, so the removal still
        // takes place.
        const std::string path = m_Tree.Write(c.file, c.text);
        const LayeringChecker checker(manifest);
        EXPECT_EQ(checker.CheckFile(c.target, path), c.expected) << c.target << " " << c.text;
        std::filesystem::remove(path);
    }
}

TEST_F(LayeringCheckerTest, HeadersAreCheckedForEveryTargetThatOwnsThemAndUnclaimedOnesAreReported)
{
    // Nothing includes Low.h: its own includes are checked all the same. The fixture header is
    // compiled by both test programs and must suit each.
    m_Tree.Write("Low/Low.h", "#pragma once\n#include \"High/High.h\"\n");
    // Both owners are judged by their own links. MidTests links Mid and passes, LowTests links
    // only Low and does not, so this one line must give one message, not two.
    m_Tree.Write("Tests/Low/Fixture.h", "#include \"Mid/Mid.h\"\n");
    // A source with permitted includes only, which must add nothing to the list.
    m_Tree.Write("Mid/Mid.cpp", "#include \"Mid/Mid.h\"\n#include \"Low/Low.h\"\n");
    // Matches neither Apple* nor Banana*, the only patterns claimed in its folder.
    m_Tree.Write("Odd/Cherry.h", "");
    LayeringManifest manifest;
    ASSERT_TRUE(Load(manifest));
    const LayeringChecker checker(manifest);
    const std::vector<std::string> expected = {
        "Low/Low.h:2: Low includes \"High/High.h\" of High, which it does not link",
        "Odd/Cherry.h: belongs to none of the libraries of its folder (OddA, OddB)",
        "Tests/Low/Fixture.h:1: LowTests includes \"Mid/Mid.h\" of Mid, which it does not link",
    };
    EXPECT_EQ(checker.CheckAll(), expected);
}

// OwnersOf takes the full path and gives the owners' names in a fixed order. A compiled source can
// have owners outside its folder: Fixture.cpp belongs to LowTests by its folder and to MidTests by
// its source entry.
TEST_F(LayeringCheckerTest, AFileBelongsToTheTargetsThatCompileItOrClaimItsName)
{
    const struct
    {
        const char* file;
        std::vector<std::string> owners;
    } cases[] = {
        {"Low/Low.cpp", {"Low"}},
        {"Low/Low.h", {"Low"}},
        {"Low/Detail/Inner.h", {"Low"}},
        {"Split/Alpha.h", {"SplitAlpha"}},
        {"Split/AlphaExtra.h", {"SplitAlpha"}},
        {"Split/Beta.h", {"SplitBeta"}},
        {"Split/Shared.h", {"SplitBeta"}},
        {"Core1/Core1.h", {"Core1"}},
        {"Tests/Low/Fixture.cpp", {"LowTests", "MidTests"}},
        {"Tests/Low/Fixture.h", {"LowTests", "MidTests"}},
        {"Tests/Low/Helper.h", {"LowTests"}},
        {"Odd/ApplePie.h", {"OddA"}},
        {"Odd/Banana.h", {"OddB"}},
        {"External/Lib/lib.h", {}},
    };
    LayeringManifest manifest;
    ASSERT_TRUE(Load(manifest));
    const LayeringChecker checker(manifest);
    for (const auto& c : cases)
        EXPECT_EQ(checker.OwnersOf(m_Tree.At(c.file)), c.owners) << c.file;
    // The untouched tree is free of faults. External/Lib/lib.h has no owner either, but it lies in
    // no target's folder, so unlike an unclaimed header in Odd it is not reported.
    EXPECT_TRUE(checker.CheckAll().empty());
}

// Stand-ins below the engine: a plain one and a managed kit, both linking everything, over the
// core, the managed API and an engine library.
TEST(LayeringBelow, AStandInIncludesOnlyStandInsAndTheCoreAndAManagedKitAlsoTheManagedApi)
{
    ScratchTree tree;
    ASSERT_TRUE(tree.IsValid());
    for (const char* file : {"Platform/Std/Std.cpp", "Platform/Std/Std.h", "Platform/Kit/Kit.cpp", "Platform/Kit/Kit.h", "Core/Core.h",
                             "Api/Api.h", "Engine/Engine.h", "External/Lib/lib.h"})
        tree.Write(file, "");
    const std::string root = tree.Path();
    std::string text = "root " + root + "\nbelow " + root + "/Platform\ncore " + root + "/Core\napi " + root + "/Api\nmanaged Kit\nmanaged Api\n";
    for (const char* name : {"Std", "Kit", "Core", "Api", "Engine"})
    {
        // One side is made a std::string so that the characters are compared; two char pointers
        // would be compared by address. For Std this gives Platform/Std, for Core just Core.
        const std::string folder = std::string(name == std::string("Std") || name == std::string("Kit") ? "Platform/" : "") + name;
        text += std::string("target ") + name + " STATIC_LIBRARY " + root + "/" + folder + "\nown *\n";
        for (const char* linked : {"Std", "Kit", "Core", "Api", "Engine"})
            if (std::string(linked) != name)
                text += std::string("link ") + linked + "\n";
    }
    LayeringManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    const FileCase cases[] = {
        {"Std", "Platform/Std/Scratch.cpp", "#include \"Core/Core.h\"\n#include \"Platform/Kit/Kit.h\"\n#include \"External/Lib/lib.h\"\n", {}},
        {"Std", "Platform/Std/Scratch.cpp", "#include \"Engine/Engine.h\"\n#include <Api/Api.h>\n",
         {"Platform/Std/Scratch.cpp:1: Std includes \"Engine/Engine.h\" of Engine, above the stand-ins, which include nothing of the "
          "engine but Core/",
          "Platform/Std/Scratch.cpp:2: Std includes <Api/Api.h> of Api, above the stand-ins, which include nothing of the engine but Core/"}},
        {"Kit", "Platform/Kit/Scratch.cpp", "#include \"Api/Api.h\"\n#include \"Core/Core.h\"\n", {}},
        {"Kit", "Platform/Kit/Scratch.cpp", "#include \"../../Engine/Engine.h\"\n",
         {"Platform/Kit/Scratch.cpp:1: Kit includes \"../../Engine/Engine.h\" of Engine, above the stand-ins, which include nothing of "
          "the engine but Core/, Api/"}},
        // Above the stand-ins the rule does not hold, a managed image or not.
        {"Engine", "Engine/Scratch.cpp", "#include \"Platform/Std/Std.h\"\n#include \"Api/Api.h\"\n", {}},
        {"Api", "Api/Scratch.cpp", "#include \"Engine/Engine.h\"\n", {}},
    };
    for (const FileCase& c : cases)
    {
        const std::string path = tree.Write(c.file, c.text);
        const LayeringChecker checker(manifest);
        EXPECT_EQ(checker.CheckFile(c.target, path), c.expected) << c.target << " " << c.text;
        std::filesystem::remove(path);
    }
    // The whole check finds a stand-in's own file that reaches up.
    tree.Write("Platform/Std/Std.h", "#pragma once\n#include \"Engine/Engine.h\"\n");
    // The scratch files are gone by now, so Std.h is the only file with any text. The manifest has
    // no source entries; the header is reached through its target's folder and pattern.
    const LayeringChecker checker(manifest);
    EXPECT_EQ(checker.CheckAll(), std::vector<std::string>{"Platform/Std/Std.h:2: Std includes \"Engine/Engine.h\" of Engine, above the "
                                                           "stand-ins, which include nothing of the engine but Core/"});
}

// The folder is relative to the scratch root and decides how a link is judged: in these cases
// Classes and PlatformDependent/iPhonePlayer are the shell, Runtime and Modules lie below it, and
// Tests and Tools may link it.
struct LinkedTarget
{
    const char* name;
    const char* folder;
    std::vector<const char*> direct;
};

struct LinkCase
{
    const char* what;
    std::vector<LinkedTarget> targets;
    std::vector<std::string> expected;
};

// Only the direct links count, and only those of the manifest's core group may form a cycle.
TEST(LayeringLinks, CyclesOutsideTheCoreGroupAndLinksFromBelowIntoTheShellAreFaults)
{
    // No file is written and the targets' folders are not created, so the messages come from the
    // manifest's links alone.
    ScratchTree tree;
    ASSERT_TRUE(tree.IsValid());
    // A cycle is told from its first name in alphabetical order, whatever the order of the
    // targets. In the second row the walk starts at RuntimeD, goes to RuntimeF and RuntimeE and
    // returns, while CoreOne and CoreTwo, both in the group, are left out. Once RuntimeMore joins
    // those two, the whole ring is a fault. The hub row expects one message for the connected set,
    // passing RuntimeHub again to reach RuntimeY. Shell faults are ordered by the name of the
    // linking target.
    const LinkCase cases[] = {
        {"two libraries", {{"RuntimeB", "Runtime/B", {"RuntimeA"}}, {"RuntimeA", "Runtime/A", {"RuntimeB"}}}, {"link cycle: RuntimeA -> RuntimeB -> RuntimeA"}},
        {"a longer cycle, in link order, beside the core group's",
         {{"RuntimeF", "Runtime/F", {"RuntimeE"}},
          {"RuntimeD", "Runtime/D", {"RuntimeF"}},
          {"RuntimeE", "Runtime/E", {"CoreOne", "RuntimeD"}},
          {"CoreOne", "Runtime/CoreOne", {"CoreTwo"}},
          {"CoreTwo", "Runtime/CoreTwo", {"CoreOne"}}},
         {"link cycle: RuntimeD -> RuntimeF -> RuntimeE -> RuntimeD"}},
        {"the core group with one more library",
         {{"CoreOne", "Runtime/CoreOne", {"CoreTwo"}}, {"CoreTwo", "Runtime/CoreTwo", {"CoreOne", "RuntimeMore"}}, {"RuntimeMore", "Runtime/More", {"CoreOne"}}},
         {"link cycle: CoreOne -> CoreTwo -> RuntimeMore -> CoreOne"}},
        {"a hub, passed again on the way to each member",
         {{"RuntimeHub", "Runtime/Hub", {"RuntimeX", "RuntimeY"}}, {"RuntimeX", "Runtime/X", {"RuntimeHub"}}, {"RuntimeY", "Runtime/Y", {"RuntimeHub"}}},
         {"link cycle: RuntimeHub -> RuntimeX -> RuntimeHub -> RuntimeY -> RuntimeHub"}},
        {"a recorded self-link", {{"RuntimeSelf", "Runtime/Self", {"RuntimeSelf"}}}, {"link cycle: RuntimeSelf -> RuntimeSelf"}},
        {"below the shell into it",
         {{"RuntimeGfx", "Runtime/Gfx/gles", {"ShellGLES", "RuntimeMath"}},
          {"ModulesAudio", "Modules/Audio", {"ShellMain"}},
          {"RuntimeMath", "Runtime/Math", {}},
          {"ShellGLES", "PlatformDependent/iPhonePlayer", {}},
          {"ShellMain", "Classes", {}}},
         {"ModulesAudio (Modules/Audio) links the shell's ShellMain (Classes)",
          "RuntimeGfx (Runtime/Gfx/gles) links the shell's ShellGLES (PlatformDependent/iPhonePlayer)"}},
        {"tests, tools and the shell itself link the shell",
         {{"RuntimeGfxTests", "Tests/Runtime/Gfx", {"ShellGLES"}},
          {"Tool", "Tools/Tool", {"ShellMain"}},
          {"ShellMain", "Classes", {"ShellGLES"}},
          {"ShellGLES", "PlatformDependent/iPhonePlayer", {}}},
         {}},
    };
    for (const LinkCase& c : cases)
    {
        // Both group names stand in the manifest of every row, also where no such target follows;
        // naming a group member does not require the target.
        std::string text = "root " + tree.Path() + "\ngroup CoreOne\ngroup CoreTwo\n";
        for (const LinkedTarget& target : c.targets)
        {
            // Only direct entries are written here, since a link entry would have no part in the
            // cycle and shell checks.
            text += std::string("target ") + target.name + " STATIC_LIBRARY " + tree.At(target.folder) + "\n";
            for (const char* linked : target.direct)
                text += std::string("direct ") + linked + "\n";
        }
        LayeringManifest manifest;
        std::string error;
        ASSERT_TRUE(manifest.Parse(text, error)) << error;
        EXPECT_EQ(LayeringChecker(manifest).CheckAll(), c.expected) << c.what;
    }
}

TEST(LayeringManifest, ReadsTheCoreGroupAndTheDirectLinks)
{
    LayeringManifest manifest;
    std::string error;
    // A group entry belongs to the manifest, not to a target, so it may stand before the first
    // target as well as after one. Links and direct links are kept apart: C appears only as a link
    // and must not show up among the direct ones.
    ASSERT_TRUE(manifest.Parse("root /src\ngroup A\ntarget A STATIC_LIBRARY /src/a\nlink B\nlink C\ndirect B\ngroup B\n", error)) << error;
    EXPECT_EQ(manifest.Group(), (std::vector<std::string>{"A", "B"}));
    // Fatal, because the lines below index the first target.
    ASSERT_EQ(manifest.Targets().size(), 1u);
    EXPECT_EQ(manifest.Targets()[0].links, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(manifest.Targets()[0].directLinks, std::vector<std::string>{"B"});
    EXPECT_FALSE(manifest.Parse("root /src\ndirect B\n", error));
    EXPECT_EQ(error, "manifest line 2: an entry before the first target");
}

TEST(LayeringManifest, ReadsTargetsAndRefusesWhatIsNoManifest)
{
    LayeringManifest manifest;
    std::string error;
    // The folder and the source contain a blank, so the last value of an entry must be taken up to
    // the end of the line and not up to the next space.
    ASSERT_TRUE(manifest.Parse("root /src\ntests /src/Tests\ntarget A STATIC_LIBRARY /src/My Folder\nown *\nsource /src/My Folder/a.cpp\nlink B\n", error))
        << error;
    EXPECT_EQ(manifest.Root(), "/src");
    EXPECT_EQ(manifest.Tests(), "/src/Tests");
    ASSERT_EQ(manifest.Targets().size(), 1u);
    // The pointer is used only before the loop below parses other text into the same manifest.
    const LayeringTarget* a = manifest.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, "STATIC_LIBRARY");
    EXPECT_EQ(a->folder, "/src/My Folder");
    EXPECT_EQ(a->sources, std::vector<std::string>{"/src/My Folder/a.cpp"});
    EXPECT_EQ(a->links, std::vector<std::string>{"B"});
    // A link may name something that is no target: parsing accepts it, and Find gives null for the
    // name.
    EXPECT_EQ(manifest.Find("B"), nullptr);

    // Lines count from 1, and the first bad one is named: "links B" is the third line of its text
    // and an unknown word, whereas "link" alone is known but lacks a value. A missing root is no
    // single line's fault, so that message has no number.
    const struct
    {
        const char* text;
        const char* error;
    } bad[] = {
        {"root /src\nlink B\n", "manifest line 2: an entry before the first target"},
        {"root /src\ntarget A STATIC_LIBRARY\n", "manifest line 2: a target needs a name, a type and a folder"},
        {"root /src\ntarget A STATIC_LIBRARY /src/a\nlinks B\n", "manifest line 3: unknown entry"},
        {"root /src\ntarget A STATIC_LIBRARY /src/a\nlink\n", "manifest line 3: no value"},
        {"target A STATIC_LIBRARY /src/a\n", "manifest names no root folder"},
    };
    for (const auto& c : bad)
    {
        // The manifest already holds the root /src from the successful parse above. The row
        // without a root must fail all the same, so a root read earlier does not stand in for one.
        EXPECT_FALSE(manifest.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
}
