/*
 * Turns small controller descriptions into stored bytes, reads them into AnimatorController
 * objects and checks what those objects then hold. A typical test edits the shared two-state
 * description, lets Body build the bytes, creates a controller with New and reads through
 * StoredBytes, either directly or by converting with the type tree. Some tests patch the bytes in
 * between, and some go on to AwakeFromLoad, which builds the clip bindings from an accepted
 * constant. The fixture restarts the object and type systems around each test, so nothing made by
 * New may be kept past it.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerJson.h"
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

namespace
{
using Description = AnimatorControllerDescription;

// Idle and Walk playing clip 0; Idle goes to Walk on the trigger Go.
Description TwoStates()
{
    Description description;
    // The two entries have different types, so they use different default arrays: Speed's 0.5 is
    // read back as float value 0 although Speed is the second parameter.
    description.parameters = {{"Go", 9}, {"Speed", 1, 0.5f}};
    Description::Layer layer;
    Description::State idle;
    idle.name = "Idle";
    idle.clip = 0;
    Description::Transition go;
    go.destination = "Walk";
    go.conditions = {{"Go", 1, 0}};
    go.duration = 0.25f;
    go.hasFixedDuration = true;
    idle.transitions = {go};
    Description::State walk;
    walk.name = "Walk";
    walk.clip = 0;
    layer.states = {idle, walk};
    description.layers = {layer};
    // One clip reference, so 0 is the only clip index a state may use. Tests that need the
    // reference to resolve replace this entry.
    description.clips = {{0, 0}};
    return description;
}

// Gives each test a fresh object system with the native classes registered. Tests never delete
// their controllers, because TearDown finds and deletes the remaining objects.
class AnimatorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        // Cleaning up before initializing lets a test start from an empty object system whatever
        // state it finds. Classes must be registered before the types are initialized, and the
        // types before the class initializers run.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        // The objects are gathered into an array before the first one is deleted, so the search is
        // finished when the set of live objects starts to shrink.
        Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
        for (Object* object : objects)
            DeleteObject(object);
        // Runs after the deletions, so the objects' destructors still find their classes
        // initialized.
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    // Produces the object from its runtime type and resets its fields, as no stored data has
    // filled them yet. The cast is unchecked, but holds because the type passed to Produce is that
    // of T.
    template <class T> static T& New()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemAnimation, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }
    static ObjectBody Body(const Description& description)
    {
        ObjectBody body;
        std::string error;
        // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function
        // that returns a value. After a failure the test goes on with whatever body was left.
        EXPECT_TRUE(MakeAnimatorControllerBody(description, body, error)) << error;
        return body;
    }
};
} // namespace

TEST_F(AnimatorControllerTest, AWrittenControllerReadsBackInBothReadersWithItsNamesAndSettings)
{
    Description description = TwoStates();
    // False is the opposite of the value a cleaned controller reports, so the check further down
    // can't pass on an unread default.
    description.multiThreadedStateMachine = false;
    const ObjectBody body = Body(description);
    for (bool converting : {false, true})
    {
        SCOPED_TRACE(converting);
        AnimatorController& controller = New<AnimatorController>();
        StoredBytes stored(body.bytes);
        if (converting)
            stored.ReadConverting(controller, *body.tree);
        else
            EXPECT_EQ(body.bytes.size(), stored.ReadBinary(controller));
        const animcore::ControllerConstant* constant = controller.GetControllerConstant(true);
        ASSERT_NE(nullptr, constant);
        ASSERT_EQ(1u, constant->m_StateMachineCount);
        const animcore::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
        ASSERT_EQ(2u, machine.m_StateConstantCount);
        const animcore::StateConstant& idle = *machine.m_StateConstantArray[0];
        ASSERT_EQ(1u, idle.m_TransitionConstantCount);
        // Destinations are stored as indices into the layer's states: Idle is 0 and Walk is 1, so
        // the name "Walk" has become 1.
        EXPECT_EQ(1u, idle.m_TransitionConstantArray[0]->m_DestinationState);
        EXPECT_EQ(0.25f, idle.m_TransitionConstantArray[0]->m_TransitionDuration);
        EXPECT_EQ(0.5f, constant->m_DefaultValues->m_FloatValues[0]);
        EXPECT_STREQ("Idle", controller.GetNameForID(idle.m_NameID));
        // A state has a hash for its short name and another for its path, which is the layer name,
        // a dot and the state name. The description leaves the layer unnamed, and "Base Layer"
        // stands in.
        EXPECT_STREQ("Base Layer.Walk", controller.GetNameForID(machine.m_StateConstantArray[1]->m_PathID));
        EXPECT_STREQ("Go", controller.GetNameForID(AnimatorControllerNameHash("Go")));
        // An ID without a name gives an empty string, not null, so callers can use the result as
        // text.
        EXPECT_STREQ("", controller.GetNameForID(0));
        EXPECT_FALSE(controller.GetMultiThreadedStateMachine());
        EXPECT_EQ(1u, controller.GetClipList().size());
        EXPECT_NE(0u, controller.GetControllerSize());
    }
}

// Two entries with one key can't come out of a table keyed by hash, so the test forges them in the
// bytes. Go's entry has to come before the patched one for its name to win.
TEST_F(AnimatorControllerTest, ANameStoredTwiceUnderOneKeyKeepsTheFirst)
{
    Description description = TwoStates();
    description.parameters.push_back({"Zz", 4});
    std::vector<uint8_t> bytes = Body(description).bytes;
    // Store "Zz" under the key of "Go" instead of its own.
    const uint32_t go = AnimatorControllerNameHash("Go"), zz = AnimatorControllerNameHash("Zz");
    // A stored name is a four-byte little-endian length followed by its characters, with the key
    // in the four bytes before the length. "Zz" therefore appears as 2, 0, 0, 0, 'Z', 'z'.
    const uint8_t pattern[] = {2, 0, 0, 0, 'Z', 'z'};
    bool patched = false;
    // Starts at 4 so that the key before the pattern lies inside the buffer. Requiring the key to
    // match as well passes over other places where the same text is stored.
    for (size_t i = 4; i + sizeof(pattern) <= bytes.size() && !patched; ++i)
    {
        uint32_t key = 0;
        std::memcpy(&key, &bytes[i - 4], 4);
        if (key == zz && std::memcmp(&bytes[i], pattern, sizeof(pattern)) == 0)
        {
            std::memcpy(&bytes[i - 4], &go, 4);
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    AnimatorController& controller = New<AnimatorController>();
    StoredBytes(bytes).ReadBinary(controller);
    EXPECT_STREQ("Go", controller.GetNameForID(go));
    EXPECT_STREQ("", controller.GetNameForID(zz));
}

TEST_F(AnimatorControllerTest, AStoredSizeLargerThanTheRestOfTheStreamReservesOnlyWhatIsLeft)
{
    Description description = TwoStates();
    // Claims 64 MiB, far more than the body holds. The reader may use the claim as a hint for its
    // allocation, but has to cap it by the bytes still in the stream.
    description.controllerSize = 64u << 20;
    const ObjectBody body = Body(description);
    AnimatorController& controller = New<AnimatorController>();
    StoredBytes(body.bytes).ReadBinary(controller);
    ASSERT_NE(nullptr, controller.GetControllerConstant(true)) << "the constant itself reads whole";
    // The bound is the larger of the whole body and 4096, which leaves room for a minimum block
    // size when the body is small.
    EXPECT_LE(controller.GetAllocator().GetCurrentBlockCapacity(), std::max<size_t>(body.bytes.size(), 4096));

    // A second read goes into the constant that is there.
    const animcore::ControllerConstant* first = controller.GetControllerConstant(true);
    StoredBytes(Body(TwoStates()).bytes).ReadBinary(controller);
    EXPECT_EQ(first, controller.GetControllerConstant(true));
}

TEST_F(AnimatorControllerTest, AConstantWhoseIndicesLeaveTheirCountsIsDroppedAfterReading)
{
    struct Row
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*edit)(Description&);
    };
    // Each edit puts one index just outside or far outside its range: there are two states, so 7
    // is too large, and one clip, so clip 1 is too. The raw destination bypasses the lookup by
    // name, which could not yield such a value.
    const Row rows[] = {
        {"a transition to state 7 of two",
         [](Description& d) { d.layers[0].states[0].transitions[0].rawDestination = 7; }},
        {"a missing selector", [](Description& d) { d.layers[0].states[0].transitions[0].rawDestination = 30000; }},
        {"a clip past the list", [](Description& d) { d.layers[0].states[1].clip = 1; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Description description = TwoStates();
        row.edit(description);
        const ObjectBody body = Body(description);
        for (bool converting : {false, true})
        {
            AnimatorController& controller = New<AnimatorController>();
            StoredBytes stored(body.bytes);
            if (converting)
                stored.ReadConverting(controller, *body.tree);
            else
                EXPECT_EQ(body.bytes.size(), stored.ReadBinary(controller)) << "the rest of the object is still read";
            // Only the constant is discarded. The clip list stored with it survives, and a later
            // awake has to cope with a missing constant by building no bindings.
            EXPECT_EQ(nullptr, controller.GetControllerConstant(true));
            EXPECT_EQ(1u, controller.GetClipList().size());
            controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
            EXPECT_EQ(nullptr, controller.GetAnimationSetBindings());
        }
    }
}

TEST_F(AnimatorControllerTest, AwakeBuildsTheBindingsOnceFromTheResolvedClipsAndLinksThem)
{
    // Declared ahead of the reads and alive until the test ends, so that the path ID stored for
    // the clip can be resolved back to the object made here.
    InstanceIDReferenceHooks references;
    AnimationClip& clip = New<AnimationClip>();
    AnimatorController& controller = New<AnimatorController>();
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(nullptr, controller.GetAnimationSetBindings()) << "no constant yet";

    Description description = TwoStates();
    description.clips = {{0, InstanceIDReferenceHooks::PathIDOf(clip)}};
    std::string error;
    ObjectBody body;
    {
        // The writer maps its placeholders to the described references through its own hooks.
        ASSERT_TRUE(MakeAnimatorControllerBody(description, body, error)) << error;
    }
    StoredBytes(body.bytes).ReadBinary(controller);
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    AnimationSetBindings* bindings = controller.GetAnimationSetBindings();
    ASSERT_NE(nullptr, bindings);
    ASSERT_EQ(1u, controller.GetAnimationClips().size());
    EXPECT_EQ(&clip, controller.GetAnimationClips()[0]);
    EXPECT_EQ(1u, controller.GetClipLinks().GetCount());
    // Bindings are built only while there are none. The same pointer after another awake shows
    // that those handed out earlier stay valid.
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(bindings, controller.GetAnimationSetBindings()) << "a second awake builds nothing";
}

TEST_F(AnimatorControllerTest, CleanupLeavesTheControllerAsConstructedAndReadableAgain)
{
    Description description = TwoStates();
    // The flag is stored as false so that reading true after the cleanup proves a reset.
    description.multiThreadedStateMachine = false;
    const ObjectBody body = Body(description);
    AnimatorController& controller = New<AnimatorController>();
    StoredBytes(body.bytes).ReadBinary(controller);
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    controller.MainThreadCleanup();
    EXPECT_EQ(nullptr, controller.GetControllerConstant(true));
    EXPECT_EQ(nullptr, controller.GetAnimationSetBindings());
    EXPECT_TRUE(controller.GetNameTable().empty());
    EXPECT_TRUE(controller.GetClipList().empty());
    EXPECT_TRUE(controller.GetMultiThreadedStateMachine());
    EXPECT_EQ(0u, controller.GetAllocator().GetBlockCount());
    // Reading the same bytes again shows that the cleanup, which released the allocator's blocks,
    // also left the allocator usable.
    StoredBytes(body.bytes).ReadBinary(controller);
    EXPECT_NE(nullptr, controller.GetControllerConstant(true));
}

TEST_F(AnimatorControllerTest, AJsonDescriptionNamesLayersStatesAndTransitionsAndItsFaultsByPath)
{
    const char* text = R"({"name": "Door",
        "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 2}],
        "clips": [[0, 12]],
        "layers": [{"default": "Open",
                    "states": [{"name": "Closed", "clip": 0,
                                "transitions": [{"to": "Open", "duration": 0.25, "fixedDuration": true,
                                                 "conditions": [["Open", "if"], ["Speed", "greater", 1.5]]}]},
                               {"name": "Open", "speedParameter": "Speed"}]}]})";
    Description description;
    std::string error;
    ASSERT_TRUE(ReadAnimatorControllerJson(text, description, error)) << error;
    AnimatorController& controller = New<AnimatorController>();
    StoredBytes(Body(description).bytes).ReadBinary(controller);
    const animcore::ControllerConstant* constant = controller.GetControllerConstant(true);
    ASSERT_NE(nullptr, constant);
    const animcore::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    // The default state is given by name and stored by index: Closed is 0 and Open is 1. The
    // trigger is also called Open, so parameter and state names are looked up separately.
    EXPECT_EQ(1u, machine.m_DefaultState);
    const animcore::TransitionConstant& open = *machine.m_StateConstantArray[0]->m_TransitionConstantArray[0];
    EXPECT_EQ(1u, open.m_DestinationState);
    EXPECT_TRUE(open.m_HasFixedDuration);
    ASSERT_EQ(2u, open.m_ConditionConstantCount);
    // Condition 1 is ["Speed", "greater", 1.5]: the word becomes mode 3 and the third element the
    // threshold.
    EXPECT_EQ(3u, open.m_ConditionConstantArray[1]->m_ConditionMode);
    EXPECT_EQ(1.5f, open.m_ConditionConstantArray[1]->m_EventThreshold);
    EXPECT_EQ(AnimatorControllerNameHash("Speed"), machine.m_StateConstantArray[1]->m_SpeedParamID);
    EXPECT_EQ(0u, machine.m_StateConstantArray[1]->m_BlendTreeConstantCount) << "a state without a clip";
    EXPECT_STREQ("Door", controller.GetName());

    struct Row
    {
        const char* json;
        const char* message;
    };
    // The messages start with the JSON path of the fault; conditions[0][1] is the second element
    // of the first condition. For the misspelt top-level key only the leading "$" is pinned, which
    // leaves the wording free.
    const Row faults[] = {
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [["x", "maybe"]]}]}]}]})",
         "$.layers[0].states[0].transitions[0].conditions[0][1]: unknown value 'maybe'"},
        {R"({"parameters": [{"name": "x", "type": "float", "default": true}]})",
         "$.parameters[0].default: expected a number"},
        {R"({"layer": []})", "$"},
    };
    for (const Row& row : faults)
    {
        Description ignored;
        EXPECT_FALSE(ReadAnimatorControllerJson(row.json, ignored, error));
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test; a mismatch gives npos.
        EXPECT_EQ(0u, error.rfind(row.message, 0)) << error;
    }
    // The JSON reader accepts a transition to a state that doesn't exist, as names are resolved
    // only when the body is made. That is where the error appears.
    Description unknownState;
    ASSERT_TRUE(ReadAnimatorControllerJson(R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
                                           unknownState, error));
    ObjectBody body;
    EXPECT_FALSE(MakeAnimatorControllerBody(unknownState, body, error));
    EXPECT_EQ("layer \"Base Layer\" has no state \"B\"", error);
}

// A name table stored with one hash twice keeps the first name for it.
TEST_F(AnimatorControllerTest, ADuplicateNameHashKeepsTheFirstName)
{
    const ObjectBody body = Body(TwoStates());
    AnimatorController& written = New<AnimatorController>();
    StoredBytes(body.bytes).ReadBinary(written);
    // Two entries whose names are of equal length, so the second's hash can be overwritten in place.
    std::map<uint32_t, core::string> names = written.GetNameTable();
    // The map is ordered by key, so the entry ending in F1 is ahead of the one ending in F2, and
    // First is the name to survive.
    names[0x7FFFFFF1u] = core::string("First");
    names[0x7FFFFFF2u] = core::string("Other");
    written.SetNameTable(names);
    std::vector<uint8_t> bytes = MakeObjectBody(written).bytes;
    // Little-endian key 0x7FFFFFF2, length 5 and the five letters of "Other". Changing the first
    // byte from F2 to F1 gives both entries the same key without moving anything.
    const uint8_t second[] = {0xF2, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 'O', 't', 'h', 'e', 'r'};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(second), std::end(second));
    ASSERT_NE(bytes.end(), at);
    *at = 0xF1;

    AnimatorController& read = New<AnimatorController>();
    EXPECT_EQ(bytes.size(), StoredBytes(bytes).ReadBinary(read));
    EXPECT_STREQ("First", read.GetNameForID(0x7FFFFFF1u));
    EXPECT_STREQ("", read.GetNameForID(0x7FFFFFF2u));
}
