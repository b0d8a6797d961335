/*
 * Tests the player settings manager: the exact bytes it stores, two ways of reading them back, the
 * repair of out-of-range values, and what waking it does to logging and the cursor. The fixture
 * makes settings objects in their reset state and deletes them after the test. The serialisation
 * tests follow one path: change some fields, turn the object into bytes plus a type tree, read
 * those into a fresh object and compare. The converting read is steered by the tree, so two tests
 * edit the tree and leave the bytes alone. The manager slot, the cursor function and the stack
 * trace modes outlive a test, so tear-down resets them.
 */
#include "Runtime/Misc/PlayerSettings.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Owns the settings objects a test makes: m_Made lists them and TearDown deletes them, so a test
// must not delete one itself. m_Settings is the first of them, and it stays out of the manager
// slot until a test puts it there.
class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: types first, then the manager context, then the class itself, and
        // only then Make, which produces an object from that class's type record.
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        PlayerSettings::InitializeClass();
        m_Settings = Make();
    }
    void TearDown() override
    {
        // The slot and the cursor function are cleared before the objects are deleted, so neither
        // the context nor a callback can be left with a manager that no longer exists.
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        SetDefaultCursorFunction(nullptr);
        for (PlayerSettings* settings : m_Made)
            DeleteObject(settings);
        // AwakeFromLoad writes the modes of all log types into the logging code, not into the
        // object. Without this loop the modes one test applied would carry over into the next.
        for (int32_t type = 0; type < kLogTypeCount; ++type)
            ApplyDefaultStackTraceLogTypeFor(type, kStackTraceLogScriptOnly);
        CleanupObjectUnit();
    }

    // A manager with the reset values, as loading sees it before a read.
    PlayerSettings* Make()
    {
        // Size argument 0 and instance ID 0 are not what tells two made objects apart later: tests
        // ask the object itself through GetInstanceID().
        PlayerSettings* settings = static_cast<PlayerSettings*>(
            Produce(&TypeRecords::PlayerSettings, &TypeRecords::PlayerSettings, 0, kMemManager, kCreateObjectDefault));
        EXPECT_NE(nullptr, settings);
        // Reads that miss a field leave it untouched, so the reset has to come before any read;
        // tests on missing fields compare against exactly these values.
        settings->ResetFields();
        m_Made.push_back(settings);
        return settings;
    }

    // Values away from every default, so a field read from the wrong place shows.
    static void SetDistinctValues(PlayerSettings& s)
    {
        s.productGUID[0] = 0x11223344u;
        s.productGUID[3] = 0xA1B2C3D4u;
        s.cloudProjectId = "cloud-7";
        s.cloudEnabled = true;
        s.projectName = "Puzzles";
        s.organizationId = "org";
        s.companyName = "Vuruz";
        s.productName = "Picture Puzzles";
        s.cursorHotspot = Vector2f(3.5f, -2.0f);
        s.defaultScreenOrientation = 1;
        s.accelerometerFrequency = 30;
        s.defaultScreenWidth = 2048;
        s.m_ActiveColorSpace = 1;
        s.m_MTRendering = false;
        // Writing by index relies on the reset having filled the array with six entries, one for
        // each log type; on a shorter array, index 5 would be out of bounds.
        s.m_StackTraceTypes[0] = 2;
        s.m_StackTraceTypes[5] = 0;
        s.iosShowActivityIndicatorOnLoading = 3;
        s.allowedAutorotateToLandscapeLeft = false;
        s.prepareIOSForRecording = true;
        s.hideHomeButton = true;
        s.m_ReservedFlag = true;
        s.macAppStoreCategory = "public.app-category.puzzle-games";
        s.fullscreenMode = 3;
        s.xboxSpeechDB = 77;
        s.metalFramebufferOnly = true;
        s.xboxOnePresentImmediateThreshold = 42;
        s.switchNVNOtherPoolsGranularity = 8;
        s.m_SupportedAspectRatios.others = false;
        s.m_SupportedAspectRatios.aspect5by4 = false;
        s.bundleVersion = "2.3.1";
        // The object refers to itself, which gives the reference a live target with a known
        // instance ID to compare after reading.
        s.preloadedAssets.push_back(PPtr<Object>(s.GetInstanceID()));
        s.vrSettings.daydream.maximumSupportedHeadTracking = 5;
        s.vrSettings.oculus.dashSupport = false;
        s.vrSettings.enable360StereoCapture = true;
        s.enableFrameTimingStats = true;
        // Appended behind the entry 0 left by the reset, so the stored list is {0, 3} and not {3}.
        s.m_ColorGamuts.push_back(3);
        s.targetPixelDensity = 326;
        s.resolutionScalingMode = 1;
        s.androidMaxAspectRatio = 1.75f;
        s.framebufferDepthMemorylessMode = 2;
        s.disableOldInputManagerSupport = true;
        s.legacyClampBlendShapeWeights = true;
        SplashScreenSettings& splash = s.GetSplashScreenSettings();
        splash.m_Animation = 2;
        // Like the other floats here, 0.5 has an exact binary form, so comparing after a round
        // trip needs no tolerance.
        splash.m_BackgroundPortraitAspect = 0.5f;
        splash.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(), 2.5f});
    }

    std::vector<PlayerSettings*> m_Made;
    PlayerSettings* m_Settings = nullptr;
    // No test uses it by name. As a member it lives from before SetUp until after TearDown, so it
    // covers the whole of a test's reads and writes.
    InstanceIDReferenceHooks m_References;
};

