/*
 * Drives EventContainer through real files in a temporary folder. Lines and header texts are saved
 * into a directory named after the id and a hash of the session header, then loaded back by that
 * name through a scratch buffer the caller supplies. The tests look at the single-letter files as
 * well as the loaded fields, so they pin the stored form along with the round trip. Later tests
 * cover absent files, a failing save and the order of ids in a folder that already holds
 * containers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xxhash.h>
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
class EventContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = NewTemporaryFolder("containers");
        ASSERT_FALSE(m_Folder.empty());
        m_Container.SetFolder(m_Folder.c_str());
    }
    std::string File(const EventContainer& container, const char* name)
    {
        return ReadFileText(container.PathOf(name).c_str());
    }
    // A directory with the given files, loaded into a fresh container.
    bool LoadFiles(EventContainer& into, const std::string& name, const std::string& lines, uint32_t scratchSize = 2048)
    {
        const std::string directory = m_Folder + "/" + name;
        // Repeated calls with one name find the directory already there; the writes below then
        // truncate the earlier files.
        mkdir(directory.c_str(), 0755);
        WriteFileText(directory + "/e", lines);
        // The header file lets the load succeed whatever the lines hold, even when none can be
        // parsed.
        WriteFileText(directory + "/s", "{\"h\":1}");
        into.SetFolder(m_Folder.c_str());
        std::string scratch(scratchSize, '\0');
        return into.Load(name.c_str(), &scratch[0], scratchSize);
    }

    std::string m_Folder;
    EventContainer m_Container;
};

TEST_F(EventContainerTest, SaveWritesEveryFileAndLoadReadsThemBack)
{
    m_Container.m_SessionHeader = "{\"appid\":\"a\"}";
    m_Container.m_GroupText = "2";
    m_Container.m_WriteHeaderFiles = true;
    m_Container.AddLine("{\"a\":1}", 0);
    m_Container.AddLine("{\"b\":2}", 5);
    ASSERT_TRUE(m_Container.Save());
    EXPECT_FALSE(m_Container.m_Dirty);

    char hash[16];
    // The 13 bytes hashed are the header text without its terminator, so the directory name
    // changes with the header.
    std::snprintf(hash, sizeof(hash), ".%08x", XXH32("{\"appid\":\"a\"}", 13, 0x8F37154Bu));
    const std::string name = m_Container.GetName().c_str();
    EXPECT_EQ(std::to_string(m_Container.m_Id) + hash, name);
    // A line with flags 0 is stored bare, while nonzero flags go in front as a decimal number in
    // parentheses.
    EXPECT_EQ("{\"a\":1}\n(5){\"b\":2}\n", File(m_Container, "e"));
    EXPECT_EQ("{\"appid\":\"a\"}", File(m_Container, "s"));
    EXPECT_EQ("2", File(m_Container, "g"));
    EXPECT_EQ("2", File(m_Container, "c"));
    // A plain save at position 0 leaves no position file, and the load below takes its absence as
    // position 0.
    EXPECT_EQ("<missing>", File(m_Container, "p"));
    EXPECT_EQ("<missing>", File(m_Container, "e.tmp"));

    EventContainer read;
    read.SetFolder(m_Folder.c_str());
    char scratch[2048];
    ASSERT_TRUE(read.Load(name.c_str(), scratch, sizeof(scratch)));
    ASSERT_EQ(2u, read.GetLineCount());
    EXPECT_STREQ("{\"b\":2}", read.GetLines()[1].c_str());
    EXPECT_EQ(5u, read.GetLineFlags()[1]);
    EXPECT_EQ(0u, read.GetLineFlags()[0]);
    EXPECT_EQ(1u, read.m_FlaggedCount);
    EXPECT_EQ(m_Container.m_Id, read.m_Id);
    EXPECT_EQ(0u, read.m_Position);
    EXPECT_STREQ("2", read.m_GroupText.c_str());
    EXPECT_STREQ("{\"appid\":\"a\"}", read.m_SessionHeader.c_str());

    // SavePosition on its own is enough for the next load to resume at 1; the container is not
    // saved again.
    read.m_Position = 1;
    ASSERT_TRUE(read.SavePosition());
    EventContainer again;
    again.SetFolder(m_Folder.c_str());
    ASSERT_TRUE(again.Load(name.c_str(), scratch, sizeof(scratch)));
    EXPECT_EQ(1u, again.m_Position);
}

TEST_F(EventContainerTest, LinesAreParsedWhateverThePiecesTheyArriveIn)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::string, uint32_t>> lines;
        uint32_t flagged;
    };
    // Blank lines vanish and a last line without a newline still counts. A prefix is taken as
    // flags only with digits and a closing parenthesis, so "(x){}", "(5{}" and "()a" stay text.
    // "(2)" gives an empty line with flags 2 yet a flagged count of 0, so that count is not simply
    // the number of nonzero flags.
    const Case cases[] = {
        {"(5){\"x\":1}\n", {{"{\"x\":1}", 5}}, 1},
        {"{\"x\":1}\n{\"y\":2}", {{"{\"x\":1}", 0}}, 0},
        {"\n\n{\"x\":1}\n\n", {{"{\"x\":1}", 0}}, 0},
        {"(x){}\n(5{}\n()a\n(2)\n", {{"(x){}", 0}, {"(5{}", 0}, {"()a", 0}, {"", 2}}, 0},
    };
    for (const Case& c : cases)
    {
        // With one byte per read, "(5)" arrives in three pieces, so the parser has to carry a
        // half-read prefix or line over to the next read.
        for (uint32_t scratchSize : {2048u, 3u, 1u})
        {
            SCOPED_TRACE(std::string(c.text) + " in pieces of " + std::to_string(scratchSize));
            EventContainer read;
            ASSERT_TRUE(LoadFiles(read, "100000.0000abcd", c.text, scratchSize));
            ASSERT_EQ(c.lines.size(), read.GetLineCount());
            for (size_t i = 0; i < c.lines.size(); ++i)
            {
                EXPECT_EQ(c.lines[i].first, read.GetLines()[i].c_str());
                EXPECT_EQ(c.lines[i].second, read.GetLineFlags()[i]);
            }
            EXPECT_EQ(c.flagged, read.m_FlaggedCount);
            EXPECT_EQ(100000u, read.m_Id);
        }
    }
}

TEST_F(EventContainerTest, ALoadNeedsLinesOrAHeader)
{
    char scratch[64];
    EventContainer read;
    read.SetFolder(m_Folder.c_str());
    EXPECT_FALSE(read.Load("1.00000000", scratch, sizeof(scratch)));
    mkdir((m_Folder + "/2.00000000").c_str(), 0755);
    WriteFileText(m_Folder + "/2.00000000/s", "{}");
    EXPECT_TRUE(read.Load("2.00000000", scratch, sizeof(scratch)));
    EXPECT_EQ(0u, read.GetLineCount());
    WriteFileText(m_Folder + "/2.00000000/e", "{}\n");
    // Without a scratch buffer the lines cannot be read, so the count stays 0 although the file
    // has one; the header still makes the load succeed.
    EXPECT_TRUE(read.Load("2.00000000", nullptr, 0));
    EXPECT_EQ(0u, read.GetLineCount());
}

TEST_F(EventContainerTest, AFailedSaveKeepsTheContainerDirty)
{
    // A regular file in the folder's place means that no container directory can be created below
    // it.
    WriteFileText(m_Folder + "/blocked", "a file where the folder should be");
    m_Container.SetFolder((m_Folder + "/blocked").c_str());
    m_Container.AddLine("{}", 0);
    EXPECT_FALSE(m_Container.Save());
    EXPECT_TRUE(m_Container.m_Dirty);
}

TEST_F(EventContainerTest, ANameTakenByAnEarlierRunIsNotOverwritten)
{
    m_Container.m_SessionHeader = "{}";
    m_Container.AddLine("{\"first\":1}", 0);
    ASSERT_TRUE(m_Container.Save());
    // A later run restarts the counter: the same second gives the same id.
    EventContainer later;
    later.SetFolder(m_Folder.c_str());
    later.m_SessionHeader = "{}";
    // Same id and same header text give the same name, so the save has to move to a higher id to
    // leave the first container's files alone.
    later.m_Id = m_Container.m_Id;
    later.AddLine("{\"second\":1}", 0);
    ASSERT_TRUE(later.Save());
    EXPECT_NE(m_Container.GetName(), later.GetName());
    EXPECT_GT(later.m_Id, m_Container.m_Id);
    EXPECT_EQ("{\"first\":1}\n", File(m_Container, "e"));
}

TEST_F(EventContainerTest, ANewContainerSortsAfterAnEarlierRunsLaterOnes)
{
    // An earlier run in this same second got further with its counter than this run has.
    const uint64_t stored = EventContainer::NextId() + 40;
    // The directory is empty; its name alone has to push the new container's id above the stored
    // one.
    mkdir((m_Folder + "/" + std::to_string(stored) + ".00000000").c_str(), 0755);
    m_Container.m_SessionHeader = "{}";
    m_Container.AddLine("{\"later\":1}", 0);
    ASSERT_TRUE(m_Container.Save());
    EXPECT_GT(EventContainer::IdOfName(m_Container.GetName()), stored);
    // The shared counter must move past the raised id too, or the next container would sort before
    // this one.
    EXPECT_GT(EventContainer::NextId(), EventContainer::IdOfName(m_Container.GetName()));
}

TEST_F(EventContainerTest, IdsSortByCreationAndStayApart)
{
    const uint64_t first = EventContainer::NextId();
    const uint64_t second = EventContainer::NextId();
    EXPECT_NE(first, second);
    // Dividing by 100000 drops the low five digits, which are not required to grow from one id to
    // the next.
    EXPECT_LE(first / 100000, second / 100000);
    EXPECT_EQ(1234u, EventContainer::IdOfName("1234.89abcdef"));
    EXPECT_EQ(0u, EventContainer::IdOfName("x1"));
}
} // namespace
