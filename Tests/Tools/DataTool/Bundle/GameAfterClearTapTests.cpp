#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include "Tests/Tools/DataTool/Bundle/GameConsoleFaults.h"
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include "Tests/Tools/DataTool/Bundle/SolutionScripts.h"

// Each level's solution, then a tap on every touchable piece once the level is done: between the
// controller's finish and the clear screen, or, where the clear follows the finish too closely, on the
// clear screen in the half second its leave takes. No tap logs an exception.
namespace
{
namespace fs = std::filesystem;

// The touch view, in points; the camera's height fills its height.
const double kViewWidth = 375.0;
const double kViewHeight = 812.0;
// A clear screen's tap leaves the level after the leave clip's half second.
const int64_t kLeaveFrames = 30;

struct Point
{
    double x = 0;
    double y = 0;
};

// A child's local position turned by its parent's z rotation (the scenes turn only about z).
Point Place(const Point& parent, double degrees, double x, double y)
{
    const double radians = degrees * 3.14159265358979 / 180.0;
    return {parent.x + x * std::cos(radians) - y * std::sin(radians),
            parent.y + x * std::sin(radians) + y * std::cos(radians)};
}

double Number(const rapidjson::Value& object, const char* key, rapidjson::SizeType index, double otherwise)
{
    if (!object.IsObject() || !object.HasMember(key) || !object[key].IsArray() || object[key].Size() <= index)
        return otherwise;
    return object[key][index].GetDouble();
}

struct Camera
{
    bool found = false;
    Point at;
    double halfHeight = 5;
};

struct Piece
{
    std::string path;
    Point at;
};

const char* const kColliders[] = {"boxCollider2D", "circleCollider2D", "capsuleCollider2D", "polygonCollider2D"};

// The scene's camera and its pieces: objects outside canvases with a 2D collider, at its centre.
void Collect(const rapidjson::Value& object, const std::string& parent, const Point& origin, double degrees,
             Camera& camera, std::vector<Piece>& pieces)
{
    if (object.HasMember("rectTransform"))
        return;
    const std::string path = parent.empty() ? object["name"].GetString() : parent + "/" + object["name"].GetString();
    const Point at = Place(origin, degrees, Number(object, "position", 0, 0), Number(object, "position", 1, 0));
    const double turn = degrees + Number(object, "rotation", 2, 0);
    if (object.HasMember("components"))
        for (const rapidjson::Value& component : object["components"].GetArray())
        {
            if (component.HasMember("camera") && !camera.found)
            {
                camera.found = true;
                camera.at = at;
                const rapidjson::Value& settings = component["camera"];
                if (settings.HasMember("orthographicSize"))
                    camera.halfHeight = settings["orthographicSize"].GetDouble();
            }
            for (const char* kind : kColliders)
                if (component.HasMember(kind))
                {
                    const rapidjson::Value& collider = component[kind];
                    pieces.push_back(
                        {path, Place(at, turn, Number(collider, "offset", 0, 0), Number(collider, "offset", 1, 0))});
                }
        }
    if (object.HasMember("children"))
        for (const rapidjson::Value& child : object["children"].GetArray())
            Collect(child, path, at, turn, camera, pieces);
}

// The level's pieces that lie in its view, in touch points.
std::vector<Piece> PiecesOnScreen(int32_t level)
{
    rapidjson::Document scene;
    scene.Parse(ReadText((fs::path(VURUZ_GAME_CONTENT).parent_path() / "Scenes" /
                          ("Level" + std::to_string(level) + ".json"))
                             .string())
                    .c_str());
    Camera camera;
    std::vector<Piece> pieces;
    if (scene.HasParseError())
        return pieces;
    for (const rapidjson::Value& object : scene["gameObjects"].GetArray())
        Collect(object, "", {}, 0, camera, pieces);
    const double scale = kViewHeight / (2 * camera.halfHeight);
    std::vector<Piece> shown;
    for (const Piece& piece : pieces)
    {
        const Point point{kViewWidth / 2 + (piece.at.x - camera.at.x) * scale,
                          kViewHeight / 2 + (piece.at.y - camera.at.y) * scale};
        if (point.x >= 0 && point.x < kViewWidth && point.y >= 0 && point.y < kViewHeight)
            shown.push_back({piece.path, point});
    }
    return shown;
}

class GameAfterClearTapTest : public ::testing::TestWithParam<int32_t>
{
protected:
    void CheckTaps(int32_t level)
    {
        const std::string solution = ReadText(SolutionPath(level, ".touches"));
        StoredFrameHash stored;
        ASSERT_TRUE(ReadStoredFrameHash(SolutionPath(level, ".hash"), stored)) << "level " << level;
        const int64_t last = LastTouchFrame(solution);
        // The taps end just before the clear screen opens, the latest frames that reach only the pieces; a
        // clear too close to the solution's end leaves them the clear screen's leave.
        const int64_t end = stored.frame > last + 3 ? stored.frame : last + kLeaveFrames;
        const size_t perRun = static_cast<size_t>((end - last - 2) / 2);
        const std::vector<Piece> pieces = PiecesOnScreen(level);
        for (size_t first = 0; first < pieces.size(); first += perRun)
        {
            const size_t count = std::min(perRun, pieces.size() - first);
            std::string script = solution;
            std::string tapped;
            char line[96];
            for (size_t i = 0; i < count; ++i)
            {
                const Piece& piece = pieces[first + i];
                const long long began = static_cast<long long>(end - 2 * (count - i));
                std::snprintf(line, sizeof(line), "%lld 0 began %.1f %.1f\n%lld 0 ended %.1f %.1f\n", began,
                              piece.at.x, piece.at.y, began + 1, piece.at.x, piece.at.y);
                script += line;
                tapped += piece.path + " at frame " + std::to_string(began) + "\n";
            }
            Play(level, script, last + kFramesAfterLastTouch, tapped);
        }
    }

