/*
 * Exercises a clip's storage, its upgrade from older layouts, its time range and its events.
 * Storage tests turn a description into bytes with Body, check words at known offsets and load the
 * bytes again. Tests of event windows fill a clip directly with FillAnimationClip and collect the
 * fired names through the RecordName callback. The offsets from the start of the bytes hold for a
 * one-letter name, so the tests that use them name their clip "C".
 */
#include <cmath>
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Utilities/Format.h"
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"

namespace
{
typedef AnimationClipDescription Desc;

constexpr int32_t kAnimatorClassID = 95;

// Gives every key the same unit rotation (0.36 + 0.64 = 1), so that the curves of a test differ
// just in path and key times.
Desc::RotationCurve RotationCurve(const char* path, std::vector<float> times)
{
    Desc::RotationCurve curve;
    curve.path = path;
    for (float t : times)
        curve.keys.push_back({t, Quaternionf(0, 0.6f, 0, 0.8f)});
    return curve;
}

Desc::FloatCurve AnimatorCurve(const char* attribute)
{
    Desc::FloatCurve curve;
    curve.attribute = attribute;
    curve.classID = kAnimatorClassID;
    curve.keys = {{0, 0}, {1, 1}};
    return curve;
}

Desc::Event Event(float time, const char* name)
{
    Desc::Event event;
    event.time = time;
    event.functionName = name;
    return event;
}

// Stored bytes of a clip named "C": name (8 bytes), three flags and padding, then the rotation
// curve count and the packed curve count.
constexpr size_t kRotationCountOffset = 12;
// Valid while the rotation array before it is empty: that array is then its 4-byte count alone,
// and 12 + 4 = 16.
constexpr size_t kPackedCountOffset = 16;
// With no curves: seven empty arrays, rate, wrap mode and the box come before the size.
constexpr size_t kMuscleClipSizeOffset = 72;
} // namespace

TEST_F(AnimationClipTest, ACompressedClipStoresOnlyThePackedCurvesAndReadsThemBackUnpacked)
{
    Desc d;
    d.name = "C";
    d.compressed = true;
    d.rotationCurves = {RotationCurve("Hips", {0.0333f, 0.5f})};
    const ObjectBody body = Body(d);
    EXPECT_EQ(0u, WordAt(body.bytes, kRotationCountOffset)) << "the plain rotation curves are written empty";
    EXPECT_EQ(1u, WordAt(body.bytes, kPackedCountOffset));

    // Both readers must agree on the same bytes: one assumes the current layout, the other follows
    // the stored tree. Both clips are loaded before the first pass of the loop.
    for (AnimationClip* clip : {&Load(body), &LoadConverting(body)})
    {
        ASSERT_EQ(1u, clip->GetRotationCurves().size());
        const QuaternionCurve& curve = clip->GetRotationCurves()[0];
        EXPECT_STREQ("Hips", curve.path.c_str());
        ASSERT_EQ(2, curve.curve.GetKeyCount());
        EXPECT_EQ(0.03f, curve.curve.GetKeys()[0].time) << "0.0333 s is kept as 3 hundredths";
        EXPECT_EQ(0.5f, curve.curve.GetKeys()[1].time);
        // The tolerance allows for the precision that packing a rotation costs; the times above
        // are compared exactly.
        EXPECT_NEAR(0.6f, curve.curve.GetKeys()[0].value.y, 0.002f);
        EXPECT_NEAR(0.8f, curve.curve.GetKeys()[0].value.w, 0.002f);
    }
}

TEST_F(AnimationClipTest, WithTheSkipOptionACompressedClipHasNoPackedCurvesField)
{
    Desc d;
    d.name = "C";
    d.compressed = true;
    d.sampleRate = 30;
    d.rotationCurves = {RotationCurve("Hips", {0, 1})};
    d.flags |= kSkipCompressedRotationCurves;
    const ObjectBody body = Body(d);
    EXPECT_FALSE(TreeHasField(body, "m_CompressedRotationCurves"));
    EXPECT_TRUE(TreeHasField(body, "m_RotationCurves"));
    // Load does not consult the tree, so the reader needs the flags the bytes were written with.
    // With other flags it would expect the packed field and take the following bytes for it.
    AnimationClip& clip = Load(body, d.flags);
    // The compressed clip writes its plain rotation curves empty and the packed ones are left out,
    // so no rotation survives.
    EXPECT_TRUE(clip.GetRotationCurves().empty());
    EXPECT_EQ(30.0f, clip.GetSampleRate()) << "the fields after the absent one are read in place";

    // The skip flag is still set, so the compression setting alone decides whether the field is
    // present.
    d.compressed = false;
    EXPECT_TRUE(TreeHasField(Body(d), "m_CompressedRotationCurves")) << "only compressed clips drop the field";
}

