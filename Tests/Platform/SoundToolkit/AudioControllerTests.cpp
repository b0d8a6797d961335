/*
 * Plays, stops and counts sounds through the audio controller while the fixture steps the
 * scripting runtime. With recording on, calls are noted as records and plays succeed though the
 * tests add no controller or listener of their own; the test that leaves it off gets a warning
 * instead. The recording switch and the playing instances would outlive a test, so the fixture
 * clears up both.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Tests/Runtime/Mono/SteppedBehaviourFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
class AudioControllerTest : public SteppedBehaviourFixture
{
protected:
    std::vector<const char*> Images() const override { return {VUZ_AUDIO_MODULE_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE}; }
    void TearDown() override
    {
        // Instances live on objects of their own, which the fixture does not know of.
        for (SoundToolkit_AudioObject* instance : AudioObject_Playing())
            m_GameObjects.push_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(
                Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(instance)))));
        SoundRecording_SetEnabled(false);
        // Comes last because it disposes of the objects listed in m_GameObjects, to which the
        // playing instances were just added.
        SteppedBehaviourFixture::TearDown();
    }
    static size_t Playing(const std::string& id)
    {
        const std::vector<SoundToolkit_AudioObject*> playing = AudioObject_Playing();
        // Counts instances, not names: two plays of one id give 2.
        return static_cast<size_t>(std::count_if(playing.begin(), playing.end(), [&](SoundToolkit_AudioObject* instance)
                                                 { return scripting_string_to_utf8(instance->audioID) == id; }));
    }
};

TEST_F(AudioControllerTest, WithoutAListenerASoundWarnsAndPlaysNothing)
{
    auto* controller =
        Add<SoundToolkit_AudioController>(NewGameObject("Audio"), VO2ROD_CLASS(SoundToolkit_AudioController));
    AudioController_SetItem(controller, "click", nullptr, 1.0f);
    CapturedLogRecords log;
    // The item is set, so the failure is down to the listener: the call returns null and logs one
    // record.
    EXPECT_EQ(nullptr, AudioController_Play("click"));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("No AudioListener")) << log.Records()[0].message;
    EXPECT_EQ(0u, AudioObject_Playing().size());
}

// Expected counts of "rain" at three moments. With a fade of 0.5 both instances still play after
// 0.25 seconds and are gone after 0.5.
struct StopCase
{
    float fadeOut;
    size_t playingAfterStop;
    size_t playingAfterAFrame;
    size_t playingAfterTwoFrames;
};

// A quarter second a frame: a half-second fade lasts two frames, no fade or a negative one none.
TEST_F(AudioControllerTest, AStopFadesForItsTimeAndANegativeFadeStopsAtOnce)
{
    const StopCase cases[] = {{-1.0f, 0, 0, 0}, {0.0f, 0, 0, 0}, {0.5f, 2, 2, 0}};
    SoundRecording_SetEnabled(true);
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.fadeOut);
        AudioController_Play("rain");
        AudioController_Play("rain");
        AudioController_Play("bell");
        AudioController_Stop("rain", c.fadeOut);
        EXPECT_EQ(c.playingAfterStop, Playing("rain"));
        Step();
        EXPECT_EQ(c.playingAfterAFrame, Playing("rain"));
        Step();
        EXPECT_EQ(c.playingAfterTwoFrames, Playing("rain"));
        EXPECT_EQ(1u, Playing("bell"));
        // Clears the other id before the next case, which again expects a single "bell".
        AudioController_Stop("bell");
        const std::vector<SoundRecord> records = SoundRecording_Take();
        // Three plays and two stops. Stopping both instances of "rain" makes one record, at index
        // 3, which holds the fade as passed, -1 included. Taking the records empties them, so each
        // case counts from zero.
        ASSERT_EQ(5u, records.size());
        EXPECT_EQ(SoundRecord::kStop, records[3].kind);
        EXPECT_EQ(c.fadeOut, records[3].fadeOut);
    }
}

TEST_F(AudioControllerTest, TheCurrentMusicIsTheLastPlayedUntilItStops)
{
    SoundRecording_SetEnabled(true);
    AudioController_PlayMusic("theme1", 1.0f, 0.0f, 0.0f);
    SoundToolkit_AudioObject* second = AudioController_PlayMusic("theme2", 0.5f, 1.0f, 2.0f);
    ASSERT_EQ(second, AudioController_GetCurrentMusic());
    EXPECT_EQ("theme2", scripting_string_to_utf8(AudioObject_get_audioID(AudioController_GetCurrentMusic())));
    // The second track displaces the first at once, without a frame passing.
    EXPECT_EQ(0u, Playing("theme1"));
    AudioController_StopMusic(-1.0f);
    EXPECT_EQ(nullptr, AudioController_GetCurrentMusic());
    const std::vector<SoundRecord> records = SoundRecording_Take();
    // Two plays and one stop: replacing theme1 adds no stop record of its own. The start time
    // checked below is the last argument of PlayMusic.
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(SoundRecord::kPlayMusic, records[1].kind);
    EXPECT_EQ(2.0f, records[1].startTime);
    EXPECT_EQ(SoundRecord::kStopMusic, records[2].kind);
}
} // namespace
