/*
 * Runs the vuruzdata program through the shell and checks its exit status, its two output streams
 * and the files it writes. Valid descriptions are compared byte for byte with files that
 * SerializedFileWriter makes in this process; most faulty ones are the sample description with one
 * piece of text replaced. The remaining tests hold the help, usage and error texts to their
 * wording. Run joins both streams in m_Printed, while RunTool keeps them apart in m_Printed and
 * m_Errors, and either call overwrites what the previous one left.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
class VuruzDataProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected files are built in this process with type trees, which need the common
        // strings.
        EnsureCommonStringTable();
        ASSERT_TRUE(m_Folder.IsValid());
    }

    // Runs the program on the description; returns its exit status and keeps what it printed.
    int Run(const std::string& description, const std::string& output)
    {
        const std::string input = m_Folder.File("input.json");
        // The stream is a temporary, so the description is flushed and closed before the program
        // is started.
        std::ofstream(input, std::ios::binary) << description;
        const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " " + input + " " + output + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        // Like a death by signal further down, a failed start gives -1, which no test expects as
        // an exit status.
        if (pipe == nullptr)
            return -1;
        m_Printed.clear();
        char buffer[256];
        // Reads in pieces of up to 255 characters, so a long line arrives in several parts and is
        // joined again. Reading to the end also keeps the program from blocking on a full pipe
        // before pclose waits for it.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            m_Printed += buffer;
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the program with the arguments; keeps standard output and standard error apart.
    int RunTool(const std::string& arguments)
    {
        // Separate files keep the streams apart without reading two pipes at once. The shell
        // truncates both on each run, so no text carries over from an earlier command.
        const std::string output = m_Folder.File("stdout.txt"), errors = m_Folder.File("stderr.txt");
        const std::string command =
            std::string(VURUZ_DATATOOL_PROGRAM) + " " + arguments + " > " + output + " 2> " + errors;
        const int status = std::system(command.c_str());
        m_Printed = ReadText(output);
        m_Errors = ReadText(errors);
        // The status from the shell is encoded: exit code 1 does not arrive as the number 1, so it
        // has to be unpacked before it is compared.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The line after "for example:" in the help, as it is.
    static std::string ExampleIn(const std::string& help)
    {
        // The two spaces of indentation belong to the search text, so the example comes back
        // without them.
        const std::string lead = "for example:\n  ";
        const size_t at = help.find(lead);
        // An empty result means that the help gives no example; the help test relies on this for
        // commands that read no JSON.
        if (at == std::string::npos)
            return std::string();
        const size_t start = at + lead.size();
        // When the example is the last line and has no line feed, find gives npos and substr
        // simply takes the rest.
        return help.substr(start, help.find('\n', start) - start);
    }

    // The common starting text: other tests change one detail of it, so their expected paths and
    // values depend on the fixture's content.
    static std::string SampleDescription()
    {
        std::ifstream in(std::string(VURUZ_FIXTURES_DIR) + "/DataTool/sample.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Changes the first occurrence only, which is why edits to fields such as m_On land in
    // objects[0]. A pattern that is not found is reported as a failure; otherwise a changed
    // fixture would quietly leave a case testing the unmodified sample.
    static std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    static std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder m_Folder;
    // After Run this holds both streams, after RunTool standard output alone.
    std::string m_Printed;
    // Filled by RunTool only; Run does not touch it.
    std::string m_Errors;
};

// The same layout as the sample's class, through the engine's own transfer functions.
struct Sample
{
    core::string m_Name;
    int32_t m_Value = 0;
    std::vector<uint16_t> m_Flags;
    float m_Ratio = 0.0f;
    bool m_On = false;

    // The order of these calls is the order of the bytes and of the tree's nodes, so it must match
    // the field order in the sample description. Swapping two lines would break the comparison of
    // files.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Flags, "m_Flags");
        transfer.Transfer(m_Ratio, "m_Ratio");
        transfer.Transfer(m_On, "m_On");
        // The switch before it takes one byte, so this pads the object to a 4-byte boundary, and
        // the description's tree has to ask for the same padding.
        transfer.Align();
    }
};

// The description's tree and values give the file the library writes from live objects, in every
// byte order and layout.
TEST_F(VuruzDataProgramTest, WritesWhatTheLibraryWritesFromLiveObjects)
{
    const struct
    {
        int32_t formatVersion;
        bool bigEndian;
    } cases[] = {{17, false}, {17, true}, {15, true}, {14, false}, {11, true}, {10, false}, {9, true}, {8, false}};
    for (const auto& c : cases)
    {
        // The sample itself has version 17 and little-endian order. For that case the replacements
        // change nothing, but still check that the text is present.
        std::string description = Replace(SampleDescription(), "\"formatVersion\": 17",
                                          "\"formatVersion\": " + std::to_string(c.formatVersion));
        description =
            Replace(description, "\"bigEndian\": false", c.bigEndian ? "\"bigEndian\": true" : "\"bigEndian\": false");
        const std::string output = m_Folder.File("sample.serialized");
        ASSERT_EQ(Run(description, output), 0) << m_Printed;

        // From here on the code repeats the sample's content by hand, so an edit to the fixture
        // has to be made here too.
        SerializedFileWriter writer(c.formatVersion, c.bigEndian, true);
        writer.externals.push_back(
            ExternalEntry{"", Hash128Words{{0, 0, 14, 0}}, 0, "library/vuruz default resources"});
        // File index 1 means the one external added above: with a single external the accepted
        // range is 0 to 1, as the bad-description case for fileIndex shows.
        writer.scriptReferences.push_back(ScriptReferenceEntry{1, 12000});
        Sample first;
        first.m_Name = core::string("first");
        first.m_Value = -7;
        // 65535 is the largest value a 16-bit flag can hold; the bad-description test goes one
        // beyond it.
        first.m_Flags = {1, 65535};
        first.m_Ratio = 0.5f;
        first.m_On = true;
        // Name, flags and switch keep their defaults, so an empty string and an empty array are
        // written as well.
        Sample second;
        second.m_Value = 2147483647;
        second.m_Ratio = -2.25f;
        // The objects are added in the description's order, 9 before 2, although the ids are not
        // ascending. Both use class 1001.
        ASSERT_TRUE(writer.AddLiveObject(9, 1001, first, "Sample"));
        ASSERT_TRUE(writer.AddLiveObject(2, 1001, second, "Sample"));

        EXPECT_EQ(ReadBytes(output), writer.Write())
            << "format " << c.formatVersion << (c.bigEndian ? " big-endian" : "");
    }
}

TEST_F(VuruzDataProgramTest, BadDescriptionsNameTheJsonPath)
{
    // Each case replaces one piece of the sample and names the JSON path expected in the error.
    // For example, 65536 in place of 65535 is one above the 16-bit limit, and the path ends in
    // m_Flags[1] because it is the second element. Giving the second object class 5 makes it need
    // a tree, which it does not have.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"\"m_Value\": -7", "\"m_Value\": \"-7\"",
         "$.objects[0].value.m_Value: expected an integer from -2147483648 to 2147483647"},
        {"[1, 65535]", "[1, 65536]", "$.objects[0].value.m_Flags[1]: expected an integer from 0 to 65535"},
        {"\"m_Name\": \"first\", ", "", "$.objects[0].value.m_Name: missing"},
        {"\"m_On\": true", "\"m_On\": true, \"m_Off\": 1", "$.objects[0].value.m_Off: no such field in the tree"},
        {"\"m_Name\": \"first\"", "\"m_Name\": 5", "$.objects[0].value.m_Name: expected an array or a string"},
        {"{\"type\": \"float\", \"name\": \"m_Ratio\"}", "{\"type\": \"Half\", \"name\": \"m_Ratio\"}",
         "$.objects[0].tree.children[3]: \"Half\" is not a basic type: give byteSize"},
        {"\"localId\": 2,", "\"localId\": 2, \"classId\": 5,", "$.objects[1].tree: missing"},
        {"\"formatVersion\": 17", "\"formatVersion\": 18", "$.formatVersion: expected an integer from 2 to 17"},
        {"\"fileIndex\": 1", "\"fileIndex\": 2", "$.scriptReferences[0].fileIndex: expected an integer from 0 to 1"},
        {"\"typeTrees\": true", "\"typeTree\": true", "$.typeTree: unknown key"},
        {"\"bigEndian\": false,", "\"bigEndian\": false", "$: not valid JSON at offset"},
    };
    for (const auto& c : cases)
    {
        const std::string output = m_Folder.File("bad.serialized");
        EXPECT_EQ(Run(Replace(SampleDescription(), c.from, c.to), output), 1) << c.message;
        // A search instead of equality, because other text may surround the message, such as the
        // number after "at offset" in the last case.
        EXPECT_NE(m_Printed.find(c.message), std::string::npos) << m_Printed;
    }
}

// The help is on standard output: a line per command saying what it writes, and each command's own help
// with its usage and, where it reads JSON, an example that the command takes as it is.
TEST_F(VuruzDataProgramTest, HelpDescribesEveryCommandWithExamplesThatWork)
{
    for (const char* help : {"--help", "-h"})
    {
        EXPECT_EQ(0, RunTool(help)) << help;
        EXPECT_EQ("", m_Errors) << help;
    }
    // Copied now because every later RunTool replaces m_Printed. It holds the output of the last
    // pass, the one with -h.
    const std::string overview = m_Printed;
    // Position 0 means that the output starts with the usage; the same form of check is used for
    // the other usage lines.
    EXPECT_EQ(0u, overview.find("usage: vuruzdata <description.json> <output file>\n")) << overview;
    const std::string example = ExampleIn(overview);
    ASSERT_FALSE(example.empty()) << overview;
    std::ofstream(m_Folder.File("example.json"), std::ios::binary) << example;
    EXPECT_EQ(0, RunTool(m_Folder.File("example.json") + " " + m_Folder.File("example.serialized"))) << m_Errors;

    // Program files the shader example names, beside its description.
    std::ofstream(m_Folder.File("flat.vert"), std::ios::binary) << "void main() {}";
    std::ofstream(m_Folder.File("flat.frag"), std::ios::binary) << "void main() {}";
    // One path serves for all examples: each command's example overwrites the one before it, and
    // the run strings below refer to this path.
    const std::string json = m_Folder.File("example.json");
    const std::string output = m_Folder.File("example.out");
    // A command added to the tool needs a row here to be checked, since the loop goes by this
    // table and not by what the help lists.
    const struct
    {
        const char* name;
        // How the command takes its example description; empty for a command that reads no JSON.
        std::string run;
    } commands[] = {
        {"metadata", ""},
        {"soundbank", ""},
        {"globalgamemanagers", ""},
        {"sharedassets", output + " --objects " + json + " 0:1"},
        {"shader", output + " " + json},
        {"bundle", m_Folder.File("bundle") + " " + json},
        {"texture2d", ""},
        {"layeredtexture", ""},
        {"meshfilter", ""},
        {"animatorcontroller", output + " " + json},
        {"animationclip", output + " " + json},
        {"frame-hash", ""},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE(command.name);
        const std::string name = command.name;
        // The line break and two spaces in front and the space behind make the name match as a
        // whole: "shader" is found neither inside another word nor as the start of a longer
        // command name.
        const size_t line = overview.find("\n  " + name + " ");
        ASSERT_NE(std::string::npos, line) << overview;
        // The name, then what it writes.
        const std::string text = overview.substr(line + 3, overview.find('\n', line + 1) - line - 3);
        // The text begins with the name, so the search starts just behind it and fails if only
        // blanks follow.
        EXPECT_NE(std::string::npos, text.find_first_not_of(' ', name.size())) << text;
        ASSERT_EQ(0, RunTool(name + " --help"));
        EXPECT_EQ("", m_Errors);
        EXPECT_EQ(0u, m_Printed.find("usage: vuruzdata " + name + " ")) << m_Printed;
        const std::string described = ExampleIn(m_Printed);
        // Works in both directions: a command with a run string must show an example, and one
        // without must not, so a new example in the help also calls for a run string above.
        EXPECT_EQ(command.run.empty(), described.empty()) << m_Printed;
        if (described.empty())
            continue;
        std::ofstream(json, std::ios::binary) << described;
        // Some examples refer to other files, such as the two flat programs written earlier, so
        // those must already be in the folder.
        EXPECT_EQ(0, RunTool(name + " " + command.run)) << m_Errors;
    }
}

// frame-hash prints the hash the stored clear frames hold: over the width, the height and the RGBA
// rows from the bottom one up (a one-pixel-wide picture of two rows, the top one first in the file).
// A file that is no PNG is named on standard error with status 1.
TEST_F(VuruzDataProgramTest, FrameHashPrintsTheHashOfTheDecodedPixels)
{
    const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x99, 0x81, 0xb6,
        0x27, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0x12, 0x91, 0xfb,
        0xcf, 0x70, 0x22, 0xc5, 0xa8, 0x01, 0x00, 0x0d, 0x00, 0x03, 0x1a, 0x8d, 0x39, 0x3e, 0x93, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::string frame = m_Folder.File("frame.png");
    // Written with an explicit size because the data contains zero bytes, at which text output
    // would stop.
    std::ofstream(frame, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof(png));
    EXPECT_EQ(0, RunTool("frame-hash " + frame)) << m_Errors;
    // The line feed is part of the comparison, so the hash must be the whole output.
    EXPECT_EQ("a08141182175e1bf\n", m_Printed);
    EXPECT_EQ("", m_Errors);

    const std::string text = m_Folder.File("frame.txt");
    std::ofstream(text, std::ios::binary) << "not a picture";
    EXPECT_EQ(1, RunTool("frame-hash " + text));
    // On failure nothing may reach standard output, where a caller would take it for a hash.
    EXPECT_EQ("", m_Printed);
    EXPECT_NE(std::string::npos, m_Errors.find("'" + text + "' is not a PNG file that decodes")) << m_Errors;
}

// A command line the tool cannot take prints the usage on standard error and exits 1.
TEST_F(VuruzDataProgramTest, BadCommandLinesPrintTheUsageOnStandardError)
{
    // With no arguments or an unknown option the general usage is expected, while a known command
    // with too few or too many arguments gets its own. An unknown word that begins with dashes
    // gives status 1 here, unlike the plain unknown words of the next test, which give 2.
    const struct
    {
        const char* arguments;
        const char* usage;
    } cases[] = {
        {"", "usage: vuruzdata <description.json> <output file>\n"},
        {"--nosuch a b c", "usage: vuruzdata <description.json> <output file>\n"},
        {"animationclip", "usage: vuruzdata animationclip <output file> <clip.json> [--objects <description.json>]\n"},
        {"shader out.assets", "usage: vuruzdata shader <output file> <shader.json>\n"},
        {"frame-hash", "usage: vuruzdata frame-hash <frame.png>\n"},
        {"frame-hash a.png b.png", "usage: vuruzdata frame-hash <frame.png>\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(1, RunTool(c.arguments)) << c.arguments;
        // Only the start is compared, so further text may follow the usage line.
        EXPECT_EQ(0u, m_Errors.find(c.usage)) << c.arguments << ": " << m_Errors;
        EXPECT_EQ("", m_Printed) << c.arguments;
    }
}
// A first word that is no command and names no file is told apart from a description: the usage,
// then the word named, and exit status 2.
TEST_F(VuruzDataProgramTest, AnUnknownCommandIsNamedAfterTheUsage)
{
    // Compared as a whole together with the error line, so any change to the general usage has to
    // be repeated here.
    const std::string usage = "usage: vuruzdata <description.json> <output file>\n"
                              "       vuruzdata <command> <arguments>...\n"
                              "\"vuruzdata <command> --help\" gives a command's arguments and an example of the "
                              "JSON it reads.\n";
    // "texture" is the beginning of texture2d and "shader2" continues shader, so these two show
    // that a command has to match in full. In "bogus out.assets" the first word alone is named.
    const struct
    {
        const char* arguments;
        const char* word;
    } cases[] = {{"bogus", "bogus"}, {"bogus out.assets", "bogus"}, {"texture 1 2", "texture"}, {"shader2", "shader2"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(2, RunTool(c.arguments)) << c.arguments;
        EXPECT_EQ(usage + "error: unknown command '" + c.word + "'\n", m_Errors) << c.arguments;
        EXPECT_EQ("", m_Printed) << c.arguments;
    }

    // A description file of such a name is still read as one.
    std::ofstream(m_Folder.File("sample"), std::ios::binary) << SampleDescription();
    // The program runs inside the folder so that its first argument is the bare word "sample",
    // which looks just like a command. The program's path therefore has to be valid from that
    // folder too.
    const std::string command =
        "cd '" + m_Folder.File("") + "' && " + VURUZ_DATATOOL_PROGRAM + " sample out.serialized 2> /dev/null";
    // The raw status can be compared directly, since zero stands for a normal exit with code 0.
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_FALSE(ReadBytes(m_Folder.File("out.serialized")).empty());
}
// Text that is not JSON is placed by its line and column as well as its byte offset, in every reader's
// wording: columns count characters, and a line ends at its line feed alone.
TEST_F(VuruzDataProgramTest, JsonSyntaxErrorsGiveTheirLineAndColumn)
{
    // Refers to scene.json, which is not written until the case that breaks it. That case expects
    // the error to name the scene file and not this one.
    std::ofstream(m_Folder.File("bundle.json"), std::ios::binary)
        << R"({"graphicsAPIs": [11], "managedImages": ["PlayerSample.dll"], "scenes": [{"include": "scene.json"}]})";
    const std::string broken = m_Folder.File("broken.json");
    const std::string out = m_Folder.File("out");
    const struct
    {
        // The file that receives the text. It is not always the one on the command line: the scene
        // is reached through bundle.json.
        const char* file;
        const char* text;
        std::string arguments;
        // The complete error apart from its "error: " prefix and line feed. The wording differs by
        // command: some put the file's path first, and animatorcontroller gives the reason before
        // the offset.
        std::string message;
    } cases[] = {
        {"broken.json", "{\n  \"objects\": [\n    {\"localId\": 1 \"classId\": 2}\n  ]\n}\n", broken + " " + out,
         broken + ": $: not valid JSON at offset 35 (line 3, column 19): Missing a comma or '}' after an object member."},
        {"broken.json", "{\"\xC3\xA9\": 1 \"b\": 2}", broken + " " + out,
         broken + ": $: not valid JSON at offset 9 (line 1, column 9): Missing a comma or '}' after an object member."},
        {"broken.json", "{\r\n  \"a\" 1}", broken + " " + out,
         broken + ": $: not valid JSON at offset 9 (line 2, column 7): Missing a colon after a name of object member."},
        {"broken.json", "{\"objects\": [", broken + " " + out,
         broken + ": $: not valid JSON at offset 13 (line 1, column 14): Invalid value."},
        {"broken.json", "{\"scenes\": [", "bundle " + out + " " + broken,
         "$: not valid JSON at offset 12 (line 1, column 13): Invalid value."},
        {"broken.json", "{\"scenes\": [", "validate " + broken,
         "$: not valid JSON at offset 12 (line 1, column 13): Invalid value."},
        {"scene.json", "{\"path\": \"Assets/Scenes/S.vuruz\",\n \"gameObjects\": [\n  {\"name\": \"A\",}\n ]}",
         "bundle " + out + " " + m_Folder.File("bundle.json"),
         "scene.json: $: not valid JSON at offset 67 (line 3, column 16): Missing a name for object member."},
        {"broken.json", "{\"name\": \"x\",\n  \"layers\": [}", "animatorcontroller " + out + " " + broken,
         broken + ": $: Invalid value. at offset 27 (line 2, column 14)"},
    };
    for (const auto& c : cases)
    {
        // Binary mode keeps the line ends as written; a translated line feed would shift the
        // offsets.
        std::ofstream(m_Folder.File(c.file), std::ios::binary) << c.text;
        EXPECT_EQ(1, RunTool(c.arguments)) << c.arguments;
        EXPECT_EQ("error: " + c.message + "\n", m_Errors) << c.arguments;
    }
}
// validate reads a description by the bundle command's rules even where the game's checks find
// problems (this description is no game): the field the script lacks is refused with that command's
// message, after the problems.
TEST_F(VuruzDataProgramTest, ValidateRefusesWhatBundleRefusesWhateverTheGameChecksFind)
{
    // quitAfterFrames passes and scale is the field the script lacks, so the error path ends in
    // fields.scale.
    const std::string description = m_Folder.File("bundle.json");
    std::ofstream(description, std::ios::binary)
        << R"({"graphicsAPIs": [11], "managedImages": ["PlayerSample.dll"], "scenes": [{"path": )"
           R"("Assets/Scenes/Main.vuruz", "gameObjects": [{"name": "Counter", "components": [{"script": )"
           R"("PlayerSample.FrameCounter", "fields": {"quitAfterFrames": 0, "scale": 2}}]}]}]})";
    const std::string refusal = "error: $.scenes[0].gameObjects[0].components[0].fields.scale: no serialized field "
                                "of that name in PlayerSample.FrameCounter\n";
    EXPECT_EQ(1, RunTool("bundle " + m_Folder.File("out") + " " + description));
    // The bundle command reports the refusal and nothing else, which makes it the yardstick for
    // validate.
    EXPECT_EQ(refusal, m_Errors);
    EXPECT_EQ(1, RunTool("validate " + description));
    // Without this the unsigned subtraction below would wrap around on shorter output and substr
    // would throw.
    ASSERT_GE(m_Errors.size(), refusal.size());
    // If the output were the refusal alone, there would be no problems in front of it and the
    // order would go untested.
    EXPECT_NE(m_Errors, refusal) << "the game's checks found nothing";
    EXPECT_EQ(refusal, m_Errors.substr(m_Errors.size() - refusal.size())) << m_Errors;
}

// The help names what a command takes and what its exit status tells, where that is more than
// whether it wrote.
TEST_F(VuruzDataProgramTest, HelpNamesEveryOptionAndWhatTheExitStatusTells)
{
    // Each text only has to occur somewhere in the help, so the rest of the wording is free to
    // change.
    const struct
    {
        const char* arguments;
        const char* told;
    } cases[] = {
        {"--help", "Exit status: 0 when written, 1 when not (the reason on standard error), 2 for an unknown command"},
        {"texture2d --help", "[--streaming-mipmaps <priority>]"},
        {"texture2d --help", "[--wrap <u>,<v>,<w>] [--resource-file <file>]"},
        {"validate --help", "\"bundle --generated\""},
        {"validate --help", "Exit status: 0 when sound, 1 when not (each problem on standard error).\n"},
        {"bundle --help", "Exit status: 0 when written, 1 when not (the reason on standard error).\n"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(0, RunTool(c.arguments)) << c.arguments;
        EXPECT_NE(std::string::npos, m_Printed.find(c.told)) << c.arguments << ":\n" << m_Printed;
    }
    // Run again because m_Printed now holds the help of the table's last row, the bundle command.
    ASSERT_EQ(0, RunTool("validate --help"));
    // The validate command produces no file, so the phrase used by the writing commands must not
    // show up in its help.
    EXPECT_EQ(std::string::npos, m_Printed.find("when written")) << m_Printed;

    // The option the help names is one the command takes.
    std::ofstream(m_Folder.File("pixel.raw"), std::ios::binary) << std::string("\xff\x00\x00\xff", 4);
    // The raw file holds four bytes, one pixel for the size 1x1. Its string was given an explicit
    // length because the second byte is zero and would otherwise end it after one byte.
    EXPECT_EQ(0, RunTool("texture2d " + m_Folder.File("texture.assets") + " --raw " + m_Folder.File("pixel.raw") +
                         " 1x1 --streaming-mipmaps 3"))
        << m_Errors;
}
} // namespace
