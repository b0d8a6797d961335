#pragma once
#include <map>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"

// The managed UI's test base (runtime, internal calls, class set-ups, screen, canvases) with the UI
// and text images and a recording graphics device (so textures and materials can be made), with a resource container of the test's own (AddResource) and every text-engine singleton
// reset before and after each test. Engine objects listed in m_Made are destroyed at the end.
class TypesetTest : public UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine object answers Resources.Load of the path (stored lower-case, as the engine keeps it).
    void AddResource(const char* path, void* managedObject);
    // How often a load asked for the path.
    int LoadsOf(const char* path) const;
    static void ResetTypesetSingletons();
    friend struct TypesetTestAccess;

    RecordingGfxDevice m_Device;
    std::vector<int32_t> m_Made;
    std::multimap<std::string, int32_t> m_Resources;
    std::map<std::string, int> m_Loads;
};
