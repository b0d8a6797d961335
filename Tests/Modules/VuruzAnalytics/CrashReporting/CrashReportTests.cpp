#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"

namespace
{
rapidjson::Document Parse(const core::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text.c_str();
    return document;
}

TEST(CrashReportTest, AFreshReportWritesEveryMemberButTheTwoFailures)
{
    const CrashReport report;
    const core::string json = report.ToJson();
    const rapidjson::Document document = Parse(json);
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["counter"].GetUint(), 1u);
    EXPECT_EQ(document["client_report_id"].GetStringLength(), 32u);
    EXPECT_STREQ(document["app_build"].GetString(), "");
    EXPECT_FALSE(document["is_editor"].GetBool());
    EXPECT_TRUE(document["build_tags"].IsArray());
    EXPECT_FALSE(document.HasMember("managed_exception"));
    EXPECT_FALSE(document.HasMember("native_crash"));
    EXPECT_NE(json.find("\"log_messages\":[],\"user_metadata\":[]}"), core::string::npos) << json.c_str();
    // Members in the record's order, compact.
    EXPECT_EQ(json.find("{\"app_build\":\"\",\"install_mode\":\"\""), 0u) << json.c_str();
    EXPECT_EQ(json.find(' '), core::string::npos);
    EXPECT_NE(CrashReport().clientReportId, report.clientReportId);
}

TEST(CrashReportTest, TextsAreCutByBytes)
{
    struct Case
    {
        size_t length;
        size_t kept;
        bool stackTrace;
    };
    const Case cases[] = {{1024, 1024, false}, {1025, 1024, false}, {65535, 65535, true}, {65536, 65535, true}};
    for (const Case& c : cases)
    {
        CrashReport report;
        const core::string text(std::string(c.length, 'x').c_str());
        report.SetManagedException("T", c.stackTrace ? "m" : text, c.stackTrace ? text : "s");
        EXPECT_EQ((c.stackTrace ? report.managedException.stackTrace : report.managedException.message).size(), c.kept)
            << c.length;
    }
    EXPECT_EQ(CrashReport::LogEntry(std::string(2000, 'l').c_str(), 1, 2, 3).message.size(), 1024u);
}

TEST(CrashReportTest, ThreadsAndFramesStopAtTheirLimits)
{
    CrashReport::NativeCrash crash;
    for (size_t i = 0; i < CrashReport::kMaxThreads; ++i)
        ASSERT_TRUE(CrashReport::AddThread(crash, CrashReport::Thread()));
    EXPECT_FALSE(CrashReport::AddThread(crash, CrashReport::Thread()));
    EXPECT_EQ(crash.threads.size(), 1024u);
    CrashReport::Thread thread;
    for (size_t i = 0; i < CrashReport::kMaxFrames; ++i)
        ASSERT_TRUE(CrashReport::AddFrame(thread, CrashReport::Frame()));
    EXPECT_FALSE(CrashReport::AddFrame(thread, CrashReport::Frame()));
    EXPECT_EQ(thread.frames.size(), 2048u);
}

TEST(CrashReportTest, ACopiedCrashWritesTheSameTextWithSignedSixtyFourBitNumbers)
{
    CrashReport report;
    report.sessionId = uint64_t(1) << 63;
    report.hasNativeCrash = true;
    report.nativeCrash = CrashReport::NativeCrash("SIGSEGV", "SEGV_MAPERR", 0xffffffffffffffffull, 0);
    CrashReport::Thread thread;
    thread.number = -1;
    thread.crashed = true;
    CrashReport::Frame frame;
    frame.imageName = "player";
    frame.absolutePc = 0x401000;
    CrashReport::AddFrame(thread, frame);
    CrashReport::AddThread(report.nativeCrash, thread);
    report.logMessages.emplace_back("one", 5, -2, 3);
    const CrashReport copy = report;
    const core::string json = report.ToJson();
    EXPECT_EQ(copy.ToJson(), json);
    EXPECT_NE(json.find("\"sessionid\":-9223372036854775808"), core::string::npos) << json.c_str();
    EXPECT_NE(json.find("\"signal_address\":-1"), core::string::npos);
    // Signed in memory, unsigned on the wire.
    EXPECT_NE(json.find("\"number\":4294967295"), core::string::npos);
    EXPECT_NE(json.find("{\"message\":\"one\",\"ts\":5,\"frame\":4294967294,\"type\":3}"), core::string::npos);
    EXPECT_NE(json.find("\"frames\":[{\"image_uuid\":\"\",\"image_name\":\"player\""), core::string::npos);
}

