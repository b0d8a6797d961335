#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/GameObject.h"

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
    static std::vector<std::string> s_Logged;
};

// Stands for the animation module: records the bindings handed to it and finds no skeleton bones.
class RecordingAnimation : public IAnimation
{
public:
    struct Registration
    {
        const Vuruz::Type* type;
        int32_t kind;
        IAnimationBinding* binding;
    };
    std::vector<Registration> registrations;

    bool PopulateSkeletonIndices(Animator&, const uint32_t*, size_t, uint16_t*) override { return false; }
    void RegisterIAnimationBinding(const Vuruz::Type* type, int32_t kind, IAnimationBinding* binding) override
    {
        registrations.push_back(Registration{type, kind, binding});
    }
    JobFence* GetAnimatorJobFence(Animator&) override { return nullptr; }
    IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluator(Object&, ScriptingClassPtr) override { return nullptr; }
    void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator**) override {}
};
