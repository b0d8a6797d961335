#include <gtest/gtest.h>
#include <vector>
#include "Platform/Device/Pasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "PlatformDependent/iPhonePlayer/Clipboard.h"
#include "PlatformDependent/iPhonePlayer/OpenURL.h"

namespace
{
TEST(ClipboardTest, EmptyPasteboardReadsAsEmptyText)
{
    GeneralPasteboardClear();
    EXPECT_EQ(core::string(), GetSystemClipboardText());
}

TEST(ClipboardTest, TextRoundTripsAndAnEmptyTextIsStoredRatherThanCleared)
{
    GeneralPasteboardClear();
    SetSystemClipboardText("h\xC3\xA9llo");
    EXPECT_EQ(core::string("h\xC3\xA9llo"), GetSystemClipboardText());
    SetSystemClipboardText("");
    core::string text("stale");
    EXPECT_TRUE(GeneralPasteboardGetString(text));
    EXPECT_EQ(core::string(), text);
    GeneralPasteboardClear();
}

std::vector<core::string> s_Opened;
void RecordURL(const core::string& url)
{
    s_Opened.push_back(url);
}

TEST(OpenURLTest, OnlyTextsThatParseAsURLsAreOpened)
{
    struct Case
    {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c%20d#top", true},
        {"mailto:someone@example.com", true},
        {"itms-apps://itunes.example/app/id1", true},
        {"not a url", false},
        {"", false},
        {"http://x/%zz", false},
        {"http://x/%2", false},
        {"http://x/<b>", false},
        {"http://\xE4\xBE\x8B.example", false},
    };
    s_Opened.clear();
    const URLOpenHandler previous = SetURLOpenHandler(&RecordURL);
    for (const Case& row : cases)
    {
        s_Opened.clear();
        OpenURL(row.text);
        ASSERT_EQ(row.opens ? 1u : 0u, s_Opened.size()) << row.text;
        if (row.opens)
        {
            EXPECT_EQ(core::string(row.text), s_Opened[0]);
        }
    }
    SetURLOpenHandler(previous);
}
} // namespace
