/*
 * Writes bundles with the data tool, runs the player on them through a shell and hands back its
 * exit code and merged output. Run and RunIn go through RunProgram, which blocks until the program
 * ends, while RunUntilSignalled forks so that it can watch and signal a live one. Both ways take
 * their shell line from CommandLine and read the same output.txt, which a new run overwrites.
 * TextsAfter and BodyWatcherHeights then pick values out of such output.
 */
#include "Tests/Classes/PlayerRunFixture.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include "Tests/Runtime/Utilities/TestFiles.h"

std::vector<std::string> TextsAfter(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> texts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // The prefix may stand anywhere in the line, so whatever a log puts before it is dropped;
        // only its first occurrence counts.
        const size_t at = line.find(prefix);
        if (at != std::string::npos)
            texts.push_back(line.substr(at + prefix.size()));
    }
    return texts;
}

std::vector<std::pair<float, float>> BodyWatcherHeights(const std::string& output)
{
    std::vector<std::pair<float, float>> heights;
    for (const std::string& text : TextsAfter(output, "BodyWatcher: time "))
    {
        float time = 0;
        float y = 0;
        // For a line ending in "BodyWatcher: time 0.5 y 2" the text is "0.5 y 2" and gives (0.5,
        // 2); a line without both numbers is skipped.
        if (std::sscanf(text.c_str(), "%f y %f", &time, &y) == 2)
            heights.emplace_back(time, y);
    }
    return heights;
}

// Only the first occurrence of the field is replaced; passing the same text twice keeps the
// description as it is. A failed assertion leaves this helper alone, not the test body that called
// it.
void PlayerRunFixture::WriteBundle(const std::string& descriptionPath, const std::string& field,
                                   const std::string& replacement)
{
    std::string description;
    ASSERT_TRUE(ReadTestFile(descriptionPath, description));
    const size_t at = description.find(field);
    ASSERT_NE(std::string::npos, at) << description;
    description.replace(at, field.size(), replacement);
    const std::string path = m_Folder / "bundle.json";
    ASSERT_TRUE(WriteTestFile(path, description));
    const std::string errors = m_Folder / "errors.txt";
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " bundle '" + Bundle() + "' '" + path +
                                "' > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    std::string message;
    ReadTestFile(errors, message);
    ASSERT_EQ(0, status) << message;
}

void PlayerRunFixture::WriteGameTables()
{
    ASSERT_TRUE(WriteTestFile(m_Folder / "levels.json",
                              "[{\"sceneName\":\"Level1\",\"levelId\":1,\"chapter\":1,\"musicId\":\"music1\"}]"));
    ASSERT_TRUE(WriteTestFile(m_Folder / "words.json",
                              "[{\"key\":\"1\",\"tc\":\"a#b\",\"sc\":\"a#b\",\"en\":\"First#Cleared\","
                              "\"fr\":\"a#b\",\"de\":\"a#b\",\"ja\":\"a#b\",\"ko\":\"a#b\",\"ru\":\"a#b\","
                              "\"pt\":\"a#b\",\"it\":\"a#b\"}]"));
}

PlayerRunResult PlayerRunFixture::Run(const std::string& arguments) const
{
    return RunProgram(VURUZ_PLAYER_PROGRAM, arguments);
}

PlayerRunResult PlayerRunFixture::RunIn(const std::string& folder, const std::string& arguments) const
{
    return RunProgram(VURUZ_PLAYER_PROGRAM, arguments, folder);
}

// Paths are single-quoted here but the arguments go in raw, so callers quote their own. The output
// file stays in the test's folder even when the run starts elsewhere.
std::string PlayerRunFixture::CommandLine(const std::string& program, const std::string& arguments,
                                         const std::string& folder, bool replaceShell) const
{
    return "cd '" + (folder.empty() ? m_Folder.Path() : folder) + "' && HOME='" + m_Folder.Path() +
           "' VURUZ_LIBRARY_PATH='" + (m_Folder / "Library") + "' VURUZ_CACHES_PATH='" + (m_Folder / "Caches") +
           "' VURUZ_DOCUMENTS_PATH='" + (m_Folder / "Documents") +
           // A test that names no audio driver plays into SDL's silent one, not the machine's speakers.
           "' SDL_AUDIODRIVER=\"${SDL_AUDIODRIVER:-dummy}\" " + (replaceShell ? "exec '" : "'") + program + "' " + arguments + " > '" +
           (m_Folder / "output.txt") + "' 2>&1";
}

PlayerRunResult PlayerRunFixture::RunUntilSignalled(const std::string& arguments, const std::string& ready,
                                                    int signal) const
{
    PlayerRunResult result;
    // With exec the shell turns into the player, so the pid from fork is the player's and the
    // signal reaches it directly.
    const std::string command = CommandLine(VURUZ_PLAYER_PROGRAM, arguments, std::string(), true);
    // An earlier run's output must not pass for this one's.
    std::remove((m_Folder / "output.txt").c_str());
    // The child leaves with _exit so that a failed exec neither runs the test program's exit
    // handlers nor flushes its buffers a second time.
    const pid_t child = ::fork();
    if (child == 0)
    {
        // A test runner may have left either ignored, and the player keeps what it inherits ignored.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline)
    {
        ReadTestFile(m_Folder / "output.txt", result.output);
        if (result.output.find(ready) != std::string::npos)
            break;
        ended = ::waitpid(child, &status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A reaped child's pid may already belong to another process, so only one not yet reaped is
    // signalled; a timeout also comes here.
    if (!ended)
    {
        ::kill(child, signal);
        ::waitpid(child, &status, 0);
    }
    // A player killed by the signal, rather than ending itself on it, gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read again for what the player printed after the signal.
    ReadTestFile(m_Folder / "output.txt", result.output);
    return result;
}

PlayerRunResult PlayerRunFixture::RunProgram(const std::string& program, const std::string& arguments,
                                             const std::string& folder) const
{
    const std::string log = m_Folder / "output.txt";
    const int status = std::system(CommandLine(program, arguments, folder, false).c_str());
    PlayerRunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadTestFile(log, result.output);
    return result;
}
