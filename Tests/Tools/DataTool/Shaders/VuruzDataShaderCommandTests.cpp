/*
 * Runs the tool's shader command as a process on a JSON description and program files that the
 * fixture lays out afresh in a temporary folder for each test. The good case builds the same
 * shader in this process with ReadShaderJson and SerializedFileWriter, demands equal files, then
 * reads the stored object back and pulls one program out of its blob. The failing case feeds bad
 * descriptions and checks both the exit status and that no output file appears.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

namespace
{
// The programs are listed as a.vert, ab.vert, main.frag, so ab.vert is number 1 counting from
// zero. The read-back below asks for that index and expects kAbVertex.
const char kShaderJson[] = R"({
  "name": "Tool/Command",
  "subShaders": [{"passes": [{"programs": {
    "vertex": [{"keywords": ["CMD_A"], "file": "programs/a.vert"}, {"keywords": ["CMD_A", "CMD_B"], "file": "programs/ab.vert"}],
    "fragment": [{"file": "programs/main.frag"}]
  }}]}]
})";
const char kAbVertex[] = "void main() { /* AB */ }";

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of this
    // statement, so the file is complete before the tool starts.
    std::ofstream(path, std::ios::binary) << text;
}

class VuruzDataShaderCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsValid());
        ASSERT_TRUE(std::filesystem::create_directory(m_Folder.File("programs")));
        WriteText(m_Folder.File("shader.json"), kShaderJson);
        WriteText(m_Folder.File("programs/a.vert"), "void main() { /* A */ }");
        WriteText(m_Folder.File("programs/ab.vert"), kAbVertex);
        WriteText(m_Folder.File("programs/main.frag"), "void main() {}");
    }

    TempFolder m_Folder;
};
} // namespace

// The program writes what the library writes, with program files found beside the description; the
// stored shader reads back through the stream with the programs of the running renderer's platform.
TEST_F(VuruzDataShaderCommandTest, WritesTheDescribedShaderReadableThroughTheStream)
{
    const std::string output = m_Folder.File("shader.assets");
    ASSERT_EQ(0, RunDataToolQuietly("shader " + output + " " + m_Folder.File("shader.json")));

    SerializedShaderObject expected;
    std::string error;
    // Resolves program names against the same folder the command finds them in. An empty result
    // counts as a failed load, so a missing file stops ReadShaderJson instead of giving an empty
    // program.
    const auto loader = [this](const std::string& file, std::vector<uint8_t>& bytes) {
        bytes = ReadTestFileBytes(m_Folder.File(file.c_str()));
        return !bytes.empty();
    };
    ASSERT_TRUE(ReadShaderJson(kShaderJson, loader, expected, error)) << error;
    SerializedFileWriter writer;
    ASSERT_TRUE(AddShaderObject(writer, 1, expected, &error)) << error;
    const std::vector<uint8_t> file = ReadTestFileBytes(output);
    ASSERT_EQ(writer.Write(), file);

    // The only object is the file's last bytes.
    const size_t objectLength = MakeObjectBody(expected, "Shader").bytes.size();
    // Keeps the subtraction from file.end() below inside the vector.
    ASSERT_LT(objectLength, file.size());
    SerializedShaderObject read;
    read.m_BlobRenderer = 16;
    ASSERT_TRUE(ReadStream(std::vector<uint8_t>(file.end() - objectLength, file.end()), read));
    EXPECT_EQ(core::string("Tool/Command"), read.m_Name);
    const uint8_t* entry = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(read.GetSubProgramBlob(1, entry, length));
    SubProgramBlobContents contents = ReadSubProgramFromBlob(entry, entry + length);
    ASSERT_NE(nullptr, contents.program);
    // codeOffset counts from the start of the entry. The explicit length matters because the code
    // is compared as exactly codeLength bytes, 24 for this text, without relying on a terminator.
    EXPECT_EQ(kAbVertex, std::string(reinterpret_cast<const char*>(entry) + contents.codeOffset, contents.codeLength));
}

// A description that cannot be read or names a missing program file fails with no file written.
TEST_F(VuruzDataShaderCommandTest, BadInputFailsWithoutOutput)
{
    // Valid JSON whose program file none.vert does not exist, unlike absent.json, which is itself
    // not there.
    WriteText(m_Folder.File("missing-program.json"),
              R"({"name": "X", "subShaders": [{"passes": [{"programs": {"vertex": [{"file": "none.vert"}]}}]}]})");
    WriteText(m_Folder.File("broken.json"), "{");
    for (const char* description : {"absent.json", "missing-program.json", "broken.json"})
    {
        SCOPED_TRACE(description);
        const std::string output = m_Folder.File("out.assets");
        EXPECT_EQ(1, RunDataToolQuietly("shader " + output + " " + m_Folder.File(description)));
        // The three cases share one output path and nothing deletes it between them, so a file
        // left by one case also fails the ones after it.
        EXPECT_FALSE(std::ifstream(output).good());
    }
}
