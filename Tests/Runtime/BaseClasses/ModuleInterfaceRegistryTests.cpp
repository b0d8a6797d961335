/*
 * Checks the global getter and setter pairs through which modules publish their interface
 * pointers, with the address of one static buffer in place of real implementations. A table of
 * lambdas hides the interface types behind void*, so that one loop can drive the slots alike. The
 * slots are process-wide state: each test sets what it filled back to null, and the first two fail
 * if they find a slot already filled.
 */
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include <gtest/gtest.h>

namespace
{
// Stands in for a module's implementation object; the registry only stores its address.
char s_Implementation[16];

// The result is good for comparing only. No T lives in the buffer, so a virtual call through the
// pointer would be undefined.
template <typename T> T* FakeImplementation()
{
    return reinterpret_cast<T*>(&s_Implementation);
}

// Plain function pointers are enough because the lambdas in the table capture nothing.
struct Slot
{
    const char* name;
    void* (*get)();
    // True stores the fake address, false stores null.
    void (*set)(bool loaded);
};

// clang-format off
#define MODULE_SLOT(Interface, Getter, Setter)                                                                  \
    {#Interface, [] { return static_cast<void*>(Getter()); },                                                  \
     [](bool loaded) { Setter(loaded ? FakeImplementation<Interface>() : nullptr); }}
// clang-format on

const Slot kSlots[] = {
    MODULE_SLOT(IIMGUI, GetIIMGUI, SetIIMGUI),
    MODULE_SLOT(IPhysics, GetIPhysics, SetIPhysics),
    MODULE_SLOT(TextRendering::ITextRendering, GetTextRenderingModule, SetTextRenderingModule),
    MODULE_SLOT(IAnimation, GetIAnimation, SetIAnimation),
    MODULE_SLOT(ICaptureScreenshot, GetICaptureScreenshot, SetICaptureScreenshot),
    MODULE_SLOT(IWind, GetIWind, SetIWind),
    MODULE_SLOT(IParticleSystem, GetIParticleSystem, SetIParticleSystem),
    MODULE_SLOT(IPhysics2D, GetIPhysics2D, SetIPhysics2D),
    MODULE_SLOT(IRaycast, GetIRaycast, SetIRaycast),
    MODULE_SLOT(IAssetBundle, GetIAssetBundle, SetIAssetBundle),
    MODULE_SLOT(IAudio, GetIAudio, SetIAudio),
    MODULE_SLOT(IEnlighten, GetIEnlighten, SetIEnlighten),
};
#undef MODULE_SLOT

// The asset-bundle module's way of loading: one static implementation and a loaded flag.
class FakeAssetBundleModule
{
public:
    void Load()
    {
        // A repeated load returns before the setter, so the counter counts actual registrations.
        if (m_Loaded)
            return;
        m_Loaded = true;
        ++registrations;
        SetIAssetBundle(FakeImplementation<IAssetBundle>());
    }
    void Unload()
    {
        // Without an earlier load the slot is left alone, even if something else has filled it.
        if (!m_Loaded)
            return;
        m_Loaded = false;
        SetIAssetBundle(nullptr);
    }
    int registrations = 0;

private:
    bool m_Loaded = false;
};
} // namespace

TEST(ModuleInterfaceRegistry, SlotsAreNullUntilTheModuleLoadsAndAfterItUnloads)
{
    for (const Slot& slot : kSlots)
    {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(slot.get(), nullptr);
        slot.set(true);
        EXPECT_EQ(slot.get(), static_cast<void*>(&s_Implementation));
        slot.set(false);
        EXPECT_EQ(slot.get(), nullptr);
    }
}

TEST(ModuleInterfaceRegistry, SlotsAreIndependent)
{
    SetIPhysics2D(FakeImplementation<IPhysics2D>());
    for (const Slot& slot : kSlots)
    {
        // Row 7, counted from zero, is IPhysics2D, the one slot filled here. The index has to
        // follow any reordering of the table.
        if (slot.get == kSlots[7].get)
            continue;
        EXPECT_EQ(slot.get(), nullptr) << slot.name;
    }
    SetIPhysics2D(nullptr);
}

TEST(ModuleInterfaceRegistry, ModulesAbsentFromThisBuildAnswerNull)
{
    // Set-only slots accept their module without a way to read it back.
    SetIUISystem(reinterpret_cast<IUISystem*>(&s_Implementation));
    SetIAnalytics(reinterpret_cast<IAnalytics*>(&s_Implementation));
    SetModuleInterfaceForNetworking(nullptr);

    EXPECT_EQ(GetModuleInterfaceForPhysics(), nullptr);
    EXPECT_EQ(GetModuleInterfaceForPhysicsStartup(), nullptr);
    EXPECT_EQ(GetModuleInterfaceForPause(), nullptr);
    EXPECT_EQ(GetRenderPipelineModule(), nullptr);
    EXPECT_EQ(GetModuleInterfaceForTime(), nullptr);
    EXPECT_EQ(GetModuleInterfaceForCameras(), nullptr);
    EXPECT_EQ(GetIVRDevice(), nullptr);

    SetIUISystem(nullptr);
    SetIAnalytics(nullptr);
}

TEST(ModuleInterfaceRegistry, LoadingTheAssetBundleModuleTwiceRegistersOnce)
{
    FakeAssetBundleModule module;
    module.Unload(); // an unload without a load clears nothing
    EXPECT_EQ(GetIAssetBundle(), nullptr);
    module.Load();
    module.Load();
    EXPECT_EQ(module.registrations, 1);
    EXPECT_NE(GetIAssetBundle(), nullptr);
    module.Unload();
    EXPECT_EQ(GetIAssetBundle(), nullptr);
}
