/*
 * Checks that properties queued on a sheet are merged into the block of their kind with their
 * values intact and the older entries undisturbed. The test fills a sheet with every kind, records
 * the block starts and names, queues entries in mixed kind order and then merges. It compares the
 * new layout with one worked out from that snapshot, and finally reads old and new values back by
 * name.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Shaders/DynamicPropertySheet.h"

namespace
{
struct PendingCase
{
    const char* name;
    ShaderSheetPropertyKind kind;
    // The bases are spaced so that values do not overlap between properties: with four floats to a
    // vector, _PendV1 holds 20 to 23 and _PendF2 holds 30. A value copied to the wrong place
    // therefore shows up.
    float base; // value i of the property is base + i
};

int ElementFloats(ShaderSheetPropertyKind kind)
{
    // The element size is in bytes, and a float takes four.
    return ShaderPropertySheet::GetElementSize(kind) / 4;
}

TEST(DynamicPropertySheetTest, MergePlacesPendingEntriesAtTheEndOfTheirKind)
{
    DynamicPropertySheet* sheet = CreateDynamicPropertySheet(kMemShader);
    EXPECT_FALSE(sheet->HasDynamicProperties());

    // A sheet that already holds each kind, textures included.
    sheet->SetFloat(FastPropertyName("_OldF"), 0, 0.5f);
    sheet->SetVector(FastPropertyName("_OldV"), Vector4f(1, 2, 3, 4), 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    sheet->SetMatrix(FastPropertyName("_OldM"), identity, 0);
    TexturePropertyNames tex(FastPropertyName("_OldT"));
    sheet->SetTextureWithSize(tex, 9, 16, 16, 0.0625f, 0.0625f);
    sheet->SetBuffer(FastPropertyName("_OldB"), 77, 0);

    // Needs one start per kind plus the end of the last block, so six slots serve at most five
    // kinds. Adding a kind means enlarging it.
    int startsBefore[6];
    std::vector<std::vector<int32_t>> namesBefore(kSheetKindCount);
    for (int k = 0; k <= kSheetKindCount; ++k)
        startsBefore[k] = sheet->GetKindStart(k);
    for (int k = 0; k < kSheetKindCount; ++k)
        for (int i = startsBefore[k]; i < startsBefore[k + 1]; ++i)
            namesBefore[k].push_back(sheet->GetName(i).index);

    const PendingCase cases[] = {
        {"_PendM1", kSheetMatrix, 100.0f}, {"_PendF1", kSheetFloat, 10.0f}, {"_PendV1", kSheetVector, 20.0f},
        {"_PendF2", kSheetFloat, 30.0f},   {"_PendV2", kSheetVector, 40.0f}, {"_PendM2", kSheetMatrix, 200.0f},
        {"_PendF3", kSheetFloat, 50.0f},
    };
    // Indexed by the kind's value, so the cases may only use kinds whose value is below 3.
    int pendingPerKind[3] = {0, 0, 0};
    for (const PendingCase& c : cases)
    {
        // The values are written before the next entry is added, so the test does not rely on the
        // pointer surviving later additions.
        float* values = static_cast<float*>(sheet->AddPendingProperty(FastPropertyName(c.name), c.kind, 1));
        ASSERT_NE(nullptr, values);
        for (int i = 0; i < ElementFloats(c.kind); ++i)
            values[i] = c.base + static_cast<float>(i);
        ++pendingPerKind[c.kind];
    }
    EXPECT_TRUE(sheet->HasDynamicProperties());
    // Pending indices count across all kinds in the order of adding: _PendF1 came second, hence 1,
    // and _PendM2 sixth, hence 5. Name and kind must both match, and properties set directly are
    // not found here.
    EXPECT_EQ(1, sheet->FindPendingProperty(FastPropertyName("_PendF1"), kSheetFloat));
    EXPECT_EQ(5, sheet->FindPendingProperty(FastPropertyName("_PendM2"), kSheetMatrix));
    EXPECT_EQ(-1, sheet->FindPendingProperty(FastPropertyName("_PendF1"), kSheetVector));
    EXPECT_EQ(-1, sheet->FindPendingProperty(FastPropertyName("_OldF"), kSheetFloat));

    sheet->MergePendingProperties();
    // Merged properties no longer count as dynamic, although the sheet still holds them.
    EXPECT_FALSE(sheet->HasDynamicProperties());
    EXPECT_EQ(-1, sheet->FindPendingProperty(FastPropertyName("_PendF1"), kSheetFloat));

    // Counts the pending entries of all lower kinds, which is how far a block start must move.
    // With 3 floats, 2 vectors and 2 matrices queued, the blocks after the matrices move by 7.
    int below = 0;
    for (int k = 0; k <= kSheetKindCount; ++k)
    {
        EXPECT_EQ(startsBefore[k] + below, sheet->GetKindStart(k)) << "start " << k;
        if (k <= kSheetMatrix)
            below += pendingPerKind[k];
    }
    // Each block: the old names first, then the pending ones in pending order.
    for (int k = 0; k < kSheetKindCount; ++k)
    {
        // Built from the snapshot because setting a texture may add names of other kinds. The
        // float block, for instance, must end with _PendF1, _PendF2, _PendF3.
        std::vector<int32_t> expected = namesBefore[k];
        for (const PendingCase& c : cases)
            if (c.kind == k)
                expected.push_back(FastPropertyName(c.name).index);
        std::vector<int32_t> actual;
        for (int i = sheet->GetKindStart(k); i < sheet->GetKindStart(k + 1); ++i)
            actual.push_back(sheet->GetName(i).index);
        EXPECT_EQ(expected, actual) << "kind " << k;
    }

    for (const PendingCase& c : cases)
    {
        // Looked up again by name, since merging shifts indices. The assertion stops the test
        // before a negative index could reach GetValuePointer.
        const int index = sheet->FindPropertyIndex(FastPropertyName(c.name), c.kind);
        ASSERT_GE(index, 0) << c.name;
        const float* values = static_cast<const float*>(sheet->GetValuePointer(index));
        for (int i = 0; i < ElementFloats(c.kind); ++i)
            EXPECT_EQ(c.base + static_cast<float>(i), values[i]) << c.name << " " << i;
    }
    // The older values must survive the move as well, including the kinds that had nothing
    // pending.
    EXPECT_EQ(0.5f, sheet->GetFloat(sheet->FindPropertyIndex(FastPropertyName("_OldF"), kSheetFloat)));
    EXPECT_EQ(3.0f, sheet->GetVector(sheet->FindPropertyIndex(FastPropertyName("_OldV"), kSheetVector)).z);
    EXPECT_EQ(1.0f, sheet->GetMatrix(sheet->FindPropertyIndex(FastPropertyName("_OldM"), kSheetMatrix)).Get(3, 3));
    const int textureOffset = sheet->FindTexture(FastPropertyName("_OldT"));
    ASSERT_GE(textureOffset, 0);
    EXPECT_EQ(9u, sheet->GetTextureEntry(textureOffset).textureID);
    EXPECT_EQ(77u, sheet->GetBuffer(sheet->FindPropertyIndex(FastPropertyName("_OldB"), kSheetBuffer)));
    sheet->Release();
}
} // namespace