TEST_F(AnimationClipTest, NegativeKeyTimesComeBackShiftedWithOneWarningPerWrite)
{
    Desc d;
    d.name = "C";
    d.compressed = true;
    d.rotationCurves = {RotationCurve("A", {-0.5f, 0, 0.5f}), RotationCurve("B", {-0.5f, 0, 0.5f})};
    AnimationClip& clip = Load(Body(d));
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
    {
        // The earliest key, at -0.5, moves to 0 and the others move by the same 0.5, which keeps
        // their spacing.
        ASSERT_EQ(3, curve.curve.GetKeyCount());
        EXPECT_EQ(0.0f, curve.curve.GetKeys()[0].time);
        EXPECT_EQ(0.5f, curve.curve.GetKeys()[1].time);
        EXPECT_EQ(1.0f, curve.curve.GetKeys()[2].time);
    }
    // Built from the same format text as the message itself, so rewording the warning does not
    // break the test.
    const std::string warning = FormatString(kNegativeTimeKeysWarning, "C").c_str();
    size_t warnings = 0;
    // Counts exact matches, because other messages may be in the log too. Two curves were shifted
    // in a single write, and the total must still be one.
    for (const TestLogRecorder::Entry& entry : m_Log.Entries())
        if (entry.message == warning)
        {
            ++warnings;
            EXPECT_EQ(kLogModeLog, entry.mode);
        }
    EXPECT_EQ(1u, warnings);
}