// Every member set to a value of its own, texts that need escaping, one with a NUL byte (written up
// to it) and one in UTF-8, so that a change of the writer shows as a change of text.
CrashReport FullReport()
{
    CrashReport r;
    const core::string withNul("cut\0here", 8);
    core::string* texts[] = {&r.appBuild, &r.installMode, &r.installStore, &r.name, &r.version, &r.buildGuid,
                             &r.clientReportId, &r.userId, &r.cpu, &r.deviceModel, &r.screenSize, &r.systemLanguage,
                             &r.gpuDriver, &r.gfx, &r.gpuVendor, &r.gpuVersion, &r.localProjectId, &r.os,
                             &r.platform, &r.appId, &r.scriptingBackend, &r.sdkVer, &r.sdkVerFull, &r.vrDeviceName,
                             &r.vrDeviceModel};
    int i = 0;
    for (core::string* text : texts)
        *text = ("t" + std::to_string(i++)).c_str();
    r.name = "quote\" back\\ tab\t line\n \x01 \xc3\xa9";
    r.userId = withNul;
    r.buildTags = {"a", "b\"c"};
    r.enabledVrDevices = {"None"};
    int32_t* ints[] = {&r.cpuCount, &r.cpuFreq, &r.deviceRam, &r.screenDpi, &r.refreshRate, &r.deviceType,
                       &r.deviceVram, &r.gpuDeviceId, &r.gpuVendorId, &r.gpuMaxCubemapSize, &r.gpuMaxTextureSize,
                       &r.gpuSupportedRenderTargetCount, &r.osFamily, &r.screenOrientation};
    for (int32_t* value : ints)
        *value = -100 - i++;
    uint32_t* uints[] = {&r.deviceInfoFlags, &r.sensorFlags, &r.gpuApi, &r.gpuCaps, &r.gpuCopyTextureSupport,
                         &r.gpuRenderTextureSupport, &r.gpuShaderCaps, &r.gpuTextureFormatSupport, &r.platformId,
                         &r.counter};
    for (uint32_t* value : uints)
        *value = 4000000000u + static_cast<uint32_t>(i++);
    r.clientTs = 1766200000123ull;
    r.sessionId = 0xfedcba9876543210ull;
    r.debugDevice = true;
    r.isFullscreen = true;
    r.isArApp = true;
    r.hasManagedException = true;
    r.SetManagedException("System.Exception", "it \"failed\"", "at A ()\nat B ()\n");
    r.hasNativeCrash = true;
    r.nativeCrash = CrashReport::NativeCrash("SIGABRT", "SI_USER", 0x10, 0x7fff0000ull);
    for (int t = 0; t < 2; ++t)
    {
        CrashReport::Thread thread;
        thread.number = t;
        thread.name = t == 0 ? "main" : "";
        thread.crashed = t == 0;
        for (int f = 0; f < 2; ++f)
        {
            CrashReport::Frame frame;
            frame.imageUuid = "uuid";
            frame.imageName = "player";
            frame.imageBaseAddress = 0x400000;
            frame.pdbName = "p";
            frame.isUserImage = f == 1;
            frame.absolutePc = 0x401000 + f;
            frame.relativePc = 0x1000 + f;
            frame.managed = f == 0;
            frame.managedFrameDesc = f == 0 ? "Game.Run ()" : "";
            CrashReport::AddFrame(thread, frame);
        }
        CrashReport::AddThread(r.nativeCrash, thread);
    }
    r.logMessages.emplace_back("one", 5, 7, 3);
    r.logMessages.emplace_back("two\n", 6, 8, 4);
    r.userMetadata.push_back({"key", "value \"v\""});
    return r;
}

