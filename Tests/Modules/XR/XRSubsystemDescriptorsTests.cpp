/*
 * Checks which XR subsystem descriptors are kept when a plugin registers them, either through the
 * published interface table or by a direct call. A descriptor is a fixed-size byte record that
 * starts with its identifier, and it is kept only if the build settings list that identifier among
 * the enabled VR devices. The fixture therefore registers a BuildSettings object first, and the
 * tests fill in its list before they register anything.
 */
#include "Modules/XR/XRSubsystemDescriptors.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

namespace
{
class XRSubsystemDescriptorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The types have to be running before Produce can create the settings object, and the
        // manager context must be initialised before it can take the pointer.
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        m_Settings = static_cast<BuildSettings*>(
            Produce(&TypeRecords::BuildSettings, &TypeRecords::BuildSettings, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        SetManagerPtrInContext(ManagerContext::kBuildSettings, m_Settings);
    }
    void TearDown() override
    {
        // Unregistered before it is deleted, so the context never points at a freed object.
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        DeleteObject(m_Settings);
        CleanupObjectUnit();
    }

    static XRSubsystemDescriptorBytes Descriptor(const char* id, uint8_t fill)
    {
        // The fill goes in first and the identifier with its terminator over the start. The last
        // byte keeps the fill value as long as the identifier is shorter than the record, and Kept
        // uses it to tell records apart.
        XRSubsystemDescriptorBytes descriptor;
        std::memset(descriptor.bytes, fill, sizeof(descriptor.bytes));
        std::memcpy(descriptor.bytes, id, std::strlen(id) + 1);
        return descriptor;
    }
    // The kept descriptors whose identifier matches, letter case aside, with their last byte.
    static std::vector<uint8_t> Kept(const char* id)
    {
        std::vector<uint8_t> kept;
        for (const XRSubsystemDescriptorBytes& descriptor : GetXRSubsystemDescriptors())
            if (strcasecmp(reinterpret_cast<const char*>(descriptor.bytes), id) == 0)
                kept.push_back(descriptor.bytes[XRSubsystemDescriptorBytes::kSize - 1]);
        return kept;
    }

    BuildSettings* m_Settings = nullptr;
};

// The table is found by a key split into a high and a low half, the way a plugin would ask for it.
const XRSubsystemDescriptorInterface& Interface()
{
    return *static_cast<XRSubsystemDescriptorInterface*>(GetPluginInterfaces()->GetInterfaceSplit(
        kXRSubsystemDescriptorInterfaceHigh, kXRSubsystemDescriptorInterfaceLow));
}

TEST_F(XRSubsystemDescriptorsTest, OnlyIdentifiersListedAsEnabledDevicesAreKept)
{
    struct Case
    {
        std::vector<core::string> enabled;
        const char* id;
        size_t kept;
    };
    const Case cases[] = {
        {{}, "EmptyListDevice", 0},
        {{"OtherDevice"}, "UnlistedDevice", 0},
        {{"ListedDevic"}, "ListedDevice", 0},   // a prefix is not a match
        {{"ListedDevice2"}, "ListedDevice", 0}, // nor a longer name
        {{"OtherDevice", "LISTEDdevice"}, "listedDEVICE", 1},
    };
    for (const Case& c : cases)
    {
        m_Settings->enabledVRDevices = c.enabled;
        // The list carries over from one case to the next, so a case is measured by its growth and
        // not by the total.
        const size_t before = GetXRSubsystemDescriptors().size();
        const XRSubsystemDescriptorBytes descriptor = Descriptor(c.id, 7);
        Interface().RegisterDescriptor(&descriptor);
        EXPECT_EQ(before + c.kept, GetXRSubsystemDescriptors().size()) << c.id;
        EXPECT_EQ(c.kept, Kept(c.id).size()) << c.id;
    }
}

TEST_F(XRSubsystemDescriptorsTest, IdentifiersDifferingInCaseKeepOneEntryTheLaterOneAtTheEnd)
{
    m_Settings->enabledVRDevices = {"CaseDevice", "Neighbour"};
    const XRSubsystemDescriptorBytes first = Descriptor("CaseDevice", 1);
    const XRSubsystemDescriptorBytes neighbour = Descriptor("Neighbour", 2);
    const XRSubsystemDescriptorBytes second = Descriptor("CASEDEVICE", 3);
    RegisterXRSubsystemDescriptor(&first);
    // Stands between the two spellings so that position matters: the list must end as Neighbour,
    // CASEDEVICE. Replacing the first entry in place would leave Neighbour last and fail the check
    // on back().
    RegisterXRSubsystemDescriptor(&neighbour);
    RegisterXRSubsystemDescriptor(&second);
    EXPECT_EQ(std::vector<uint8_t>{3}, Kept("casedevice"));
    const XRSubsystemDescriptorBytes& last = GetXRSubsystemDescriptors().back();
    EXPECT_EQ(0, std::memcmp(second.bytes, last.bytes, sizeof(last.bytes)));
}

TEST_F(XRSubsystemDescriptorsTest, ARecordWithoutTerminatorIsRefused)
{
    XRSubsystemDescriptorBytes descriptor;
    std::memset(descriptor.bytes, 'a', sizeof(descriptor.bytes));
    // The enabled name is as long as the whole record and made of the same letters, so a
    // comparison limited to the record's size would match. The refusal has to come from the
    // missing terminator.
    m_Settings->enabledVRDevices = {std::string(XRSubsystemDescriptorBytes::kSize, 'a').c_str()};
    const size_t before = GetXRSubsystemDescriptors().size();
    RegisterXRSubsystemDescriptor(&descriptor);
    EXPECT_EQ(before, GetXRSubsystemDescriptors().size());
}

TEST_F(XRSubsystemDescriptorsTest, ThePublishedTableRegistersAndItsDeviceEntriesAnswerNothing)
{
    const XRSubsystemDescriptorInterface& table = Interface();
    EXPECT_EQ(&RegisterXRSubsystemDescriptor, table.RegisterDescriptor);
    EXPECT_EQ(nullptr, table.GetDeviceValue());
    // Passes if the call simply returns; a null value must be accepted.
    table.SetDeviceValue(nullptr);
}
} // namespace