    void Play(int32_t level, const std::string& script, int64_t frames, const std::string& tapped)
    {
        PlaythroughRun run(m_Folder / ("run" + std::to_string(m_Runs++)));
        std::string errors;
        const std::string scene = "Level" + std::to_string(level);
        ASSERT_TRUE(run.WriteBundle(scene, {scene}, errors)) << errors;
        const std::string touches = run.Folder() + "/taps.touches";
        std::ofstream(touches) << script;
        const PlaythroughRun::Result result = run.Play(touches, frames);
        ASSERT_EQ(0, result.exitCode) << result.output;
        EXPECT_EQ("", EndStateFault(level, frames, result.output)) << tapped;
        EXPECT_EQ(std::vector<std::string>(), FaultLines(result.output)) << "level " << level << ", taps:\n" << tapped;
    }

    TemporaryFolder m_Folder;
    int m_Runs = 0;
};

class GameAfterClearTapSlow : public GameAfterClearTapTest
{
};

std::vector<int32_t> EveryLevel()
{
    std::vector<int32_t> levels;
    for (int32_t level = 1; level <= kLastLevel; ++level)
        levels.push_back(level);
    return levels;
}
} // namespace

TEST_P(GameAfterClearTapTest, TapsOnThePiecesAfterTheFinishLogNoException)
{
    CheckTaps(GetParam());
}

TEST_P(GameAfterClearTapSlow, TapsOnThePiecesAfterTheFinishLogNoException)
{
    CheckTaps(GetParam());
}

// The default run's short form: a tap target over the whole view, items the controller disables one by
// one, and a level whose clear comes with its last touch, tapped on the clear screen.
INSTANTIATE_TEST_SUITE_P(ShortForm, GameAfterClearTapTest, ::testing::Values(1, 20, 51));
INSTANTIATE_TEST_SUITE_P(EveryLevel, GameAfterClearTapSlow, ::testing::ValuesIn(EveryLevel()));