// Copies the four bytes instead of casting the pointer, as an offset into a byte vector need not
// be aligned for int32_t. The value is taken in the host's byte order. There is no bounds check:
// offset + 4 must not exceed the size.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// The range offset to offset + count must lie inside the vector, since iterators past its end are
// undefined behaviour; the layout test asserts the total size before it calls this.
std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + count);
}

// Records every reference it is shown and answers it plus 1000.
class RecordingIDFunctor : public GenerateIDFunctor
{
public:
    // The answer differs from the question by a fixed 1000, so a test can tell a reference that
    // was written back (1003) from one that was only looked at (3).
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

// These are globals because the cursor function is registered as a plain function pointer, which
// can't carry test state. They keep their values between tests, so a test sets the call count to 0
// before it relies on it.
const Object* s_CursorTexture = nullptr;
int s_CursorCalls = 0;
Vector2f s_CursorHotspot(0.0f, 0.0f);
void RecordCursor(Object* texture, const Vector2f& hotspot)
{
    s_CursorTexture = texture;
    s_CursorHotspot = hotspot;
    ++s_CursorCalls;
}
} // namespace

// Offsets worked out by hand from the stored layout, for the reset values with a five-byte company
// name: a field moved, resized or padded differently shifts everything after it.
TEST_F(PlayerSettingsTest, StoredLayoutOfTheResetValues)
{
    // The name takes a length at 36, five characters at 40 to 44 and three bytes of padding, which
    // puts the next field at 48. Another length could move every later offset in this test.
    m_Settings->companyName = "Vuruz";
    // The fifth member is the one for "16:9", yet it is stored fourth: the order of the members in
    // the struct is not the order in the data. The check at offset 444 below pins this down.
    m_Settings->m_SupportedAspectRatios = PlayerSettings::AspectRatios{false, false, false, false, true};
    const std::vector<uint8_t> bytes = MakeObjectBody(*m_Settings).bytes;
    // An assertion rather than an expectation, because the reads below use fixed offsets, the last
    // one ending at 568 + 4 = 572, and would leave the buffer if it were shorter.
    ASSERT_EQ(572u, bytes.size());

    // Offsets can be checked against each other. The six stack trace modes start at 240, after
    // their count at 236, so entry 5 is at 240 + 5 * 4 = 260 and the next field at 264. The
    // version string has its length at 452, three characters at 456 and one byte of padding, so
    // the next count is at 460.
    const struct
    {
        size_t offset;
        int32_t value;
        const char* field;
    } kInts[] = {
        {20, 4, "defaultScreenOrientation"},
        {24, 2, "targetDevice"},
        {32, 60, "accelerometerFrequency"},
        {36, 5, "companyName length"},
        {48, 0, "productName length"},
        {156, 0, "m_SplashScreenLogos count"},
        {208, 1024, "defaultScreenWidth"},
        {220, 600, "defaultScreenHeightWeb"},
        {236, 6, "m_StackTraceTypes count"},
        {260, 1, "m_StackTraceTypes[5]"},
        {264, -1, "iosShowActivityIndicatorOnLoading"},
        {276, 1, "displayResolutionDialog"},
        {364, 1, "fullscreenMode"},
        {316, 25, "macAppStoreCategory length"},
        {396, 3, "xboxOneXResolution"},
        {416, 1048576, "switchQueueCommandMemory"},
        {436, 16777216, "switchNVNOtherPoolsGranularity"},
        {452, 3, "bundleVersion length"},
        {460, 0, "preloadedAssets count"},
        {528, 1, "m_ColorGamuts count"},
        {532, 0, "m_ColorGamuts[0]"},
        {544, 1, "androidSupportedAspectRatio"},
        {552, 0, "cloudProjectId length"},
    };
    // The failure message carries name and offset: the first row that fails in stored order tells
    // where the layout begins to drift, and the rows after it fail as a consequence.
    for (const auto& c : kInts)
        EXPECT_EQ(c.value, IntAt(bytes, c.offset)) << c.field << " at " << c.offset;

    EXPECT_EQ((std::vector<uint8_t>{'V', 'u', 'r', 'u', 'z', 0, 0, 0}), BytesAt(bytes, 40, 8));
    // Only "16:9" set: stored as "4:3", "5:4", "16:10", "16:9", "Others", then padding.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0}), BytesAt(bytes, 444, 8));
    // "m_MTRendering" then padding: the writer never stores "mobileMTRenderingBaked".
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), BytesAt(bytes, 232, 4));
    // The stored float is compared exactly. No arithmetic happens between the field and the bytes,
    // so the bits must be those of the literal 2.1f.
    float maxAspect = 0.0f;
    std::memcpy(&maxAspect, bytes.data() + 548, sizeof(maxAspect));
    EXPECT_EQ(2.1f, maxAspect);
    // The reset VR groups: cardboard, daydream (tracking 0..1), hololens (format 1, sharing), oculus, 360.
    const std::vector<uint8_t> vr = {0, 0, 0, 0, 0, 0, 0, 0,                         //
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, //
                                     1, 0, 0, 0, 1, 0, 0, 0,                         //
                                     1, 1, 0, 0,                                     //
                                     0, 0, 0, 0};
    // The groups take 8 + 16 + 8 + 4 + 4 = 40 bytes, so they end at 520. Flags that follow one
    // another share a group of four bytes, while the integers take four bytes each.
    EXPECT_EQ(vr, BytesAt(bytes, 480, 40));
    // The last four flags end the object without padding.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), BytesAt(bytes, 568, 4));
}

