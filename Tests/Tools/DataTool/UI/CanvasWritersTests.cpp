/*
 * Writes canvas, canvas renderer and canvas group bodies from descriptions, then reads the bytes
 * into real engine objects through the type tree that came with them. The field names are checked
 * against the tree and the values against the object's getters. The suite brings the engine's type
 * system up once, and each test's objects are deleted before the suite shuts it down.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/UI/CanvasGroupWriter.h"
#include "Tools/DataTool/UI/CanvasRendererWriter.h"
#include "Tools/DataTool/UI/CanvasWriter.h"

namespace
{
// Lists the root's direct children in stored order and does not descend into them, so a field with
// nested members appears once.
std::vector<std::string> FieldNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (TypeTreeIterator it = tree.Root().Children(); !it.IsNull(); it = it.Next())
        names.push_back(it.Name());
    return names;
}

class CanvasWriters : public ::testing::Test
{
protected:
    // The order matters: the classes are registered before InitializeAllTypes runs over the types,
    // and Make can produce objects by type only after that.
    static void SetUpTestSuite()
    {
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
    }
    static void TearDownTestSuite() { CleanupObjectUnit(); }
    void TearDown() override
    {
        // Runs after each test, so the objects are gone before CleanupObjectUnit ends the suite.
        for (Object* made : m_Made)
            DeleteObject(made);
    }
    // Creates the object through the engine's type, not a plain constructor. The fixture owns it,
    // so the reference is good until the test ends and the caller must not delete it. The cast
    // relies on Produce making the very type it was asked for.
    template <class T> T& Make()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemDefault, kCreateObjectDefault);
        m_Made.push_back(object);
        return *static_cast<T*>(object);
    }
    std::vector<Object*> m_Made;
};

// Version 3 keeps the stored channels; version 2 (same layout, older version) reads back with uv1,
// normal and tangent whatever it stored; the plain stream read has no version test.
TEST_F(CanvasWriters, CanvasVersionsReadBackThroughTheTypeTree)
{
    CanvasDescription description;
    description.values.renderMode = UI::Canvas::kScreenSpaceOverlay;
    description.values.planeDistance = 42.0f;
    description.values.pixelPerfect = true;
    description.values.receivesEvents = false;
    description.values.sortingBucketNormalizedSize = 0.25f;
    description.values.additionalShaderChannels = 6;
    description.values.sortingOrder = -7;
    description.values.targetDisplay = 2;
    struct Case
    {
        int32_t version;
        int32_t channels;
    };
    // Channels are bits. The stored 6 is bits 1 and 2, while uv1, normal and tangent are 1 + 8 +
    // 16 = 25. The two share no bit, so version 2 must replace the value: merging them would give
    // 31.
    for (const Case& c : {Case{3, 6}, Case{2, 25}})
    {
        SCOPED_TRACE(c.version);
        ObjectBody body;
        std::string error;
        ASSERT_TRUE(MakeCanvasBody(description, c.version, body, error)) << error;
        ASSERT_NE(nullptr, body.tree);
        // The version sits on the root node, where the converting read finds it.
        EXPECT_EQ(c.version, body.tree->Nodes()[0].m_Version);
        EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_RenderMode", "m_Camera", "m_PlaneDistance",
                                            "m_PixelPerfect", "m_ReceivesEvents", "m_OverrideSorting",
                                            "m_OverridePixelPerfect", "m_SortingBucketNormalizedSize",
                                            "m_AdditionalShaderChannelsFlag", "m_SortingLayerID", "m_SortingOrder",
                                            "m_TargetDisplay"}),
                  FieldNames(*body.tree));
        UI::Canvas& read = Make<UI::Canvas>();
        // The result is the number of bytes consumed. Equality with the body size shows that the
        // tree describes all of the bytes.
        EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadConverting(read, *body.tree));
        const UI::Canvas::StoredValues values = read.GetStoredValues();
        EXPECT_EQ(c.channels, values.additionalShaderChannels);
        EXPECT_EQ(UI::Canvas::kScreenSpaceOverlay, values.renderMode);
        EXPECT_EQ(42.0f, values.planeDistance);
        EXPECT_TRUE(values.pixelPerfect);
        EXPECT_FALSE(values.receivesEvents);
        EXPECT_EQ(0.25f, values.sortingBucketNormalizedSize);
        EXPECT_EQ(-7, values.sortingOrder);
        EXPECT_EQ(2, values.targetDisplay);
    }
    ObjectBody body;
    std::string error;
    // Versions other than 3 and 2 are refused with a message rather than written as the nearest
    // one.
    EXPECT_FALSE(MakeCanvasBody(description, 1, body, error));
    EXPECT_EQ("a canvas is written in version 3 or 2, not 1", error);
}

TEST_F(CanvasWriters, RendererAndGroupReadBackTheirFields)
{
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeCanvasRendererBody(CanvasRendererDescription{true}, body, error)) << error;
    // Only the last field is looked at here; the value check below covers its content.
    EXPECT_EQ("m_CullTransparentMesh", FieldNames(*body.tree).back());
    UI::CanvasRenderer& renderer = Make<UI::CanvasRenderer>();
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadConverting(renderer, *body.tree));
    EXPECT_TRUE(renderer.GetCullTransparentMesh());

    CanvasGroupDescription group;
    // Outside the valid range on purpose, so the stored value and the clamped one can be told
    // apart after loading.
    group.alpha = 1.5f;
    group.interactable = false;
    group.ignoreParentGroups = true;
    // The body still holds the renderer's result. The exact size and field list below show that
    // the group's data replaces it instead of being appended.
    ASSERT_TRUE(MakeCanvasGroupBody(group, body, error)) << error;
    // The behaviour's 16 bytes, the alpha, and the three switches padded to 4 bytes.
    EXPECT_EQ(24u, body.bytes.size());
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Alpha", "m_Interactable", "m_BlocksRaycasts",
                                        "m_IgnoreParentGroups"}),
              FieldNames(*body.tree));
    UI::CanvasGroup& read = Make<UI::CanvasGroup>();
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    // Stored as written; the load's consistency check is what clamps it.
    EXPECT_EQ(1.5f, read.GetAlpha());
    read.CheckConsistency();
    EXPECT_EQ(1.0f, read.GetAlpha());
    EXPECT_FALSE(read.GetInteractable());
    // Not set in the description above, so this checks that its default reaches the object.
    EXPECT_TRUE(read.GetBlocksRaycasts());
    EXPECT_TRUE(read.GetIgnoreParentGroups());
}
} // namespace
