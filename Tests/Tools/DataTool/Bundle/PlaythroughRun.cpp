/*
 * Runs the data tool and the player as shell commands and turns the player's log into records. The
 * steps share state through the run's folder: a bundle must be written there before Play can use
 * it, and whichever of the two bundle writers ran last decides what is played. Both writers remove
 * the old bundle first, but nothing here removes Library, so preferences carry over from one Play
 * to the next. The free functions at the end need only the text in Result::output.
 */
#include "Tests/Tools/DataTool/Bundle/PlaythroughRun.h"
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
namespace fs = std::filesystem;

// Every solution is played with this seed, so a level that draws at its start draws the same each run.
const char kSolutionSeed[] = "1";
// These two belong together: AddReport puts the script into a scene, and WriteBundle adds the
// image to the description's list.
const char kReportScript[] = "GameSample.PlaythroughReport";
const char kReportImage[] = "GameSample.dll";

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string ReadText(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// Changes only the first occurrence. Without a match the file is left untouched and the result is
// false.
bool Replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ReadText(path);
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
    return true;
}

// The report's object goes last in the scene's root objects, after the scene's own.
bool AddReport(const std::string& scene)
{
    // A missing scene file also ends up here, because empty text is a parse error.
    rapidjson::Document document;
    document.Parse(ReadText(scene).c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("gameObjects"))
        return false;
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    rapidjson::Value component(rapidjson::kObjectType);
    // StringRef keeps the pointer without copying, which works because kReportScript outlives the
    // document.
    component.AddMember("script", rapidjson::StringRef(kReportScript), allocator);
    rapidjson::Value components(rapidjson::kArrayType);
    // PushBack and AddMember move their argument and leave it null, so each value has to be
    // complete before it goes into its parent.
    components.PushBack(component, allocator);
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember("name", "PlaythroughReport", allocator);
    object.AddMember("components", components, allocator);
    document["gameObjects"].PushBack(object, allocator);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    document.Accept(writer);
    std::ofstream(scene, std::ios::binary) << text.GetString();
    return true;
}

// Keeps the shell from splitting or expanding the text. Nothing inside is escaped, so the text
// must not contain a single quote.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}
} // namespace

PlaythroughRun::PlaythroughRun(std::string folder) : m_Folder(std::move(folder)) {}

// Edits a scratch copy, never the content itself. The copy is made afresh on each call because the
// replacement looks for the original "ChapterMenu" target, which an earlier call would have
// overwritten. As the old bundle goes first, a failed edit cannot leave an earlier bundle to be
// played by mistake.
bool PlaythroughRun::WriteBundle(const std::string& startScene, const std::vector<std::string>& reportedScenes,
                                 std::string& errors)
{
    const std::string content = m_Folder + "/Content";
    fs::remove_all(content);
    fs::remove_all(m_Folder + "/bundle");
    fs::create_directories(m_Folder);
    // VURUZ_GAME_CONTENT is the path of the description file, so its parent is the folder to copy.
    fs::copy(fs::path(VURUZ_GAME_CONTENT).parent_path(), content, fs::copy_options::recursive);
    // With startScene "Level3" the starter's target becomes "Level3". The image goes in front of
    // the existing list, giving ["GameSample.dll", followed by the entries already there.
    if (!Replace(content + "/Scenes/Level0.json", "\"targetScene\": \"ChapterMenu\"",
                 "\"targetScene\": \"" + startScene + "\"") ||
        !Replace(content + "/Game.json", "\"managedImages\": [",
                 std::string("\"managedImages\": [\"") + kReportImage + "\", "))
    {
        errors = "the content's boot starter or image list is not where the copy expects it";
        return false;
    }
    for (const std::string& scene : reportedScenes)
        if (!AddReport(content + "/Scenes/" + scene + ".json"))
        {
            errors = "no scene file " + scene;
            return false;
        }
    return RunDataTool(content + "/Game.json", errors);
}

bool PlaythroughRun::WriteShippedBundle(std::string& errors)
{
    fs::remove_all(m_Folder + "/bundle");
    fs::create_directories(m_Folder);
    return RunDataTool(VURUZ_GAME_CONTENT, errors);
}

// Stdout is dropped and stderr goes to a file that the redirection empties on each run, so the
// text read back belongs to this run. On success `errors` is not changed.
bool PlaythroughRun::RunDataTool(const std::string& description, std::string& errors) const
{
    const std::string errorFile = m_Folder + "/errors.txt";
    const std::string write = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle --generated " +
                              Quoted(m_Folder + "/generated") + " " + Quoted(m_Folder + "/bundle") + " " +
                              Quoted(description) + " > /dev/null 2> " + Quoted(errorFile);
    if (std::system(write.c_str()) == 0)
        return true;
    errors = ReadText(errorFile);
    return false;
}