TEST_F(AnimationClipTest, OlderLayoutsUpgradeOnRead)
{
    struct Case
    {
        const char* what;
        int32_t version;
        // Empty when the stored clip carries no animation type.
        std::optional<int32_t> animationType;
        bool legacy;
    };
    const Case cases[] = {
        {"animation type 2 is not legacy", 5, 2, false},
        {"animation type 1 is legacy", 5, 1, true},
        {"without an animation type the clip is legacy", 5, std::nullopt, true},
        {"the current layout has no animation type", 6, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        Desc d;
        d.version = c.version;
        d.animationType = c.animationType;
        // Layout 5 bytes do not match what Load expects, so each case goes through the stored
        // tree.
        EXPECT_EQ(c.legacy, LoadConverting(Body(d)).IsLegacy()) << c.what;
    }

    Desc generic;
    generic.version = 4;
    generic.animationType = 2;
    generic.floatCurves = {AnimatorCurve("MotionT.x"), AnimatorCurve("MotionQ.w")};
    AnimationClip& renamed = LoadConverting(Body(generic));
    EXPECT_STREQ("RootT.x", renamed.GetFloatCurves()[0].attribute.c_str());
    EXPECT_STREQ("RootQ.w", renamed.GetFloatCurves()[1].attribute.c_str());

    // Takes the same layout 4 curves and adds a muscle curve and a baked muscle clip. The clip
    // then reports itself as humanoid and its motion curves are not renamed.
    Desc humanoid = generic;
    humanoid.floatCurves.push_back(AnimatorCurve("Spine Front-Back"));
    humanoid.bakeMuscleClip = true;
    AnimationClip& kept = LoadConverting(Body(humanoid));
    EXPECT_TRUE(kept.IsHumanoid());
    EXPECT_STREQ("MotionT.x", kept.GetFloatCurves()[0].attribute.c_str()) << "humanoid clips keep their motion curves";

    // Changes nothing but the layout number, so the different outcome comes from the version
    // alone. The humanoid copy above was taken earlier and is not affected.
    generic.version = 5;
    EXPECT_STREQ("MotionT.x", LoadConverting(Body(generic)).GetFloatCurves()[0].attribute.c_str())
        << "the rename is for layout 4 and older";
}

TEST_F(AnimationClipTest, TheRangeCoversObjectCurvesForOneMoreSampleAndTheEvents)
{
    Desc d;
    d.sampleRate = 30;
    d.pptrCurves = {{"", "m_Sprite", 212, {0.0f, 2.0f}, {}, {}}};
    // The last object key is at 2 s and is held for one sample at 30 per second, which gives about
    // 2.033 s.
    EXPECT_FLOAT_EQ(2.0f + 1.0f / 30.0f, Load(Body(d)).GetLength());

    d.events = {Event(3.0f, "Late")};
    // The event at 3 s lies past the curve's end and sets the length as it is, without an extra
    // sample.
    EXPECT_FLOAT_EQ(3.0f, Load(Body(d)).GetLength());

    Desc empty;
    // The outputs start at -1, so a call that leaves them untouched fails. A clip without curves
    // or events must report 0 to 1.
    float start = -1, stop = -1;
    Load(Body(empty)).GetRange(start, stop);
    EXPECT_EQ(0.0f, start);
    EXPECT_EQ(1.0f, stop);
}

TEST_F(AnimationClipTest, EventsStoredOutOfOrderAreSortedByTimeKeepingTheirOrderOnTies)
{
    Desc d;
    // B and C share 0.75 s and are stored in that order with an earlier event between them. An
    // unstable sort could swap them.
    d.events = {Event(0.75f, "B"), Event(0.25f, "A"), Event(0.75f, "C"), Event(0.5f, "Mid")};
    AnimationClip& clip = Load(Body(d));
    std::vector<std::string> names;
    for (const AnimationEvent& event : clip.GetEvents())
        names.push_back(event.functionName.c_str());
    EXPECT_EQ((std::vector<std::string>{"A", "Mid", "B", "C"}), names);
}

TEST_F(AnimationClipTest, AStoredMuscleClipSizeReservesNoMoreThanTheBytesLeft)
{
    Desc d;
    d.name = "C";
    d.bakeMuscleClip = true;
    AnimationClip& written = NewClip();
    std::string error;
    ASSERT_TRUE(FillAnimationClip(d, written, error)) << error;
    ObjectBody body = Body(d);
    // The clip filled directly supplies the true size. Finding it at the offset shows that the
    // patch below hits the size field: 12 + seven counts of 4 + rate 4 + wrap mode 4 + box 24 =
    // 72. Adding a curve to this description would move it.
    ASSERT_EQ(written.GetMuscleClipSize(), WordAt(body.bytes, kMuscleClipSizeOffset));

    // Claims almost 4 GiB while the bytes that follow stay as written.
    const uint32_t huge = 0xFFFFFF00u;
    std::memcpy(body.bytes.data() + kMuscleClipSizeOffset, &huge, 4);
    AnimationClip& clip = Load(body);
    // The capacity must stay under 1 MiB despite the claimed size, and the muscle clip itself must
    // still be read.
    EXPECT_LT(clip.GetMuscleClipAllocator().GetCurrentBlockCapacity(), size_t(1) << 20);
    EXPECT_NE(nullptr, clip.GetMuscleClipPointer());
}

namespace
{
// The untyped pointer must be a std::vector<std::string>, as it is at both places that pass this
// callback. The name is copied, so the list does not depend on the event afterwards.
void RecordName(AnimationEvent& event, const AnimationEventWindow&, void* names)
{
    static_cast<std::vector<std::string>*>(names)->push_back(event.functionName.c_str());
}
} // namespace

TEST_F(AnimationClipTest, EventsFireForEveryLoopPassOfTheWindow)
{
    Desc d;
    d.bakeMuscleClip = true;
    d.loopTime = true;
    d.floatCurves = {{"x", "a", -1, {{0, 0}, {1, 1}}}};
    d.events = {Event(0.0f, "Zero"), Event(0.75f, "Late")};
    AnimationClip& clip = NewClip();
    std::string error;
    ASSERT_TRUE(FillAnimationClip(d, clip, error)) << error;
    // The table below rests on this length: with one second per pass, a whole number is the start
    // of a pass and "Late" falls at n + 0.75.
    ASSERT_EQ(1.0f, clip.GetDuration());

    struct Case
    {
        const char* what;
        float from, to, speed;
        bool zeroOnLastLoop;
        std::vector<std::string> fired;
    };
    // From 0.5 to 2.5 the walk meets Late at 0.75, Zero at 1.0, Late at 1.75 and Zero at 2.0. The
    // last of these lies in the final pass and fires only with the flag. From 1000.5 to 1001.0 it
    // meets Late at 1000.75, while Zero at 1001.0 stays silent because the flag is off.
    const Case cases[] = {
        {"three passes", 0.5f, 2.5f, 1, false, {"Late", "Zero", "Late"}},
        {"the last pass's time-0 event with the flag", 0.5f, 2.5f, 1, true, {"Late", "Zero", "Late", "Zero"}},
        {"an empty window", 1.0f, 1.0f, 1, true, {}},
        {"a forward window with a negative speed", 0.5f, 2.5f, -1, true, {}},
        {"backward inside one pass", 0.9f, 0.5f, -1, false, {"Late"}},
        {"a window far along the loop", 1000.5f, 1001.0f, 1, false, {"Late"}},
    };
    for (const Case& c : cases)
    {
        AnimationEventWindow window;
        window.previousTime = c.from;
        window.currentTime = c.to;
        window.speed = c.speed;
        window.fireEventsAtTimeZeroOnLastLoop = c.zeroOnLastLoop;
        std::vector<std::string> fired;
        clip.ForEachEventInWindow(window, &RecordName, &fired);
        EXPECT_EQ(c.fired, fired) << c.what;
    }
}

// The stored event: time, two length-prefixed texts padded to 4, the reference (32-bit file, 64-bit
// path), then float, int and options. It is the last field of the clip.
TEST_F(AnimationClipTest, AnEventIsStoredWithLengthPrefixedPaddedTexts)
{
    Desc d;
    Desc::Event event = Event(0.5f, "OnStep");
    // Nineteen characters leave exactly one byte of padding, so a missing pad would shift what
    // follows.
    event.data = "nineteen characters";
    event.floatParameter = 1.25f;
    event.intParameter = -3;
    event.messageOptions = 1;
    d.events = {event};
    const ObjectBody body = Body(d);
    const std::vector<uint8_t>& bytes = body.bytes;
    const size_t end = bytes.size();
    // Counted from the end, so the size of the earlier fields does not matter. The last three
    // values take 12 bytes, the reference 4 + 8 = 12, and this text 4 + 19 + 1 = 24. Before it lie
    // the name (4 + 6 + 2 = 12), the time and the event count, hence the offsets -12, -16 and -20
    // below.
    const size_t dataAt = end - 12 - 12 - 24;
    EXPECT_EQ(19u, WordAt(bytes, dataAt));
    EXPECT_EQ(0, std::memcmp(bytes.data() + dataAt + 4, "nineteen characters", 19));
    EXPECT_EQ(0u, bytes[dataAt + 23]) << "padding";
    EXPECT_EQ(6u, WordAt(bytes, dataAt - 12)) << "\"OnStep\" and two bytes of padding";
    float time = 0;
    std::memcpy(&time, bytes.data() + dataAt - 16, 4);
    EXPECT_EQ(0.5f, time);
    EXPECT_EQ(1u, WordAt(bytes, dataAt - 20)) << "one event";
    EXPECT_EQ(static_cast<uint32_t>(-3), WordAt(bytes, end - 8));
    EXPECT_EQ(1u, WordAt(bytes, end - 4));

    AnimationClip& clip = Load(body);
    ASSERT_EQ(1u, clip.GetEvents().size());
    EXPECT_STREQ("nineteen characters", clip.GetEvents()[0].data.c_str());
    EXPECT_EQ(1.25f, clip.GetEvents()[0].floatParameter);
}

// A corrupt or degenerate duration makes the loop count of a window astronomical; the walk skips
// the passes that cannot fire instead of visiting them.
TEST_F(AnimationClipTest, ALoopFarShorterThanTheWindowStillReturns)
{
    Desc d;
    d.bakeMuscleClip = true;
    d.loopTime = true;
    d.floatCurves = {{"x", "a", -1, {{0, 0}, {1e-30f, 1}}}};
    d.events = {Event(5.0f, "Beyond")};
    AnimationClip& clip = NewClip();
    std::string error;
    ASSERT_TRUE(FillAnimationClip(d, clip, error)) << error;
    // The tiny duration must not collapse to zero, or the loop would not be the very short one
    // this test needs.
    ASSERT_GT(clip.GetDuration(), 0.0f);
    for (const float from : {0.1f, 3.3f})
    {
        AnimationEventWindow window;
        window.previousTime = from;
        // Runs the window once forward and once backward. Its span of 3.2 s holds about 3.2e30
        // passes, far more than a 64-bit counter can hold, and the event at 5 s lies outside both
        // windows.
        window.currentTime = from == 0.1f ? 3.3f : 0.1f;
        std::vector<std::string> fired;
        clip.ForEachEventInWindow(window, &RecordName, &fired);
        EXPECT_TRUE(fired.empty()) << "from " << from;
    }
}
