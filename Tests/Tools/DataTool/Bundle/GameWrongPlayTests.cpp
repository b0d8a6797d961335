#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// Each level played wrongly from its own solution: the same touches given to the wrong pieces (the
// view mirrored left for right, or turned upside down for a piece on the middle line), every drag let
// go halfway, in the wrong order (the first two gestures or all of them exchanged, each keeping its
// place in time) or one gesture short. None of them clears its level.
namespace
{
struct Touch
{
    int64_t frame;
    std::string phase;
    double x;
    double y;
};
using Gesture = std::vector<Touch>;

enum class WrongPlay
{
    kMirrored,
    kFlipped,
    kHalfway,
    kFirstTwoSwapped,
    kReversed,
    kLastLeftOut,
};

std::vector<Gesture> Gestures(const std::string& script)
{
    std::vector<Gesture> gestures;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Touch touch;
        int finger = 0;
        fields >> touch.frame >> finger >> touch.phase >> touch.x >> touch.y;
        if (touch.phase == "began" || gestures.empty())
            gestures.emplace_back();
        gestures.back().push_back(touch);
    }
    return gestures;
}

// The gestures in a new order, each moved to start where the one it replaces started.
std::vector<Gesture> InPlaces(const std::vector<Gesture>& gestures, const std::vector<size_t>& order)
{
    std::vector<Gesture> placed;
    for (size_t i = 0; i < order.size(); ++i)
    {
        Gesture gesture = gestures[order[i]];
        const int64_t shift = gestures[i].front().frame - gesture.front().frame;
        for (Touch& touch : gesture)
            touch.frame += shift;
        placed.push_back(gesture);
    }
    return placed;
}