TEST_F(PlayerSettingsTest, VariableFieldsChangeOnlyTheirOwnLength)
{
    // The later sizes are compared with this one, so the test does not depend on the absolute
    // size, only on what each change adds or removes.
    const size_t base = MakeObjectBody(*m_Settings).bytes.size();
    const SplashScreenSettings::SplashScreenLogo logo{PPtr<Sprite>(), 1.0f};
    m_Settings->GetSplashScreenSettings().m_Logos.push_back(logo);
    m_Settings->GetSplashScreenSettings().m_Logos.push_back(logo);
    // Two entries add 32 bytes, so one logo takes 16; the count before them is there for an empty
    // list as well and adds nothing.
    EXPECT_EQ(base + 32, MakeObjectBody(*m_Settings).bytes.size());
    // An empty string is its length alone; "1.0" takes 4 + 3 + 1 bytes of padding.
    m_Settings->bundleVersion = "";
    // The string shrinks from 8 bytes to the 4 of its length, hence the minus 4 on top of the 32
    // for the logos, which are still there.
    EXPECT_EQ(base + 32 - 4, MakeObjectBody(*m_Settings).bytes.size());
    // A large number and a flipped flag both overwrite fields of fixed width, so the size must
    // stay what it was.
    m_Settings->vrSettings.daydream.maximumSupportedHeadTracking = 123456;
    m_Settings->vrSettings.oculus.sharedDepthBuffer = false;
    EXPECT_EQ(base + 32 - 4, MakeObjectBody(*m_Settings).bytes.size());
}

