/*
 * Runs the data tool's validate command as a separate process and compares its exit status and
 * standard error with literal expected text. A test that needs a fault copies the whole content
 * folder into a temporary one, edits a JSON file there by text replacement or through rapidjson,
 * and validates the copy, so the edits leave the original content alone. Replacements match exact
 * text, indentation included, so a content file laid out differently stops a case from applying,
 * which an assertion reports. Two tests look only at the lines that hold a given text; the others
 * judge the whole output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// vuruzdata validate on the game's content, and on copies with one fault each.
namespace
{
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, not as an error. Replace
// then fails for want of its text, and RemoveObject on the parse.
std::string ReadText(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text has been handed to
    // the system before the validator opens the file. A file already there is overwritten.
    std::ofstream(path, std::ios::binary) << text;
}

// The validator's exit status on the description, with what it printed on standard error. With a
// scratch folder, the validator's TMPDIR is that folder.
int Validate(const std::string& description, const TemporaryFolder& folder, std::string& errors,
             const std::string& scratch = "")
{
    // Lies in the folder itself, beside a copied Content or a scratch folder and not inside them,
    // so that it is not counted as something the validator left behind.
    const std::string errorFile = folder / "errors.txt";
    // The shell runs this line. Single quotes hold a path with spaces together, so a path must
    // contain no single quote. The TMPDIR assignment in front applies to this one command and
    // leaves the test process's own environment as it was.
    const std::string command = (scratch.empty() ? std::string() : "TMPDIR='" + scratch + "' ") +
                                VURUZ_DATATOOL_PROGRAM + " validate '" + description +
                                "' > /dev/null 2> '" + errorFile + "'";
    const int status = std::system(command.c_str());
    errors = ReadText(errorFile);
    // system() gives a wait status, not the exit code: on Linux an exit with 1 comes back as 256,
    // which WEXITSTATUS turns into 1. Without a normal exit the result is -1, which equals neither
    // the 0 nor the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Replaces the first occurrence; the test fails when the text is not there.
void Replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ReadText(path);
    // Later occurrences stay as they are, so a caller gives enough of the surrounding text to
    // reach the one it means.
    const size_t at = text.find(from);
    // A fatal assertion leaves only this function. The test is marked as failed, yet the caller
    // goes on and validates the unchanged file, so a mismatch in the expected message can follow
    // from this failure.
    ASSERT_NE(std::string::npos, at) << from << " in " << path;
    WriteText(path, text.replace(at, from.size(), to));
}

// Takes the top-level game object of that name out of the scene file.
void RemoveObject(const std::string& path, const std::string& name)
{
    rapidjson::Document scene;
    scene.Parse(ReadText(path).c_str());
    ASSERT_FALSE(scene.HasParseError()) << path;
    rapidjson::Value& objects = scene["gameObjects"];
    bool removed = false;
    // The flag has to end the loop at once, because Erase moves the later objects down and lowers
    // End(). With the last of five objects erased, End() falls to index 4 while the loop's step
    // takes the iterator to 5, which the comparison with End() alone would not stop.
    for (auto object = objects.Begin(); object != objects.End() && !removed; ++object)
        if (std::string((*object)["name"].GetString()) == name)
        {
            objects.Erase(object);
            removed = true;
        }
    ASSERT_TRUE(removed) << name << " in " << path;
    rapidjson::StringBuffer buffer;
    // The writer lays the file out with its own indentation, four spaces by default, so a Replace
    // whose text spans lines of the stored layout has to run before this.
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    scene.Accept(writer);
    WriteText(path, buffer.GetString());
}
// One text of a scene file replaced, and what the validator then says.
struct SceneChange
{
    // Names the case in a failure's trace; it takes no part in the check.
    const char* fault;
    // The scene file's name without folder and extension.
    const char* scene;
    // Exact text of the file, line breaks and indentation included. The finish test takes an empty
    // text to mean that the scene stays as it is.
    const char* from;
    const char* to;
    // Compared as a whole, closing line break included; empty where the scene must be accepted.
    const char* message;
};
} // namespace

// The other cases stand on this one: where they compare the validator's whole output, a problem
// already in the content would show up next to the one they make.
TEST(GameContentValidatorTest, TheGameContentHasNoProblems)
{
    TemporaryFolder folder;
    std::string errors;
    EXPECT_EQ(0, Validate(VURUZ_GAME_CONTENT, folder, errors)) << errors;
    EXPECT_EQ("", errors);
}

// A level's piece is on the screen: where its transform, its parents' and a collider's offset put it,
// unless it is stored inactive or parked far off.
TEST(GameContentValidatorTest, APieceOutsideTheCameraViewFailsItNamedWithItsPlace)
{
    // Starts with a space and ends with a line break, so that a case only puts the object and its
    // place in front. The half width decides the first two cases: x = 2.5 is past 2.31 and is
    // reported, x = 2.3 is not.
    const char kView[] = " lies outside the camera's view (x -2.31 to 2.31, y -5 to 5)\n";
    const struct
    {
        const char* fault;
        const char* from;
        const char* to;
        // Owns its text because it is put together from the place and kView at run time; empty
        // means that the piece must be accepted.
        std::string message;
    } kCases[] = {
        {"a sprite off the right edge", "\"name\": \"Mover\",\n   \"position\": [\n    0,",
         "\"name\": \"Mover\",\n   \"position\": [\n    2.5,", std::string("Level1: Mover at (2.5, -2)") + kView},
        {"a sprite just inside the edge", "\"name\": \"Mover\",\n   \"position\": [\n    0,",
         "\"name\": \"Mover\",\n   \"position\": [\n    2.3,", ""},
        {"a collider whose offset takes it off the top", "\"boxCollider2D\": {",
         "\"boxCollider2D\": {\"offset\": [0, 5.5], ", std::string("Level1: Target at (0, 5.5)") + kView},
        {"a child placed off the bottom through its parent", "\"name\": \"Stages\",",
         "\"name\": \"Stages\", \"position\": [0, -6, 0],", std::string("Level1: Stages/One at (0, -6)") + kView},
        {"a hidden child off the screen", "\"name\": \"Stages\",",
         "\"name\": \"Stages\", \"position\": [1, -6, 0], \"active\": false,", ""},
        {"a piece parked far below", "\"name\": \"Mover\",\n   \"position\": [\n    0,\n    -2,",
         "\"name\": \"Mover\",\n   \"position\": [\n    0,\n    -5000,", ""},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.fault);
        TemporaryFolder folder;
        const std::string content = folder / "Content";
        // The whole folder is copied, since the scenes and tables that the validator reads lie
        // beside the description. Each case has its own copy, so that no case sees the change of
        // another.
        fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
        Replace(content + "/Scenes/Level1.json", row.from, row.to);
        std::string errors;
        // The expected message also fixes the expected status: 0 when it is empty, 1 otherwise.
        EXPECT_EQ(row.message.empty() ? 0 : 1, Validate(content + "/Game.json", folder, errors));
        EXPECT_EQ(row.message, errors);
    }
}

// The validator's lines on a copy of the game's content that the change made, those that hold the text
// (so that another level's fault does not hide the one looked for).
std::string LinesOnACopy(const std::function<void(const std::string& content)>& change, const std::string& holding)
{
    TemporaryFolder folder;
    const std::string content = folder / "Content";
    fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
    change(content);
    std::string errors;
    // The exit status is dropped, because a fault elsewhere in the content would change it as
    // well; the caller judges by the lines alone. An empty result therefore means that no line
    // held the text, not that the content passed.
    Validate(content + "/Game.json", folder, errors);
    std::string own;
    std::istringstream lines(errors);
    // getline drops the line break, and it is put back for each line kept, so that the result
    // compares with messages that end in one.
    for (std::string line; std::getline(lines, line);)
        if (line.find(holding) != std::string::npos)
            own += line + "\n";
    return own;
}

// Adds to level 1 a touchable square, "Probe", of that colour at (1.5, 3), and behind or in front of it
// (sorting order -1 or 1) a square "Backdrop" of its own colour at its own place, unless that is null.
void AddProbe(const std::string& path, const char* probeColour, const char* backdrop)
{
    rapidjson::Document scene;
    scene.Parse(ReadText(path).c_str());
    ASSERT_FALSE(scene.HasParseError()) << path;
    auto& allocator = scene.GetAllocator();
    // Both additions to the asset lists and those to the objects go through here as JSON text. A
    // failed assertion inside leaves only the lambda, and AddProbe goes on to write the scene
    // without that entry.
    auto add = [&](const char* member, const std::string& json) {
        rapidjson::Document value(&allocator);
        value.Parse(json.c_str());
        ASSERT_FALSE(value.HasParseError()) << json;
        // The member must already be an array in the scene, as neither the lookup nor PushBack
        // creates one. The deep copy gives the array a value that does not depend on the temporary
        // document.
        scene[member].PushBack(rapidjson::Value(value, allocator), allocator);
    };
    add("textures", R"({"name": "ProbeImage", "image": "Generated/Images/square.png"})");
    add("sprites", R"({"name": "Probe", "texture": "ProbeImage"})");
    // The colour goes in as JSON text. The box reaches 0.32 to each side of its centre, from 1.18
    // to 1.82 across and from 2.68 to 3.32 up, which is inside the camera's view, so the check on
    // that adds no line about the probe.
    add("gameObjects", std::string(R"({"name": "Probe", "position": [1.5, 3, 0], "components": [)") +
                           R"({"spriteRenderer": {"sprite": "Probe", "color": )" + probeColour + "}}," +
                           R"({"boxCollider2D": {"size": [0.64, 0.64]}}]})");
    // The text is spliced in after the name, so it must be a list of JSON members without the
    // outer braces.
    if (backdrop != nullptr)
        add("gameObjects", std::string(R"({"name": "Backdrop", )") + backdrop + "}");
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    scene.Accept(writer);
    WriteText(path, buffer.GetString());
}

// A touchable piece is drawn apart from what is behind its centre: the sprite drawn before it there, else
// the black a level clears to; colours apart in hue pass though their luminance is alike.
TEST(GameContentValidatorTest, APieceThatHardlyStandsOutFromWhatIsBehindItFailsIt)
{
    // Light grey at the probe's own place, one sorting step below it. It draws the same sprite but
    // has no collider, so it is not a touchable piece itself.
    const char kWhiteBehind[] = R"("position": [1.5, 3, 0], "components": [{"spriteRenderer": {"sprite": "Probe", )"
                                R"("color": [0.9, 0.9, 0.9, 1], "sortingOrder": -1}}])";
    // The expected ratios agree with the WCAG contrast formula, (lighter + 0.05) / (darker + 0.05)
    // over relative luminance. White has 1 and the 0.9 grey about 0.787, so 1.05 / 0.837 gives
    // 1.25; the dark grey has about 0.0137, so 0.0637 / 0.05 gives 1.27.
    const struct
    {
        const char* fault;
        const char* probe;
        const char* backdrop;
        const char* message;
    } kCases[] = {
        {"dark grey on the black", "[0.12, 0.12, 0.14, 1]", nullptr,
         "Level1: Probe (0.12, 0.12, 0.14) hardly stands out from the black behind it (0, 0, 0): contrast 1.27:1\n"},
        {"white on the black", "[1, 1, 1, 1]", nullptr, ""},
        {"white on a light backdrop", "[1, 1, 1, 1]", kWhiteBehind,
         "Level1: Probe (1, 1, 1) hardly stands out from Backdrop behind it (0.9, 0.9, 0.9): contrast 1.25:1\n"},
        {"white under a light sprite drawn over it", "[1, 1, 1, 1]",
         R"("position": [1.5, 3, 0], "components": [{"spriteRenderer": {"sprite": "Probe", "color": [0.9, 0.9, 0.9, 1], )"
         R"("sortingOrder": 1}}])",
         ""},
        {"white beside a light backdrop", "[1, 1, 1, 1]",
         R"("position": [0.5, 3, 0], "components": [{"spriteRenderer": {"sprite": "Probe", "color": [0.9, 0.9, 0.9, 1], )"
         R"("sortingOrder": -1}}])",
         ""},
        {"red on a green of like luminance", "[1, 0, 0, 1]",
         R"("position": [1.5, 3, 0], "components": [{"spriteRenderer": {"sprite": "Probe", "color": [0, 0.6, 0, 1], )"
         R"("sortingOrder": -1}}])",
         ""},
    };
    // Hue decides the last case: the red has a luminance of about 0.213 and the green about 0.228,
    // a ratio of 1.06 and so lower than both that fail, yet it must pass. In the case before it
    // the backdrop's centre is a whole unit to the left, which must leave the black as what lies
    // behind the probe's centre.
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.fault);
        const auto add = [&](const std::string& content) { AddProbe(content + "/Scenes/Level1.json", row.probe, row.backdrop); };
        // Only lines with the probe's name count, so a complaint about the backdrop alone does not
        // enter the comparison.
        EXPECT_EQ(row.message, LinesOnACopy(add, "Probe"));
    }
}

// What a level's finish touches is stored as the finish expects it: its behaviour lists hold the pieces'
// input, what it shows is hidden and what it plays waits; and a piece is touched where it is drawn.
// Only the changed scene's lines count, so that another level's fault does not hide this one.
TEST(GameContentValidatorTest, AFinishOrColliderStoredAgainstTheLevelFailsItNamedWithItsSceneAndObject)
{
    // Two of the changes mark how far the rule goes and expect no line: a behaviour list may hold
    // a piece's collider instead of its touch component, and an input gate may hold the touch
    // component instead of the collider. The 1.2 offset takes Item0's box off the centre of its
    // sprite, which works for a box less than 2.4 wide.
    const SceneChange kCases[] = {
        {"the scene as it is", "Level20", "", "", ""},
        {"a disable list holds no piece's input", "Level20", "\"Item0:TouchTarget\"", "\"Flow:LevelManager\"",
         "Level20: Puzzle (LvlPointedItem) 'itemButtons' holds 'Flow:LevelManager', which is no touch component or "
         "piece script of the level\n"},
        {"a behaviour list of the pieces' colliders", "Level33", "\"Pot0:TouchTarget\"", "\"Pot0:Collider2D\"", ""},
        {"an input gate left on a placeholder", "Level52", "\"Lever:Collider2D\"", "\"Blocker:EmptyComponent\"",
         "Level52: Puzzle (TimingBarLevel) 'blocker' holds 'Blocker:EmptyComponent', which is no touch component or "
         "piece script of the level\n"},
        {"an input gate on a piece's touch component", "Level52", "\"Lever:Collider2D\"", "\"Lever:TouchTarget\"", ""},
        {"a collider off its sprite", "Level20", "\"boxCollider2D\": {\n      \"size\"",
         "\"boxCollider2D\": {\"offset\": [1.2, 0],\n      \"size\"",
         "Level20: Item0's collider does not cover the centre of its sprite Level20Ball (0, 0)\n"},
        {"a finish object shown from the start", "Level33", "   ],\n   \"active\": false\n  },\n  {\n   \"name\": \"TargetAnimators1\"",
         "   ]\n  },\n  {\n   \"name\": \"TargetAnimators1\"",
         "Level33: Puzzle (RandomOrderLevel) shows 'DoneObject' at its finish, which is active and drawn from the "
         "start\n"},
        {"a played splash that plays on awake", "Level37", "\"playOnAwake\": false", "\"playOnAwake\": true",
         "Level37: Puzzle (SumToTargetLevel) plays 'PourOne', whose particle system plays on awake, before that\n"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.fault);
        const auto change = [&](const std::string& content) {
            // The first case has no text to look for and runs on an untouched copy, which shows
            // that Level20 gives no line before other cases change it.
            if (*row.from != '\0')
                Replace(content + "/Scenes/" + row.scene + ".json", row.from, row.to);
        };
        // The colon closes the scene's name, so that a line of another scene is not taken for
        // Level20's merely because it mentions a sprite such as Level20Ball.
        EXPECT_EQ(row.message, LinesOnACopy(change, std::string(row.scene) + ":"));
    }
}

// The problem must be the first line of the output, and only the bundle command's error may
// follow. A change that brings on a second problem therefore fails its case even when the expected
// one is there too.
TEST(GameContentValidatorTest, OneFaultFailsItAndIsNamedWithItsSceneAndObject)
{
    const struct
    {
        const char* fault;
        // A function and not a pair of texts, since some cases take an object out of the scene and
        // one makes two replacements in a fixed order.
        std::function<void(const std::string& content)> make;
        // Without the closing line break, which the loop adds.
        const char* message;
    } kCases[] = {
        {"an object a controller names is gone",
         [](const std::string& content) { RemoveObject(content + "/Scenes/Level2.json", "WeightHeavy"); },
         "Level2: Puzzle (BalanceScaleLevel) names the object 'WeightHeavy' (heavy weight), which the scene lacks"},
        {"a piece a slot level names is gone",
         [](const std::string& content) { RemoveObject(content + "/Scenes/Level22.json", "PieceSun"); },
         "Level22: Puzzle (LvlSlotFit4) names the object 'PieceSun' (piece 1), which the scene lacks"},
        {"a tween id is not on any tween",
         [](const std::string& content)
         { Replace(content + "/Scenes/Level15.json", "\"id\": \"LineUpGlow\"", "\"id\": \"Other\""); },
         "Level15: Puzzle (LvlLineUp) names the tween id 'LineUpGlow' (tween id one), which the scene lacks"},
        {"a material property is on none of the scene's materials",
         [](const std::string& content)
         { Replace(content + "/Scenes/TwoKnobFocus.json", "\"_BlurB\": 1", "\"_Other\": 1"); },
         "TwoKnobFocus: Puzzle (TwoKnobFocusLevel) names the material property '_BlurB' (effect property B), which "
         "the scene lacks"},
        {"a reference is left out",
         [](const std::string& content) { Replace(content + "/Scenes/Level1.json", "\"moving\": \"Mover\",", ""); },
         "Level1: Puzzle (TapCountLevel) leaves its reference 'moving' unset"},
        {"a reference names no object",
         [](const std::string& content)
         { Replace(content + "/Scenes/Level1.json", "\"moving\": \"Mover\"", "\"moving\": \"Nowhere\""); },
         "Level1: Puzzle (TapCountLevel) sets its reference 'moving' to the object 'Nowhere', which the scene lacks"},
        {"a wired call names no method",
         [](const std::string& content)
         { Replace(content + "/Scenes/Level1.json", "\"m_MethodName\": \"Tap\"", "\"m_MethodName\": \"Tapp\""); },
         "Level1: Target calls Puzzle:TapCountLevel.Tapp, which its class lacks"},
        {"a tap target is named after the operation it calls",
         [](const std::string& content) {
             // The position line in the match ties it to a game object, as another kind of entry
             // in the scene could have the same name.
             Replace(content + "/Scenes/Level13.json", "\"name\": \"Frog\",\n   \"position\"",
                     "\"name\": \"ButtonOnInput\",\n   \"position\"");
         },
         "Level13: ButtonOnInput is a tap target named after LvlEchoSequence.OnInput, which it calls"},
        {"a tap makes the report a piece makes",
         [](const std::string& content) {
             // Target and method are matched together, so that the call rewired is the one to
             // SunLeft's own card and not an earlier call of another piece's Tap.
             Replace(content + "/Scenes/Level3.json",
                     "\"m_Target\": \"SunLeft:MatchCard\",\n          \"m_MethodName\": \"Tap\"",
                     "\"m_Target\": \"Puzzle:BoardClearLevel\",\n          \"m_MethodName\": \"BoardCleared\"");
         },
         "Level3: SunLeft calls BoardClearLevel.BoardCleared from a tap, which a piece of the level makes"},
        {"no piece reaches the level's controller",
         [](const std::string& content) { RemoveObject(content + "/Scenes/Level35.json", "Curtain"); },
         "Level35: no piece reaches SimpleWinLevel (on Puzzle)"},
        {"a translation row has one part",
         [](const std::string& content)
         { Replace(content + "/Tables/AllTranslation.json", "\"en\": \"Puzzle 7#Solved!\"", "\"en\": \"Puzzle 7\""); },
         "AllTranslation: row \"7\" column en is not \"title#clear text\": 'Puzzle 7'"},
        {"a numbered translation row is out of its place",
         [](const std::string& content) {
             // This has to come first, as it frees the key 119 for row 118 to take. The other way
             // round two rows would hold 119 for a moment, and Replace, which takes the first,
             // would rename the wrong one.
             Replace(content + "/Tables/AllTranslation.json", "{\"key\": \"119\"", "{\"key\": \"spare\"");
             // The row keeps its place in the table, so the key 119 is now found at place 118.
             Replace(content + "/Tables/AllTranslation.json", "{\"key\": \"118\"", "{\"key\": \"119\"");
         },
         "AllTranslation: row \"119\" sits at place 118"},
        {"a label's text takes more lines than its height holds",
         [](const std::string& content)
         {
             // Only the English text grows, so the message names (en). Wrapped to two lines it
             // comes to 187 px, over the label's 100 px.
             Replace(content + "/Tables/AllTranslation.json", "\"en\": \"Little Puzzles\"",
                     "\"en\": \"Little Puzzles for a Long and Quiet Afternoon\"");
         },
         "ChapterMenu: Canvas/Title: 'Little Puzzles for a Long and Quiet Afternoon' (en) does not fit: 2 line(s), "
         "187 px high, in 800 x 100 px"},
        {"a word is wider than its label",
         [](const std::string& content)
         { Replace(content + "/Tables/AllTranslation.json", "\"de\": \"Zur\u00fcck\"", "\"de\": \"Zur\u00fcckzurvorherigenseite\""); },
         "LevelSelect: Canvas/BackButton/Label: 'Zur\u00fcckzurvorherigenseite' (de) does not fit: a word is cut, 3 line(s), 124 px "
         "high, in 160 x 60 px"},
        {"a label shows a row of parts whole",
         [](const std::string& content)
         { Replace(content + "/Tables/AllTranslation.json", "\"en\": \"Back\"", "\"en\": \"Back#Home\""); },
         "LevelSelect: Canvas/BackButton/Label: shows row \"menu_back\" whole, part mark and all: 'Back#Home' (en)"},
        {"a text a script puts on its label takes more lines than the label holds",
         [](const std::string& content)
         {
             // The message names the row as well as the label here, and the four lines come to 186
             // px against a height of 160 px.
             Replace(content + "/Tables/AllTranslation.json", "\"en\": \"The new chapter opens once more.\"",
                     "\"en\": \"The new chapter opens once more, and once more, and once more, and once more, "
                     "and once more, and once more.\"");
         },
         "ChapterMenu: Canvas/Settings/Dialog/Label (row \"122\"): 'The new chapter opens once more, and once more, "
         "and once more, and once more, and once more, and once more.' (en) does not fit: 4 line(s), 186 px high, "
         "in 540 x 160 px"},
        {"a label its script fills keeps the placeholder until then",
         [](const std::string& content) { Replace(content + "/Scenes/LevelCard.json", "\"m_Text\": \"\"", "\"m_Text\": \"-\""); },
         "LevelCard: Canvas/ChapterTitle: keeps the placeholder \"-\" until its script fills it"},
        {"a row comes after the last level",
         [](const std::string& content)
         {
             // The closing bracket in the match pins it to the table's last row; without it, an
             // earlier row with the same ending would be met first.
             Replace(content + "/Tables/AllPictureData.json", "\"chapter4_music\"}\n]",
                     "\"chapter4_music\"},\n  {\"sceneName\": \"LevelCard\", \"levelId\": 54, \"chapter\": 4}\n]");
         },
         "AllPictureData: row of level 54 comes after level 53's"},
        {"two rows share a scene",
         [](const std::string& content) {
             // The closing quote keeps names such as Level30 from matching. The message is then
             // about level 3's row, not about the row that held Level2 before.
             Replace(content + "/Tables/AllPictureData.json", "\"sceneName\": \"Level3\"", "\"sceneName\": \"Level2\"");
         },
         "AllPictureData: row of level 3 names the scene Level2 another row has"},
    };
    for (const auto& row : kCases)
    {
        TemporaryFolder folder;
        const std::string content = folder / "Content";
        fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
        row.make(content);
        std::string errors;
        EXPECT_EQ(1, Validate(content + "/Game.json", folder, errors)) << row.fault << "\n" << errors;
        // The bundle is checked whatever the game's checks found: a fault it cannot build (a
        // reference to a missing object) is told once more after the problem, as that command tells it.
        const std::string problem = std::string(row.message) + "\n";
        // substr throws when its start lies past the end, so output shorter than the problem gives
        // an empty rest here and is left to fail the next comparison.
        const std::string after = errors.size() > problem.size() ? errors.substr(problem.size()) : std::string();
        EXPECT_EQ(problem, errors.substr(0, problem.size())) << row.fault;
        // Allows at most one further line: it starts with the error prefix, and its first line
        // break is its last character.
        EXPECT_TRUE(after.empty() || (after.compare(0, 7, "error: ") == 0 && after.find('\n') == after.size() - 1))
            << row.fault << "\n" << errors;
    }
}

// Content the bundle command refuses is refused with that command's message, and the bundle it was
// built into for the check is gone.
TEST(GameContentValidatorTest, WhatTheBundleCommandRefusesFailsItWithTheSameMessage)
{
    // The paths in the messages count from 0, so gameObjects[3] holds only while three objects
    // stand before the one with TapCountLevel in Level1. Putting another in ahead of it changes
    // two of the expected messages.
    const SceneChange kCases[] = {
        {"a field of the wrong type", "Level1", "\"levelId\": 1,", "\"levelId\": \"1\",",
         "error: Scenes/Level1.json:$.gameObjects[3].components[0].fields.levelId: expected an integer from "
         "-2147483648 to 2147483647\n"},
        {"a field the script lacks", "Level1", "\"levelId\": 1,", "\"levelNumber\": 1,",
         "error: Scenes/Level1.json:$.gameObjects[3].components[0].fields.levelNumber: no serialized field of that "
         "name in TapCountLevel\n"},
        {"an image the tool cannot draw", "Level7", "Generated/Images/square.png", "Generated/Images/nosuch.png",
         "error: Generated/Images/nosuch.png: the tool draws no image of that name, and there is no "
         "Pictures/nosuch.json\n"},
        {"a material over a texture the scene lacks", "Level21", "\"texture\": \"SplashDot\"",
         "\"texture\": \"SplashDots\"",
         "error: Scenes/Level21.json:$.materials[0].textures._MainTex.texture: no texture 'SplashDots' in the scene\n"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.fault);
        TemporaryFolder folder;
        const std::string content = folder / "Content";
        fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
        Replace(content + "/Scenes/" + row.scene + ".json", row.from, row.to);
        const std::string scratch = folder / "scratch";
        // The folder must exist and be empty before the run, as the check afterwards counts
        // whatever is in it.
        fs::create_directory(scratch);
        std::string errors;
        EXPECT_EQ(1, Validate(content + "/Game.json", folder, errors, scratch));
        // The whole output is compared, so for these faults the error has to stand alone, with no
        // line from the game's checks before it.
        EXPECT_EQ(row.message, errors);
        EXPECT_TRUE(fs::is_empty(scratch));
    }

    // The sound content builds, and leaves nothing behind either.
    TemporaryFolder folder;
    const std::string scratch = folder / "scratch";
    fs::create_directory(scratch);
    std::string errors;
    // Runs on the content where it lies, since nothing is changed. The status matters beside the
    // empty folder, because a run that ended before building anything could leave the folder empty
    // as well.
    EXPECT_EQ(0, Validate(VURUZ_GAME_CONTENT, folder, errors, scratch)) << errors;
    EXPECT_TRUE(fs::is_empty(scratch));
}
