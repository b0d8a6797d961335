/*
 * Checks how the table of animation curve bindings is serialized, converted from older layouts and
 * remapped. MakeConstant supplies a constant with two bindings, which the stream tests write to
 * bytes and read back directly or through a type tree. Other layouts are imitated by renaming
 * nodes or changing a version in a tree generated from the current type, while the bytes stay as
 * written. The fixture rebuilds the type registry for each test, because the conversion of old
 * class IDs looks types up in it.
 */
#include "Runtime/Animation/animcore/GenericBinding.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/AnimationClipBindingConstant.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;

namespace
{
Vuruz::Type s_AnimatedType;
const PersistentTypeID kAnimatedTypeID = 900301;

class GenericBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCommonStringTable();
        // Clears what an earlier test left in the registry before it is set up again. The test
        // type is registered after the unit is initialized, as it derives from Object, and before
        // InitializeAllTypes runs.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterTestClass(s_AnimatedType, "BindingTestComponent", kAnimatedTypeID, &TypeRecords::Object, nullptr, true);
        TypeManager::Get().InitializeAllTypes();
    }
    void TearDown() override { CleanupObjectUnit(); }
};

// Returns the first match in node order. A result of 0 is also the root's index, so ask only for
// types the tree is known to hold.
uint16_t NodeOfType(const TypeTree& tree, const char* type)
{
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
        if (std::strcmp(TypeTreeIterator(&tree, i).Type(), type) == 0)
            return static_cast<uint16_t>(i);
    return 0;
}

TypeTreeIterator NodeNamed(const TypeTree& tree, const char* name)
{
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
        if (std::strcmp(TypeTreeIterator(&tree, i).Name(), name) == 0)
            return TypeTreeIterator(&tree, i);
    return TypeTreeIterator();
}

// Both bindings get typeID, but only the first gets a script. The second keeps a script ID of 0,
// which the remap test expects to see.
AnimationClipBindingConstant MakeConstant(int32_t typeID)
{
    AnimationClipBindingConstant constant;
    constant.genericBindings.resize_initialized(2);
    constant.genericBindings[0].path = 0x1234;
    constant.genericBindings[0].attribute = 0x5678;
    constant.genericBindings[0].script = PPtr<Object>(17);
    constant.genericBindings[0].typeID = typeID;
    constant.genericBindings[0].customType = 8;
    constant.genericBindings[1].isPPtrCurve = 1;
    constant.genericBindings[1].typeID = typeID;
    constant.pptrCurveMapping.push_back(PPtr<Object>(21));
    return constant;
}

TEST_F(GenericBindingTest, BindingTablesRoundTripAndResizedBindingsStartEmpty)
{
    AnimationClipBindingConstant stored = MakeConstant(kAnimatedTypeID);
    const std::vector<uint8_t> bytes = WriteStream(stored);
    // Each binding is 4 + 4 + 12 + 4 + 1 + 1 bytes, aligned to 4: 28; both arrays lead with their count.
    EXPECT_EQ(4u + 2u * 28u + 4u + 12u, bytes.size());

    AnimationClipBindingConstant read;
    ASSERT_TRUE(ReadStream(bytes, read));
    ASSERT_EQ(2u, read.genericBindings.size());
    EXPECT_EQ(0x5678u, read.genericBindings[0].attribute);
    EXPECT_EQ(17, read.genericBindings[0].script.GetInstanceID());
    EXPECT_EQ(kAnimatedTypeID, read.genericBindings[0].typeID);
    EXPECT_EQ(8, read.genericBindings[0].customType);
    EXPECT_EQ(1, read.genericBindings[1].isPPtrCurve);
    ASSERT_EQ(1u, read.pptrCurveMapping.size());
    EXPECT_EQ(21, read.pptrCurveMapping[0].GetInstanceID());

    // A stored form without "typeID" and "customType" leaves what resizing gave.
    TypeTree tree;
    GenerateTree(stored, tree);
    // With these names the converting read finds no member for the stored values. It still has to
    // step over their bytes, as shown by isPPtrCurve, which arrives as 1 in the second binding.
    tree.AssignNameString(NodeNamed(tree, "typeID"), "m_Unknown");
    tree.AssignNameString(NodeNamed(tree, "customType"), "m_Other");
    AnimationClipBindingConstant converted;
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    ASSERT_EQ(2u, converted.genericBindings.size());
    EXPECT_EQ(0x1234u, converted.genericBindings[0].path);
    EXPECT_EQ(-1, converted.genericBindings[0].typeID);
    EXPECT_EQ(0, converted.genericBindings[0].customType);
    EXPECT_EQ(1, converted.genericBindings[1].isPPtrCurve);
    EXPECT_EQ(0, converted.genericBindings[1].reserved);
}

// Version 1 stored "classID" (a "Type*") where "typeID" is now; the converting read looks it up.
TEST_F(GenericBindingTest, VersionOneClassIDsBecomeRegisteredTypeIDs)
{
    struct Case
    {
        int16_t version;
        int32_t stored;
        int32_t expected;
    };
    const Case cases[] = {
        {1, kAnimatedTypeID, kAnimatedTypeID},
        {1, 123456, -1}, // no such type registered
        {1, -1, -1},
        {2, 123456, 123456}, // a current binding is taken as stored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " id " << c.stored);
        AnimationClipBindingConstant stored = MakeConstant(c.stored);
        const std::vector<uint8_t> bytes = WriteStream(stored);
        TypeTree tree;
        GenerateTree(stored, tree);
        // The version is set on the node of the array's element type and not on the root, since
        // the conversion belongs to GenericBinding.
        tree.Nodes()[NodeOfType(tree, "GenericBinding")].m_Version = c.version;
        if (c.version == 1)
        {
            const TypeTreeIterator field = NodeNamed(tree, "typeID");
            // The bytes need no change: the old field is a 4-byte integer in the same place, so
            // the old name, type and version are enough to imitate version 1.
            tree.AssignNameString(field, "classID");
            tree.AssignTypeString(field, "Type*");
        }
        AnimationClipBindingConstant read;
        ASSERT_TRUE(ReadConverting(tree, bytes, read));
        ASSERT_EQ(2u, read.genericBindings.size());
        for (const GenericBinding& binding : read.genericBindings)
            EXPECT_EQ(c.expected, binding.typeID);
        // The fields around it are read in place.
        EXPECT_EQ(8, read.genericBindings[0].customType);
        EXPECT_EQ(17, read.genericBindings[0].script.GetInstanceID());
    }
}

// The remap visits each binding's script and every object of the curve mapping.
TEST_F(GenericBindingTest, RemapVisitsScriptsAndCurveObjects)
{
    struct Shift : GenerateIDFunctor
    {
        std::vector<int32_t> seen;
        // Adding 1000 makes a rewritten reference easy to tell from an untouched one: 17 turns
        // into 1017. The list keeps the order of the visits.
        int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
        {
            seen.push_back(instanceID);
            return instanceID + 1000;
        }
    } shift;
    AnimationClipBindingConstant constant = MakeConstant(kAnimatedTypeID);
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&shift);
    remap.Transfer(constant, "Base");
    // The 0 is the empty script of the second binding, so null references are visited too. The
    // type ID is a plain number and stays as it was.
    EXPECT_EQ((std::vector<int32_t>{17, 0, 21}), shift.seen);
    EXPECT_EQ(1017, constant.genericBindings[0].script.GetInstanceID());
    EXPECT_EQ(1021, constant.pptrCurveMapping[0].GetInstanceID());
    EXPECT_EQ(kAnimatedTypeID, constant.genericBindings[0].typeID);
}
} // namespace
