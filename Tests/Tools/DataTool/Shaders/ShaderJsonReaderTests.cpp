/*
 * Turns JSON shader descriptions into serialized shader objects and follows them to the point
 * where the runtime picks a program variant. Program files come from a map in memory through the
 * LoadFile callback, so nothing is read from disk. The two success tests write the object to a
 * stream, read it back for renderer 16 and look at the stored code, the first also building the
 * runtime shader form. The last test checks that a refused description yields an error starting
 * with the JSON path of the fault.
 */
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"

namespace
{
// No platforms are listed, so the reader fills in its default four. The programs are numbered
// through the stages in order: the two vertex variants are blobs 0 and 1, the fragment program is
// blob 2. In the state block a number is a fixed value, while a string such as _SrcBlend is kept
// as the name of a property.
const char kShaderJson[] = R"({
  "name": "Tool/Json",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 0.5, 0, 1]},
                 {"name": "_MainTex", "type": "texture", "texture": "white", "dimension": 2}],
  "subShaders": [{
    "tags": {"Queue": "Geometry+10"},
    "passes": [{
      "name": "Main",
      "tags": {"LIGHTMODE": "FORWARDBASE"},
      "state": {"zWrite": 1, "srcBlend": "_SrcBlend"},
      "programs": {
        "vertex": [{"keywords": ["JSON_A"], "file": "a.vert"}, {"keywords": ["JSON_A", "JSON_B"], "file": "ab.vert"}],
        "fragment": [{"file": "main.frag"}]
      }
    }]
  }]
})";

// Only light.glsl begins with a version line, which the test of the defines relies on. The map is
// not const because a test looks up a file with operator[].
std::map<std::string, std::string> s_Files = {{"a.vert", "void main() { /* A */ }"},
                                              {"ab.vert", "void main() { /* AB */ }"},
                                              {"main.frag", "void main() {}"},
                                              {"light.glsl", "#version 300 es\nvoid main() {}"}};

// The callback handed to ReadShaderJson. It copies exactly the file's characters, with no closing
// zero, and returns false for an unknown name, which the reader reports as "cannot read".
bool LoadFile(const std::string& file, std::vector<uint8_t>& bytes)
{
    const auto found = s_Files.find(file);
    if (found == s_Files.end())
        return false;
    bytes.assign(found->second.begin(), found->second.end());
    return true;
}

// The loaded shader as program creation sees it.
class LoadedShader : public ShaderObjectInterface
{
public:
    explicit LoadedShader(const SerializedShaderObject& shader) : m_Shader(shader) {}
    const char* GetShaderName() const override { return m_Shader.m_Name.c_str(); }
    bool GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const override
    {
        return m_Shader.GetSubProgramBlob(index, data, length);
    }
    ShaderObjectInterface* FindReferencedShader(const char*) const override { return nullptr; }
    ShaderFormShader* GetShaderForm() const override { return nullptr; }

private:
    const SerializedShaderObject& m_Shader;
};

// Builds a set from the registry index of each name, so that it can be compared with the sets read
// from a shader or used to ask for a variant.
ShaderKeywordSet Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set;
    for (const char* name : names)
        set.Enable(GetShaderKeywordIndex(name));
    return set;
}

TEST(ShaderJsonReaderTest, DescribedShaderRunsThroughTheStream)
{
    SerializedShaderObject written;
    std::string error;
    ASSERT_TRUE(ReadShaderJson(kShaderJson, &LoadFile, written, error)) << error;
    EXPECT_EQ((std::vector<uint32_t>{5, 9, 14, 15}), written.m_Tables.platforms);
    ObjectBody body = MakeObjectBody(written, "Shader");

    SerializedShaderObject read;
    read.m_BlobRenderer = 16;
    ASSERT_TRUE(ReadStream(body.bytes, read));
    const uint8_t* entry = nullptr;
    uint32_t length = 0;
    // Index 1 is the second vertex variant, the one with both keywords. Its code must equal
    // ab.vert unchanged, which also shows that keywords alone add no #define lines.
    ASSERT_TRUE(read.GetSubProgramBlob(1, entry, length));
    EXPECT_EQ(23, PeekSubProgramBlobType(entry, length));
    SubProgramBlobContents contents = ReadSubProgramFromBlob(entry, entry + length);
    ASSERT_NE(nullptr, contents.program);
    EXPECT_EQ(s_Files["ab.vert"], std::string(reinterpret_cast<const char*>(entry) + contents.codeOffset,
                                              contents.codeLength));

    const SerializedPass& pass = read.m_ParsedForm->m_SubShaders[0].m_Passes[0];
    EXPECT_STREQ("_SrcBlend", pass.m_State.rtBlend[0].srcBlend.name.GetName());
    EXPECT_EQ(Keywords({"JSON_A", "JSON_B"}), pass.progVertex.m_SubPrograms[1].m_KeywordSet);

    // Declared after the shader it refers to and before the form that is given its address, so
    // destruction runs in the safe order: form, adapter, shader.
    LoadedShader loaded(read);
    std::unique_ptr<ShaderFormShader> form(CreateShaderFormShader(*read.m_ParsedForm, &loaded));
    ASSERT_NE(nullptr, form);
    form->ComputeSubShaderChoices(&loaded);
    // The queue name Geometry stands for 2000, and the tag's +10 makes 2010.
    EXPECT_EQ(2010, form->m_RenderQueue);
    ShaderFormProgram* vertex = form->m_SubShaders[0]->m_Passes[0]->GetProgram(SerializedPass::kStageVertex);
    ASSERT_NE(nullptr, vertex);
    ASSERT_EQ(2, vertex->GetSubProgramCount());
    int status = 0;
    EXPECT_EQ(vertex->GetSubProgram(0), vertex->GetMatchingSubProgram(Keywords({"JSON_A"}), nullptr, status));
    // No variant declares JSON_C, so it must not prevent a match: with A, B and C enabled, the
    // variant for A and B is still the best fit.
    EXPECT_EQ(vertex->GetSubProgram(1),
              vertex->GetMatchingSubProgram(Keywords({"JSON_A", "JSON_B", "JSON_C"}), nullptr, status));
}

