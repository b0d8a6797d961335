/*
 * Calls the plugin hooks and checks both the calls they record and the addresses they pass to the
 * URL opener. The fixture puts a recording handler in place of the real one, so no browser starts.
 * Both records are shared between tests and are emptied before each one.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Device/URLOpener.h"
#include "Platform/PluginHooks/PluginHooks.h"

namespace
{
std::vector<std::string> s_Opened;

void RecordOpened(const core::string& url)
{
    s_Opened.push_back(url.c_str());
}

class PluginHooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Opened.clear();
        PluginHooks_TakeCalls();
        // The handler is process-wide; the old one is kept so that TearDown can put it back.
        m_Previous = SetURLOpenHandler(&RecordOpened);
    }
    void TearDown() override { SetURLOpenHandler(m_Previous); }

    URLOpenHandler m_Previous = nullptr;
};
} // namespace

TEST_F(PluginHooksTest, RatingOpensTheStorePageAndEveryHookIsRecorded)
{
    PluginHooks_ApplySettings("NativeSettings");
    PluginHooks_Share("Look at this");
    PluginHooks_Rate("https://apps.example.com/app/id123?action=write-review");
    const std::vector<PluginHookCall> calls = PluginHooks_TakeCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(PluginHookCall::kSettings, calls[0].kind);
    EXPECT_EQ("Look at this", calls[1].argument);
    EXPECT_EQ(PluginHookCall::kRate, calls[2].kind);
    EXPECT_EQ((std::vector<std::string>{"https://apps.example.com/app/id123?action=write-review"}), s_Opened);
}

TEST_F(PluginHooksTest, AStoreAddressThatDoesNotParseIsNotOpened)
{
    PluginHooks_Rate("https://example.com/a b; rm -rf ~");
    EXPECT_TRUE(s_Opened.empty());
    // The call is recorded although nothing was opened: the record shows requests, not their
    // outcome.
    EXPECT_EQ(1u, PluginHooks_TakeCalls().size());
}
