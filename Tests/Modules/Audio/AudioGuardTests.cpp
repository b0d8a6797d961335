/*
 * Calls audio functions reserved for the main thread from a worker and checks that each logs one
 * message and either changes nothing or returns null. The worker is joined before its results and
 * the log are read.
 */
#include <thread>
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
class AudioGuard : public AudioTest
{
};

TEST_F(AudioGuard, SoundManagerUpdateOffTheMainThreadReportsAndChangesNothing)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    // Holding the loader keeps the non-blocking load pending, so the instance stays in the loading
    // list and its frame counter can be watched.
    GetAudioKitEnvironment().HoldLoader(true);
    SoundManager& sounds = *m_Manager->GetSoundManager();
    const SoundHandle handle = sounds.GetHandle(WriteResource({MakeConstantWav(0.5f, 1, 48000, 4800)})[0], -1,
                                                kModeCreateSample | kModeNonBlocking, 0, nullptr, false);
    SoundHandle::Instance* instance = handle.GetInstance();
    ASSERT_NE(nullptr, instance);
    ASSERT_EQ(0, instance->m_FramesLoading);

    std::thread worker([&sounds] { sounds.Update(); });
    worker.join();
    EXPECT_EQ(1u, m_Log.Count("Function void SoundManager::Update() may only be called from main thread!"));
    EXPECT_EQ(0, instance->m_FramesLoading);
    // The list is circular: the last node's next is the list itself, so the instance is still
    // queued.
    EXPECT_EQ(&sounds.GetLoading(), instance->m_ManagerNode.GetNext());

    // The same call on the main thread counts a frame, which shows that the guard held the counter
    // at 0 before.
    sounds.Update();
    EXPECT_EQ(1, instance->m_FramesLoading);
}

TEST_F(AudioGuard, ChannelAccessOffTheMainThreadYieldsNothing)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    const SoundChannel channel = SoundChannel::Create(SoundHandle(), false);
    ASSERT_NE(nullptr, channel.GetInstance());
    // Starts out non-null, so a null afterwards must come from the worker's call.
    SoundChannelInstance* seen = channel.GetInstance();
    SoundManager* manager = nullptr;
    std::thread worker([&] {
        seen = channel.operator->();
        manager = GetSoundManager();
    });
    worker.join();
    EXPECT_EQ(nullptr, seen);
    EXPECT_EQ(nullptr, manager);
    EXPECT_EQ(1u, m_Log.Count("Function SoundChannelInstance *SoundChannel::operator->() const may only be called "
                              "from main thread!"));
    EXPECT_EQ(1u, m_Log.Count("Function SoundManager *GetSoundManager() may only be called from main thread!"));
    channel->Stop();
}
} // namespace
