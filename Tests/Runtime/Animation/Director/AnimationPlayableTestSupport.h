#pragma once
// Animation playables in a real graph, over clips baked by the data tool, with an evaluation
// constant filled by hand from the clips' set bindings.
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

class AnimationPlayableTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        // Has to come before Create: TearDown relies on this same call to dispose of the graph.
        DestroyDirectorManager();
        m_Graph = PlayableGraph::Create("AnimationPlayableTest");
    }
    void TearDown() override
    {
        // The graph goes first, while the constant, the bindings and the allocator its nodes
        // worked with still exist. The rest is freed in the reverse of the order in which Bind
        // made it.
        DestroyDirectorManager();
        // The null checks cover tests that do not call Bind, and a Bind that stopped at one of its
        // ASSERTs.
        if (m_Buffer != nullptr)
            DestroyEvaluationBuffer(m_Buffer, m_Allocator);
        // m_Input is a plain member, so its mask pointer tells whether CreateEvaluationInput has
        // run.
        if (m_Input.passMask != nullptr)
            DestroyEvaluationInput(m_Input, m_Allocator);
        if (m_Defaults != nullptr)
            animcore::DestroyValueArray(m_Defaults, m_Allocator);
        if (m_Set != nullptr)
            DestroyAnimationSetBindings(m_Set, m_Allocator);
        AnimationClipTest::TearDown();
    }

    // The node is handed to the graph, and the pointer returned is borrowed: tests do not delete
    // it.
    template <class T> T* Add()
    {
        T* node = VZ_NEW(T, kMemDirector)();
        m_Graph->AddPlayable(node);
        return node;
    }

    // Takes the description by value, so switching baking on does not alter the caller's copy. A
    // failure is reported with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    AnimationClip& Baked(AnimationClipDescription d)
    {
        d.bakeMuscleClip = true;
        AnimationClip& clip = NewClip();
        std::string error;
        EXPECT_TRUE(FillAnimationClip(d, clip, error)) << error;
        return clip;
    }
    // A clip whose one float "m_Value" on "Box" goes through the keys given.
    AnimationClip& FloatClip(std::vector<AnimationClipDescription::FloatKey> keys, bool loop = false)
    {
        AnimationClipDescription d;
        d.floatCurves = {{"Box", "m_Value", -1, keys}};
        d.loopTime = loop;
        return Baked(d);
    }

    // The constant, one pass input (everything selected) and the Animator-side buffer for the clips.
    void Bind(std::vector<AnimationClip*> clips, float floatDefault = 10.0f)
    {
        // Meant to be called once per test: the pointers set here are overwritten without freeing
        // what they held.
        m_Set = CreateAnimationSetBindings(clips.data(), static_cast<uint32_t>(clips.size()), m_Allocator);
        ASSERT_NE(nullptr, m_Set);
        const animcore::AnimationSetClipTable& table = *m_Set->clipTable;
        m_Defaults = animcore::CreateValueArray(table.valueArrayConstant, m_Allocator);
        for (uint32_t i = 0; i < m_Defaults->m_FloatCount; ++i)
            m_Defaults->m_FloatValues[i] = floatDefault;
        // 7 differs from the positions the tests put in their clips, so a slot that fell back to
        // its default can be told apart.
        for (uint32_t i = 0; i < m_Defaults->m_PositionCount; ++i)
            m_Defaults->m_PositionValues[i] = animcore::float3(7.0f, 7.0f, 7.0f);
        m_Constant.valueArrayConstant = table.valueArrayConstant;
        m_Constant.defaultValues = m_Defaults;
        // Points into m_Set, which therefore has to outlive each use of the constant.
        m_Constant.clipTable = &table;
        // The constant and the input share this one member by pointer, so a test may add binding
        // entries after Bind and both will see them.
        m_Constant.bindingSet = &m_Bindings;
        m_Bindings.valueArrayConstant = table.valueArrayConstant;
        CreateEvaluationInput(m_Input, m_Constant, m_Allocator);
        // The mask exists once CreateEvaluationInput has run, so it cannot be filled earlier.
        animcore::ValueArrayMaskFill(*m_Input.passMask, 1);
        m_Input.humanPoseMask = animcore::HumanPoseMaskFull();
        m_Input.generic = 1;
        m_Input.bindingSet = &m_Bindings;
        m_Buffer = CreateEvaluationBuffer(table.valueArrayConstant, false, true, m_Allocator);
        ASSERT_NE(nullptr, m_Buffer);
        m_Output.buffer = m_Buffer;
    }

    // One frame as the Animator's evaluation runs it: allocation walk, root pass, pose pass.
    void Evaluate(AnimationPlayable& root)
    {
        // Comes before both passes, so that nodes added or marked dirty since the last frame have
        // memory to work in.
        AnimationPlayable::AllocateSubtree(root, m_Constant);
        animcore::ValueArrayMaskClear(*m_Buffer->valueMask);
        animcore::ClipMotionOutputReset(*m_Buffer->motionOutput);
        m_Buffer->rootMotionWritten = 0;
        root.EvaluateRootMotion(m_Constant, m_Input, m_Output);
        // Cleared again between the passes, so that Written() reports the pose pass and nothing
        // left by the root pass. The values are not cleared: a slot that was not written still
        // shows its old number.
        animcore::ValueArrayMaskClear(*m_Buffer->valueMask);
        root.EvaluatePose(m_Constant, m_Input, m_Output);
    }
    float Value(uint32_t slot = 0) const { return m_Buffer->values->m_FloatValues[slot]; }
    bool Written(uint32_t slot = 0) const { return m_Buffer->valueMask->m_FloatValues[slot] != 0; }

    PlayableGraph* m_Graph = nullptr;
    animcore::memory::HeapAllocator m_Allocator;
    AnimationSetBindings* m_Set = nullptr;
    animcore::ValueArray* m_Defaults = nullptr;
    AnimatorGenericBindings m_Bindings;
    EvaluationConstant m_Constant;
    EvaluationInput m_Input;
    EvaluationBuffer* m_Buffer = nullptr;
    EvaluationOutput m_Output;
};
