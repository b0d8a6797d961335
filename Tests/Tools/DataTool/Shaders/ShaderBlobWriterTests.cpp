/*
 * Packs one shader's programs for several platforms, sends the object through the serialized
 * stream and checks which platform's blob the runtime reader selects. The renderer number has to
 * be set on the receiving object before the read, because the selection is made while the stream
 * is read. The chosen entry is then decoded to check its type, code, keywords and texture binding.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

namespace
{
// Per platform one entry whose program type tells the platforms apart.
SerializedShaderObject MakeShader()
{
    SerializedShaderObject shader;
    shader.m_Name = "Tool/Shader";
    shader.m_ParsedForm->m_Name = "Tool/Shader";
    for (uint32_t platform : {5u, 9u, 14u, 15u})
    {
        ShaderBlobEntryDescription entry;
        entry.programType = platform == 14u ? 24u : 4u;
        entry.keywords = {"TOOL_KW"};
        // Platforms 5, 9 and 15 share program type 4, so the code bytes carry the platform number
        // to tell those apart as well.
        entry.code = std::vector<uint8_t>(3, static_cast<uint8_t>(platform));
        entry.bindings = {{0, 13}};
        entry.blocks[0].parameters.push_back({"_Color", 0, 1, 4, false, 0, 0});
        // The texture dimension sits above the lowest bit of the packed word, so 2u << 1 must be
        // read back as dimension 2.
        entry.resources.push_back({"_MainTex", 0, 0, 0, 2u << 1});
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(AddShaderPlatformBlob(shader.m_Tables, platform, PackShaderBlob({WriteShaderBlobEntry(entry)})));
    }
    return shader;
}

TEST(ShaderBlobWriterTest, StoredShaderPicksThePlatformEntry)
{
    SerializedShaderObject shader = MakeShader();
    const ObjectBody body = MakeObjectBody(shader, "Shader");
    ASSERT_STREQ("Shader", body.tree->Root().Type());
    SerializedFileWriter writer;
    std::string error;
    EXPECT_TRUE(AddShaderObject(writer, 1, shader, &error)) << error;

    struct Case
    {
        int32_t renderer;
        uint8_t platform;
    };
    for (const Case& c : {Case{16, 14}, Case{11, 9}, Case{4, 5}, Case{17, 15}})
    {
        TestLogRecorder log;
        SerializedShaderObject read;
        // Has to come before ReadStream. Renderer 16, for example, selects platform 14, whose
        // entry has program type 24 and code bytes of 14.
        read.m_BlobRenderer = c.renderer;
        ASSERT_TRUE(ReadStream(body.bytes, read));
        EXPECT_TRUE(log.Entries().empty());
        const uint8_t* entry = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(read.GetSubProgramBlob(0, entry, length));
        SubProgramBlobContents contents = ReadSubProgramFromBlob(entry, entry + length);
        ASSERT_NE(nullptr, contents.program);
        EXPECT_EQ(c.platform == 14 ? 24 : 4, contents.program->m_GpuProgramType);
        // The code offset counts from the start of the entry, so this reads the first code byte,
        // which MakeShader set to the platform number.
        EXPECT_EQ(c.platform, entry[contents.codeOffset]) << c.renderer;
        EXPECT_TRUE(contents.program->m_KeywordSet.IsEnabled(GetShaderKeywordIndex("TOOL_KW")));
        ASSERT_EQ(1u, contents.program->m_TextureParams.size());
        EXPECT_EQ(2, contents.program->m_TextureParams[0].m_Dim);
    }
}

TEST(ShaderBlobWriterTest, MissingPlatformUsesTheFirstEntry)
{
    SerializedShaderObject shader = MakeShader();
    const ObjectBody body = MakeObjectBody(shader, "Shader");
    TestLogRecorder log;
    SerializedShaderObject read;
    // This renderer asks for platform 11, which MakeShader does not pack. The read still succeeds,
    // with exactly one log message.
    read.m_BlobRenderer = 13;
    ASSERT_TRUE(ReadStream(body.bytes, read));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Desired shader compiler platform 11 is not available in shader blob", log.Entries()[0].message);
    const uint8_t* entry = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(read.GetSubProgramBlob(0, entry, length));
    // Each platform holds a single program, so index 1 is out of range and must be refused even
    // after the fallback.
    EXPECT_FALSE(read.GetSubProgramBlob(1, entry, length));
}
} // namespace