PlaythroughRun::Result PlaythroughRun::Play(const std::string& touches, int64_t frames, int64_t screenshotFrame,
                                            const std::string& screenshotName, const std::string& playerOptions) const
{
    const std::string log = m_Folder + "/output.txt";
    std::string command = "HOME=" + Quoted(m_Folder) + " VURUZ_LIBRARY_PATH=" + Quoted(m_Folder + "/Library") +
                          " VURUZ_CACHES_PATH=" + Quoted(m_Folder + "/Caches") +
                          " VURUZ_DOCUMENTS_PATH=" + Quoted(m_Folder + "/Documents") + " " +
                          Quoted(VURUZ_PLAYER_PROGRAM) + " " + Quoted(m_Folder + "/bundle") + " -frames " +
                          std::to_string(frames) + " -random-seed " + kSolutionSeed + " -nosound --touches " + Quoted(touches);
    // The other three variables take precedence over LANG in locale lookup, so they are blanked to
    // let LANG decide. Putting them in front works because a shell command may start with any
    // number of assignments.
    if (!m_Locale.empty())
        command = "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=" + Quoted(m_Locale) + " " + command;
    if (screenshotFrame > 0)
        command += " --screenshot " + std::to_string(screenshotFrame) + " " + Quoted(Shot(screenshotName));
    // Left unquoted so that the shell splits the string into separate options.
    if (!playerOptions.empty())
        command += " " + playerOptions;
    // The order matters: 2>&1 after the file redirection sends stderr into the log too, while
    // before it stderr would go to the caller's stdout.
    command += " > " + Quoted(log) + " 2>&1";
    Result result;
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code, so it has to be unpacked; anything but a
    // normal exit becomes -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadText(log);
    return result;
}

std::string PlaythroughRun::PreferencesFile() const
{
    return m_Folder + "/Library/Preferences/PlayerPrefs.prefs";
}

std::string PlaythroughRun::Shot(const std::string& name) const
{
    return m_Folder + "/" + name;
}

// The returned path is in the form Play takes for `touches`. An existing file of the same name is
// overwritten.
std::string PlaythroughRun::WriteTouches(const std::string& name, const std::string& script) const
{
    const std::string path = m_Folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << script;
    return out.good() ? path : std::string();
}

// Collects the matching lines in the order they were printed; other output is skipped, and no
// match gives an empty vector. "level 3 cleared 1 next-unlocked 0 clear-screen 1 frame 420
// clear-text 'Done'" after the prefix becomes {3, true, false, true, 420, "Done"}.
std::vector<LevelEndReport> LevelEndReports(const std::string& output)
{
    static const std::regex line(
        "PlaythroughReport: level (\\d+) cleared ([01]) next-unlocked ([01]) clear-screen ([01]) frame (\\d+) "
        "clear-text '([^'\\n]*)'");
    std::vector<LevelEndReport> reports;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    {
        const std::smatch& m = *it;
        // The groups fill the struct by position, so the pattern and the fields of LevelEndReport
        // must keep the same order.
        reports.push_back({std::stoi(m[1]), m[2] == "1", m[3] == "1", m[4] == "1", std::stoll(m[5]), m[6]});
    }
    return reports;
}

// Works like LevelEndReports, with the same dependence on field order. The texts may be empty, but
// cannot run over a line end.
std::vector<CardReport> CardReports(const std::string& output)
{
    static const std::regex line("PlaythroughReport: card level (\\d+) frame (\\d+) title '([^'\\n]*)' subtitle "
                                 "'([^'\\n]*)' level '([^'\\n]*)'");
    std::vector<CardReport> reports;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    {
        const std::smatch& m = *it;
        reports.push_back({std::stoi(m[1]), std::stoll(m[2]), m[3], m[4], m[5]});
    }
    return reports;
}

// Takes the first line that matches, and the version ends at the first character outside the set:
// "Version: 4.5 Mesa 23.1.0-devel (x)" gives "23.1.0-devel".
std::string MesaVersion(const std::string& output)
{
    static const std::regex version("Version:[^\\n]* Mesa ([0-9][0-9A-Za-z.\\-]*)");
    std::smatch m;
    return std::regex_search(output, m, version) ? m[1].str() : std::string();
}
