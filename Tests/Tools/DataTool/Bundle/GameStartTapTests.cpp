#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// Each level tapped in its first frames after the boot, while its scene loads and its pieces get
// ready (a deal, an entry tween): taps on the middle of the screen and on every touchable piece in
// turn. None of them logs an exception, and the stored solution played after them still clears the
// level, except where those first taps are already moves of the puzzle.
namespace
{
namespace fs = std::filesystem;

// The view in points, as the touch scripts give it.
const double kViewWidth = 375.0;
const double kViewHeight = 812.0;
const int64_t kLastStartTapFrame = 90;
const int64_t kStartTapEvery = 3;

struct Point
{
    double x;
    double y;
};

struct Camera
{
    double x = 0.0;
    double y = 0.0;
    double size = 5.0;
};

bool HasTouchComponent(const rapidjson::Value& object)
{
    if (!object.HasMember("components"))
        return false;
    for (const rapidjson::Value& component : object["components"].GetArray())
    {
        if (!component.HasMember("script"))
            continue;
        const std::string script = component["script"].GetString();
        // The tap targets and the drag pieces of every kind (drag, knob, crank, clock hand).
        for (const char* kind : {"TouchTarget", "Drag", "Knob", "Crank"})
            if (script.find(kind) != std::string::npos)
                return true;
    }
    return false;
}

// The world places of the active touchable pieces, and the main camera.
void CollectPieces(const rapidjson::Value& objects, double parentX, double parentY, double scaleX, double scaleY,
                   std::vector<Point>& pieces, Camera& camera)
{
    for (const rapidjson::Value& object : objects.GetArray())
    {
        if (object.HasMember("active") && !object["active"].GetBool())
            continue;
        double x = parentX, y = parentY, sx = scaleX, sy = scaleY;
        if (object.HasMember("position"))
        {
            x += scaleX * object["position"][0].GetDouble();
            y += scaleY * object["position"][1].GetDouble();
        }
        if (object.HasMember("scale"))
        {
            sx *= object["scale"][0].GetDouble();
            sy *= object["scale"][1].GetDouble();
        }
        const std::string name = object["name"].GetString();
        if (name == "Main Camera")
        {
            camera.x = x;
            camera.y = y;
            for (const rapidjson::Value& component : object["components"].GetArray())
                if (component.HasMember("camera") && component["camera"].HasMember("orthographicSize"))
                    camera.size = component["camera"]["orthographicSize"].GetDouble();
        }
        if (HasTouchComponent(object))
            pieces.push_back({x, y});
        if (object.HasMember("children"))
            CollectPieces(object["children"], x, y, sx, sy, pieces, camera);
    }
}

// The middle of the screen, then every touchable piece inside the view, in view points.
std::vector<Point> TapPoints(int32_t level)
{
    const fs::path scene = fs::path(VURUZ_GAME_CONTENT).parent_path() / "Scenes" / ("Level" + std::to_string(level) + ".json");
    rapidjson::Document document;
    document.Parse(ReadText(scene.string()).c_str());
    std::vector<Point> world;
    Camera camera;
    CollectPieces(document["gameObjects"], 0.0, 0.0, 1.0, 1.0, world, camera);
    std::vector<Point> points = {{kViewWidth / 2, kViewHeight / 2}};
    const double pointsPerUnit = kViewHeight / 2 / camera.size;
    for (const Point& piece : world)
    {
        const Point at{kViewWidth / 2 + (piece.x - camera.x) * pointsPerUnit,
                       kViewHeight / 2 + (piece.y - camera.y) * pointsPerUnit};
        if (at.x >= 0.0 && at.x <= kViewWidth && at.y >= 0.0 && at.y <= kViewHeight)
            points.push_back(at);
    }
    return points;
}

// A tap every few frames from the first, on the points in turn.
std::string StartTaps(const std::vector<Point>& points)
{
    std::string taps;
    char line[96];
    size_t next = 0;
    for (int64_t frame = 1; frame <= kLastStartTapFrame; frame += kStartTapEvery, ++next)
    {
        const Point& at = points[next % points.size()];
        std::snprintf(line, sizeof(line), "%lld 0 began %.1f %.1f\n%lld 0 ended %.1f %.1f\n",
                      static_cast<long long>(frame), at.x, at.y, static_cast<long long>(frame + 1), at.x, at.y);
        taps += line;
    }
    return taps;
}

int64_t FirstTouchFrame(const std::string& script)
{
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            return std::stoll(line);
    return 0;
}

struct StartTapCase
{
    int32_t level;
    // False where a tap in the first frames is already a move (a pick, a dial's step, a wrong
    // answer that deals again, a card turned, a tile moved, an option chosen), after which the
    // stored solution no longer fits.
    bool solutionClearsAfter;
};

std::ostream& operator<<(std::ostream& out, const StartTapCase& c)
{
    return out << "level " << c.level;
}

class GameStartTapTest : public ::testing::TestWithParam<StartTapCase>
{
protected:
    void CheckStartTaps(const StartTapCase& c)
    {
        const std::string solution = ReadText(SolutionPath(c.level, ".touches"));
        ASSERT_GT(FirstTouchFrame(solution), kLastStartTapFrame + 1) << "level " << c.level;
        const std::string touches = StartTaps(TapPoints(c.level)) + solution;
        const std::string path = m_Folder / "start.touches";
        std::ofstream(path) << touches;
        PlaythroughRun run(m_Folder.Path());
        std::string errors;
        const std::string scene = "Level" + std::to_string(c.level);
        ASSERT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
        const int64_t frames = LastTouchFrame(solution) + kFramesAfterLastTouch;
        const PlaythroughRun::Result result = run.Play(path, frames);
        ASSERT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << "level " << c.level << "\n" << touches;
        if (c.solutionClearsAfter)
        {
            EXPECT_EQ("", EndStateFault(c.level, frames, result.output)) << touches;
        }
    }

    TemporaryFolder m_Folder;
};

class GameStartTapSlow : public GameStartTapTest
{
};

const StartTapCase kStartTaps[] = {
    {1, true},   {2, true},   {3, true},   {4, true},   {5, true},   {6, true},   {7, true},   {8, true},
    {9, false},  {10, true},  {11, true},  {12, false}, {13, true},  {14, false},  {15, true},  {16, true},
    {17, true},  {18, true},  {19, false},  {20, false}, {21, false}, {22, true},  {23, true},  {24, true},
    {25, true},  {26, false}, {27, false},  {28, true},  {29, true},  {30, true},  {31, true},  {32, true},
    {33, false}, {34, false}, {35, true},  {36, true},  {37, true},  {38, true},  {39, true},  {40, true},
    {41, true},  {42, true},  {43, true},  {44, true},  {45, false}, {46, true},  {47, true},  {48, true},
    {49, true},  {50, true},  {51, false}, {52, true},  {53, true},
};
// The default run's short form: the deal of cards, the wandering creatures and the drum.
const StartTapCase kShortForm[] = {kStartTaps[2], kStartTaps[4], kStartTaps[38]};
} // namespace

TEST_P(GameStartTapTest, TapsInTheFirstFramesLogNoExceptionAndTheSolutionStillClears)
{
    CheckStartTaps(GetParam());
}

TEST_P(GameStartTapSlow, TapsInTheFirstFramesLogNoExceptionAndTheSolutionStillClears)
{
    CheckStartTaps(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ShortForm, GameStartTapTest, ::testing::ValuesIn(kShortForm));
INSTANTIATE_TEST_SUITE_P(EveryLevel, GameStartTapSlow, ::testing::ValuesIn(kStartTaps));
