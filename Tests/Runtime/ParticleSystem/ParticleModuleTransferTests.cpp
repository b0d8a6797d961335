/*
 * The tests store particle module settings as bytes and read them back in two ways: ReadStream
 * takes the fields in the order they were written, while ReadConverting pairs them by name through
 * a type tree made by GenerateTree. Together they pin down the stored field order, the bounds that
 * values are held to, and what happens with records that lack fields or are cut short. Generating
 * a tree and writing a stream both run over the live module and can pull its values into range, so
 * tests that need raw values set them after the tree is made.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ClampVelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ForceModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/RotationModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SizeModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/UVModuleTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ParticleModuleTransferTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the string table is in place before a tree is generated.
    void SetUp() override { EnsureCommonStringTable(); }
};

// Walks only the direct children of the root, in stored order, so a whole curve or list counts as
// one name.
std::vector<std::string> ChildNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
        names.push_back(node.Name());
    return names;
}

// Writes the module, reads it back both ways and checks that each copy writes the same bytes; every
// prefix that cuts a value must fail without reading past it.
template <class Module> void ExpectRoundTrip(Module& written, const char* name)
{
    // The module is taken by non-const reference because generating and writing may change it. The
    // bytes are taken after the tree pass, so they hold whatever values that pass left.
    TypeTree tree;
    GenerateTree(written, tree);
    const std::vector<uint8_t> bytes = WriteStream(written);
    Module streamed, converted;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next module, and
    // the name tells which one failed.
    ASSERT_TRUE(ReadStream(bytes, streamed)) << name;
    ASSERT_TRUE(ReadConverting(tree, bytes, converted)) << name;
    // Comparing bytes covers each stored field without an equality operator on the module. A field
    // left out by both writes would go unnoticed, which is why some tests also compare fields
    // directly.
    EXPECT_EQ(bytes, WriteStream(streamed)) << name;
    EXPECT_EQ(bytes, WriteStream(converted)) << name;
    // Cutting only the alignment after a last flag loses no value.
    for (size_t length = 0; length + 3 < bytes.size(); length += 3)
    {
        // A fresh module for each cut keeps values from an earlier partial read out of this one.
        // With 20 bytes the cuts fall at 0, 3, 6 and so on up to 15.
        Module cut;
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        EXPECT_FALSE(ReadStream(prefix, cut)) << name << " cut at " << length;
        Module cutConverted;
        EXPECT_FALSE(ReadConverting(tree, prefix, cutConverted)) << name << " cut at " << length;
    }
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
    // Has to follow the assignment, so nothing cached from the earlier keys outlives them.
    curve.InvalidateCache();
}

// An older limit record: only the speed limit and the flags before it.
struct ShortLimitRecord
{
    bool enabled = true;
    MinMaxCurve magnitude;
    // The same type name as the real module, so the generated tree passes for an earlier layout of
    // it.
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        // Pads the one-byte flag so that the curve starts on an aligned offset.
        transfer.Align();
        transfer.Transfer(magnitude, "magnitude");
    }
};
// An older sheet record: the settings up to the frame rate.
struct ShortSheetRecord
{
    bool enabled = true;
    int32_t mode = 1;
    int32_t timeMode = 2;
    float fps = 12.0f;
    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(mode, "mode");
        transfer.Transfer(timeMode, "timeMode");
        transfer.Transfer(fps, "fps");
    }
};

void SetSprites(UVModule& module, std::initializer_list<int32_t> ids)
{
    // Emptied first, so the ids replace the list. An id of 0 becomes an entry like the others and
    // keeps its place.
    module.sprites.clear();
    for (int32_t id : ids)
        module.sprites.push_back(UVModule::SpriteData{PPtr<Object>(id)});
}

// The tests create no objects for these ids, so lists are compared by id alone.
std::vector<int32_t> SpriteIDs(const UVModule& module)
{
    std::vector<int32_t> ids;
    for (const UVModule::SpriteData& entry : module.sprites)
        ids.push_back(entry.sprite.GetInstanceID());
    return ids;
}
} // namespace

TEST_F(ParticleModuleTransferTest, RecordsKeepTheirFieldOrderAndReadBackEqual)
{
    ClampVelocityModule limit;
    limit.SetEnabled(true);
    limit.separateAxis = true;
    limit.multiplyDragByParticleSize = false;
    limit.dampen = 0.25f;
    limit.y.Reset(kMinMaxCurveTwoCurves, 3.0f);
    // Gives the curve a minimum with its own keys, so the record has a part of variable length and
    // some of the cuts fall inside it.
    SetKeys(limit.y.GetOrCreateMinCurve(), {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 0.0f)});
    limit.drag.Reset(kMinMaxCurveTwoScalars, 2.0f);
    TypeTree tree;
    GenerateTree(limit, tree);
    // This order is the stored format: ReadStream has no names to go by, so moving a field in the
    // module's transfer would make existing bytes read into the wrong members.
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace",
                                        "multiplyDragByParticleSize", "multiplyDragByParticleVelocity", "dampen",
                                        "drag"}),
              ChildNames(tree));
    ExpectRoundTrip(limit, "limit");

    SizeModule size;
    size.SetEnabled(true);
    size.separateAxes = true;
    size.z.Reset(kMinMaxCurveTwoScalars, 0.5f);
    ExpectRoundTrip(size, "size");

    SizeBySpeedModule bySpeed;
    bySpeed.range = Vector2f(3.0f, 1.5f);
    bySpeed.curve.Reset(kMinMaxCurveScalar, 2.0f);
    TypeTree speedTree;
    GenerateTree(bySpeed, speedTree);
    // Here "curve" stands ahead of y and z, while in the rotation by speed record below it follows
    // x and y.
    EXPECT_EQ((std::vector<std::string>{"enabled", "curve", "y", "z", "range", "separateAxes"}), ChildNames(speedTree));
    ExpectRoundTrip(bySpeed, "size by speed");

    ForceModule force;
    force.randomizePerFrame = true;
    force.y.Reset(kMinMaxCurveCurve, -2.0f);
    TypeTree forceTree;
    GenerateTree(force, forceTree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "z", "inWorldSpace", "randomizePerFrame"}),
              ChildNames(forceTree));
    ExpectRoundTrip(force, "force");

    RotationModule rotation;
    rotation.separateAxes = true;
    rotation.x.Reset(kMinMaxCurveTwoScalars, 3.0f);
    ExpectRoundTrip(rotation, "rotation");
    RotationBySpeedModule spinBySpeed;
    spinBySpeed.range = Vector2f(2.0f, 5.0f);
    TypeTree spinTree;
    GenerateTree(spinBySpeed, spinTree);
    // Unlike size by speed, the range comes last.
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "curve", "separateAxes", "range"}), ChildNames(spinTree));
    ExpectRoundTrip(spinBySpeed, "rotation by speed");

    ColorModule color;
    color.SetEnabled(true);
    color.gradient.Reset(kMinMaxGradientTwoGradients);
    // One gradient gets another mode and the other a changed first key, so that neither can be
    // mistaken for its default or for its partner.
    color.gradient.GetOrCreateMinGradient().SetMode(kGradientModeFixed);
    color.gradient.GetOrCreateMaxGradient().GetKey(0) = ColorRGBAf(0.25f, 0.5f, 0.75f, 0.125f);
    TypeTree colorTree;
    GenerateTree(color, colorTree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "gradient"}), ChildNames(colorTree));
    ExpectRoundTrip(color, "colour");
    // Equal bytes alone would not show a gradient that is dropped on writing, so the copy is also
    // compared with the source.
    ColorModule colorRead;
    ASSERT_TRUE(ReadStream(WriteStream(color), colorRead));
    EXPECT_EQ(kMinMaxGradientTwoGradients, colorRead.gradient.GetMode());
    EXPECT_TRUE(colorRead.gradient.GetMaxGradient()->Equals(*color.gradient.GetMaxGradient()));
    EXPECT_TRUE(colorRead.gradient.GetMinGradient()->Equals(*color.gradient.GetMinGradient()));
    spinBySpeed.range = Vector2f(-1.0f, -2.0f);
    RotationBySpeedModule kept;
    ASSERT_TRUE(ReadStream(WriteStream(spinBySpeed), kept));
    // Both bounds are below zero and each is raised to 0 separately, leaving an empty range.
    EXPECT_EQ(Vector2f(0.0f, 0.0f), kept.range);
}

TEST_F(ParticleModuleTransferTest, StoredValuesOutOfRangeReadAsTheirBoundsAndTheWriterKeepsItsOwn)
{
    ClampVelocityModule limit;
    limit.dampen = 2.0f;
    limit.magnitude.Reset(kMinMaxCurveTwoScalars, -3.0f);
    limit.magnitude.SetMinScalar(-1.0f);
    limit.drag.Reset(kMinMaxCurveScalar, 200000.0f);
    TypeTree tree;
    GenerateTree(limit, tree);
    // The generating pass already kept the live values: store the raw ones by hand.
    limit.dampen = 2.0f;
    // SetScalar changes the number and leaves the two-scalar mode chosen above, so the layout
    // still fits the tree.
    limit.magnitude.SetScalar(-3.0f);
    limit.magnitude.SetMinScalar(-1.0f);
    limit.drag.SetScalar(200000.0f);
    const std::vector<uint8_t> bytes = WriteStream(limit);
    // Writing has brought the written module into range as well, so it is checked next to the two
    // copies in the loop below.
    EXPECT_EQ(1.0f, limit.dampen);
    ClampVelocityModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    // The list holds pointers, so the modules themselves are examined and not copies of them.
    for (const ClampVelocityModule* read : {&limit, &streamed, &converted})
    {
        EXPECT_EQ(1.0f, read->dampen);
        EXPECT_EQ(0.0f, read->magnitude.GetScalar());
        EXPECT_EQ(0.0f, read->magnitude.GetMinScalar());
        EXPECT_EQ(100000.0f, read->drag.GetScalar());
    }

    SizeBySpeedModule bySpeed;
    TypeTree speedTree;
    GenerateTree(bySpeed, speedTree);
    // Set after the tree is made, so that the generating pass cannot alter it first. Only the
    // negative bound moves: (-3, 4) reads as (0, 4).
    bySpeed.range = Vector2f(-3.0f, 4.0f);
    SizeBySpeedModule read;
    ASSERT_TRUE(ReadConverting(speedTree, WriteStream(bySpeed), read));
    EXPECT_EQ(Vector2f(0.0f, 4.0f), read.range);
}

TEST_F(ParticleModuleTransferTest, AShortOlderRecordKeepsTheDefaultsOfWhatItLacks)
{
    ShortLimitRecord old;
    old.magnitude.Reset(kMinMaxCurveScalar, 6.0f);
    TypeTree tree;
    GenerateTree(old, tree);
    ClampVelocityModule read;
    // Set before the read to a value of the test's own, so finding 2 afterwards shows that a
    // missing field is left alone and not reset.
    read.x.Reset(kMinMaxCurveScalar, 2.0f);
    // Needs the converting read: this record has magnitude right behind the flag, where the full
    // module has x, y and z first, so only the names can match them.
    ASSERT_TRUE(ReadConverting(tree, WriteStream(old), read));
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_EQ(6.0f, read.magnitude.GetScalar());
    EXPECT_EQ(2.0f, read.x.GetScalar());
    EXPECT_TRUE(read.multiplyDragByParticleSize);
    EXPECT_EQ(0.0f, read.drag.GetScalar());
}

TEST_F(ParticleModuleTransferTest, CustomDataKeepsBothStreamsAndHoldsModesAndCountsInRange)
{
    CustomDataModule custom;
    custom.SetEnabled(true);
    // Only the second stream is changed, so a mix-up between the two streams would show.
    custom.mode[1] = kCustomDataColor;
    custom.color[1].Reset(kMinMaxGradientTwoColors);
    custom.color[1].minColor = ColorRGBAf(0.5f, 0.25f, 0.0f, 1.0f);
    // Stored whatever the mode.
    custom.vector[1][3].Reset(kMinMaxCurveTwoScalars, -2.0f);
    TypeTree tree;
    GenerateTree(custom, tree);
    // All fields of stream 0 come before those of stream 1, and the four curves are stored
    // whatever the component count is.
    EXPECT_EQ((std::vector<std::string>{"enabled", "mode0", "vectorComponentCount0", "color0", "vector0_0",
                                        "vector0_1", "vector0_2", "vector0_3", "mode1", "vectorComponentCount1",
                                        "color1", "vector1_0", "vector1_1", "vector1_2", "vector1_3"}),
              ChildNames(tree));
    ExpectRoundTrip(custom, "custom data");
    CustomDataModule read;
    ASSERT_TRUE(ReadStream(WriteStream(custom), read));
    EXPECT_EQ(kCustomDataColor, read.mode[1]);
    EXPECT_EQ(0.25f, read.color[1].minColor.g);
    EXPECT_EQ(-2.0f, read.vector[1][3].GetScalar());

    struct Case
    {
        int32_t mode[2], count[2];
        int32_t keptMode[2], keptCount[2];
    };
    // Modes are held to 0..2 and counts to 1..4. In the first row mode 5 becomes 2, -1 becomes 0,
    // count 0 becomes 1 and 7 becomes 4; in the second only the count -3 changes, to 1.
    const Case cases[] = {{{5, -1}, {0, 7}, {2, 0}, {1, 4}}, {{1, 2}, {-3, 3}, {1, 2}, {1, 3}}};
    for (const Case& c : cases)
    {
        for (int s = 0; s < 2; ++s)
        {
            // Each case sets all four values again, because writing the case before has already
            // clamped them in custom.
            custom.mode[s] = c.mode[s];
            custom.vectorComponentCount[s] = c.count[s];
        }
        const std::vector<uint8_t> bytes = WriteStream(custom);
        CustomDataModule streamed, converted;
        ASSERT_TRUE(ReadStream(bytes, streamed));
        // The tree from the top of the test still fits, as modes and counts change values and not
        // the layout.
        ASSERT_TRUE(ReadConverting(tree, bytes, converted));
        for (const CustomDataModule* kept : {&custom, &streamed, &converted})
            for (int s = 0; s < 2; ++s)
            {
                EXPECT_EQ(c.keptMode[s], kept->mode[s]) << "stream " << s;
                EXPECT_EQ(c.keptCount[s], kept->vectorComponentCount[s]) << "stream " << s;
            }
    }
}

TEST_F(ParticleModuleTransferTest, TheSheetRecordCarriesItsSpritesAndReadsBackEqual)
{
    UVModule uv;
    uv.SetEnabled(true);
    uv.mode = UVAnimationMode::kSprites;
    uv.timeMode = UVTimeMode::kSpeed;
    uv.fps = 12.5f;
    uv.startFrame.Reset(kMinMaxCurveTwoScalars, 0.5f);
    uv.speedRange = Vector2f(2.0f, 7.0f);
    uv.tilesX = 4;
    uv.tilesY = 3;
    uv.animationType = UVAnimationType::kSingleRow;
    uv.rowIndex = 2;
    uv.cycles = 2.0f;
    uv.uvChannelMask = 5;
    uv.randomRow = false;
    uv.flipU = 1.0f;
    // The 0 in the middle checks that an empty reference is stored in its place and not skipped.
    SetSprites(uv, {7, 0, 9});
    TypeTree tree;
    GenerateTree(uv, tree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "mode", "timeMode", "fps", "frameOverTime", "startFrame",
                                        "speedRange", "tilesX", "tilesY", "animationType", "rowIndex", "cycles",
                                        "uvChannelMask", "randomRow", "sprites", "flipU", "flipV"}),
              ChildNames(tree));
    // The list is aligned behind its references, 12 bytes each; the range is written on one line.
    const std::vector<NodeView> nodes = ViewNodes(tree);
    // Finds the list among the flattened nodes. Level 1 limits the match to direct fields of the
    // module, and the nodes below the list follow it in order.
    size_t list = 0;
    while (list < nodes.size() && !(nodes[list].level == 1 && nodes[list].name == "sprites"))
        ++list;
    // Also covers a list that was not found: list then equals the size, and the lookups up to list
    // + 4 would run off the end.
    ASSERT_LT(list + 4, nodes.size());
    // Masking both bits makes this fail too if 0x4000 sits on the list node itself; it belongs on
    // the node right below.
    EXPECT_EQ(0x8000u, nodes[list].metaFlags & 0xC000u) << nodes[list];
    EXPECT_EQ(0x4000u, nodes[list + 1].metaFlags & 0x4000u) << nodes[list + 1];
    EXPECT_EQ("SpriteData", nodes[list + 3].type);
    EXPECT_EQ(12, nodes[list + 3].byteSize);
    EXPECT_EQ("PPtr<Object>", nodes[list + 4].type);
    EXPECT_EQ("sprite", nodes[list + 4].name);
    for (const NodeView& node : nodes)
    {
        if (node.level == 1 && node.name == "speedRange")
        {
            EXPECT_EQ(0x200000u, node.metaFlags) << node;
        }
    }
    ExpectRoundTrip(uv, "sheet");
    UVModule read;
    ASSERT_TRUE(ReadStream(WriteStream(uv), read));
    EXPECT_EQ((std::vector<int32_t>{7, 0, 9}), SpriteIDs(read));
    EXPECT_EQ(1.0f, read.flipU);
    EXPECT_EQ(Vector2f(2.0f, 7.0f), read.speedRange);

    // Two references take 4 + 24 bytes and the fields behind them still read.
    SetSprites(uv, {});
    // The count is stored for an empty list too, so the growth measured below is the references
    // alone, 2 * 12 = 24 bytes.
    const size_t empty = WriteStream(uv).size();
    SetSprites(uv, {3, 4});
    std::vector<uint8_t> bytes = WriteStream(uv);
    EXPECT_EQ(empty + 24, bytes.size());
    UVModule two;
    ASSERT_TRUE(ReadStream(bytes, two));
    EXPECT_EQ((std::vector<int32_t>{3, 4}), SpriteIDs(two));
    EXPECT_EQ(1.0f, two.flipU);
    // A count the bytes left cannot hold fails before the list grows.
    const size_t countAt = bytes.size() - 8 - 24 - 4;
    bytes[countAt] = 200;
    UVModule lying, lyingConverted;
    EXPECT_FALSE(ReadStream(bytes, lying));
    EXPECT_FALSE(ReadConverting(tree, bytes, lyingConverted));
    // One entry is allowed because a fresh module may still hold the one it started with.
    EXPECT_LE(lying.sprites.size(), 1u);
    EXPECT_LE(lyingConverted.sprites.size(), 1u);
    // A stored count of 0 empties the list; three stored entries grow a list of one.
    SetSprites(uv, {});
    UVModule emptied;
    // The tree was made with three sprites in the list and serves for none as well: the length is
    // in the bytes, not in the tree.
    ASSERT_TRUE(ReadConverting(tree, WriteStream(uv), emptied));
    EXPECT_TRUE(emptied.sprites.empty());
    SetSprites(uv, {1, 2, 3});
    UVModule grown;
    ASSERT_TRUE(ReadConverting(tree, WriteStream(uv), grown));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), SpriteIDs(grown));
}

TEST_F(ParticleModuleTransferTest, SheetSettingsOutOfRangeReadAsTheirBounds)
{
    UVModule uv;
    TypeTree tree;
    // Generated before the bad values are set, since this pass would pull them into range.
    GenerateTree(uv, tree);
    uv.mode = 5;
    uv.timeMode = -2;
    uv.fps = 0.0f;
    uv.startFrame.Reset(kMinMaxCurveScalar, 2.5f);
    uv.frameOverTime.Reset(kMinMaxCurveTwoScalars, -1.0f);
    uv.speedRange = Vector2f(-1.0f, 3.0f);
    uv.tilesX = -3;
    uv.tilesY = 0;
    uv.animationType = 4;
    uv.rowIndex = 9;
    uv.cycles = 0.5f;
    const std::vector<uint8_t> bytes = WriteStream(uv);
    UVModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const UVModule* read : {&uv, &streamed, &converted})
    {
        // Mode is tested above its range and timeMode below, so 5 drops to 1 and -2 rises to 0.
        EXPECT_EQ(1, read->mode);
        EXPECT_EQ(0, read->timeMode);
        EXPECT_EQ(0.0001f, read->fps);
        // The start frame's upper bound lies just under 1, so 2.5 reads as 0.9999.
        EXPECT_EQ(0.9999f, read->startFrame.GetScalar());
        EXPECT_EQ(0.0f, read->frameOverTime.GetScalar());
        EXPECT_EQ(Vector2f(0.0f, 3.0f), read->speedRange);
        // Negative and zero tile counts both become 1, so the grid always has a cell.
        EXPECT_EQ(1, read->tilesX);
        EXPECT_EQ(1, read->tilesY);
        EXPECT_EQ(1, read->animationType);
        EXPECT_EQ(1.0f, read->cycles);
        // Only the consistency check keeps the row within the grid.
        EXPECT_EQ(9, read->rowIndex);
    }
    // The read left tilesY at 1, so row 0 is the only one and 9 drops to it. With three rows, set
    // next, 5 drops to 2, the last row.
    streamed.CheckConsistency();
    EXPECT_EQ(0, streamed.rowIndex);
    streamed.tilesY = 3;
    streamed.rowIndex = 5;
    streamed.CheckConsistency();
    EXPECT_EQ(2, streamed.rowIndex);
}

TEST_F(ParticleModuleTransferTest, AnOlderSheetRecordKeepsWhatItLacks)
{
    ShortSheetRecord old;
    TypeTree tree;
    GenerateTree(old, tree);
    UVModule read;
    // The record has no range, so this out-of-range value can only be corrected by a check that
    // runs on the module's own values too.
    read.speedRange = Vector2f(-2.0f, 5.0f);
    SetSprites(read, {4, 5});
    ASSERT_TRUE(ReadConverting(tree, WriteStream(old), read));
    EXPECT_EQ(1, read.mode);
    EXPECT_EQ(2, read.timeMode);
    EXPECT_EQ(12.0f, read.fps);
    // Kept, and kept in range.
    EXPECT_EQ(Vector2f(0.0f, 5.0f), read.speedRange);
    // A missing list leaves the entries alone, unlike a stored count of 0, which clears them.
    EXPECT_EQ((std::vector<int32_t>{4, 5}), SpriteIDs(read));
}
