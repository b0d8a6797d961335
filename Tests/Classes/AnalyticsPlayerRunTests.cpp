/*
 * Launches the player again and again in one home folder and checks which analytics events come
 * out of each launch. SetUp writes a bundle that points at the loopback server, Launch runs it and
 * gathers the event lines from uploads and archive alike, and Message cuts one event's body out of
 * those lines. The launches are linked by the values file the player leaves under its documents
 * folder, so their order matters: the first finds nothing stored, the second finds the first's
 * values, and the third finds values the test has edited.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <cstdlib>
#include <regex>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

// The player with analytics on against a test server: what each launch in the same HOME reports.
namespace
{
// Gives full paths, not bare names, and skips names that start with a dot, which leaves out "."
// and "..". A folder that cannot be opened gives an empty list, so callers loop over nothing.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    return names;
}

class AnalyticsPlayerRunTest : public PlayerRunFixture
{
protected:
    void SetUp() override
    {
        // The session starts once the test server's configuration has come back, which takes real
        // time: headless frames race through a bound before it, a window's follow the clock.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The replaced text ends with the brace that closes the object around "splashScreen"; the
        // new text keeps that brace and adds "connectSettings" as the next member beside it.
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/TouchLog.json", "\"splashScreen\": false }",
                    "\"splashScreen\": false }, \"connectSettings\": { \"enabled\": true, \"analytics\": true, "
                    "\"configUrl\": \"" + m_Server.URL("/config") + "\", \"eventUrl\": \"" + m_Server.URL("/events") +
                        "\" }");
    }

    // One launch: every event line it uploaded or left in the archive, which is emptied.
    std::string Launch()
    {
        // The server keeps the requests of every launch, so the count taken before the run marks
        // where this launch's own begin.
        const size_t before = m_Server.GetRequests().size();
        const PlayerRunResult run = Run("'" + Bundle() + "' --window -frames 300");
        EXPECT_EQ(0, run.exitCode) << run.output;
        std::string lines;
        const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
        for (size_t i = before; i < requests.size(); ++i)
            if (requests[i].target == "/events")
                lines += requests[i].body;
        // Whether an event was uploaded or still lay in the archive when the player ended is a
        // matter of timing, so both places are read.
        for (const std::string& app : Entries(m_Folder / "Documents/Vuruz"))
            for (const std::string& container : Entries(app + "/Analytics/ArchivedEvents"))
            {
                lines += ReadFileText(container + "/e");
                // An archived container left here would be read again as part of the next launch's
                // events.
                std::system(("rm -rf '" + container + "'").c_str());
            }
        return lines;
    }
    std::string ValuesFile()
    {
        // Returns in the first pass: the file of whichever application folder is listed first, or
        // an empty string when there is none.
        for (const std::string& app : Entries(m_Folder / "Documents/Vuruz"))
            return app + "/Analytics/values";
        return std::string();
    }
    static std::string Message(const std::string& lines, const std::string& type)
    {
        std::smatch match;
        // The match stays on one line and gives the inner object: {"type":"a","msg":{"x":1}}
        // yields {"x":1}. An absent event yields an empty string, which fails the callers'
        // searches.
        if (std::regex_search(lines, match, std::regex("\\{\"type\":\"" + type + "\",\"msg\":(\\{[^\n]*\\})\\}")))
            return match[1];
        return std::string();
    }

    // Built with the fixture, before SetUp asks it for its addresses. Both bodies are two bytes
    // long, as their Content-Length says.
    LoopbackWebServer m_Server{[](const LoopbackRequest& request) {
        if (request.target == "/config")
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    }};
};
} // namespace

TEST_F(AnalyticsPlayerRunTest, TheFirstLaunchReportsItsInstallAndDeviceAndTheNextNeither)
{
    const std::string first = Launch();
    EXPECT_TRUE(std::regex_search(Message(first, "analytics.appStart.v1"), std::regex("^\\{\"previous_sessionid\":0,")))
        << first;
    EXPECT_TRUE(std::regex_search(Message(first, "analytics.appInstall.v1"),
                                  std::regex("^\\{\"vuruz_ver\":\"10\\.42\\.113f1\",\"app_ver\":\"1\\.0\",")))
        << first;
    EXPECT_NE(std::string::npos, Message(first, "analytics.deviceInfo.v1").find("\"device_info_hash\":")) << first;

    const std::string second = Launch();
    // The start event must still be there; without this check, a launch that reported nothing
    // would pass the two checks below.
    EXPECT_NE(std::string::npos, second.find("\"type\":\"analytics.appStart.v1\"")) << second;
    EXPECT_EQ(std::string::npos, second.find("analytics.appInstall.v1")) << second;
    EXPECT_EQ(std::string::npos, second.find("analytics.deviceInfo.v1")) << second;

    // The launch before was of another short version: its version and fingerprint are the stored ones.
    const std::string values = ValuesFile();
    ASSERT_FALSE(values.empty());
    std::string text = ReadFileText(values);
    // The stored version becomes 0.9 while the bundle stays at 1.0, so the third launch must
    // report an update that carries 1.0, and no install.
    text = std::regex_replace(text, std::regex("\"app_ver\":\"[^\"]*\""), "\"app_ver\":\"0.9\"");
    text = std::regex_replace(text, std::regex("\"app_info_hash\":[0-9]+"), "\"app_info_hash\":1");
    WriteFileText(values, text);
    const std::string third = Launch();
    EXPECT_TRUE(std::regex_search(Message(third, "analytics.appUpdate.v1"), std::regex("^\\{\"app_ver\":\"1\\.0\",\"ts\"")))
        << third;
    EXPECT_EQ(std::string::npos, third.find("analytics.appInstall.v1"));
}