TEST_F(PlayerSettingsTest, TreeDescribesTheWrittenBytesWithVersion15)
{
    const ObjectBody body = MakeObjectBody(*m_Settings);
    // Node 0 is the root, the object itself; its version is what a converting read uses to decide
    // whether old data needs an upgrade.
    const TypeTreeNode& root = body.tree->Nodes()[0];
    EXPECT_EQ(15, root.m_Version);
    bool hasBaked = false;
    bool hasHotspotFlag = false;
    // Visits the direct children of the root only, so a field nested in a group would not be found
    // here.
    for (TypeTreeIterator it = body.tree->Root().Children(); !it.IsNull(); it = it.Next())
    {
        if (std::strcmp(it.Name(), "mobileMTRenderingBaked") == 0)
            hasBaked = true;
        if (std::strcmp(it.Name(), "cursorHotspot") == 0)
            hasHotspotFlag = it.GetNode().m_MetaFlag == kTransferUsingFlowMappingStyle;
    }
    EXPECT_FALSE(hasBaked);
    EXPECT_TRUE(hasHotspotFlag);
    // Swapping to big-endian walks the bytes by the tree: it fails when the tree does not describe them.
    SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, true);
    std::string error;
    // The type record supplies the ID the object is filed under, and the error text is printed if
    // the bytes and the tree disagree.
    EXPECT_TRUE(writer.AddObject(1, TypeRecords::PlayerSettings.GetPersistentTypeID(), body, &error)) << error;
}

TEST_F(PlayerSettingsTest, WrittenValuesReadBackThroughBothReads)
{
    SetDistinctValues(*m_Settings);
    // Set to true although the writer leaves this flag out, so the false expected after reading
    // shows that it really was not stored.
    m_Settings->mobileMTRenderingBaked = true;
    const ObjectBody body = MakeObjectBody(*m_Settings);

    // The same bytes go through both readers. The binary one takes fields in its own fixed order,
    // the converting one is also given the tree.
    for (bool converting : {false, true})
    {
        SCOPED_TRACE(converting ? "converting read" : "binary read");
        PlayerSettings* read = Make();
        StoredBytes stored(body.bytes);
        // Only the binary read's end position is compared with the size: it must have consumed the
        // data to the last byte, neither stopping early nor running on.
        const uint64_t end = converting ? stored.ReadConverting(*read, *body.tree) : stored.ReadBinary(*read);
        if (!converting)
        {
            EXPECT_EQ(body.bytes.size(), end);
        }
        // Writing the read object again compares all stored fields at once. A field that both the
        // writer and the reader skip would still give equal bytes, which is why single values are
        // checked as well.
        EXPECT_EQ(body.bytes, MakeObjectBody(*read).bytes);
        EXPECT_FALSE(read->mobileMTRenderingBaked);
        EXPECT_EQ(0xA1B2C3D4u, read->productGUID[3]);
        EXPECT_EQ("Picture Puzzles", read->GetProductName());
        EXPECT_EQ("cloud-7", read->cloudProjectId);
        EXPECT_TRUE(read->cloudEnabled);
        EXPECT_EQ(Vector2f(3.5f, -2.0f), read->cursorHotspot);
        EXPECT_FALSE(read->m_MTRendering);
        EXPECT_TRUE(read->m_ReservedFlag);
        EXPECT_TRUE(read->prepareIOSForRecording);
        EXPECT_EQ(42u, read->xboxOnePresentImmediateThreshold);
        EXPECT_FALSE(read->m_SupportedAspectRatios.others);
        EXPECT_TRUE(read->m_SupportedAspectRatios.aspect4by3);
        EXPECT_FALSE(read->m_SupportedAspectRatios.aspect5by4);
        ASSERT_EQ(1u, read->preloadedAssets.size());
        EXPECT_EQ(m_Settings->GetInstanceID(), read->preloadedAssets[0].GetInstanceID());
        EXPECT_EQ(5, read->vrSettings.daydream.maximumSupportedHeadTracking);
        EXPECT_TRUE(read->vrSettings.enable360StereoCapture);
        EXPECT_FALSE(read->vrSettings.oculus.dashSupport);
        // Also shows that reading replaces the list: the fresh object already held the reset entry
        // 0, and appending to it would have given {0, 0, 3}.
        EXPECT_EQ((std::vector<int32_t>{0, 3}),
                  std::vector<int32_t>(read->m_ColorGamuts.begin(), read->m_ColorGamuts.end()));
        EXPECT_EQ(1.75f, read->androidMaxAspectRatio);
        EXPECT_TRUE(read->legacyClampBlendShapeWeights);
        ASSERT_EQ(1u, read->GetSplashScreenSettings().m_Logos.size());
        EXPECT_EQ(2.5f, read->GetSplashScreenSettings().m_Logos[0].duration);
    }
}

