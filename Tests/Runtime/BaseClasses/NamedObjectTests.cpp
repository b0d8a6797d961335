/*
 * Checks that a NamedObject starts with an empty name, copies a new one under its own memory label
 * and keeps that copy when given equal text. Comparing pointers, not just characters, tells a kept
 * copy from a new one.
 */
#include "Runtime/BaseClasses/NamedObject.h"
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

namespace
{
// Works for heap text only: the label sits four bytes into the header before the characters.
int32_t LabelOfHeapText(const char* text)
{
    int32_t label;
    std::memcpy(&label, text - ConstantString::kHeaderSize + 4, sizeof(label));
    return label;
}
} // namespace

TEST_F(ObjectUnitTest, NamedObjectStartsWithTheEmptyName)
{
    NamedObject object(kMemBaseObject, kCreateObjectDefault);
    EXPECT_STREQ("", object.GetName());
    EXPECT_EQ(&TypeRecords::NamedObject, object.GetType());
    EXPECT_EQ(&TypeRecords::NamedObject, NamedObject::GetStaticType());
}

TEST_F(ObjectUnitTest, NamedObjectCopiesANewNameUnderItsOwnLabel)
{
    // With equal labels the check below could not tell which one the copy got.
    ASSERT_NE(kMemString.identifier, kMemBaseObject.identifier);
    NamedObject object(kMemBaseObject, kCreateObjectDefault);
    char name[] = "Hero of the level";
    object.SetName(name);
    EXPECT_STREQ("Hero of the level", object.GetName());
    EXPECT_NE(name, object.GetName());
    EXPECT_EQ(kMemBaseObject.identifier, LabelOfHeapText(object.GetName()));

    // The same text keeps the same copy; another copy of the text too.
    const char* before = object.GetName();
    object.SetName(before);
    EXPECT_EQ(before, object.GetName());
    object.SetName(name);
    EXPECT_EQ(before, object.GetName());

    object.SetName("Villain");
    EXPECT_STREQ("Villain", object.GetName());
    object.SetName(nullptr);
    EXPECT_STREQ("", object.GetName());
}
