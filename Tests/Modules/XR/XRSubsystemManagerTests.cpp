/*
 * Deletes an XRSubsystemManager that holds libraries, descriptors, a provider and instances, and
 * checks the order in which it takes them down. The test classes append a line to s_Events when
 * they are stopped or destroyed, and the instances add which libraries are loaded at that moment.
 * The recorded list thus shows the order of the calls as well as when the libraries are unloaded
 * between them.
 */
#include "Modules/XR/XRSubsystemManager.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/XR/XRSubsystemDescriptor.h"
#include "Modules/XR/XRSubsystemInstance.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
std::vector<std::string> s_Events;
// Global because the instances' destructors read it through LibraryStates; it has to name the same
// records the manager holds.
XRLibraryRecord* s_Libraries[2] = {};

// Lists the states in array order, so " loaded unloaded" means that only the second library is
// gone.
std::string LibraryStates()
{
    std::string text;
    for (const XRLibraryRecord* library : s_Libraries)
        text += library->library.IsLoaded() ? " loaded" : " unloaded";
    return text;
}

class Descriptor : public XRSubsystemDescriptor
{
public:
    Descriptor(XRLibraryRecord* library, std::string name) : XRSubsystemDescriptor(library), m_Name(std::move(name)) {}
    ~Descriptor() override { s_Events.push_back("delete " + m_Name); }

private:
    std::string m_Name;
};

class Instance : public XRSubsystemInstance
{
public:
    Instance(const XRSubsystemDescriptor* descriptor, std::string name)
        : XRSubsystemInstance(descriptor), m_Name(std::move(name))
    {
    }
    ~Instance() override { s_Events.push_back("delete " + m_Name + LibraryStates()); }
    void Stop() override { s_Events.push_back("stop " + m_Name + LibraryStates()); }

private:
    std::string m_Name;
};

TEST(XRSubsystemManagerTest, ShutdownWithoutTheManagedRuntimeStopsAllThenFreesInOrder)
{
    ASSERT_EQ(nullptr, GetMonoManagerPtr());
    s_Events.clear();
    int handle = 0;
    XRSubsystemManager* manager = VZ_NEW(XRSubsystemManager, kMemVR)(kMemVR);
    XRLibraryRecord*(&libraries)[2] = s_Libraries;
    for (XRLibraryRecord*& library : libraries)
    {
        library = VZ_NEW(XRLibraryRecord, kMemVR)();
        // The address of a local serves as the library handle, which is enough for IsLoaded to
        // report true.
        library->library.SetLoaded(&handle);
        manager->GetLibraryRecords().push_back(library);
    }
    Descriptor* a = VZ_NEW(Descriptor, kMemVR)(libraries[0], "descriptor a");
    Descriptor* b = VZ_NEW(Descriptor, kMemVR)(libraries[1], "descriptor b");
    manager->GetDescriptors().push_back(a);
    manager->GetDescriptors().push_back(b);
    manager->GetProviders().push_back(VZ_NEW(Descriptor, kMemVR)(libraries[0], "provider"));
    // Added in the reverse order of the libraries, so the expected list can show that shutdown
    // follows the instances: the second library is unloaded before the first.
    manager->GetInstances().push_back(VZ_NEW(Instance, kMemVR)(b, "instance b"));
    manager->GetInstances().push_back(VZ_NEW(Instance, kMemVR)(a, "instance a"));
    // These two lists refer to a local variable, so shutdown must drop the pointers without
    // freeing what they point at.
    manager->GetProviderViews().push_back(&handle);
    manager->GetInstanceLinks().push_back(&handle);

    TestLogRecorder log;
    VZ_DELETE(manager, kMemVR);
    // Every instance is stopped before any library is unloaded; each instance goes right after its
    // own library is unloaded, before the next one's.
    const std::vector<std::string> expected = {"stop instance b loaded loaded",
                                               "stop instance a loaded loaded",
                                               "delete instance b loaded unloaded",
                                               "delete instance a unloaded unloaded",
                                               "delete provider",
                                               "delete descriptor a",
                                               "delete descriptor b"};
    EXPECT_EQ(expected, s_Events);
    EXPECT_TRUE(log.Entries().empty());
}
} // namespace