// One program file serves several variants: each variant's defines go after the file's version line.
TEST(ShaderJsonReaderTest, AVariantsDefinesGoAfterTheVersionLine)
{
    // The list a program stands in decides its stage, not the file's extension: main.frag serves
    // as a vertex program here. The last variant names POINT both as a keyword, which selects it,
    // and as a define, which changes its text.
    const char json[] = R"({"name": "Tool/Light", "subShaders": [{"passes": [{"name": "Light", "programs": {
        "vertex": [{"file": "main.frag", "defines": ["SPOT"]}],
        "fragment": [{"file": "light.glsl"}, {"file": "light.glsl", "keywords": ["POINT"], "defines": ["POINT", "ONE_2"]}]}}]}]})";
    SerializedShaderObject written;
    std::string error;
    ASSERT_TRUE(ReadShaderJson(json, &LoadFile, written, error)) << error;
    ObjectBody body = MakeObjectBody(written, "Shader");
    SerializedShaderObject read;
    read.m_BlobRenderer = 16;
    ASSERT_TRUE(ReadStream(body.bytes, read));
    // In blob order: main.frag has no version line, so its define comes first; light.glsl without
    // defines stays as it is; the same file with two defines gets them after its version line, in
    // the listed order and each with the value 1.
    const char* const expected[] = {"#define SPOT 1\nvoid main() {}", "#version 300 es\nvoid main() {}",
                                    "#version 300 es\n#define POINT 1\n#define ONE_2 1\nvoid main() {}"};
    for (uint32_t index = 0; index < 3; ++index)
    {
        const uint8_t* entry = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(read.GetSubProgramBlob(index, entry, length));
        const SubProgramBlobContents contents = ReadSubProgramFromBlob(entry, entry + length);
        // The string is built from offset and length, so a stray closing zero or a wrong length
        // would make the comparison fail.
        EXPECT_EQ(expected[index],
                  std::string(reinterpret_cast<const char*>(entry) + contents.codeOffset, contents.codeLength));
    }
}

TEST(ShaderJsonReaderTest, BadDescriptionsNameThePath)
{
    struct Case
    {
        const char* json;
        const char* error;
    };
    // Each message starts at the root "$" and adds member names and array indexes down to the
    // faulty value. Several of these objects have no name at the top level, yet the error is about
    // the later fault, so the missing name does not stop the reader first.
    const Case cases[] = {
        {"[1]", "$: expected an object"},
        {R"({"name": 5})", "$.name: expected a string"},
        {R"({"platforms": []})", "$.platforms: expected at least one platform"},
        {R"({"properties": [{"name": "_X", "type": "colour"}]})",
         "$.properties[0].type: expected color, vector, float, range or texture"},
        {R"({"subShaders": [{"passes": [{"programs": {"vertex": [{"file": "missing.vert"}]}}]}]})",
         "$.subShaders[0].passes[0].programs.vertex[0].file: cannot read 'missing.vert'"},
        {R"({"subShaders": [{"passes": [{"type": "other"}]}]})",
         "$.subShaders[0].passes[0].type: expected normal, use or grab"},
        {R"({"subShaders": [{"passes": [{"programs": {"vertex": [{"file": "a.vert", "defines": ["A B"]}]}}]}]})",
         "$.subShaders[0].passes[0].programs.vertex[0].defines[0]: expected a name of letters, digits and _"},
    };
    for (const Case& c : cases)
    {
        SerializedShaderObject shader;
        std::string error;
        // A new shader and error string for each case keep a message from an earlier one out of
        // the comparison.
        EXPECT_FALSE(ReadShaderJson(c.json, &LoadFile, shader, error)) << c.json;
        EXPECT_EQ(c.error, error) << c.json;
    }
    SerializedShaderObject shader;
    std::string error;
    EXPECT_FALSE(ReadShaderJson("{", &LoadFile, shader, error));
    // Text that is not valid JSON has no member to point at, so the message must begin with the
    // root path. The wording after it is left open.
    EXPECT_EQ(0u, error.find("$: "));
}
} // namespace
