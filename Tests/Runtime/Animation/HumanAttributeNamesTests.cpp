/*
 * Pins the animation attribute name table to fixed indices: lookups by name must give the expected
 * number, -1 stands for an unknown name, and the bone, muscle and TDoF accessors are checked at
 * chosen entries and just outside the range.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/HumanAttributeNames.h"

TEST(HumanAttributeNames, NamesFindTheirFixedIndices)
{
    struct Case
    {
        const char* name;
        int32_t index;
    };
    // TDOF names come in threes from 137: the y of group 8 is 137 + 24 + 1 = 162, and 21 groups
    // end at 199. Case matters, so "RootT.X" is not found.
    const Case cases[] = {
        {"MotionT.x", 0},        {"RootT.x", 7},          {"RootQ.w", 13},
        {"LeftFootT.x", 14},     {"RightHandQ.w", 41},    {"Spine Front-Back", 42},
        {"Right Hand In-Out", 96}, {"LeftHand.Thumb.Spread", 98}, {"RightHand.Little.3 Stretched", 136},
        {"SpineTDOF.x", 137},    {"LeftToesTDOF.y", 137 + 3 * 8 + 1}, {"RightHandTDOF.z", 199},
        {"RootT.X", -1},         {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, animcore::FindHumanAnimationAttributeByName(c.name)) << c.name;
    EXPECT_EQ(200u, animcore::kHumanAnimationAttributeNames.size());
    for (int32_t i = 0; i < animcore::kHumanAnimationAttributeCount; ++i)
        EXPECT_EQ(i, animcore::FindHumanAnimationAttributeByName(animcore::kHumanAnimationAttributeNames[i].c_str()))
            << "every name is unique";
}

TEST(HumanAttributeNames, BoneMuscleAndTDoFAccessors)
{
    EXPECT_STREQ("Jaw", animcore::GetHumanBoneName(24));
    EXPECT_STREQ("Spine Front-Back", animcore::GetMuscleName(0));
    EXPECT_STREQ("Right Hand In-Out", animcore::GetMuscleName(54));
    EXPECT_EQ(7, animcore::GetTDoFBone(0));
    EXPECT_EQ(19, animcore::GetTDoFBone(20));
    EXPECT_EQ(-1, animcore::GetTDoFBone(21));
    EXPECT_EQ(-1, animcore::GetTDoFBone(-1));
}
