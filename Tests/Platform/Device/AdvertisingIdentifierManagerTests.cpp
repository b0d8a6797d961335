/*
 * Follows the advertising identifier from loading the framework bundle, through looking up the
 * manager by class name, to reading the identifier and the tracking flag. All of that state is
 * static, so the fixture resets it around each test. The lookup depends on the load: before it, or
 * once the framework is marked absent, there is no manager.
 */
#include <gtest/gtest.h>
#include "Platform/Device/AdvertisingIdentifierManager.h"
#include "Platform/Device/UUIDText.h"

namespace
{
class AdvertisingIdentifierManagerTest : public ::testing::Test
{
protected:
    // Resetting on both sides keeps a loaded bundle, a set identifier or an absent framework from
    // reaching the next test.
    void SetUp() override { AdvertisingIdentifierManager::ResetForTests(); }
    void TearDown() override { AdvertisingIdentifierManager::ResetForTests(); }
};

TEST_F(AdvertisingIdentifierManagerTest, ThePresentFrameworkGivesTheProcesssIdentifierWithTrackingOff)
{
    // The class is only there once its bundle is loaded.
    EXPECT_EQ(nullptr, AdvertisingIdentifierManager::SharedManagerOfClass(kAdvertisingIdentifierManagerClassName));
    ASSERT_TRUE(AdvertisingIdentifierManager::LoadFrameworkBundle(kAdSupportFrameworkPath));
    AdvertisingIdentifierManager* manager =
        AdvertisingIdentifierManager::SharedManagerOfClass(kAdvertisingIdentifierManagerClassName);
    ASSERT_NE(nullptr, manager);
    const core::string identifier = manager->GetAdvertisingIdentifier();
    EXPECT_TRUE(IsUUIDText(identifier)) << identifier.c_str();
    EXPECT_FALSE(manager->IsAdvertisingTrackingEnabled());

    // The setters are static, yet the manager obtained earlier must show the new values at once.
    AdvertisingIdentifierManager::SetAdvertisingIdentifier("00000000-0000-0000-0000-000000000001");
    AdvertisingIdentifierManager::SetAdvertisingTrackingEnabled(true);
    EXPECT_STREQ("00000000-0000-0000-0000-000000000001", manager->GetAdvertisingIdentifier().c_str());
    EXPECT_TRUE(manager->IsAdvertisingTrackingEnabled());
    // Reset brings back the same identifier: one per process.
    AdvertisingIdentifierManager::ResetForTests();
    ASSERT_TRUE(AdvertisingIdentifierManager::LoadFrameworkBundle(kAdSupportFrameworkPath));
    // The manager pointer from before the reset is used again here, so a reset must leave that
    // object alive.
    EXPECT_STREQ(identifier.c_str(), manager->GetAdvertisingIdentifier().c_str());
}

TEST_F(AdvertisingIdentifierManagerTest, AMissingFrameworkOrClassGivesNoManager)
{
    EXPECT_FALSE(AdvertisingIdentifierManager::LoadFrameworkBundle("/System/Library/Frameworks/Other.framework"));
    EXPECT_FALSE(AdvertisingIdentifierManager::LoadFrameworkBundle(nullptr));
    // The bundle is loaded for real first, so that the two null answers below are due to the class
    // name alone.
    ASSERT_TRUE(AdvertisingIdentifierManager::LoadFrameworkBundle(kAdSupportFrameworkPath));
    EXPECT_EQ(nullptr, AdvertisingIdentifierManager::SharedManagerOfClass("ASOtherManager"));
    EXPECT_EQ(nullptr, AdvertisingIdentifierManager::SharedManagerOfClass(nullptr));

    // Absent even after it was loaded: the device the application now runs on has none.
    AdvertisingIdentifierManager::SetFrameworkPresent(false);
    EXPECT_FALSE(AdvertisingIdentifierManager::LoadFrameworkBundle(kAdSupportFrameworkPath));
    EXPECT_EQ(nullptr, AdvertisingIdentifierManager::SharedManagerOfClass(kAdvertisingIdentifierManagerClassName));
}
} // namespace