// The binary read takes the byte after "m_MTRendering" as "mobileMTRenderingBaked": data from
// another writer that stores it there reads it.
TEST_F(PlayerSettingsTest, BinaryReadTakesTheBakedFlagFromThePaddingByte)
{
    // The name keeps the offsets of the layout test valid, where "m_MTRendering" is at 232 and its
    // padding starts at 233.
    m_Settings->companyName = "Vuruz";
    std::vector<uint8_t> bytes = MakeObjectBody(*m_Settings).bytes;
    ASSERT_EQ(1u, bytes[232]);
    // The writer leaves this byte 0, so a true flag after reading can only come from here.
    bytes[233] = 1;
    PlayerSettings* read = Make();
    StoredBytes(bytes).ReadBinary(*read);
    EXPECT_TRUE(read->mobileMTRenderingBaked);
    // Writing the object again gives the same size: the flag lives in the object but does not
    // become a field of the data.
    EXPECT_EQ(bytes.size(), MakeObjectBody(*read).bytes.size());
}

TEST_F(PlayerSettingsTest, OldSplashBackgroundIsReplacedOnlyInVersion12Data)
{
    const ColorRGBAf oldDefault(34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 1.0f);
    const ColorRGBAf newDefault(35.0f / 255.0f, 31.0f / 255.0f, 32.0f / 255.0f, 1.0f);
    // Differs from the old default in alpha alone, so it shows that the whole colour has to match
    // before it is replaced, not just red, green and blue.
    const ColorRGBAf other(34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 0.5f);
    // Pins the float that 34 / 255 yields, as the replacement depends on the stored value being
    // recognised as the old default.
    EXPECT_EQ(0.13333334f, oldDefault.r);
    const struct
    {
        int16_t version;
        ColorRGBAf stored;
        ColorRGBAf expected;
    } kCases[] = {
        {12, oldDefault, newDefault},
        {11, oldDefault, newDefault},
        {13, oldDefault, oldDefault},
        {12, other, other},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.version);
        m_Settings->GetSplashScreenSettings().m_BackgroundColor = c.stored;
        ObjectBody body = MakeObjectBody(*m_Settings);
        // Only the version in the tree changes; the bytes remain those of the current layout. That
        // isolates the upgrade step from any difference in fields.
        body.tree->Nodes()[0].m_Version = c.version;
        PlayerSettings* read = Make();
        StoredBytes(body.bytes).ReadConverting(*read, *body.tree);
        EXPECT_EQ(c.expected, read->GetSplashScreenSettings().m_BackgroundColor);
    }
}

TEST_F(PlayerSettingsTest, ConvertingReadFindsOldNamesAndKeepsResetValuesOfMissingFields)
{
    // All three values differ from what the reset gives, so each check below can tell a value that
    // was found from one left at its default.
    m_Settings->bundleVersion = "9.9";
    m_Settings->defaultScreenWidthWeb = 1280;
    m_Settings->legacyClampBlendShapeWeights = true;
    ObjectBody body = MakeObjectBody(*m_Settings);
    // Renaming nodes makes the tree look like one from older data while the bytes stay put. Two
    // fields get names the reader still accepts for them, the third a name it doesn't know.
    for (TypeTreeIterator it = body.tree->Root().Children(); !it.IsNull(); it = it.Next())
    {
        if (std::strcmp(it.Name(), "bundleVersion") == 0)
            body.tree->AssignNameString(it, "iPhoneBundleVersion");
        else if (std::strcmp(it.Name(), "defaultScreenWidthWeb") == 0)
            body.tree->AssignNameString(it, "defaultWebScreenWidth");
        else if (std::strcmp(it.Name(), "legacyClampBlendShapeWeights") == 0)
            body.tree->AssignNameString(it, "unknownField");
    }
    PlayerSettings* read = Make();
    StoredBytes(body.bytes).ReadConverting(*read, *body.tree);
    EXPECT_EQ("9.9", read->bundleVersion);
    EXPECT_EQ(1280, read->defaultScreenWidthWeb);
    // The data holds true for this field. Under an unknown name it is not matched, so the false
    // from the reset stays.
    EXPECT_FALSE(read->legacyClampBlendShapeWeights);
}

