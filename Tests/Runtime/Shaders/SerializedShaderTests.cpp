/*
 * Exercises serialized shader data from single sub-programs up to whole shader objects written to
 * a byte stream and read back. MakeProgram builds small sub-programs for the pass and object
 * tests, while MakeBlob and MakeTables produce the compressed per-platform blobs that the
 * SerializedShaderObjectTest fixture stores. The object tests write the fixture's shader, or a
 * copy of its tables, read it into a new object and look up entries through EntryText. Keywords
 * and tags go through process-wide registries, so the same text gives the same index throughout a
 * test. The last part reads an older layout of the state through the converting reader.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/SerializedShaderObject.h"
#include "Runtime/Shaders/ShaderBlob.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Parameters attach to the constant buffer added last, so the order of the Add calls is the input
// being tested. A dotted name goes into a struct only if that struct belongs to the current
// buffer, and it then loses its prefix: "Light.color" becomes "color" in Light. Without such a
// struct the full name stays on the buffer.
TEST(SerializedSubProgramTest, ParameterRouting)
{
    SerializedSubProgram program;
    // Added before the first constant buffer, so it lands in the program's own list.
    program.AddVectorParam("_Outside", 0, 0, 0, 4);
    program.AddStructParam("NoBuffer", 0, 1, 16);
    program.AddConstantBuffer("FirstCB", 64);
    program.AddStructParam("Old", 0, 1, 16);
    program.AddConstantBuffer("SecondCB", 128);
    program.AddStructParam("Light", 16, 1, 32);
    program.AddVectorParam("Light.color", 0, 0, 0, 4);
    program.AddMatrixParam("Light.matrix", 16, 0, 0, 4);
    program.AddVectorParam("Other.value", 32, 0, 0, 4);
    // Old exists, but in FirstCB. The search does not go back to earlier buffers, so this stays a
    // plain parameter of SecondCB.
    program.AddVectorParam("Old.value", 48, 0, 0, 4);
    program.AddMatrixParam("_Plain", 64, 0, 0, 4);

    ASSERT_EQ(1u, program.m_VectorParams.size());
    EXPECT_STREQ("_Outside", program.m_VectorParams[0].m_Name.c_str());
    // Names have no index until BuildNameIndices runs on the owning pass; -1 marks that state.
    EXPECT_EQ(-1, program.m_VectorParams[0].m_NameIndex);
    // The one struct here is Old. NoBuffer was added while no buffer existed and is not handed on
    // to the next one.
    EXPECT_TRUE(program.m_ConstantBuffers[0].m_StructParams.size() == 1);
    const ConstantBuffer& second = program.m_ConstantBuffers[1];
    ASSERT_EQ(1u, second.m_StructParams.size());
    ASSERT_EQ(1u, second.m_StructParams[0].m_VectorMembers.size());
    EXPECT_STREQ("color", second.m_StructParams[0].m_VectorMembers[0].m_Name.c_str());
    EXPECT_STREQ("matrix", second.m_StructParams[0].m_MatrixMembers[0].m_Name.c_str());
    ASSERT_EQ(2u, second.m_VectorParams.size());
    EXPECT_STREQ("Other.value", second.m_VectorParams[0].m_Name.c_str());
    EXPECT_STREQ("Old.value", second.m_VectorParams[1].m_Name.c_str());
    EXPECT_STREQ("_Plain", second.m_MatrixParams[0].m_Name.c_str());
}

// A target keeps one source: binding 6 to target 5 replaces 4 instead of adding a second channel.
TEST(SerializedSubProgramTest, ChannelBindings)
{
    ParserBindChannels channels;
    channels.Bind(4, 5);
    channels.Bind(6, 5);
    // Target -1 creates no channel, yet the source is still noted in m_SourceMap.
    channels.Bind(3, -1);
    ASSERT_EQ(1u, channels.m_Channels.size());
    EXPECT_EQ(6, channels.m_Channels[0].source);
    EXPECT_EQ(5, channels.m_Channels[0].target);
    // m_SourceMap collects the sources passed to Bind, including the replaced one: 8 + 16 + 64 =
    // 88. ComputeSourceMap starts from the remaining channels and gives just 64.
    EXPECT_EQ((1 << 3) | (1 << 4) | (1 << 6), channels.m_SourceMap);
    EXPECT_EQ(1 << 6, channels.ComputeSourceMap());
}

// Looking up a keyword also registers it when it is new, so calling this can change the global
// keyword registry. The name and keyword indices stay unbuilt until the pass numbers them.
SerializedSubProgram MakeProgram(const char* vectorName, std::initializer_list<const char*> keywords)
{
    SerializedSubProgram program;
    program.AddVectorParam(vectorName, 0, 0, 0, 4);
    program.AddTextureParam("_MainTex", 0, 0, false, 2);
    for (const char* keyword : keywords)
        program.m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
    return program;
}

// The name table belongs to the pass, which is why "_Color" gets the same index in the vertex and
// fragment programs.
TEST(SerializedPassTest, NameIndicesAreSharedAndRebuilt)
{
    SerializedPass pass;
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms.push_back(MakeProgram("_Color", {"FOG_EXP", "_EMISSION"}));
    pass.progFragment.m_SubPrograms.push_back(MakeProgram("_Color", {}));
    // The geometry bit is missing from m_ProgramMask, so this program is skipped although it is
    // present: its name gets no index and no entry in the table.
    pass.progGeometry.m_SubPrograms.push_back(MakeProgram("_NotNumbered", {}));
    pass.BuildNameIndices();
    const SerializedSubProgram& vertex = pass.progVertex.m_SubPrograms[0];
    const SerializedSubProgram& fragment = pass.progFragment.m_SubPrograms[0];
    EXPECT_EQ(vertex.m_VectorParams[0].m_NameIndex, fragment.m_VectorParams[0].m_NameIndex);
    EXPECT_EQ(-1, pass.progGeometry.m_SubPrograms[0].m_VectorParams[0].m_NameIndex);
    EXPECT_EQ(0u, pass.m_NameIndices.count(core::string("_NotNumbered")));
    ASSERT_EQ(2u, vertex.m_KeywordIndices.size());
    // FOG_EXP (18) before _EMISSION (20): ascending keyword order.
    EXPECT_EQ(pass.m_NameIndices[core::string("FOG_EXP")], vertex.m_KeywordIndices[0]);
    EXPECT_EQ(pass.m_NameIndices[core::string("_EMISSION")], vertex.m_KeywordIndices[1]);
    // A copy is needed because the second build rewrites the table in place. Equal maps show that
    // numbering starts afresh rather than continuing from the old indices.
    const ShaderNameIndexMap first = pass.m_NameIndices;
    pass.BuildNameIndices();
    EXPECT_EQ(first, pass.m_NameIndices);
}

// Simulates a pass as it arrives from a stream: indices are present, names and keyword bits are
// not. The indices have to be built before the names are wiped, since the name table is what
// restores them.
TEST(SerializedPassTest, ResolveRestoresNamesAndKeywords)
{
    SerializedPass pass;
    pass.m_ProgramMask = 1u << SerializedPass::kStageVertex;
    pass.progVertex.m_SubPrograms.push_back(MakeProgram("_Color", {"FOG_EXP", "_EMISSION"}));
    pass.BuildNameIndices();
    SerializedSubProgram& program = pass.progVertex.m_SubPrograms[0];
    program.m_VectorParams[0].m_Name = "";
    program.m_TextureParams[0].m_Name = "";
    // No name in the table has index 999, so resolving has to skip it and still restore the two
    // real keywords.
    program.m_KeywordIndices.push_back(999);
    program.m_KeywordSet.Clear();
    pass.ResolveNameIndices();
    EXPECT_STREQ("_Color", program.m_VectorParams[0].m_Name.c_str());
    EXPECT_STREQ("_MainTex", program.m_TextureParams[0].m_Name.c_str());
    ShaderKeywordSet expected;
    expected.Enable(GetShaderKeywordIndex("FOG_EXP"));
    expected.Enable(GetShaderKeywordIndex("_EMISSION"));
    EXPECT_EQ(expected, program.m_KeywordSet);
}

// Compresses entries {platform, payload} into stored tables the way assets carry them.
ShaderBlobTables MakeTables(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& entries)
{
    ShaderBlobTables tables;
    ICompressor* compressor = CreateCompressor(2, kMemTempAlloc);
    EXPECT_NE(nullptr, compressor);
    if (compressor == nullptr)
        return tables;
    for (const auto& entry : entries)
    {
        std::vector<uint8_t> out(compressor->GetMaxCompressedSize(entry.second.size()));
        // size is passed in as the room available and comes back as the bytes written. Only that
        // many bytes of the worst-case buffer are copied below.
        size_t size = out.size();
        EXPECT_TRUE(compressor->Compress(entry.second.data(), entry.second.size(), out.data(), size, 1));
        tables.platforms.push_back(entry.first);
        tables.offsets.push_back(static_cast<uint32_t>(tables.compressedBlob.size()));
        tables.compressedLengths.push_back(static_cast<uint32_t>(size));
        tables.decompressedLengths.push_back(static_cast<uint32_t>(entry.second.size()));
        tables.compressedBlob.insert(tables.compressedBlob.end(), out.begin(), out.begin() + size);
    }
    // Released under the same memory label it was created with.
    VZ_DELETE(compressor, kMemTempAlloc);
    return tables;
}

// A decompressed blob whose entries are the given texts.
std::vector<uint8_t> MakeBlob(const std::vector<std::string>& entries)
{
    std::vector<uint8_t> blob(4 + 8 * entries.size());
    const uint32_t count = static_cast<uint32_t>(entries.size());
    std::memcpy(blob.data(), &count, 4);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The current end of the blob is where this text will start, so the entry must be filled
        // before the insert below.
        const uint32_t entry[2] = {static_cast<uint32_t>(blob.size()), static_cast<uint32_t>(entries[i].size())};
        std::memcpy(blob.data() + 4 + 8 * i, entry, 8);
        blob.insert(blob.end(), entries[i].begin(), entries[i].end());
    }
    return blob;
}

// Holds one shader with a single pass, two vertex sub-programs and blobs for platforms 5, 9, 14
// and 15. Values left at their defaults matter as much as those set, because the round trip checks
// both.
class SerializedShaderObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        written.m_Name = "Test/Shader";
        written.m_ParsedForm->m_Name = "Test/Shader";
        SerializedSubShader subShader;
        SerializedPass pass;
        pass.m_ProgramMask = 1u << SerializedPass::kStageVertex;
        pass.m_Tags.tags[ShaderTagNameToID("LIGHTMODE")] = ShaderTagNameToID("SHADOWCASTER");
        pass.m_State.rtBlend[0].srcBlend.name.Init("_SrcBlend");
        pass.m_State.zWrite.val = 1.0f;
        pass.progVertex.m_SubPrograms.push_back(MakeProgram("_Color", {"FOG_EXP"}));
        SerializedSubProgram second = MakeProgram("_Color", {});
        // The first sub-program keeps the default kNoBlobIndex, so the round trip covers both a
        // missing and a real blob index.
        second.m_BlobIndex = 1;
        pass.progVertex.m_SubPrograms.push_back(second);
        subShader.m_Passes.push_back(pass);
        written.m_ParsedForm->m_SubShaders.push_back(subShader);
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> entries;
        // Each text names its platform and its entry, such as "p14-a", so a lookup shows directly
        // which platform's blob was unpacked.
        for (uint32_t platform : {5u, 9u, 14u, 15u})
            entries.emplace_back(platform, MakeBlob({"p" + std::to_string(platform) + "-a",
                                                     "p" + std::to_string(platform) + "-b"}));
        written.m_Tables = MakeTables(entries);
        written.m_ShaderIsBaked = false;
    }

    std::string EntryText(const SerializedShaderObject& shader, uint32_t index)
    {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        if (!shader.GetSubProgramBlob(index, data, length))
            return "<none>";
        return std::string(reinterpret_cast<const char*>(data), length);
    }

    SerializedShaderObject written;
};

// The listed renderers find a fitting platform and log nothing; 4 and 8 both end up on platform 5.
// Renderer 2 asks for platform 4, which is not stored, so platform 5, the first in the table, is
// used instead and one message is logged.
TEST_F(SerializedShaderObjectTest, PicksTheRendererPlatform)
{
    const std::vector<uint8_t> bytes = WriteStream(written);
    struct Case
    {
        int32_t renderer;
        const char* expected;
    };
    for (const Case& c : {Case{16, "p14-a"}, Case{11, "p9-a"}, Case{8, "p5-a"}, Case{17, "p15-a"}, Case{4, "p5-a"}})
    {
        TestLogRecorder log;
        SerializedShaderObject read;
        // Set before the read, because the blob is chosen and unpacked for this renderer.
        read.m_BlobRenderer = c.renderer;
        ASSERT_TRUE(ReadStream(bytes, read));
        EXPECT_EQ(c.expected, EntryText(read, 0)) << c.renderer;
        // Each blob holds two entries, so index 2 is the first one out of range.
        EXPECT_EQ("<none>", EntryText(read, 2));
        EXPECT_TRUE(log.Entries().empty());
    }
    TestLogRecorder log;
    SerializedShaderObject read;
    read.m_BlobRenderer = 2;
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_EQ("p5-b", EntryText(read, 1));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Desired shader compiler platform 4 is not available in shader blob", log.Entries()[0].message);
}

// Names and keyword sets are expected back in full, which relies on the pass resolving its indices
// as part of the read.
TEST_F(SerializedShaderObjectTest, RoundTripKeepsTheParsedForm)
{
    std::vector<uint8_t> bytes = WriteStream(written);
    SerializedShaderObject read;
    read.m_BlobRenderer = 4;
    ASSERT_TRUE(ReadStream(bytes, read));
    // The object was written with this flag false, so its value here is not a plain copy of the
    // source.
    EXPECT_TRUE(read.m_ShaderIsBaked);
    ASSERT_EQ(1u, read.m_ParsedForm->m_SubShaders.size());
    const SerializedPass& pass = read.m_ParsedForm->m_SubShaders[0].m_Passes[0];
    // SetUp stored the tag as "LIGHTMODE"; finding it under kLightModeTagID shows that both
    // spellings share one ID.
    EXPECT_EQ(ShaderTagNameToID("SHADOWCASTER"), pass.m_Tags.tags.at(kLightModeTagID));
    EXPECT_STREQ("_SrcBlend", pass.m_State.rtBlend[0].srcBlend.name.GetName());
    // Index -1 means that no property name is attached and the plain value counts.
    EXPECT_EQ(-1, pass.m_State.rtBlend[0].destBlend.name.index);
    // SetUp did not touch target 3, so this checks that an untouched default survives the trip.
    EXPECT_EQ(15.0f, pass.m_State.rtBlend[3].colMask.val);
    EXPECT_EQ(1.0f, pass.m_State.zWrite.val);
    ASSERT_EQ(2u, pass.progVertex.m_SubPrograms.size());
    EXPECT_EQ(SerializedSubProgram::kNoBlobIndex, pass.progVertex.m_SubPrograms[0].m_BlobIndex);
    EXPECT_EQ(1u, pass.progVertex.m_SubPrograms[1].m_BlobIndex);
    EXPECT_STREQ("_Color", pass.progVertex.m_SubPrograms[0].m_VectorParams[0].m_Name.c_str());
    EXPECT_TRUE(pass.progVertex.m_SubPrograms[0].m_KeywordSet.IsEnabled(GetShaderKeywordIndex("FOG_EXP")));

    // Written again at run time: no tables, baked, the same parsed form.
    const std::vector<uint8_t> again = WriteStream(read);
    SerializedShaderObject reread;
    reread.m_BlobRenderer = 4;
    ASSERT_TRUE(ReadStream(again, reread));
    EXPECT_TRUE(reread.m_Blob.empty());
    EXPECT_EQ(1u, reread.m_ParsedForm->m_SubShaders.size());
}

// Damaged tables must not make the read fail: the object still loads, but with an empty blob, and
// lookups miss. Each case spoils entry 0, which is platform 5, and renderer 8 selects exactly that
// entry.
TEST_F(SerializedShaderObjectTest, BadRangesLeaveNoBlob)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(ShaderBlobTables&);
    };
    // The blob of platform 5 is 4 + 16 + 8 = 28 bytes, so the two wrong lengths are 29 and 27;
    // both directions of mismatch with the unpacked data are refused. In the second case, offset 1
    // plus the full blob size ends one byte past the end.
    const Case cases[] = {
        {"offset past blob", [](ShaderBlobTables& t) { t.offsets[0] = static_cast<uint32_t>(t.compressedBlob.size()); }},
        {"range past blob", [](ShaderBlobTables& t) { t.compressedLengths[0] = static_cast<uint32_t>(t.compressedBlob.size()); t.offsets[0] = 1; }},
        {"length too long", [](ShaderBlobTables& t) { t.decompressedLengths[0] += 1; }},
        {"length too short", [](ShaderBlobTables& t) { t.decompressedLengths[0] -= 1; }},
        {"huge length", [](ShaderBlobTables& t) { t.decompressedLengths[0] = 0x7FFFFFFFu; }},
        {"zero length", [](ShaderBlobTables& t) { t.compressedLengths[0] = 0; }},
        {"short tables", [](ShaderBlobTables& t) { t.offsets.clear(); }},
    };
    for (const Case& c : cases)
    {
        SerializedShaderObject spoiled;
        // Works on a copy, so the damage of one case does not carry over to the next.
        spoiled.m_Tables = written.m_Tables;
        c.spoil(spoiled.m_Tables);
        const std::vector<uint8_t> bytes = WriteStream(spoiled);
        SerializedShaderObject read;
        read.m_BlobRenderer = 8;
        EXPECT_TRUE(ReadStream(bytes, read)) << c.what;
        EXPECT_TRUE(read.m_Blob.empty()) << c.what;
        EXPECT_EQ("<none>", EntryText(read, 0)) << c.what;
    }
}

// Covers the lookup on raw bytes. A null blob, one too short for its count, and an index equal to
// the count all return false.
TEST(ShaderBlobTest, EntryTableBounds)
{
    std::vector<uint8_t> blob = MakeBlob({"a", "bb", "ccc"});
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    for (uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(GetSubProgramBlob(blob.data(), blob.size(), i, data, length));
        // The texts are 1, 2 and 3 bytes long, so the length is the index plus one.
        EXPECT_EQ(i + 1, length);
    }
    EXPECT_FALSE(GetSubProgramBlob(blob.data(), blob.size(), 3, data, length));
    EXPECT_FALSE(GetSubProgramBlob(nullptr, 0, 0, data, length));
    EXPECT_FALSE(GetSubProgramBlob(blob.data(), 3, 0, data, length));
    // A table longer than the blob, and an entry reaching past it.
    EXPECT_FALSE(GetSubProgramBlob(blob.data(), 20, 0, data, length));
    std::vector<uint8_t> reaching = blob;
    const uint32_t tooLong = 1000;
    // Byte 8 is the length field of entry 0, after the 4-byte count and the 4-byte offset. Offset
    // 28 plus 1000 goes far beyond the 34 bytes, while entry 1 remains readable because an entry
    // is checked on its own.
    std::memcpy(reaching.data() + 8, &tooLong, 4);
    EXPECT_FALSE(GetSubProgramBlob(reaching.data(), reaching.size(), 0, data, length));
    EXPECT_TRUE(GetSubProgramBlob(reaching.data(), reaching.size(), 1, data, length));
}

// The state as version 1 stored it: one blend state in the state node.
struct StateVersion1
{
    core::string m_Name;
    SerializedShaderRTBlendState blend;
    // Has to return the current type's name, so that the converting reader takes this as an older
    // form of SerializedShaderState.
    static const char* GetTypeString() { return "SerializedShaderState"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        // Calling Transfer on the member directly writes its fields into the state's own node
        // rather than into a child node, which is the shape of the old layout.
        blend.Transfer(transfer);
    }
};

// The single old blend state has to arrive in rtBlend[0]. The type tree describes the bytes and
// must be generated from the same type that wrote them.
TEST(SerializedShaderStateTest, VersionOneBlendState)
{
    StateVersion1 old;
    old.m_Name = "OldPass";
    old.blend.srcBlend.val = 5.0f;
    old.blend.destBlend.val = 10.0f;
    TypeTree tree;
    GenerateTree(old, tree);
    const std::vector<uint8_t> bytes = WriteStream(old);
    SerializedShaderState state;
    // Set to the opposite of the expected result, so the false checked below has to come from the
    // read.
    state.rtSeparateBlend = true;
    ASSERT_TRUE(ReadConverting(tree, bytes, state));
    EXPECT_STREQ("OldPass", state.m_Name.c_str());
    EXPECT_EQ(5.0f, state.rtBlend[0].srcBlend.val);
    EXPECT_EQ(10.0f, state.rtBlend[0].destBlend.val);
    // These alpha and mask values were not set on the old object, so they are the blend state's
    // defaults carried through.
    EXPECT_EQ(1.0f, state.rtBlend[0].srcBlendAlpha.val);
    EXPECT_EQ(15.0f, state.rtBlend[0].colMask.val);
    EXPECT_FALSE(state.rtSeparateBlend);
    // The old layout has no fog mode, so the field stays at -1.
    EXPECT_EQ(-1, state.fogMode);

    // The current version reads back through the converting reader too.
    SerializedShaderState current;
    current.rtBlend[2].blendOp.val = 3.0f;
    current.m_Tags.tags[kLightModeTagID] = kVertexTagID;
    TypeTree currentTree;
    GenerateTree(current, currentTree);
    SerializedShaderState read;
    ASSERT_TRUE(ReadConverting(currentTree, WriteStream(current), read));
    EXPECT_EQ(3.0f, read.rtBlend[2].blendOp.val);
    EXPECT_EQ(kVertexTagID, read.m_Tags.tags.at(kLightModeTagID));
}
} // namespace
