/*
 * Exercises a shader property sheet that stores float, vector, buffer and texture values and finds
 * them again by name and kind. The fixture gives each test a fresh sheet, and most tests set
 * properties by name, look up an index or texture offset, and compare what comes back. Colour
 * conversion depends on a file-level variable that the sheet reaches through a registered query
 * function, so a test can switch colour space between two sets. Texture calls also maintain
 * companion vectors named after the texture, such as _TexelSize and _ST. Log checks need a
 * recorder alive before the call that logs.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSheetTexture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Answer given to the sheet when it asks for the colour space: 0 keeps colours as passed, 1 makes
// flagged values convert to linear. SetUp resets it, so a value left by one test does not reach
// the next.
int32_t s_ColorSpace = 0;
int32_t QueryColorSpace()
{
    return s_ColorSpace;
}

// Similar getters return different values, so an assertion reveals which one the sheet used: ID 5
// against binding ID 105, and GPU size 64 by 32 against data size 60 by 30.
struct FakeTexture : ShaderSheetTexture
{
    uint32_t id = 5;
    int32_t dimension = 2;
    uint32_t GetTextureID() const override { return id; }
    uint32_t GetBindingTextureID() const override { return id + 100; }
    int32_t GetDimension() const override { return dimension; }
    float GetTexelSizeX() const override { return 1.0f / 64.0f; }
    float GetTexelSizeY() const override { return 1.0f / 32.0f; }
    int32_t GetGPUWidth() const override { return 64; }
    int32_t GetGPUHeight() const override { return 32; }
    int32_t GetDataWidth() const override { return 60; }
    int32_t GetDataHeight() const override { return 30; }
};

// Holds one reference to a sheet for the length of a test. Tests that create further sheets
// release those themselves.
class ShaderPropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_ColorSpace = 0;
        // Installed before the test body runs, because the result of a colour set depends on the
        // answer at that moment. TearDown unregisters it.
        SetActiveColorSpaceQuery(&QueryColorSpace);
        sheet = CreatePropertySheet(kMemShader);
    }
    void TearDown() override
    {
        if (sheet != nullptr)
            sheet->Release();
        SetActiveColorSpaceQuery(nullptr);
    }
    // A missing name records a failure and yields -9 in all components, so the sheet is not read
    // at index -1 and the caller's comparison fails as well.
    Vector4f VectorOf(const char* name) const
    {
        const int index = sheet->FindPropertyIndex(FastPropertyName(name), kSheetVector);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? sheet->GetVector(index) : Vector4f(-9, -9, -9, -9);
    }
    // Reads the raw stored number, whereas GetFloat converts a colour back before returning it.
    // The name must already exist as a float, since the index is used unchecked.
    float StoredFloat(const char* name) const
    {
        const int index = sheet->FindPropertyIndex(FastPropertyName(name), kSheetFloat);
        return *static_cast<const float*>(sheet->GetValuePointer(index));
    }

    ShaderPropertySheet* sheet = nullptr;
};

// Compares with the few-ULP tolerance of EXPECT_FLOAT_EQ and does not stop at the first mismatch,
// so one run reports each differing component.
void ExpectVector(const Vector4f& expected, const Vector4f& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
    EXPECT_FLOAT_EQ(expected.w, actual.w);
}

// Indices are grouped by kind with floats first. Adding _F puts it at 0 and moves _V up by one, so
// a property index kept across an insertion goes stale. The texture offset is unaffected by the
// new float.
TEST_F(ShaderPropertySheetTest, AddingAFloatShiftsLaterKinds)
{
    sheet->SetVector(FastPropertyName("_V"), Vector4f(1, 2, 3, 4), 0);
    TexturePropertyNames tex(FastPropertyName("_T"));
    sheet->SetTextureWithSize(tex, 9, 16, 16, 0.0625f, 0.0625f);
    const int vectorBefore = sheet->FindPropertyIndex(FastPropertyName("_V"), kSheetVector);
    const int textureOffset = sheet->FindTexture(FastPropertyName("_T"));
    sheet->SetFloat(FastPropertyName("_F"), 0, 0.25f);
    EXPECT_EQ(0, sheet->FindPropertyIndex(FastPropertyName("_F"), kSheetFloat));
    EXPECT_EQ(vectorBefore + 1, sheet->FindPropertyIndex(FastPropertyName("_V"), kSheetVector));
    // One float precedes kind 1, so that kind starts at 1. The start of kind 5 equals the property
    // count and so serves as the end bound.
    EXPECT_EQ(1, sheet->GetKindStart(1));
    EXPECT_EQ(sheet->GetPropertyCount(), sheet->GetKindStart(5));
    EXPECT_EQ(textureOffset, sheet->FindTexture(FastPropertyName("_T")));
    ExpectVector(Vector4f(1, 2, 3, 4), VectorOf("_V"));
    EXPECT_EQ(9u, sheet->GetTextureEntry(textureOffset).textureID);
    // Component order is 1/width, 1/height, width, height: a 16 by 16 texture gives 0.0625,
    // 0.0625, 16, 16.
    ExpectVector(Vector4f(0.0625f, 0.0625f, 16, 16), VectorOf("_T_TexelSize"));
    // Setting a texture with a size also creates its _HDR companion, but _ST does not appear until
    // a scale and offset or a default is supplied.
    EXPECT_TRUE(sheet->HasProperty(FastPropertyName("_T_HDR")));
    EXPECT_FALSE(sheet->HasProperty(FastPropertyName("_T_ST")));
}

TEST_F(ShaderPropertySheetTest, ColorsAreStoredLinear)
{
    s_ColorSpace = 1;
    sheet->SetFloat(FastPropertyName("_C"), kSheetSetColor, 0.5f);
    // The sRGB curve turns 0.5 into about 0.214 in storage. GetFloat applies the inverse, which is
    // why it is compared with 0.5 under a small tolerance.
    EXPECT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), StoredFloat("_C"));
    EXPECT_NEAR(0.5f, sheet->GetFloat(sheet->FindPropertyIndex(FastPropertyName("_C"), kSheetFloat)), 1e-6f);
    // The flag stays with the property: a later set without it still converts.
    sheet->SetFloat(FastPropertyName("_C"), 0, 0.5f);
    EXPECT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), StoredFloat("_C"));

    // Each component takes its own route: 2.0 is above 1 and uses a plain 2.2 power (about 4.59),
    // 0.5 uses the sRGB curve, 0 stays 0, and the fourth component, alpha, is not converted.
    sheet->SetVector(FastPropertyName("_Tint"), Vector4f(2.0f, 0.5f, 0.0f, 0.5f), kSheetSetColor);
    const int index = sheet->FindPropertyIndex(FastPropertyName("_Tint"), kSheetVector);
    const float* stored = static_cast<const float*>(sheet->GetValuePointer(index));
    EXPECT_EQ(std::pow(2.0f, 2.2f), stored[0]);
    EXPECT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), stored[1]);
    EXPECT_EQ(0.0f, stored[2]);
    EXPECT_EQ(0.5f, stored[3]);

    // With colour space 0 the same colour flag leaves 0.5 untouched, so conversion needs both the
    // flag and the linear setting.
    s_ColorSpace = 0;
    sheet->SetFloat(FastPropertyName("_G"), kSheetSetColor, 0.5f);
    EXPECT_EQ(0.5f, StoredFloat("_G"));
}

TEST_F(ShaderPropertySheetTest, VectorComponentFillsFromDefault)
{
    // _VC does not exist yet, so the default (1, 2, 3, 4) is stored and component 2 is then
    // replaced by 9.
    sheet->SetVectorComponent(FastPropertyName("_VC"), 2, Vector4f(1, 2, 3, 4), 0, 9.0f);
    ExpectVector(Vector4f(1, 2, 9, 4), VectorOf("_VC"));
    // Now the property exists and the default of sevens is ignored: component 0 alone changes,
    // giving (5, 2, 9, 4).
    sheet->SetVectorComponent(FastPropertyName("_VC"), 0, Vector4f(7, 7, 7, 7), 0, 5.0f);
    ExpectVector(Vector4f(5, 2, 9, 4), VectorOf("_VC"));
}

TEST_F(ShaderPropertySheetTest, ArraysAreCapped)
{
    std::vector<float> values(2000, 1.5f);
    TestLogRecorder log;
    const int index = sheet->SetArrayProperty(FastPropertyName("_Arr"), kSheetFloat, values.data(), 2000);
    ASSERT_GE(index, 0);
    // The array length sits in ten bits of the descriptor, starting at bit 20. The largest length
    // they hold is 1023, which is where the cap comes from.
    EXPECT_EQ(1023u, (sheet->GetDescriptor(index) >> 20) & 0x3FF);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Property (_Arr) exceeds maximum allowed array size (2000). Cap to (1023).", log.Entries()[0].message);
    EXPECT_EQ(kLogModeScriptingWarning, log.Entries()[0].mode);
    // A zero length is refused with -1 and creates no property. It logs nothing either, as the
    // total of two messages checked further down confirms.
    EXPECT_EQ(-1, sheet->SetArrayProperty(FastPropertyName("_Arr0"), kSheetFloat, values.data(), 0));
    EXPECT_FALSE(sheet->HasProperty(FastPropertyName("_Arr0")));

    std::vector<float> vectors(4 * 1023, 2.0f);
    // A null data pointer creates the array with room for 16 vectors. That first length is
    // binding: the later set of 1023 is cut to 16, and the value storage does not grow.
    sheet->SetArrayProperty(FastPropertyName("_VArr"), kSheetVector, nullptr, 16);
    const size_t bytesBefore = sheet->GetValueByteCount();
    const int vIndex = sheet->SetArrayProperty(FastPropertyName("_VArr"), kSheetVector, vectors.data(), 1023);
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Property (_VArr) exceeds previous array size (1023 vs 16). Cap to previous size.",
              log.Entries()[1].message);
    EXPECT_EQ(bytesBefore, sheet->GetValueByteCount());
    const float* stored = static_cast<const float*>(sheet->GetValuePointer(vIndex));
    EXPECT_EQ(2.0f, stored[0]);
    // Element 63 is the last float of the sixteenth vector, so the whole kept range was written.
    EXPECT_EQ(2.0f, stored[16 * 4 - 1]);
}

TEST_F(ShaderPropertySheetTest, ScaleOffsetSnapsNearIdentity)
{
    TexturePropertyNames names(FastPropertyName("_Snap"));
    // Differences this small from scale 1 and offset 0 are stored as exactly 1 and 0.
    sheet->SetTextureScaleOffset(names, 1.0000005f, 1.0f, 0.0f, 2e-7f);
    Vector4f st = VectorOf("_Snap_ST");
    EXPECT_EQ(1.0f, st.x);
    EXPECT_EQ(0.0f, st.w);
    // The same x value is kept this time, because y = 1.5 is far from identity. Snapping is
    // decided for the four numbers together, not for each component.
    sheet->SetTextureScaleOffset(names, 1.0000005f, 1.5f, 0.0f, 0.0f);
    st = VectorOf("_Snap_ST");
    EXPECT_EQ(1.0000005f, st.x);
    EXPECT_EQ(1.5f, st.y);
}

TEST_F(ShaderPropertySheetTest, TextureAssignmentChecksTheDeclaredDimensionButStoresAnyway)
{
    struct Case
    {
        const char* property;
        int32_t declared;
        int32_t assigned;
        // Passes null instead of the fake texture. In that row, assigned serves as the dimension
        // expected in the entry afterwards, which is 0.
        bool none;
        const char* message;
    };
    // A dimension mismatch is reported but does not block the assignment. Declared 4 is worded as
    // cubemap and 2 as 2D, while 9 has no name and reads "Invalid". Declared 1 accepts a cubemap
    // silently, and clearing with null is silent whatever was declared.
    const Case cases[] = {
        {"_Cube2D", 4, 2, false,
         "Error assigning 2D texture to cubemap texture property '_Cube2D': Dimensions must match"},
        {"_Odd", 2, 9, false, "Error assigning Invalid texture to 2D texture property '_Odd': Dimensions must match"},
        {"_Any", 1, 4, false, nullptr},
        {"_Same", 3, 3, false, nullptr},
        {"_Nothing", 4, 0, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        TexturePropertyNames names(FastPropertyName(c.property));
        // Declares the property first, because SetTexture compares the texture with this declared
        // dimension. The declaration survives the assignment.
        sheet->AddTextureFromDefault(names, c.declared, FastPropertyName("white"));
        FakeTexture texture;
        texture.dimension = c.assigned;
        // Created for each case and after the declaration, so the message count covers the
        // SetTexture call alone.
        TestLogRecorder log;
        sheet->SetTexture(names, c.none ? nullptr : &texture);
        if (c.message != nullptr)
        {
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ(c.message, log.Entries()[0].message);
        }
        else
        {
            EXPECT_TRUE(log.Entries().empty());
        }
        const ShaderTextureEntry& entry = sheet->GetTextureEntry(sheet->FindTexture(FastPropertyName(c.property)));
        EXPECT_EQ(c.none ? 0u : 5u, entry.textureID);
        EXPECT_EQ(c.assigned, entry.dimension);
        EXPECT_EQ(c.declared, entry.declaredDimension);
    }
}

TEST_F(ShaderPropertySheetTest, TextureAssignment)
{
    TexturePropertyNames names(FastPropertyName("_Cube"));
    sheet->AddTextureFromDefault(names, 2, FastPropertyName("white"));
    // A texture added from a default starts with the identity scale and offset.
    ExpectVector(Vector4f(1, 1, 0, 0), VectorOf("_Cube_ST"));
    sheet->SetTextureScaleOffset(names, 2, 2, 0.5f, 0.5f);
    FakeTexture cube;
    cube.dimension = 4;
    TestLogRecorder log;
    sheet->SetTexture(names, &cube);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Error assigning cubemap texture to 2D texture property '_Cube': Dimensions must match",
              log.Entries()[0].message);
    const ShaderTextureEntry& entry = sheet->GetTextureEntry(sheet->FindTexture(FastPropertyName("_Cube")));
    EXPECT_EQ(5u, entry.textureID);
    EXPECT_EQ(4, entry.dimension);
    ExpectVector(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), VectorOf("_Cube_TexelSize"));

    // Clearing the texture logs nothing and resets the texel size to ones. Scale and offset belong
    // to the property and not to the texture, so the values set earlier stay.
    sheet->SetTexture(names, nullptr);
    EXPECT_EQ(1u, log.Entries().size());
    ExpectVector(Vector4f(1, 1, 1, 1), VectorOf("_Cube_TexelSize"));
    ExpectVector(Vector4f(2, 2, 0.5f, 0.5f), VectorOf("_Cube_ST"));

    TexturePropertyNames data(FastPropertyName("_Data"));
    // This variant stores the binding ID, 5 + 100 = 105, and puts the data size 60 by 30 in the
    // last two components, while the first two remain the texel sizes 1/64 and 1/32.
    sheet->SetTextureDataSized(data, &cube);
    EXPECT_EQ(105u, sheet->GetTextureEntry(sheet->FindTexture(FastPropertyName("_Data"))).textureID);
    ExpectVector(Vector4f(1.0f / 64, 1.0f / 32, 60, 30), VectorOf("_Data_TexelSize"));

    // The device layer reads texture entries through the registered look-up.
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    ASSERT_NE(nullptr, lookup);
    const ShaderTextureLookup found = lookup->FindTexture(sheet, nullptr, FastPropertyName("_Data").index, 4, false);
    ASSERT_EQ(kPropertyFromLocalSheet, found.source);
    EXPECT_EQ(105u, found.texture->textureID);

    // Entries are matched by the stored ID, here the binding ID 105 rather than 5. The property
    // can still be found afterwards, with its texture ID set to 0.
    sheet->ClearTextureReferences(105);
    EXPECT_EQ(0u, sheet->GetTextureEntry(sheet->FindTexture(FastPropertyName("_Data"))).textureID);
}

TEST_F(ShaderPropertySheetTest, CopyTexturePropertyBringsDerivedVectors)
{
    TexturePropertyNames names(FastPropertyName("_Src"));
    FakeTexture texture;
    sheet->SetTextureAndScaleOffset(names, &texture, Vector4f(3, 3, 1, 1));
    ShaderPropertySheet* other = CreatePropertySheet(kMemShader);
    // The extra float gives the target a different layout from the source, so the scale and offset
    // index in the copied entry has to be valid for the target sheet.
    other->SetFloat(FastPropertyName("_Unrelated"), 0, 1.0f);
    TexturePropertyNames copyNames(FastPropertyName("_Src"));
    other->CopyTextureProperty(copyNames, *sheet);
    const ShaderTextureEntry& entry = other->GetTextureEntry(other->FindTexture(FastPropertyName("_Src")));
    EXPECT_EQ(5u, entry.textureID);
    ExpectVector(Vector4f(3, 3, 1, 1), other->GetTextureScaleOffset(entry.scaleOffsetIndex));
    const int texel = other->FindPropertyIndex(FastPropertyName("_Src_TexelSize"), kSheetVector);
    ASSERT_GE(texel, 0);
    // The derived mark on the _TexelSize vector is carried over with its value.
    EXPECT_NE(0u, other->GetDescriptor(texel) & ShaderPropertySheet::kDerivedFlag);
    other->Release();
}

TEST_F(ShaderPropertySheetTest, HashesAndFlattening)
{
    // Hashes are brought up to date by calling ComputeHash. An empty sheet gives 0 for both the
    // content and the layout hash.
    sheet->ComputeHash();
    EXPECT_EQ(0u, sheet->GetHash());
    EXPECT_EQ(0u, sheet->GetLayoutHash());

    sheet->SetFloat(FastPropertyName("_A"), 0, 1.0f);
    sheet->SetVector(FastPropertyName("_B"), Vector4f(1, 2, 3, 4), 0);
    sheet->SetBuffer(FastPropertyName("_Buf"), 77, 0);
    TexturePropertyNames names(FastPropertyName("_Tex"));
    sheet->SetTextureWithSize(names, 3, 8, 8, 0.125f, 0.125f);
    sheet->ComputeHash();

    // Holds the same names and values, with the float and the vector set in the opposite order.
    // The hashes differ, so unequal hashes do not prove unequal contents.
    ShaderPropertySheet* reordered = CreatePropertySheet(kMemShader);
    reordered->SetVector(FastPropertyName("_B"), Vector4f(1, 2, 3, 4), 0);
    reordered->SetFloat(FastPropertyName("_A"), 0, 1.0f);
    reordered->SetBuffer(FastPropertyName("_Buf"), 77, 0);
    TexturePropertyNames names2(FastPropertyName("_Tex"));
    reordered->SetTextureWithSize(names2, 3, 8, 8, 0.125f, 0.125f);
    reordered->ComputeHash();
    EXPECT_NE(sheet->GetHash(), reordered->GetHash());
    reordered->Release();

    std::vector<uint8_t> blob(sheet->GetFlattenedSize());
    // The flattened size is the value bytes plus 8 bytes per property plus a fixed 32.
    EXPECT_EQ(sheet->GetValueByteCount() + 8 * sheet->GetPropertyCount() + 32, blob.size());
    sheet->Flatten(blob.data());
    ShaderPropertySheet* view = CreatePropertySheet(kMemShader);
    // The blob outlives the view, so this test does not depend on whether the sheet copies the
    // bytes or refers to them.
    ASSERT_TRUE(view->InitFromFlattened(blob.data(), blob.size()));
    EXPECT_EQ(sheet->GetHash(), view->GetHash());
    EXPECT_EQ(sheet->GetLayoutHash(), view->GetLayoutHash());
    const char* floatNames[] = {"_A"};
    for (const char* name : floatNames)
        EXPECT_EQ(sheet->FindPropertyIndex(FastPropertyName(name), kSheetFloat),
                  view->FindPropertyIndex(FastPropertyName(name), kSheetFloat));
    ExpectVector(Vector4f(1, 2, 3, 4), view->GetVector(view->FindPropertyIndex(FastPropertyName("_B"), kSheetVector)));
    EXPECT_EQ(77u, view->GetBuffer(view->FindPropertyIndex(FastPropertyName("_Buf"), kSheetBuffer)));
    EXPECT_EQ(3u, view->GetTextureEntry(view->FindTexture(FastPropertyName("_Tex"))).textureID);
    // The hashes compared above came with the blob, as nothing had computed them on the view.
    // Recomputing from the loaded contents must give the same content hash.
    view->ComputeHash();
    EXPECT_EQ(sheet->GetHash(), view->GetHash());
    view->Release();

    // Truncated or inconsistent blobs are refused.
    ShaderPropertySheet* bad = CreatePropertySheet(kMemShader);
    // 31 bytes cannot hold even the fixed 32. The next call passes 40 bytes fewer than were
    // written.
    EXPECT_FALSE(bad->InitFromFlattened(blob.data(), 31));
    EXPECT_FALSE(bad->InitFromFlattened(blob.data(), blob.size() - 40));
    bad->Release();
}

TEST_F(ShaderPropertySheetTest, UnshareCopiesSharedSheets)
{
    sheet->SetFloat(FastPropertyName("_Shared"), 0, 1.0f);
    // This second reference belongs to mine. With a count of 1 the sheet would be handed back as
    // it is, which is the case checked further down.
    sheet->AddRef();
    ShaderPropertySheet* mine = sheet;
    // The pointer is passed by reference and redirected to a private copy, and its reference on
    // the original is dropped. Two owners of one sheet thus become one owner each of two sheets.
    UnsharePropertySheet(mine, kMemShader);
    ASSERT_NE(sheet, mine);
    EXPECT_EQ(1, mine->GetRefCount());
    EXPECT_EQ(1, sheet->GetRefCount());
    mine->SetFloat(FastPropertyName("_Shared"), 0, 2.0f);
    EXPECT_EQ(1.0f, sheet->GetFloat(sheet->FindPropertyIndex(FastPropertyName("_Shared"), kSheetFloat)));
    // A sole owner gets the same sheet back, with no copy made.
    EXPECT_EQ(mine, UnsharePropertySheet(mine, kMemShader));
    mine->Release();

    // A null pointer is valid input and is replaced by a new, empty sheet that the caller must
    // release.
    ShaderPropertySheet* none = nullptr;
    UnsharePropertySheet(none, kMemShader);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->GetPropertyCount());
    none->Release();
}

TEST_F(ShaderPropertySheetTest, ClearKeepsOrFreesStorage)
{
    sheet->SetFloat(FastPropertyName("_A"), 0, 1.0f);
    sheet->ComputeHash();
    // Clearing drops the properties and resets the hash without a ComputeHash call, and the sheet
    // can be filled again straight away.
    sheet->Clear(true);
    EXPECT_EQ(0, sheet->GetPropertyCount());
    EXPECT_EQ(0u, sheet->GetHash());
    EXPECT_EQ(-1, sheet->FindPropertyIndex(FastPropertyName("_A"), kSheetFloat));
    sheet->SetFloat(FastPropertyName("_A"), 0, 3.0f);
    ShaderPropertySheet* copy = CreatePropertySheet(kMemShader);
    // A new sheet's flag starts out true, as the source's untouched flag shows. Turning it off
    // here makes the later check prove that CopyFrom carries the flag along.
    copy->SetFlag(false);
    copy->CopyFrom(*sheet);
    EXPECT_TRUE(copy->GetFlag());
    EXPECT_EQ(3.0f, copy->GetFloat(copy->FindPropertyIndex(FastPropertyName("_A"), kSheetFloat)));
    copy->Release();
}
} // namespace
