#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/AnimationEventManaged.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tools/DataTool/Animation/AnimationClipWriter.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_AnimatorClipInfo, "VuruzEngine.AnimatorClipInfo", VuruzEngine_AnimatorClipInfo);

namespace
{
std::vector<float> s_Hits;

void OnHit(ScriptingObject*, float value)
{
    s_Hits.push_back(value);
}
} // namespace

struct AnimatorEventTests_Hitter
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(AnimatorEventTests_Hitter);
VO2ROD_CLASS_BEGIN(AnimatorEventTests_Hitter, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "Hitter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnHit", OnHit, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class QuarterSecondClock : public DirectorClock
{
public:
    float GetTimeScale() override { return 1.0f; }
    float GetDeltaTime() override { return 0.25f; }
    float GetUnscaledDeltaTime() override { return 0.25f; }
    float GetFixedDeltaTime() override { return 0.02f; }
    bool HasAudio() override { return false; }
    uint64_t GetDSPClock() override { return 0; }
    uint32_t GetSampleRate() override { return 0; }
    uint32_t GetDSPBufferSize() override { return 0; }
};

class AnimatorEventTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        DestroyDirectorManager();
        GetDirectorManager().SetClock(&m_Clock);
        CreateGenericAnimationBindingCache();
        SetWorldPlayingThisFrame(true);
        s_Hits.clear();
    }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        for (int32_t id : m_Assets)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        DestroyDirectorManager();
        DestroyGenericAnimationBindingCache();
        SetWorldPlayingThisFrame(false);
    }

    // One looping second with "Box" at x = 1 and OnHit(2.5) at 0.5 s.
    AnimatorController& HitController()
    {
        Object* clipObject = Produce(AnimationClip::GetStaticType(), AnimationClip::GetStaticType(), 0,
                                     kMemAnimation, kCreateObjectDefault);
        clipObject->ResetFields();
        AnimationClip& clip = static_cast<AnimationClip&>(*clipObject);
        m_Assets.push_back(clip.GetInstanceID());
        AnimationClipDescription d;
        d.positionCurves = {{"Box", {{0, Vector3f(1, 0, 0)}, {1, Vector3f(1, 0, 0)}}}};
        d.loopTime = true;
        d.bakeMuscleClip = true;
        AnimationClipDescription::Event hit;
        hit.time = 0.5f;
        hit.functionName = "OnHit";
        hit.floatParameter = 2.5f;
        d.events = {hit};
        std::string error;
        EXPECT_TRUE(FillAnimationClip(d, clip, error)) << error;

        Object* object = Produce(AnimatorController::GetStaticType(), AnimatorController::GetStaticType(), 0,
                                 kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        AnimatorController& controller = static_cast<AnimatorController&>(*object);
        m_Assets.push_back(controller.GetInstanceID());
        controller.SetName("Hits");
        AnimatorControllerDescription description;
        AnimatorControllerDescription::Layer layer;
        AnimatorControllerDescription::State a;
        a.name = "A";
        a.clip = 0;
        a.loop = true;
        layer.states = {a};
        description.layers = {layer};
        EXPECT_TRUE(FillAnimatorController(description, controller, error)) << error;
        dynamic_array<PPtr<AnimationClip>> list;
        list.push_back(PPtr<AnimationClip>(&clip));
        controller.SetClipList(list);
        controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return controller;
    }
    Animator& NewAnimator(AnimatorController& controller)
    {
        GameObject& root = NewGameObject("Hero");
        GameObject& box = CreateGameObject("Box", "Transform", nullptr);
        m_Box = box.QueryComponent<Transform>();
        m_Box->SetParent(root.QueryComponent<Transform>(), false);
        Load(root, VO2ROD_CLASS(AnimatorEventTests_Hitter));
        Animator& animator = *static_cast<Animator*>(AddComponent(root, Animator::GetStaticType(), nullptr, nullptr));
        animator.SetRuntimeAnimatorController(&controller);
        return animator;
    }
    void DirectorFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            DirectorManager& director = GetDirectorManager();
            director.SampleTime();
            director.ExecutePhase(2);
            director.ExecutePhase(3);
            director.ExecutePhase(4);
        }
    }

    QuarterSecondClock m_Clock;
    std::vector<int32_t> m_Assets;
    Transform* m_Box = nullptr;
};
} // namespace

TEST_F(AnimatorEventTest, AnEventOfALoopingClipFiresOncePerLoop)
{
    const struct
    {
        bool invisible;
        float expectedX;
    } cases[] = {{false, 1.0f}, {true, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.invisible ? "culled transform writes" : "visible");
        s_Hits.clear();
        Animator& animator = NewAnimator(HitController());
        if (c.invisible)
        {
            animator.SetCullingMode(1);
            animator.SetVisible(false);
        }
        DirectorFrames(9);
        EXPECT_EQ((std::vector<float>{2.5f, 2.5f}), s_Hits) << "2.25 s cross 0.5 s and 1.5 s";
        EXPECT_EQ(c.expectedX, m_Box->GetLocalPosition().x);
        DestroyObjectChecked(animator.GetGameObjectPtr(), false);
    }
}

TEST_F(AnimatorEventTest, ClipRecordsFillAManagedListKeepingALongEnoughArray)
{
    using ClipList = ManagedList<VuruzEngine_AnimatorClipInfo>;
    Animator& animator = NewAnimator(HitController());
    const int32_t clipID = m_Assets[0];
    DirectorFrames(1);
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&animator);
    auto element = [](ClipList* list, int i) {
        return *static_cast<VuruzEngine_AnimatorClipInfo*>(
            scripting_array_element_address(list->_items, sizeof(VuruzEngine_AnimatorClipInfo), i));
    };
    auto fill = [&](ClipList* list, int32_t layer) {
        InternalCalls::Animator_GetAnimatorClipInfoInternal(self, layer, 1, reinterpret_cast<ScriptingObjectPtr>(list));
    };

    ClipList* roomy = List_New<VuruzEngine_AnimatorClipInfo>(4);
    ScriptingArray* items = roomy->_items;
    const int32_t version = roomy->_version;
    fill(roomy, 0);
    EXPECT_EQ(items, roomy->_items);
    ASSERT_EQ(1, roomy->_size);
    EXPECT_EQ(version + 1, roomy->_version);
    EXPECT_EQ(clipID, element(roomy, 0).m_ClipInstanceID);
    EXPECT_EQ(1.0f, element(roomy, 0).m_Weight);

    // An invalid layer empties the list; the array and its old elements stay.
    fill(roomy, 5);
    EXPECT_EQ(items, roomy->_items);
    EXPECT_EQ(0, roomy->_size);
    EXPECT_EQ(version + 2, roomy->_version);
    EXPECT_EQ(clipID, element(roomy, 0).m_ClipInstanceID);

    ClipList* tight = List_New<VuruzEngine_AnimatorClipInfo>(0);
    fill(tight, 0);
    ASSERT_NE(nullptr, tight->_items);
    EXPECT_EQ(1, scripting_array_length(tight->_items)) << "a new array exactly as long as the records";
    EXPECT_EQ(1, tight->_size);
    EXPECT_EQ(clipID, element(tight, 0).m_ClipInstanceID);
}
