/*
 * Checks BuildSoundBank from four sides, mostly on the same three WAVs: the entry table and bytes
 * as SoundBankReader sees them, playback by the audio kit from a range of a larger file, the
 * messages for input it refuses, and the command-line program. The program's output is compared
 * with the bank built in this process, so the layout checks cover both.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/SoundBankWriter.h"

using namespace AudioKitTest;

namespace
{
// Three sounds of different layouts; the odd 8-bit length puts the next entry off a 4-byte boundary.
std::vector<std::vector<uint8_t>> ThreeWavs()
{
    // The expectations further down depend on these values: the frame counts, the rates, and the
    // constant 0.25 that the playback test listens for in the second sound.
    return {MakeWav(Sine(440.0, 0.5, 48000, 1000), 1, 48000, 16, 1), MakeWav(std::vector<float>(301, 0.25f), 1, 22050, 8, 1),
            MakeWav(Sine(100.0, 0.25, 44100, 600), 2, 44100, 32, 3)};
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which then differs from the expected
    // bank instead of stopping the test.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

TEST(SoundBankWriter, EntriesHoldTheWavsInOrderOnFourByteBoundaries)
{
    const std::vector<std::vector<uint8_t>> wavs = ThreeWavs();
    std::vector<uint8_t> bank;
    std::string error;
    ASSERT_TRUE(BuildSoundBank(wavs, bank, error)) << error;
    AudioKitVector<SoundBankReader::Entry> entries;
    ASSERT_EQ(0, SoundBankReader::ReadEntries(bank.data(), bank.size(), entries));
    // The loop indexes entries by the WAV count, so a short table has to stop the test here.
    ASSERT_EQ(wavs.size(), entries.size());
    for (size_t i = 0; i < wavs.size(); ++i)
    {
        EXPECT_EQ(0u, entries[i].offset % 4) << i;
        // Fatal, because the comparison below reads as many bytes from the bank as the WAV has.
        ASSERT_EQ(wavs[i].size(), entries[i].size) << i;
        EXPECT_TRUE(std::equal(wavs[i].begin(), wavs[i].end(), bank.begin() + entries[i].offset)) << i;
    }
}

TEST(SoundBankWriter, TheKitServesEachEntryAsASubSoundOfAResourceRange)
{
    const std::vector<std::vector<uint8_t>> wavs = ThreeWavs();
    std::vector<uint8_t> bank;
    std::string error;
    ASSERT_TRUE(BuildSoundBank(wavs, bank, error)) << error;
    // As a clip's resource: the bank sits at an offset inside a bigger file.
    TempFolder folder;
    const std::string path = folder.File("sounds.resource");
    // With 100 filler bytes before the bank and 50 after it, a reader that ignored fileoffset
    // would meet 0x5A instead of the bank's start.
    std::vector<uint8_t> file(100, 0x5A);
    file.reserve(100 + bank.size() + 50);
    file.insert(file.end(), bank.begin(), bank.end());
    file.insert(file.end(), 50, 0x5A);
    WriteFile(path, file);

    PumpedSystem kit;
    AudioKitCreateSoundInfo info = {};
    info.cbsize = sizeof(info);
    info.fileoffset = 100;
    // The bank alone, without the 50 trailing bytes.
    info.length = unsigned(bank.size());
    FMOD::Sound* container = nullptr;
    ASSERT_EQ(0, kit.system->createSound(path.c_str(), kModeCreateSample, &info, &container));
    int count = 0;
    ASSERT_EQ(0, container->getNumSubSounds(&count));
    // The arrays below hold three expectations each and are indexed up to count.
    ASSERT_EQ(3, count);
    const unsigned frames[] = {1000, 301, 300};  // the last is 600 samples of two channels
    const float rates[] = {48000.0f, 22050.0f, 44100.0f};
    for (int i = 0; i < count; ++i)
    {
        FMOD::Sound* sub = nullptr;
        ASSERT_EQ(0, container->getSubSound(i, &sub));
        unsigned length = 0;
        ASSERT_EQ(0, sub->getLength(&length, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(frames[i], length) << i;
        float frequency = 0.0f;
        ASSERT_EQ(0, sub->getDefaults(&frequency, nullptr, nullptr, nullptr));
        // Exact comparison is fine here, since these whole-number rates are all representable as
        // floats.
        EXPECT_EQ(rates[i], frequency) << i;
    }
    // The second entry is a constant: played at its own rate it comes out as that constant.
    FMOD::Sound* constant = nullptr;
    ASSERT_EQ(0, container->getSubSound(1, &constant));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, constant, false, &channel));
    ASSERT_EQ(0, kit.system->pump(1));
    const std::vector<float> out = kit.Captured();
    // The sound is stored in 8 bits, 256 levels over the range -1 to 1, so one level is 1/128 and
    // the tolerance is a single step.
    EXPECT_NEAR(0.25f, out[200], 1.0f / 128.0f);
}

TEST(SoundBankWriter, RefusesWhatTheKitCannotPlay)
{
    std::vector<uint8_t> wav = MakeWav(std::vector<float>(100, 0.1f), 1, 48000, 16, 1);
    // 100 samples of 16 bits need 200 bytes of data, so the first 60 bytes cannot hold what the
    // header announces.
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 60);
    // Starts with an ID3 tag where a WAV has its RIFF header.
    const std::vector<uint8_t> mp3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB};
    // Entries are counted from zero in the messages: in the second case the good WAV is entry 0
    // and the other data is entry 1.
    const struct
    {
        std::vector<std::vector<uint8_t>> wavs;
        const char* message;
    } cases[] = {
        {{}, "a sound bank needs at least one WAV"},
        {{wav, mp3}, "entry 1 is not a PCM WAV the audio kit can play"},
        {{cut}, "entry 0 is not a PCM WAV the audio kit can play"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bank;
        std::string error;
        EXPECT_FALSE(BuildSoundBank(c.wavs, bank, error));
        EXPECT_EQ(c.message, error);
    }
}

TEST(SoundBankWriter, ProgramWritesTheBankOrNamesTheBadFile)
{
    TempFolder folder;
    const std::vector<std::vector<uint8_t>> wavs = ThreeWavs();
    std::string arguments;
    for (size_t i = 0; i < wavs.size(); ++i)
    {
        const std::string path = folder.File(("s" + std::to_string(i) + ".wav").c_str());
        WriteFile(path, wavs[i]);
        arguments += " " + path;
    }
    const std::string output = folder.File("bank.aksb");
    // Runs a shell command with standard error joined to standard output, reading to the end
    // before pclose collects the status. If popen fails, status is -1, which WIFEXITED does not
    // take for a normal exit, so the result is -1 and matches no expected code.
    auto run = [](const std::string& command, std::string& printed) {
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        char buffer[256];
        printed.clear();
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            printed += buffer;
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string printed;
    ASSERT_EQ(0, run(std::string(VURUZ_DATATOOL_PROGRAM) + " soundbank " + output + arguments, printed)) << printed;
    std::vector<uint8_t> expected;
    std::string error;
    ASSERT_TRUE(BuildSoundBank(wavs, expected, error));
    // Order counts as well as content: the arguments were appended in the order of wavs.
    EXPECT_EQ(expected, ReadBytes(output));

    const std::string missing = folder.File("missing.wav");
    EXPECT_EQ(1, run(std::string(VURUZ_DATATOOL_PROGRAM) + " soundbank " + output + " " + missing, printed));
    EXPECT_EQ("error: cannot read '" + missing + "'\n", printed);
    const std::string text = folder.File("text.wav");
    WriteFile(text, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(1, run(std::string(VURUZ_DATATOOL_PROGRAM) + " soundbank " + output + " " + text, printed));
    // The library names a bad entry by its index, while the program puts the quoted path in its
    // place. The whole output is compared, so an extra line would fail too.
    EXPECT_EQ("error: '" + text + "' is not a PCM WAV the audio kit can play\n", printed);
}
