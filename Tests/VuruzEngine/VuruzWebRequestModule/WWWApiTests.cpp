/*
 * Drives the WWW scripting API against a fake engine request whose state each test inspects or
 * completes by calling Finish. Creating a WWW already sends its request, so a test reads the
 * getters before Finish to see the unfinished answers and after it to see the final ones. One test
 * completes the request from a second thread, to show that reading a file URL blocks until the
 * transfer ends.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/VuruzWebRequestModule/FakeNativeWebRequest.h"
#include "VuruzEngine/VuruzWebRequestModule/WWW.h"

namespace
{
class WWWApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
    // GoogleTest builds a new fixture object for each test, so counters and recorded values start
    // fresh.
    FakeNativeWebRequest fake;
};

TEST_F(WWWApiTest, LoadFromCacheOrDownloadAsksForTheVersionHashWithoutACacheName)
{
    // A value the call must overwrite, so that the empty name below is known to have been passed
    // and not just left at its default.
    fake.State().cacheName = "unset";
    WWW_LoadFromCacheOrDownload(scripting_string_new("http://example.com/b.bundle"), 7);
    EXPECT_EQ("", fake.State().cacheName);
    // The version goes into the last of the four hash words and the others stay zero: 7 gives {0,
    // 0, 0, 7}.
    const uint32_t expected[4] = {0, 0, 0, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], fake.State().hash[i]) << i;
    EXPECT_EQ(0u, fake.State().crc);
    EXPECT_TRUE(fake.State().sent);
}

TEST_F(WWWApiTest, AnUnfinishedDownloadGivesEmptyTextAndOneErrorPerRead)
{
    VuruzEngine_WWW* www = WWW_New(scripting_string_new("http://example.com/t.txt"));
    EXPECT_TRUE(WWW_get_keepWaiting(www));
    CapturedLogRecords log;
    // Each read logs its own record, so the count equals the number of reads so far; reading the
    // bytes or the error below is not counted.
    for (size_t read = 1; read <= 2; ++read)
    {
        EXPECT_EQ("", scripting_string_to_utf8(WWW_get_text(www)));
        EXPECT_EQ(read, log.Records().size());
    }
    EXPECT_EQ(0, scripting_array_length32(WWW_get_bytes(www)));
    EXPECT_EQ(nullptr, WWW_get_error(www));
    fake.Finish(200, "text/plain", {'o', 'k'});
    EXPECT_FALSE(WWW_get_keepWaiting(www));
    EXPECT_EQ("ok", scripting_string_to_utf8(WWW_get_text(www)));
    EXPECT_EQ(nullptr, WWW_get_error(www));
}

TEST_F(WWWApiTest, AnHttpFailureKeepsTheBodyAndNamesTheStatus)
{
    VuruzEngine_WWW* www = WWW_New(scripting_string_new("http://example.com/missing"));
    fake.Finish(404, "", {'n', 'o'});
    EXPECT_EQ("no", scripting_string_to_utf8(WWW_get_text(www)));
    const std::string error = scripting_string_to_utf8(WWW_get_error(www));
    EXPECT_NE(std::string::npos, error.find("404"));
    EXPECT_NE(std::string::npos, error.find("Not Found"));
}

TEST_F(WWWApiTest, TheBundleIsLoadedOnceAndKept)
{
    VuruzEngine_WWW* cached = WWW_LoadFromCacheOrDownload(scripting_string_new("http://example.com/b"), 1);
    fake.Finish(200, "", {});
    VuruzEngine_Object* first = WWW_get_assetBundle(cached);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(first, WWW_get_assetBundle(cached));
    EXPECT_EQ(1, fake.State().bundleLoads);

    VuruzEngine_WWW* plain = WWW_New(scripting_string_new("http://example.com/raw"));
    // Both WWW objects share this fake, but a plain download loads its bundle from the body in
    // memory and so counts in memoryBundleLoads, once for two reads.
    fake.Finish(200, "", {1, 2, 3});
    EXPECT_EQ(WWW_get_assetBundle(plain), WWW_get_assetBundle(plain));
    EXPECT_EQ(1, fake.State().memoryBundleLoads);
}

// The transport's worker publishes completion on its own: the getter waits on the main thread and
// no frame step is needed for it to return.
TEST_F(WWWApiTest, FileGetterReturnsOnceTheWorkerFinishes)
{
    VuruzEngine_WWW* www = WWW_New(scripting_string_new("FILE:///tmp/data.bin"));
    std::thread worker([this] {
        // Holding back until the getter has polled three times proves that it was really waiting.
        // The counter just paces the threads, so relaxed order is enough.
        while (fake.State().donePolls.load(std::memory_order_relaxed) < 3)
            std::this_thread::yield();
        fake.Finish(200, "", {'d', 'o', 'n', 'e'});
    });
    CapturedLogRecords log;
    const std::string text = scripting_string_to_utf8(WWW_get_text(www));
    // Must come before the thread object is destroyed, since destroying a joinable std::thread
    // ends the program.
    worker.join();
    EXPECT_EQ("done", text);
    EXPECT_TRUE(log.Records().empty());
}
} // namespace