TEST(CrashReportTest, AFullReportWritesThisText)
{
    const char* const expected =
        R"j({"app_build":"t0","install_mode":"t1","install_store":"t2","name":"quote\" back\\ tab\t line\n \u0001 é",)j"
        R"j("version":"t4","build_guid":"t5","build_tags":["a","b\"c"],"client_report_id":"t6","client_ts":1766200000123,)j"
        R"j("userid":"cut","debug_device":true,"cpu":"t8","cpu_count":-125,"cpu_freq":-126,"device_info_flags":4000000039,)j"
        R"j("device_model":"t9","device_ram":-127,"screen_size":"t10","screen_dpi":-128,"refresh_rate":-129,)j"
        R"j("sensor_flags":4000000040,"system_language":"t11","device_type":-130,"device_vram":-131,"enabled_vr_devices":["None"],)j"
        R"j("gpu_api":4000000041,"gpu_caps":4000000042,"gpu_copy_texture_support":4000000043,"gpu_device_id":-132,)j"
        R"j("gpu_vendor_id":-133,"gpu_driver":"t12","gpu_max_cubemap_size":-134,"gpu_max_texture_size":-135,)j"
        R"j("gfx":"t13","gpu_render_texture_support":4000000044,"gpu_shader_caps":4000000045,"gpu_supported_render_target_count":-136,)j"
        R"j("gpu_texture_format_support":4000000046,"gpu_vendor":"t14","gpu_version":"t15","is_editor":false,)j"
        R"j("is_fullscreen":true,"is_wsar_remote":false,"is_ar_app":true,"localprojectid":"t16","os_family":-137,)j"
        R"j("os":"t17","platform":"t18","platformid":4000000047,"appid":"t19","screen_orientation":-138,)j"
        R"j("scripting_backend":"t20","sessionid":-81985529216486896,"sdk_ver":"t21","sdk_ver_full":"t22",)j"
        R"j("vr_device_name":"t23","vr_device_model":"t24","counter":4000000048,"managed_exception":{"type":"System.Exception",)j"
        R"j("message":"it \"failed\"","stack_trace":"at A ()\nat B ()\n"},"native_crash":{"signal_name":"SIGABRT",)j"
        R"j("signal_code":"SI_USER","signal_address":16,"signal_pc":2147418112,"threads":[{"number":0,"name":"main",)j"
        R"j("crashed":true,"frames":[{"image_uuid":"uuid","image_name":"player","image_base_address":4194304,)j"
        R"j("pdb_name":"p","is_user_image":false,"absolute_pc":4198400,"relative_pc":4096,"managed":true,)j"
        R"j("managed_frame_desc":"Game.Run ()"},{"image_uuid":"uuid","image_name":"player","image_base_address":4194304,)j"
        R"j("pdb_name":"p","is_user_image":true,"absolute_pc":4198401,"relative_pc":4097,"managed":false,)j"
        R"j("managed_frame_desc":""}]},{"number":1,"name":"","crashed":false,"frames":[{"image_uuid":"uuid",)j"
        R"j("image_name":"player","image_base_address":4194304,"pdb_name":"p","is_user_image":false,"absolute_pc":4198400,)j"
        R"j("relative_pc":4096,"managed":true,"managed_frame_desc":"Game.Run ()"},{"image_uuid":"uuid",)j"
        R"j("image_name":"player","image_base_address":4194304,"pdb_name":"p","is_user_image":true,"absolute_pc":4198401,)j"
        R"j("relative_pc":4097,"managed":false,"managed_frame_desc":""}]}]},"log_messages":[{"message":"one",)j"
        R"j("ts":5,"frame":7,"type":3},{"message":"two\n","ts":6,"frame":8,"type":4}],"user_metadata":[{"key":"key",)j"
        R"j("value":"value \"v\""}]})j";
    EXPECT_STREQ(expected, FullReport().ToJson().c_str());
}

std::vector<std::string> Messages(const CrashReporterLogBuffer& ring)
{
    std::vector<std::string> messages;
    for (const CrashReport::LogEntry& entry : ring.GetEntries())
        messages.push_back(entry.message.c_str());
    return messages;
}

std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int i = first; i <= last; ++i)
        numbers.push_back(std::to_string(i));
    return numbers;
}

TEST(CrashReporterLogBufferTest, TheRingKeepsTheNewestOldestFirstAcrossResizes)
{
    struct Case
    {
        const char* label;
        int appends;
        int resize; // -1: none
        std::vector<std::string> kept;
        uint32_t nextSlot;
        bool wrapped;
    };
    const Case cases[] = {
        {"three", 3, -1, Numbers(1, 3), 3, false},
        {"twelve wrap", 12, -1, Numbers(3, 12), 2, true},
        {"twelve to five", 12, 5, Numbers(8, 12), 0, true},
        {"three to five", 3, 5, Numbers(1, 3), 3, false},
        {"twelve to twenty", 12, 20, Numbers(3, 12), 10, false},
        {"to zero", 12, 0, {}, 0, true},
        {"above the largest", 12, 60, Numbers(3, 12), 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CrashReporterLogBuffer ring;
        EXPECT_TRUE(ring.GetEntries().empty());
        for (int i = 1; i <= c.appends; ++i)
            ring.Append(std::to_string(i).c_str(), i, i, 3);
        if (c.resize >= 0)
            ring.SetSize(static_cast<uint32_t>(c.resize));
        EXPECT_EQ(Messages(ring), c.kept);
        EXPECT_EQ(ring.GetWritePosition(), c.nextSlot);
        EXPECT_EQ(ring.IsWrapped(), c.wrapped);
    }
}

TEST(CrashReporterLogBufferTest, TheNextAppendReplacesTheOldest)
{
    CrashReporterLogBuffer ring;
    for (int i = 1; i <= 12; ++i)
        ring.Append(std::to_string(i).c_str(), i, i, 3);
    ring.Append("13", 13, 13, 3);
    EXPECT_EQ(Messages(ring), Numbers(4, 13));
    ring.SetSize(5);
    ring.Append("14", 14, 14, 3);
    EXPECT_EQ(Messages(ring), Numbers(10, 14));
    ring.SetSize(0);
    ring.Append("15", 15, 15, 3);
    EXPECT_TRUE(ring.GetEntries().empty());
}

TEST(CrashReporterLogBufferTest, SlotsNeverMoveAndHoldTheCutText)
{
    CrashReporterLogBuffer ring;
    const CrashReporterLogBuffer::Slot* first = &ring.GetSlot(0);
    ring.Append(std::string(2000, 'm').c_str(), 7, 8, 2);
    ring.SetSize(50);
    ring.SetSize(3);
    EXPECT_EQ(&ring.GetSlot(0), first);
    EXPECT_EQ(ring.GetSlot(0).length, 1024u);
    EXPECT_EQ(ring.GetSlot(0).message[1024], '\0');
    EXPECT_EQ(ring.GetEntries()[0].ts, 7u);
}
} // namespace
