/*
 * Exercises the managed audio code against a recorded engine instead of a real one. The fixture's
 * m_Engine answers the internal calls, a test spatializer class notes what is asked of it in
 * s_Calls, and the tests compare those records with the extension manager's static fields. The
 * manager's lists and its stop index outlive a single test, so the fixture resets them before and
 * after each one. Covered are the spatialize setter, play delays, the PCM reader callback, the
 * tracking list with its rotating stop check, and attaching an extension when a source starts.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/VuruzEngine/AudioModule/AudioRecordedEngine.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/AudioModule/AudioClip.h"
#include "VuruzEngine/AudioModule/AudioExtensionManager.h"
#include "VuruzEngine/AudioModule/AudioSettings.h"

// A plug-in's spatializer as a plug-in would write it: it records what the manager asks of it.
struct AudioTests_Spatializer
{
    // The base part is the first and only member, so a pointer to this struct can also be used as
    // a pointer to VuruzEngine_SourceAudioExtension, as TrackedExtension does.
    VuruzEngine_SourceAudioExtension base;
};
VO2ROD_DECLARE_CLASS(AudioTests_Spatializer);

// A reader that a streamed clip's script would set.
struct AudioTests_Reader
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(AudioTests_Reader);

namespace
{
// Shared by the spatializer's methods, which are plain functions without access to the fixture.
// Entries stand in call order, and SetUp empties the list.
std::vector<std::string> s_Calls;

void Spatializer_WriteExtensionProperty(AudioTests_Spatializer*, VuruzEngine_PropertyName name, float value)
{
    // Three characters suffice for the values used here: 0.5 prints as 0.500000 and is cut to 0.5,
    // and 2.0 is cut to 2.0. The name arrives only as an id, so NameText needs a live
    // AudioRecordedEngine to turn it into text.
    s_Calls.push_back("write " + AudioRecordedEngine::NameText(name.id) + "=" + std::to_string(value).substr(0, 3));
}

void Spatializer_Play(AudioTests_Spatializer*)
{
    s_Calls.push_back("play");
}

void Spatializer_Stop(AudioTests_Spatializer*)
{
    s_Calls.push_back("stop");
}

// Writes the first element only, so the array has to hold at least one float.
void Reader_Fill(ScriptingArray* data)
{
    *static_cast<float*>(scripting_array_element_address(data, sizeof(float), 0)) = 0.25f;
}
} // namespace

VO2ROD_CLASS_BEGIN(AudioTests_Spatializer, VUZ_TEST_IMAGE, "AudioTests", "Spatializer",
                   VO2ROD_DEF(VuruzEngine_SourceAudioExtension), kTypeAttrPublic)
    const uint32_t overrides = kMethodAttrPublic | kMethodAttrVirtual;
    // Registered as virtual methods, so that calls the manager makes on a plain source extension
    // end in the recording functions above.
    VO2ROD_METHOD("WriteExtensionProperty", Spatializer_WriteExtensionProperty, "System.Void",
                  "VuruzEngine.PropertyName,System.Single", overrides);
    VO2ROD_METHOD("Play", Spatializer_Play, "System.Void", "", overrides);
    VO2ROD_METHOD("Stop", Spatializer_Stop, "System.Void", "", overrides);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(AudioTests_Reader, VUZ_TEST_IMAGE, "AudioTests", "Reader", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("Fill", Reader_Fill, "System.Void", "System.Single[]", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
class AudioModuleApiTest : public ::testing::Test
{
protected:
    // Runs before each test, again from TearDown, and between the cases of the one-eighth test, so
    // it has to stay repeatable.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Calls.clear();
        VuruzEngine_AudioExtensionManager_StaticFields* statics = AudioExtensionManager_Statics();
        List_Clear(statics->m_SourceExtensionsToUpdate);
        List_Clear(statics->m_SourceSpatializerExtensionDefinitions);
        // An index left over from a longer list would make the next update start elsewhere than at
        // slot 0, which the expected indices assume.
        statics->m_NextStopIndex = 0;
    }
    // Empties the lists while m_Engine still lives. Its destructor runs later, with the fixture,
    // and releases the handles that keep the tracked extensions alive.
    void TearDown() override { SetUp(); }

    ManagedList<VuruzEngine_SourceAudioExtension*>* Tracked()
    {
        return AudioExtensionManager_Statics()->m_SourceExtensionsToUpdate;
    }
    // Started on a playing source of its own.
    VuruzEngine_SourceAudioExtension* TrackedExtension()
    {
        auto* extension = m_Engine.NewEngineObject<VuruzEngine_SourceAudioExtension>(VO2ROD_CLASS(AudioTests_Spatializer));
        // A new object's fields are zero, and 0 would read as the first slot of the list; -1 is
        // the mark of an untracked extension.
        extension->m_ExtensionManagerUpdateIndex = -1;
        extension->m_audioSource = m_Engine.NewSource();
        // Keyed by the object header because that is the pointer the internal calls receive.
        m_Engine.playing[&extension->m_audioSource->base.base.base.header] = true;
        AudioExtensionManager_TrackExtension(extension);
        return extension;
    }
    void AddDefinition(const char* plugin, const char* className)
    {
        // The plug-in text becomes an id through m_Engine's name binding, so equal texts give
        // equal ids.
        List_Add(AudioExtensionManager_Statics()->m_SourceSpatializerExtensionDefinitions,
                 AudioPluginExtensionDefinition_New(PropertyName_op_Implicit(scripting_string_new(plugin)),
                                                    AudioExtensionTypeName_New("VuruzTests", "AudioTests", className)));
    }

    AudioRecordedEngine m_Engine;
};

TEST_F(AudioModuleApiTest, SettingSpatializeToItsCurrentValueMakesNoEngineCall)
{
    VuruzEngine_AudioSource* source = m_Engine.NewSource();
    for (bool value : {false, true})
    {
        // The flag goes straight into the map, past the counting setter. Starting from false,
        // setting false leaves the count at 0 and setting true raises it to 1; the second round
        // mirrors this from true.
        m_Engine.spatialize[&source->base.base.base.header] = value;
        m_Engine.spatializeSets = 0;
        AudioSource_set_spatialize(source, value);
        EXPECT_EQ(0, m_Engine.spatializeSets);
        AudioSource_set_spatialize(source, !value);
        EXPECT_EQ(1, m_Engine.spatializeSets);
        EXPECT_EQ(!value, AudioSource_get_spatialize(source));
    }
}

TEST_F(AudioModuleApiTest, PlayWithoutArgumentsPassesDelayZero)
{
    VuruzEngine_AudioSource* source = m_Engine.NewSource();
    // The overload without a delay has to reach the same binding with an explicit 0, hence two
    // entries, 0 and then 44100.
    AudioSource_Play(source);
    AudioSource_Play(source, 44100);
    EXPECT_EQ((std::vector<uint64_t>{0, 44100}), m_Engine.playDelays);
}

TEST_F(AudioModuleApiTest, ThePcmReaderEntryPointFillsThroughTheReaderAndLeavesTheArrayAloneWithoutOne)
{
    auto* clip = m_Engine.NewEngineObject<VuruzEngine_AudioClip>(VO2ROD_CLASS(VuruzEngine_AudioClip));
    ScriptingArray* data = scripting_array_new(scripting_class_from_full_name("System.Single"), sizeof(float), 4);
    float* samples = static_cast<float*>(scripting_array_element_address(data, sizeof(float), 0));
    // A marker that differs from the reader's 0.25, so an untouched array can be told from a
    // filled one.
    samples[0] = 7.0f;
    AudioClip_InvokePCMReaderCallback_Internal(clip, data);
    EXPECT_EQ(7.0f, samples[0]);

    // Fill is static, so the delegate gets a null target; the 1 in the look-up is the parameter
    // count.
    clip->m_PCMReaderCallback = reinterpret_cast<VuruzEngine_AudioClip_PCMReaderCallback*>(ManagedDelegate::Create(
        VO2ROD_CLASS(VuruzEngine_AudioClip_PCMReaderCallback), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(AudioTests_Reader), "Fill", 1)));
    AudioClip_InvokePCMReaderCallback_Internal(clip, data);
    EXPECT_EQ(0.25f, samples[0]);
}

// count / 8 + 1 per update, each on a playing, enabled source: only the checked ones are asked.
TEST_F(AudioModuleApiTest, OneUpdateChecksAnEighthOfTheTrackedExtensionsPlusOne)
{
    // Integer division makes the steps: 17 / 8 is 2, so 3 are checked; 15 / 8 is 1, so 2 are; 7 /
    // 8 is 0, and the plus one still checks 1. The cases 16 and 15 lie on either side of a step.
    const struct
    {
        int tracked;
        int checked;
    } cases[] = {{17, 3}, {16, 3}, {15, 2}, {7, 1}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tracked);
        // Each case needs an empty list and a stop index of 0. Sources of earlier cases stay alive
        // in m_Engine but are no longer tracked.
        SetUp();
        for (int i = 0; i < c.tracked; ++i)
            TrackedExtension();
        // Leaves only the queries of the update itself in the count.
        m_Engine.playingQueries = 0;
        AudioExtensionManager_UpdateExtensions();
        EXPECT_EQ(c.checked, m_Engine.playingQueries);
        EXPECT_EQ(c.tracked, List_get_Count(Tracked()));
        // The next update resumes behind the last extension checked: 3 of 17 leaves index 3, while
        // 1 of 1 wraps to 0.
        EXPECT_EQ(c.checked % c.tracked, AudioExtensionManager_Statics()->m_NextStopIndex);
    }
}

TEST_F(AudioModuleApiTest, UntrackingTheMiddleExtensionMovesTheLastIntoItsSlot)
{
    VuruzEngine_SourceAudioExtension* a = TrackedExtension();
    VuruzEngine_SourceAudioExtension* b = TrackedExtension();
    VuruzEngine_SourceAudioExtension* c = TrackedExtension();
    // The slots are a 0, b 1 and c 2. Filling the gap with the last entry avoids shifting the
    // others, but the moved extension's stored index has to follow, so c goes from 2 to 1.
    AudioExtensionManager_UntrackExtension(b);
    ASSERT_EQ(2, List_get_Count(Tracked()));
    EXPECT_EQ(a, List_get_Item(Tracked(), 0));
    EXPECT_EQ(c, List_get_Item(Tracked(), 1));
    EXPECT_EQ(0, a->m_ExtensionManagerUpdateIndex);
    EXPECT_EQ(1, c->m_ExtensionManagerUpdateIndex);
    EXPECT_EQ(-1, b->m_ExtensionManagerUpdateIndex);
    // Tracking again appends once.
    AudioExtensionManager_TrackExtension(b);
    // b already holds slot 2 here, so this call has to leave both the list and the index alone.
    AudioExtensionManager_TrackExtension(b);
    EXPECT_EQ(3, List_get_Count(Tracked()));
    EXPECT_EQ(2, b->m_ExtensionManagerUpdateIndex);
}

// The check at the last index stops that extension and wraps to 0 without reading past the list.
TEST_F(AudioModuleApiTest, ASilentSourceAtTheLastIndexIsStoppedAndTheCheckWraps)
{
    VuruzEngine_SourceAudioExtension* a = TrackedExtension();
    VuruzEngine_SourceAudioExtension* b = TrackedExtension();
    // With two tracked, 2 / 8 + 1 gives one check per update. This one finds a playing at index 0
    // and leaves the index at 1, where b is next.
    AudioExtensionManager_UpdateExtensions();
    ASSERT_EQ(1, AudioExtensionManager_Statics()->m_NextStopIndex);
    m_Engine.playing[&b->m_audioSource->base.base.base.header] = false;
    AudioExtensionManager_UpdateExtensions();
    // The single entry also shows that a was not stopped and that tracking alone does not call
    // Play.
    EXPECT_EQ((std::vector<std::string>{"stop"}), s_Calls);
    EXPECT_EQ(-1, b->m_ExtensionManagerUpdateIndex);
    ASSERT_EQ(1, List_get_Count(Tracked()));
    EXPECT_EQ(a, List_get_Item(Tracked(), 0));
    EXPECT_EQ(0, AudioExtensionManager_Statics()->m_NextStopIndex);
}

// Definitions of another plug-in and of a class no image has are passed over; the extension gets the
// properties stored for it, and the source's start plays and tracks it.
TEST_F(AudioModuleApiTest, ASourceStartAttachesTheMatchingPluginsExtensionWithItsPendingProperties)
{
    // Both unusable definitions come first, so a search that gave up at the first entry, or at the
    // first one with the right plug-in, would attach nothing.
    AddDefinition("OtherPlugin", "Spatializer");
    AddDefinition("TestSpatializerPlugin", "Missing");
    AddDefinition("TestSpatializerPlugin", "Spatializer");
    // The entry for Else lies between the two for Spatializer, so a scan that ended at the first
    // mismatch would lose room.
    m_Engine.stored = {{"Spatializer", "gain", 0.5f}, {"Else", "x", 1.0f}, {"Spatializer", "room", 2.0f}};
    VuruzEngine_AudioSource* source = m_Engine.NewSource();
    ScriptingObject* managed = &source->base.base.base.header;
    // Bound for this test only; as a local it is undone before the fixture and its m_Engine go.
    ScopedInternalCallSlot<Binding::AudioSource_get_clip> noClip{[](ScriptingObject*) -> ScriptingObject* { return nullptr; }};

    // No spatialize flag is set yet, and the map answers false for an unknown source, so this
    // start has to attach nothing.
    AudioSettings_InvokeOnAudioSourcePlay(source);
    EXPECT_EQ(nullptr, source->spatializerExtension);
    EXPECT_EQ(0, List_get_Count(Tracked()));

    m_Engine.spatialize[managed] = true;
    AudioSettings_InvokeOnAudioSourcePlay(source);
    ASSERT_NE(nullptr, source->spatializerExtension);
    EXPECT_EQ(VO2ROD_CLASS(AudioTests_Spatializer), scripting_object_get_class(&source->spatializerExtension->base.base.header));
    EXPECT_EQ(source, source->spatializerExtension->m_audioSource);
    // Both properties are written before Play, so the extension starts with its values in place.
    EXPECT_EQ((std::vector<std::string>{"write gain=0.5", "write room=2.0", "play"}), s_Calls);
    // One clear by extension name covers both properties taken over.
    EXPECT_EQ((std::vector<std::string>{"Spatializer"}), m_Engine.cleared);
    EXPECT_EQ(0, source->spatializerExtension->m_ExtensionManagerUpdateIndex);

    // Attached once: a second start plays the same extension and leaves the list as it is.
    VuruzEngine_SourceAudioExtension* first = source->spatializerExtension;
    AudioSettings_InvokeOnAudioSourcePlay(source);
    EXPECT_EQ(first, source->spatializerExtension);
    EXPECT_EQ(1, List_get_Count(Tracked()));
}
} // namespace
