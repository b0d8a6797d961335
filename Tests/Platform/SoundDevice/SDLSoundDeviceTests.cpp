#include "Platform/SoundDevice/SDLSoundDevice.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace
{
class SDLSoundDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver SDL's audio starts with stays for the process.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        char folder[] = "/tmp/vuruz-sound-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Folder = folder;
    }
    void TearDown() override
    {
        unlink((m_Folder + "/device.raw").c_str());
        rmdir(m_Folder.c_str());
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string m_Folder;
};

struct OpenCase
{
    const char* name;
    int startRate, startChannels; // the background start's format; 0 opens nothing there
    int rate, channels;           // what Open asks for
};
const OpenCase kOpenCases[] = {
    {"no background start", -1, -1, 48000, 2},
    {"a start without a format", 0, 0, 48000, 2},
    {"the start's format", 48000, 2, 48000, 2},
    {"another rate", 44100, 2, 48000, 2},
    {"another channel count", 48000, 1, 48000, 2},
};
} // namespace

// The device the background start opened serves an Open of its format; an Open of another format, or
// after a start that opened none, opens its own. Each time the device opens, and a second Open after a
// Close opens again.
TEST_F(SDLSoundDeviceTest, OpenTakesTheBackgroundStartsDeviceOnlyForItsFormat)
{
    setenv("SDL_DISKAUDIOFILE", (m_Folder + "/device.raw").c_str(), 1);
    for (const OpenCase& c : kOpenCases)
    {
        SCOPED_TRACE(c.name);
        SDLSoundDevice device;
        if (c.startRate >= 0)
            device.StartAudioInBackground(c.startRate, c.startChannels);
        ASSERT_TRUE(device.Open(c.rate, c.channels)) << device.GetError();
        EXPECT_TRUE(device.IsOpen());
        EXPECT_EQ("", device.GetError());
        EXPECT_EQ(c.rate, device.GetRate());
        EXPECT_EQ(c.channels, device.GetChannels());
        const float silence[64] = {};
        device.Write(silence, 32);
        device.Close();
        EXPECT_FALSE(device.IsOpen());
        ASSERT_TRUE(device.Open(c.rate, c.channels)) << device.GetError();
        EXPECT_EQ(c.rate, device.GetRate());
    }
}

// A device that cannot open (the disk driver's file in a folder that is not there) fails the same way
// whether the background start tried first or the Open alone did: the same reason, no device.
TEST_F(SDLSoundDeviceTest, ABackgroundOpensFailureIsTheOpensOwn)
{
    setenv("SDL_DISKAUDIOFILE", (m_Folder + "/absent/device.raw").c_str(), 1);
    SDLSoundDevice alone;
    ASSERT_FALSE(alone.Open(48000, 2));
    ASSERT_NE("", alone.GetError());
    for (const OpenCase& c : kOpenCases)
    {
        SCOPED_TRACE(c.name);
        SDLSoundDevice device;
        if (c.startRate >= 0)
            device.StartAudioInBackground(c.startRate, c.startChannels);
        EXPECT_FALSE(device.Open(c.rate, c.channels));
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(alone.GetError(), device.GetError());
    }
}
