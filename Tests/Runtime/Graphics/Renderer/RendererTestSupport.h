#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Fixtures/Animation/RecordingAnimation.h"

class TagManager;

// The engine's classes registered and initialised (subclasses add their own types first) and the
// log captured.
class RendererTestBase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Between the registration of the engine's classes and their initialisation.
    virtual void RegisterTestTypes() {}
    virtual void AfterClassInitialize() {}
    // A renderer class of the tests, from RegisterTestTypes.
    static void RegisterRendererClass(Vuruz::Type& type, ObjectFactoryFunction factory, const char* className,
                                      int32_t persistentTypeID);

public:
    // How many captured lines contain the text.
    static int CountLogged(const char* text);
    static bool Logged(const char* text) { return CountLogged(text) > 0; }
    // A tag manager with the sorting layers "Back" (unique id 77), "Default" (0) and "Front" (99), in
    // that order; not installed.
    static TagManager& NewTagManagerWithThreeLayers();
    static std::vector<std::string> s_Logged;
};

// The same with the animation module stood for, so that the classes register their bindings.
class AnimatedRendererTestBase : public RendererTestBase
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingAnimation m_Animation;
};