std::vector<Gesture> Played(const std::vector<Gesture>& gestures, WrongPlay play)
{
    std::vector<size_t> order(gestures.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    switch (play)
    {
    case WrongPlay::kMirrored:
    {
        std::vector<Gesture> mirrored = gestures;
        for (Gesture& gesture : mirrored)
            for (Touch& touch : gesture)
                touch.x = 375.0 - touch.x;
        return mirrored;
    }
    case WrongPlay::kFlipped:
    {
        std::vector<Gesture> flipped = gestures;
        for (Gesture& gesture : flipped)
            for (Touch& touch : gesture)
                touch.y = 812.0 - touch.y;
        return flipped;
    }
    case WrongPlay::kHalfway:
    {
        std::vector<Gesture> halfway;
        for (const Gesture& gesture : gestures)
        {
            // The press, the first half of the moves, and the release where the finger then was.
            const size_t moves = gesture.size() - 2;
            Gesture cut(gesture.begin(), gesture.begin() + 1 + moves / 2);
            Touch release = cut.back();
            release.frame = gesture.back().frame;
            release.phase = "ended";
            cut.push_back(release);
            halfway.push_back(cut);
        }
        return halfway;
    }
    case WrongPlay::kFirstTwoSwapped:
        std::swap(order[0], order[1]);
        return InPlaces(gestures, order);
    case WrongPlay::kReversed:
        std::reverse(order.begin(), order.end());
        return InPlaces(gestures, order);
    case WrongPlay::kLastLeftOut:
        break;
    }
    return std::vector<Gesture>(gestures.begin(), gestures.end() - 1);
}

std::string Script(const std::vector<Gesture>& gestures)
{
    std::string script;
    char line[96];
    for (const Gesture& gesture : gestures)
        for (const Touch& touch : gesture)
        {
            std::snprintf(line, sizeof(line), "%lld 0 %s %g %g\n", static_cast<long long>(touch.frame),
                          touch.phase.c_str(), touch.x, touch.y);
            script += line;
        }
    return script;
}

struct WrongPlayCase
{
    int32_t level;
    WrongPlay play;
};

std::ostream& operator<<(std::ostream& out, const WrongPlayCase& c)
{
    return out << "level " << c.level;
}

class GameWrongPlayTest : public ::testing::TestWithParam<WrongPlayCase>
{
protected:
    void CheckNotCleared(const WrongPlayCase& c)
    {
        const std::string solution = ReadText(SolutionPath(c.level, ".touches"));
        const std::vector<Gesture> gestures = Gestures(solution);
        const bool reorders =
            c.play != WrongPlay::kMirrored && c.play != WrongPlay::kFlipped && c.play != WrongPlay::kHalfway;
        ASSERT_GE(gestures.size(), reorders ? 2u : 1u) << "level " << c.level;
        const std::string wrong = Script(Played(gestures, c.play));
        const int64_t frames = std::max(LastTouchFrame(solution), LastTouchFrame(wrong)) + kFramesAfterLastTouch;
        PlaythroughRun run(m_Folder.Path());
        std::string errors;
        const std::string scene = "Level" + std::to_string(c.level);
        ASSERT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
        const std::string touches = run.WriteTouches("wrong.touches", wrong);
        ASSERT_FALSE(touches.empty());
        const PlaythroughRun::Result result = run.Play(touches, frames);
        ASSERT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ("level " + std::to_string(c.level) + " not cleared by frame " + std::to_string(frames) +
                      " (the script's end)",
                  EndStateFault(c.level, frames, result.output))
            << wrong;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << "level " << c.level;
    }

    TemporaryFolder m_Folder;
};

class GameWrongPlaySlow : public GameWrongPlayTest
{
};

using P = WrongPlay;
// One wrong play per level, the first of mirrored, halfway, first two swapped, reversed and one short
// that leaves the level uncleared; level 46 (one tap on the rope in the middle) is played upside down.
const WrongPlayCase kWrongPlays[] = {
    {1, P::kLastLeftOut},  {2, P::kMirrored},  {3, P::kMirrored},  {4, P::kMirrored},     {5, P::kMirrored},
    {6, P::kLastLeftOut},  {7, P::kHalfway},   {8, P::kMirrored},  {9, P::kHalfway},      {10, P::kMirrored},
    {11, P::kMirrored},    {12, P::kMirrored}, {13, P::kMirrored}, {14, P::kMirrored},    {15, P::kMirrored},
    {16, P::kMirrored},    {17, P::kMirrored}, {18, P::kMirrored}, {19, P::kReversed},    {20, P::kMirrored},
    {21, P::kMirrored},    {22, P::kHalfway},  {23, P::kHalfway},  {24, P::kMirrored},    {25, P::kLastLeftOut},
    {26, P::kMirrored},    {27, P::kMirrored}, {28, P::kMirrored}, {29, P::kMirrored},    {30, P::kHalfway},
    {31, P::kMirrored},    {32, P::kMirrored}, {33, P::kMirrored}, {34, P::kMirrored},    {35, P::kHalfway},
    {36, P::kHalfway},     {37, P::kMirrored}, {38, P::kMirrored}, {39, P::kLastLeftOut}, {40, P::kHalfway},
    {41, P::kLastLeftOut}, {42, P::kMirrored}, {43, P::kHalfway},  {44, P::kMirrored},    {45, P::kMirrored},
    {46, P::kFlipped},     {47, P::kMirrored}, {48, P::kHalfway},  {49, P::kHalfway},     {50, P::kReversed},
    {51, P::kMirrored},    {52, P::kReversed}, {53, P::kMirrored},
};
// The default run's short form: a board of pairs, falling crates and the meter's order.
const WrongPlayCase kShortForm[] = {kWrongPlays[2], kWrongPlays[8], kWrongPlays[17]};
} // namespace

TEST_P(GameWrongPlayTest, TheWrongPlayLeavesItsLevelUncleared)
{
    CheckNotCleared(GetParam());
}

TEST_P(GameWrongPlaySlow, TheWrongPlayLeavesItsLevelUncleared)
{
    CheckNotCleared(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ShortForm, GameWrongPlayTest, ::testing::ValuesIn(kShortForm));
INSTANTIATE_TEST_SUITE_P(EveryLevel, GameWrongPlaySlow, ::testing::ValuesIn(kWrongPlays));
