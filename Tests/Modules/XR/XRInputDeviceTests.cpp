/*
 * Checks that usage identifiers are hashes of their names, and how XRInputDevice finds features
 * and reads their values from a raw state block. The fixture builds a device by hand from three
 * parts that must agree: the features, an offset for each at the same index, and the block those
 * offsets point into. Types, offsets and sizes are chosen so that each kind of read succeeds once
 * and fails for a known reason elsewhere.
 */
#include "Modules/XR/XRInputDevice.h"
#include <gtest/gtest.h>
#include <xxhash.h>
#include <cstring>
#include "Modules/XR/XRInputUsages.h"

namespace
{
// A hint's name and identifier are given separately, so a test can make them disagree.
XRInputFeature Feature(const char* name, int32_t type, std::initializer_list<XRInputUsageHint> hints)
{
    XRInputFeature feature;
    feature.name = name;
    feature.type = type;
    for (const XRInputUsageHint& hint : hints)
        feature.usageHints.push_back(hint);
    return feature;
}

TEST(XRInputUsageTest, IdentifiersAreTheSeededHashOfTheName)
{
    const XRInputUsages& usages = GetXRInputUsages();
    // The length is the seven letters without the terminator; counting that too would give another
    // hash.
    EXPECT_EQ(XXH32("Trigger", 7, 0x8F37154B), usages.trigger.id);
    EXPECT_STREQ("2DAxisClick", usages.axisClick2D.name);
    EXPECT_STREQ("CenterEyeAngularAcceleration", usages.centerEyeAngularAcceleration.name);
    EXPECT_STREQ("ButtonId19", usages.buttonIds[19].name);
    // Axis names start at 1, so index n holds AxisId n+1, while button names start at 0 and match
    // their index.
    EXPECT_STREQ("AxisId1", usages.axisIds[0].name);
    EXPECT_STREQ("AxisId19", usages.axisIds[18].name);
    EXPECT_STREQ("AxisId28", usages.axisIds[27].name);
    EXPECT_EQ(XXH32("AxisId28", 8, 0x8F37154B), usages.axisIds[27].id);
}

class XRInputDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const XRInputUsages& usages = GetXRInputUsages();
        // A hint that carries the name of a usage under another identifier must not match it.
        m_Device.features.push_back(Feature("fake", 1, {{"Trigger", usages.trigger.id + 1}}));
        // Two hints on one feature: looking up either usage must lead to index 1.
        m_Device.features.push_back(Feature("trigger", 3, {{"Grip", usages.grip.id}, {"Trigger", usages.trigger.id}}));
        m_Device.features.push_back(Feature("stick", 4, {{"Primary2DAxis", usages.primary2DAxis.id}}));
        m_Device.features.push_back(Feature("menu", 1, {{"MenuButton", usages.menuButton.id}}));
        m_Device.features.push_back(Feature("past end", 3, {}));
        // The button takes byte 0, the trigger bytes 4 to 7, the stick 8 to 15 and the menu button
        // byte 16. The last feature starts at 17.
        m_Device.valueOffsets = {0, 4, 8, 16, 17};
        const float trigger = 0.25f;
        const float stick[2] = {0.5f, -0.75f};
        std::memcpy(m_State + 4, &trigger, sizeof(trigger));
        std::memcpy(m_State + 8, stick, sizeof(stick));
        // A value other than 1, to show that a button does not need exactly 1 to count as pressed.
        m_State[16] = 2;
        // The device only points at the block, which is declared before it and so outlives it.
        m_Device.state = m_State;
        m_Device.stateSize = 20; // the last feature's float would end at 21
    }

    uint8_t m_State[24] = {};
    XRInputDevice m_Device;
};

TEST_F(XRInputDeviceTest, FeaturesAreFoundByIdentifierNeverByName)
{
    const XRInputUsages& usages = GetXRInputUsages();
    EXPECT_EQ(1, m_Device.FindFeature(usages.trigger));
    EXPECT_EQ(1, m_Device.FindFeature(usages.grip));
    // "fake" is the name of a feature, not of a usage, so hashing it finds nothing.
    EXPECT_EQ(-1, m_Device.FindFeature(MakeXRInputUsage("fake")));
    EXPECT_EQ(-1, m_Device.FindFeature(usages.secondary2DAxis));
    EXPECT_EQ(4, m_Device.GetFeatureType(1 + 1));
    // Five features make 4 the last valid index.
    EXPECT_EQ(-1, m_Device.GetFeatureType(5));
}

TEST_F(XRInputDeviceTest, ReadsSucceedOnlyForTheirTypeInsideTheStateBlock)
{
    bool button = false;
    EXPECT_TRUE(m_Device.ReadButton(3, button));
    EXPECT_TRUE(button); // any non-zero byte
    float axis = 0;
    EXPECT_TRUE(m_Device.ReadAxis(1, axis));
    EXPECT_EQ(0.25f, axis);
    Vector2f stick(0, 0);
    EXPECT_TRUE(m_Device.ReadAxis2D(2, stick));
    EXPECT_EQ(0.5f, stick.x);
    EXPECT_EQ(-0.75f, stick.y);

    struct Case
    {
        uint32_t index;
        const char* why;
    };
    const Case axisFailures[] = {{0, "a button"}, {2, "a 2D axis"}, {4, "ends past the block"}, {5, "no feature"}};
    for (const Case& c : axisFailures)
    {
        // A failed read must leave the caller's value alone, so it starts at one that no feature
        // holds.
        float unchanged = 9.0f;
        EXPECT_FALSE(m_Device.ReadAxis(c.index, unchanged)) << c.why;
        EXPECT_EQ(9.0f, unchanged) << c.why;
    }
    bool unchangedButton = true;
    EXPECT_FALSE(m_Device.ReadButton(1, unchangedButton));
    EXPECT_TRUE(unchangedButton);

    m_Device.valueOffsets.resize_uninitialized(3); // the menu button has no offset any more
    EXPECT_FALSE(m_Device.ReadButton(3, unchangedButton));
    // The trigger at index 1 still has its offset, so the null block is the only reason left for
    // this read to fail.
    m_Device.state = nullptr;
    EXPECT_FALSE(m_Device.ReadAxis(1, axis));
}
} // namespace
