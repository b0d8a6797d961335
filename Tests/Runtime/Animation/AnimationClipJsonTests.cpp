/*
 * Checks the JSON reader for clip descriptions both ways: a good text is read, turned into a clip
 * body and loaded, so the asserts see the finished clip, and bad texts must fail with an error
 * that starts at the offending path.
 */
#include "Tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "Tools/DataTool/Animation/AnimationClipJson.h"

TEST_F(AnimationClipTest, AJsonDescriptionWritesTheClipItDescribes)
{
    const char* text = R"({"name": "Walk", "version": 5, "animationType": 2, "sampleRate": 30,
        "rotationCurves": [{"path": "Hips", "keys": [[0, 0, 0, 0, 1], [1, 0, 1, 0, 0]]}],
        "floatCurves": [{"path": "", "attribute": "MotionT.x", "classID": 95, "keys": [[0, 0], [2, 1]]}],
        "events": [{"time": 0.5, "functionName": "OnStep", "intParameter": 3}]})";
    AnimationClipDescription d;
    std::string error;
    ASSERT_TRUE(ReadAnimationClipJson(text, d, error)) << error;
    AnimationClip& clip = LoadConverting(Body(d));
    EXPECT_STREQ("Walk", clip.GetName());
    EXPECT_FALSE(clip.IsLegacy());
    EXPECT_EQ(30.0f, clip.GetSampleRate());
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    // A rotation key is the time followed by x, y, z, w, so [1, 0, 1, 0, 0] gives y = 1 at one
    // second.
    EXPECT_EQ(1.0f, clip.GetRotationCurves()[0].curve.GetKeys()[1].value.y);
    ASSERT_EQ(1u, clip.GetEvents().size());
    EXPECT_STREQ("OnStep", clip.GetEvents()[0].functionName.c_str());
    EXPECT_EQ(3, clip.GetEvents()[0].intParameter);
    // The longest curve decides: the rotation ends at 1, the float curve at 2.
    EXPECT_FLOAT_EQ(2.0f, clip.GetLength());
}

TEST(AnimationClipJson, BadValuesAreNamedByTheirPath)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"floatCurves": [{"keys": [[0, 1, 2]]}]})", "$.floatCurves[0].keys[0]: expected an array of 2 numbers"},
        {R"({"version": 3})", "$.version: expected 4, 5 or 6"},
        {R"({"events": [{"time": "soon"}]})", "$.events[0].time: expected a number"},
        {R"({"rotations": []})", "$"},
    };
    for (const Case& c : cases)
    {
        AnimationClipDescription d;
        std::string error;
        EXPECT_FALSE(ReadAnimationClipJson(c.text, d, error)) << c.text;
        // rfind from position 0 returns 0 only for a prefix, so the "$" case accepts any message
        // that starts at the root.
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
    }
}
