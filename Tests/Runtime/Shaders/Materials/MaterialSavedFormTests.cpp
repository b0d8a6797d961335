/*
 * Checks the stored form of a material in both directions. For the plain stream, the expected
 * bytes are put together by hand and compared with what WriteBody produces or fed to ReadBinary.
 * For older layouts, the Stored types describe their fields through Transfer, which yields bytes
 * and a type tree for ReadConverting. Further tests cover a material whose properties were not
 * built before writing and streams cut short. Tag and property names are written as text, since
 * their numbers depend on the order of registration.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

namespace
{
// The stream form written out by hand: little-endian, strings padded to 4 bytes.
class StreamBytes
{
public:
    // Copies the value as it lies in memory, so the expected bytes are little-endian only on a
    // little-endian machine.
    void U32(uint32_t value) { Raw(&value, 4); }
    void I32(int32_t value) { Raw(&value, 4); }
    void I64(int64_t value) { Raw(&value, 8); }
    void F32(float value) { Raw(&value, 4); }
    void U8(uint8_t value) { Raw(&value, 1); }
    void Str(const char* text)
    {
        // The length counts neither a terminator nor the padding: "M" takes 4 + 1 + 3 = 8 bytes,
        // and an empty string just the 4 of its length.
        U32(static_cast<uint32_t>(std::strlen(text)));
        Raw(text, std::strlen(text));
        Align();
    }
    void Align()
    {
        // Padding is counted from the start of the whole stream, not from the last field.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void Raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};

// The fields before the tags of a material named "M" without shader or keywords.
void MaterialHead(StreamBytes& out)
{
    // These fields come to 36 bytes. The name takes 8, the 64-bit value follows at offset 12
    // without being aligned to 8, and the two single bytes end at 30 and are padded to 32 before
    // the last number.
    out.Str("M");
    out.I32(0);
    out.I64(0);
    out.Str("");
    out.U32(4);
    out.U8(0);
    out.U8(0);
    out.Align();
    out.I32(-1);
}

// Stored materials of older layouts, written through their own transfer with a tree of their own.
struct StoredKeyStruct
{
    // Wraps the name in a structure of its own, which gives the map keys an extra level in the
    // type tree.
    core::string name;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(name, "name"); }
};

template <class Key, class Value> struct StoredMap
{
    // A list of pairs rather than a real map, so duplicate keys and the given order reach the
    // stored bytes unchanged.
    std::vector<std::pair<Key, Value>> items;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(items);
    }
};

struct StoredTexEnv
{
    int32_t fileID = 0;
    int64_t pathID = 0;
    float scale[2] = {1, 1};
    float offset[2] = {0, 0};
    static const char* GetTypeString() { return "VuruzTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction&) {}
};

template <class Key> struct StoredSheet
{
    int32_t version = 3;
    StoredMap<Key, float> floats;
    static const char* GetTypeString() { return "VuruzPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        // These two maps are always empty; they keep their places around m_Floats, the only one
        // that carries data.
        StoredMap<Key, float> texEnvs;
        StoredMap<Key, float> colors;
        transfer.Transfer(texEnvs, "m_TexEnvs");
        transfer.Transfer(floats, "m_Floats");
        transfer.Transfer(colors, "m_Colors");
    }
};

template <class Key> struct StoredMaterial
{
    int32_t version = 6;
    core::string name{"M"};
    core::string keywords;
    StoredMap<core::string, core::string> tags;
    StoredSheet<Key> sheet;
    // The names tie each value to the material's field when the tree is matched, and the order of
    // the calls sets the order of the bytes. The two single-byte values and the disabled passes of
    // the stream form are not written, so a reader has to do without them.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(name, "m_Name");
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
        transfer.Transfer(keywords, "m_ShaderKeywords");
        uint32_t lightmapFlags = 4;
        transfer.Transfer(lightmapFlags, "m_LightmapFlags");
        int32_t queue = -1;
        transfer.Transfer(queue, "m_CustomRenderQueue");
        transfer.Transfer(tags, "stringTagMap");
        transfer.Transfer(sheet, "m_SavedProperties");
    }
};

float SavedFloat(const Material& material, const char* name)
{
    const auto& floats = material.GetSavedProperties().m_Floats;
    const auto found = floats.find(FastPropertyName(name));
    // -1000 marks a property that was not saved; the tests store no such value.
    return found != floats.end() ? found->second : -1000.0f;
}
} // namespace

using MaterialSavedFormTest = MaterialTest;

TEST_F(MaterialSavedFormTest, StreamLayoutWithKeysInNameOrder)
{
    // Registered in the opposite order of their names.
    const FastPropertyName later("MatGoldenB");
    const FastPropertyName earlier("MatGoldenA");
    // If the numbers ran in the same order as the names, sorting by number would pass too and the
    // test would prove nothing.
    ASSERT_LT(later.index, earlier.index);
    Material& material = NewMaterial();
    material.SetName("M");
    material.SetOverrideTag(ShaderTagNameToID("MatGoldenTag"), ShaderTagNameToID("Val"));
    material.SetDisabledPassTags({ShaderTagNameToID("MatGoldenPass")});
    material.GetSavedPropertiesForUpdate().m_Floats[later] = 1.0f;
    material.GetSavedPropertiesForUpdate().m_Floats[earlier] = 2.0f;

    StreamBytes expected;
    MaterialHead(expected);
    // Each list starts with its count: one tag, one disabled pass, no textures, two floats and, at
    // the end, no colors.
    expected.U32(1);
    expected.Str("MatGoldenTag");
    expected.Str("Val");
    expected.U32(1);
    expected.Str("MatGoldenPass");
    expected.U32(0);
    expected.U32(2);
    // MatGoldenA comes first although its number is the higher one: the order in the stream
    // follows the text.
    expected.Str("MatGoldenA");
    expected.F32(2.0f);
    expected.Str("MatGoldenB");
    expected.F32(1.0f);
    expected.U32(0);
    const std::vector<uint8_t> written = WriteBody(material);
    EXPECT_EQ(expected.bytes, written);

    Material& back = NewMaterial();
    StoredBytes(written).ReadBinary(back);
    EXPECT_EQ(material.GetSavedProperties(), back.GetSavedProperties());
    EXPECT_EQ(ShaderTagNameToID("Val"), back.PeekSharedMaterialData()->GetTag(ShaderTagNameToID("MatGoldenTag")));
    EXPECT_TRUE(back.PeekSharedMaterialData()->IsPassDisabled(ShaderTagNameToID("MatGoldenPass")));
    // Writing what was read gives the same bytes again, so nothing was lost or reordered on the
    // way.
    EXPECT_EQ(written, WriteBody(back));
}

TEST_F(MaterialSavedFormTest, StreamReadKeepsFirstDuplicatesAndEmptyTagValues)
{
    StreamBytes stored;
    MaterialHead(stored);
    stored.U32(1);
    stored.Str("MatEmptyTag");
    stored.Str("");
    stored.U32(0);
    stored.U32(0);
    // The count says two, but both entries have the same key. The first value, 1, is the one that
    // stays.
    stored.U32(2);
    stored.Str("MatDup");
    stored.F32(1.0f);
    stored.Str("MatDup");
    stored.F32(2.0f);
    stored.U32(0);

    Material& material = NewMaterial();
    // The return value is the number of bytes read, so this also shows that the stream was used up
    // exactly, duplicate included.
    EXPECT_EQ(stored.bytes.size(), StoredBytes(stored.bytes).ReadBinary(material));
    EXPECT_EQ(1.0f, SavedFloat(material, "MatDup"));
    EXPECT_EQ(1u, material.GetSavedProperties().m_Floats.size());
    const SharedMaterialData::TagMap& tags = material.PeekSharedMaterialData()->m_TagMap;
    ASSERT_EQ(1u, tags.size());
    EXPECT_EQ(ShaderTagNameToID("MatEmptyTag"), tags[0].first);
    // An empty value is read as tag 0, and the entry stays in the map rather than being dropped.
    EXPECT_EQ(0, tags[0].second);

    StreamBytes rewritten;
    MaterialHead(rewritten);
    rewritten.U32(1);
    rewritten.Str("MatEmptyTag");
    rewritten.Str("");
    rewritten.U32(0);
    rewritten.U32(0);
    // The duplicate is not written back: the count falls to 1 and the stream is 16 bytes shorter,
    // 12 for the padded name and 4 for the value.
    rewritten.U32(1);
    rewritten.Str("MatDup");
    rewritten.F32(1.0f);
    rewritten.U32(0);
    EXPECT_EQ(rewritten.bytes, WriteBody(material));
}

TEST_F(MaterialSavedFormTest, OlderVersionsReadThroughTheirTypeTrees)
{
    // Version 3 of the material stored its keywords in another form; version 2 of the sheet keyed
    // its maps by a structure around the name.
    StoredMaterial<StoredKeyStruct> old;
    old.version = 3;
    old.keywords = "MAT_OLD_KEYWORD";
    old.sheet.version = 2;
    StoredKeyStruct key;
    key.name = "MatOldF";
    // The duplicate key checks the converting path as well: 1.5 must win over the 9 that follows
    // it.
    old.sheet.floats.items = {{key, 1.5f}, {key, 9.0f}};
    old.tags.items = {{"MatOldTag", "One"}};
    // The body brings its own type tree, which ReadConverting needs to find the fields of a layout
    // that differs from the current one.
    const ObjectBody oldBody = MakeObjectBody(old, "Material");

    StoredMaterial<core::string> current;
    current.keywords = "MAT_NEW_KEYWORD";
    current.sheet.floats.items = {{"MatOldF", 1.5f}};
    current.tags.items = {{"MatOldTag", "One"}};
    const ObjectBody currentBody = MakeObjectBody(current, "Material");

    Material& fromOld = NewMaterial();
    StoredBytes(oldBody.bytes).ReadConverting(fromOld, *oldBody.tree);
    Material& fromCurrent = NewMaterial();
    StoredBytes(currentBody.bytes).ReadConverting(fromCurrent, *currentBody.tree);

    // The keyword text of version 3 is not taken over, while the same field from the newer version
    // is.
    EXPECT_EQ("", std::string(fromOld.GetShaderKeywordsText().c_str()));
    EXPECT_EQ("MAT_NEW_KEYWORD", std::string(fromCurrent.GetShaderKeywordsText().c_str()));
    EXPECT_EQ(1.5f, SavedFloat(fromOld, "MatOldF"));
    // Key layout, sheet version and the dropped duplicate must leave no trace: both sheets compare
    // equal.
    EXPECT_EQ(fromCurrent.GetSavedProperties(), fromOld.GetSavedProperties());
    EXPECT_EQ(ShaderTagNameToID("One"), fromOld.PeekSharedMaterialData()->GetTag(ShaderTagNameToID("MatOldTag")));
    // Fields the stored data lacks keep their values.
    EXPECT_EQ(4u, fromOld.GetLightmapFlags());
    EXPECT_FALSE(fromOld.GetEnableInstancingVariants());
}

TEST_F(MaterialSavedFormTest, AnUnbuiltMaterialStoresEveryPropertyOfItsShader)
{
    Shader& shader = MakeShader("Test/Unbuilt", {{"MatS1", SerializedProperty::kFloat, 0.5f, 0, 0, 0},
                                                 {"MatS2", SerializedProperty::kColor, 1, 0, 0, 1}});
    Material& material = NewMaterial();
    material.SetShaderReference(PPtr<Shader>(&shader));
    // Guards the premise: once the properties were built, the write below would no longer be the
    // case under test.
    ASSERT_FALSE(material.IsPropertiesBuilt());
    const std::vector<uint8_t> written = WriteBody(material);
    Material& back = NewMaterial();
    StoredBytes(written).ReadBinary(back);
    // Nothing set this value on the material. It is the shader's default of 0.5, written out with
    // the material and read back without the shader's help.
    EXPECT_EQ(0.5f, SavedFloat(back, "MatS1"));
    EXPECT_EQ(1u, back.GetSavedProperties().m_Colors.count(FastPropertyName("MatS2")));
}

TEST_F(MaterialSavedFormTest, TruncatedStreamsFailCleanly)
{
    Shader& shader = MakeShader("Test/Truncated", {{"MatT1", SerializedProperty::kFloat, 0.5f, 0, 0, 0}});
    MaterialDescription description;
    description.name = "Truncated";
    description.shader = StoredReferenceOf(shader);
    description.keywords = {"MAT_TRUNC_ON"};
    description.tags = {{"MatTruncTag", "V"}};
    description.floats = {{"MatT1", 0.25f}};
    // MatT2 is not among the shader's properties, so the sheet also holds a color the shader does
    // not know.
    description.colors = {{"MatT2", ColorRGBAf(1, 1, 1, 1)}};
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeMaterialBody(description, body, error)) << error;
    // Steps of 3 against 4-byte fields place the cuts at 0, 3, 6 and 9, which covers each position
    // within a word.
    for (size_t length = 0; length < body.bytes.size(); length += 3)
    {
        std::vector<uint8_t> cut(body.bytes.begin(), body.bytes.begin() + length);
        Material& material = NewMaterial();
        // The reader may count on past the cut, but by no more than one block.
        EXPECT_LE(StoredBytes(cut).ReadBinary(material), length + StoredBytes::kBlockSize);
        // A half-read material still has to get through its load step and its deletion; the test
        // passes if neither brings the process down.
        material.AwakeFromLoad(kAwakeFromLoadDidLoad);
        DeleteObject(&material);
    }
}