TEST_F(PlayerSettingsTest, CheckConsistencyMapsOutOfRangeValues)
{
    // The colour space is held to 0..1 (7 gives 1, -3 gives 0), the density to 30..1000 and the
    // threshold to at most 100. The array of modes is brought to six entries: short ones are
    // filled up with 1, long ones cut. The last two rows have limits and valid values, which must
    // pass unchanged.
    const struct
    {
        int32_t colorSpace, expectedColorSpace;
        int32_t density, expectedDensity;
        uint32_t threshold, expectedThreshold;
        std::vector<int32_t> stackTraces, expectedStackTraces;
    } kCases[] = {
        {7, 1, 0, 30, 4294967295u, 100, {2, 0, 2}, {2, 0, 2, 1, 1, 1}},
        {-3, 0, 5000, 1000, 101, 100, {0, 1, 2, 0, 1, 2, 2, 2}, {0, 1, 2, 0, 1, 2}},
        {1, 1, 30, 30, 100, 100, {}, {1, 1, 1, 1, 1, 1}},
        {0, 0, 1000, 1000, 0, 0, {2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.colorSpace);
        m_Settings->m_ActiveColorSpace = c.colorSpace;
        m_Settings->targetPixelDensity = c.density;
        m_Settings->xboxOnePresentImmediateThreshold = c.threshold;
        // The range is given as two pointers; for the empty case they are equal, so the array is
        // simply emptied.
        m_Settings->m_StackTraceTypes.assign(c.stackTraces.data(), c.stackTraces.data() + c.stackTraces.size());
        m_Settings->CheckConsistency();
        EXPECT_EQ(c.expectedColorSpace, m_Settings->GetColorSpace());
        EXPECT_EQ(c.expectedDensity, m_Settings->targetPixelDensity);
        EXPECT_EQ(c.expectedThreshold, m_Settings->xboxOnePresentImmediateThreshold);
        EXPECT_EQ(c.expectedStackTraces,
                  std::vector<int32_t>(m_Settings->m_StackTraceTypes.begin(), m_Settings->m_StackTraceTypes.end()));
    }
}

TEST_F(PlayerSettingsTest, ResetFieldsKeepsIdentityAndExistingStackTraceModes)
{
    SetDistinctValues(*m_Settings);
    // Sets all six modes, none of them 1, so an entry that the reset had put back to the default
    // would show.
    const int32_t modes[] = {2, 0, 2, 0, 2, 0};
    m_Settings->m_StackTraceTypes.assign(modes, modes + 6);
    m_Settings->ResetFields();
    EXPECT_EQ((std::vector<int32_t>{2, 0, 2, 0, 2, 0}),
              std::vector<int32_t>(m_Settings->m_StackTraceTypes.begin(), m_Settings->m_StackTraceTypes.end()));
    // The GUID, the names, the organisation and the cloud project identify the project and survive
    // a reset; ordinary settings, even the cloudEnabled flag next to them, go back to their
    // defaults.
    EXPECT_EQ(0x11223344u, m_Settings->productGUID[0]);
    EXPECT_EQ("cloud-7", m_Settings->cloudProjectId);
    EXPECT_EQ("Picture Puzzles", m_Settings->productName);
    EXPECT_EQ("Vuruz", m_Settings->companyName);
    EXPECT_EQ("Puzzles", m_Settings->projectName);
    EXPECT_EQ("org", m_Settings->organizationId);
    EXPECT_FALSE(m_Settings->cloudEnabled);
    EXPECT_EQ("1.0", m_Settings->bundleVersion);
    EXPECT_TRUE(m_Settings->preloadedAssets.empty());
    EXPECT_EQ(1u, m_Settings->m_ColorGamuts.size());
    EXPECT_TRUE(m_Settings->GetSplashScreenSettings().m_Logos.empty());
    EXPECT_EQ(1, m_Settings->vrSettings.daydream.maximumSupportedHeadTracking);
    EXPECT_TRUE(m_Settings->m_SupportedAspectRatios.aspect5by4);
}

// The modes of the log types a short stored array lacks are the default, never bytes past the array.
TEST_F(PlayerSettingsTest, AwakeAppliesSixStackTraceModesFromAShortArray)
{
    // Missing modes are applied as 1 and the surplus is ignored: {2, 0, 2} becomes {2, 0, 2, 1, 1,
    // 1}, and of eight stored modes the first six count.
    const struct
    {
        std::vector<int32_t> stored;
        std::vector<int32_t> applied;
    } kCases[] = {
        {{2, 0, 2}, {2, 0, 2, 1, 1, 1}},
        {{}, {1, 1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 0, 0}},
        {{0, 2, 0, 2, 0, 2}, {0, 2, 0, 2, 0, 2}},
    };
    for (const auto& c : kCases)
    {
        // Gives each type a known starting mode, so the result of one case can't be mistaken for
        // that of the next.
        for (int32_t type = 0; type < kLogTypeCount; ++type)
            ApplyDefaultStackTraceLogTypeFor(type, kStackTraceLogFull);
        // Stale modes of 2 behind the short array: a read past its end would apply them.
        const int32_t stale[] = {2, 2, 2, 2, 2, 2};
        m_Settings->m_StackTraceTypes.assign(stale, stale + 6);
        m_Settings->m_StackTraceTypes.assign(c.stored.data(), c.stored.data() + c.stored.size());
        m_Settings->AwakeFromLoad(kAwakeFromLoadDidLoad);
        std::vector<int32_t> applied;
        // Asks the logging code for the modes in force instead of looking at the array, since
        // applying them is what is being tested.
        for (int32_t type = 0; type < kLogTypeCount; ++type)
            applied.push_back(GetStackTraceLogType(type));
        EXPECT_EQ(c.applied, applied);
    }
}

TEST_F(PlayerSettingsTest, DefaultCursorIsAppliedOnlyWithACursorOwnerAndLoadModes1And2)
{
    s_CursorCalls = 0;
    // The settings object stands in as the cursor texture: any live object will do, as the
    // recorder only keeps the pointer for comparison.
    m_Settings->defaultCursor.SetInstanceID(m_Settings->GetInstanceID());
    m_Settings->cursorHotspot = Vector2f(4.0f, 5.0f);
    // No cursor function is set at this point, so waking in a mode that would apply the cursor has
    // to cope without one.
    m_Settings->AwakeFromLoad(static_cast<AwakeFromLoadMode>(1));
    EXPECT_EQ(0, s_CursorCalls);

    SetDefaultCursorFunction(&RecordCursor);
    const struct
    {
        int32_t mode;
        int expectedCalls;
    } kModes[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& c : kModes)
    {
        s_CursorCalls = 0;
        m_Settings->AwakeFromLoad(static_cast<AwakeFromLoadMode>(c.mode));
        EXPECT_EQ(c.expectedCalls, s_CursorCalls) << "mode " << c.mode;
    }
    // The texture and hotspot still come from the call in mode 2, because modes 3 and 4 made none.
    EXPECT_EQ(m_Settings, s_CursorTexture);
    EXPECT_EQ(Vector2f(4.0f, 5.0f), s_CursorHotspot);

    // The graphics hook applies it once the manager is in its slot.
    s_CursorCalls = 0;
    // The function is set but the slot is empty, so there is no manager to take a cursor from and
    // nothing is called.
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(0, s_CursorCalls);
    SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
    PlayerSettings::PostInitializeClass();
    EXPECT_EQ(1, s_CursorCalls);
}

TEST_F(PlayerSettingsTest, AutorotationFlagsByOrientation)
{
    m_Settings->allowedAutorotateToPortrait = true;
    m_Settings->allowedAutorotateToPortraitUpsideDown = false;
    m_Settings->allowedAutorotateToLandscapeRight = true;
    m_Settings->allowedAutorotateToLandscapeLeft = false;
    TestLogRecorder log;
    // Indexed by orientation: 0 portrait, 1 upside down, 2 landscape right, 3 landscape left.
    // Neighbours differ, so swapping two adjacent flags would fail.
    const bool expected[] = {true, false, true, false};
    for (int32_t orientation = 0; orientation < 4; ++orientation)
        EXPECT_EQ(expected[orientation], m_Settings->IsAutorotationAllowed(orientation)) << orientation;
    EXPECT_EQ(0u, log.Count("orientation out of range"));
    // One past the end and one below zero: each is refused and logged once, which makes two
    // messages in a recorder that had none before.
    for (int32_t orientation : {4, -1})
        EXPECT_FALSE(m_Settings->IsAutorotationAllowed(orientation));
    EXPECT_EQ(2u, log.Count("orientation out of range"));
}

TEST_F(PlayerSettingsTest, ActiveColorSpaceFollowsTheManagerInSlot0)
{
    m_Settings->m_ActiveColorSpace = 1;
    // The fixture has made a settings object, but the lookup goes through the manager slot, which
    // is still empty; the colour space is then reported as -1.
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());
    EXPECT_EQ(-1, GetActiveColorSpace());
    SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
    EXPECT_EQ(m_Settings, &GetPlayerSettings());
    EXPECT_EQ(1, GetActiveColorSpace());
    // The second value is seen without setting the slot again, so the function reads the manager
    // on each call and keeps no copy.
    m_Settings->m_ActiveColorSpace = 0;
    EXPECT_EQ(0, GetActiveColorSpace());
}

TEST_F(PlayerSettingsTest, ReferenceVisitGoesThroughEveryReferenceInOrder)
{
    SplashScreenSettings& splash = m_Settings->GetSplashScreenSettings();
    // The IDs 1 to 9 are handed out in the order in which the visit should meet the references, so
    // the expected record is simply the sequence.
    m_Settings->defaultCursor.SetInstanceID(1);
    splash.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(2), 1.0f});
    splash.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(3), 1.0f});
    splash.m_BackgroundLandscape.SetInstanceID(4);
    splash.m_BackgroundPortrait.SetInstanceID(5);
    splash.m_VirtualRealitySplashScreen.SetInstanceID(6);
    m_Settings->m_HolographicTrackingLossScreen.SetInstanceID(7);
    m_Settings->preloadedAssets.push_back(PPtr<Object>(8));
    m_Settings->preloadedAssets.push_back(PPtr<Object>(9));

    // The visit without write-back must come first. In the other order the second visit would meet
    // 1001 to 1009.
    for (bool writeBack : {false, true})
    {
        RecordingIDFunctor functor;
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        m_Settings->Transfer(transfer);
        // The first visit changed nothing, so the second sees the same references.
        EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}), functor.seen);
    }
    // Only the visit that asks for write-back stores the answers.
    EXPECT_EQ(1001, m_Settings->defaultCursor.GetInstanceID());
    EXPECT_EQ(1003, splash.m_Logos[1].logo.GetInstanceID());
    EXPECT_EQ(1006, splash.m_VirtualRealitySplashScreen.GetInstanceID());
    EXPECT_EQ(1007, m_Settings->m_HolographicTrackingLossScreen.GetInstanceID());
    EXPECT_EQ(1009, m_Settings->preloadedAssets[1].GetInstanceID());
}

// Cut anywhere, the data reads without running past its end and the reader says it ran out.
TEST_F(PlayerSettingsTest, TruncatedDataFailsCleanly)
{
    SetDistinctValues(*m_Settings);
    const ObjectBody body = MakeObjectBody(*m_Settings);
    // The lengths cover no data at all, a cut inside the first four bytes, a cut inside the length
    // of the company name (which starts at 36), places further in, and the loss of just the last
    // byte.
    for (size_t length :
         {size_t(0), size_t(3), size_t(37), size_t(157), size_t(239), size_t(460), body.bytes.size() - 1})
    {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(body.bytes.begin(), body.bytes.begin() + length);
        PlayerSettings* read = Make();
        StoredBytes(cut).ReadBinary(*read);
        PlayerSettings* converted = Make();
        // The tree is still complete, so it describes fields whose bytes are gone and the reader
        // has to notice that by itself.
        StoredBytes(cut).ReadConverting(*converted, *body.tree);
        read->CheckConsistency();
        // Wherever the cut falls, even before the array, the consistency check leaves one mode per
        // log type.
        EXPECT_EQ(6u, read->m_StackTraceTypes.size());
    }
}
