/*
 * Covers small value types of the text library: colour and float tweens, the font style counters,
 * the legacy alignment table and two kinds of corner gradient. The tween tests need a managed
 * receiver, so a listener class is registered with the scripting runtime and its methods append
 * what they hear to two file-level vectors. Heard wraps one of those methods in a delegate, the
 * test adds it to a tween, and a step of the tween then shows up in the vector. The remaining
 * tests call the functions and compare the results directly.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/FontStyleStack.h"
#include "Typeset/LegacyAlignment.h"
#include "Typeset/TextTweens.h"
#include "Typeset/VertexColorGradient.h"
#include "VuruzEngine/CoreModule/TweenRunner.h"

namespace
{
// Holds no data of its own, so what its methods receive goes into the vectors below.
struct TypesetTweenTests_Listener
{
    ScriptingObject header;
};

std::vector<VuruzEngine_Color> s_Colors;
std::vector<float> s_Values;

void Listener_Color(TypesetTweenTests_Listener*, VuruzEngine_Color value) { s_Colors.push_back(value); }
void Listener_Value(TypesetTweenTests_Listener*, float value) { s_Values.push_back(value); }
} // namespace

// Describes the listener to the scripting runtime. Heard looks methods up by the names given here,
// so the strings must match those the tests pass.
VO2ROD_CLASS_BEGIN(TypesetTweenTests_Listener, VUZ_TEST_IMAGE, "TypesetTweenTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Color", Listener_Color, "System.Void", "VuruzEngine.Color", kMethodAttrPublic);
    VO2ROD_METHOD("Value", Listener_Value, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class SmallTextTypesTest : public TypesetUITest
{
protected:
    void SetUp() override
    {
        TypesetUITest::SetUp();
        // The vectors outlive a single test, so values left by an earlier one would spoil the
        // counts.
        s_Colors.clear();
        s_Values.clear();
        listener = scripting_object_new(VO2ROD_CLASS(TypesetTweenTests_Listener));
    }
    // Binds the named method to the listener as a callback taking T. The casts are not checked, so
    // T must be the method's own parameter type: a colour for "Color", a float for "Value".
    template <typename T> VuruzEngine_Events_EventCallback_1<T>* Heard(const char* method)
    {
        return reinterpret_cast<VuruzEngine_Events_EventCallback_1<T>*>(ManagedDelegate::Create(
            EventCallbackRecords<T>::Class(), listener, scripting_class_get_method_from_name(listener->klass, method, -1)));
    }
    ScriptingObject* listener = nullptr;
};

struct ColorStepCase
{
    int32_t mode;
    float t;
    VuruzEngine_Color expected;
};

TEST_F(SmallTextTypesTest, AColourTweenStepMovesOnlyItsModesChannelsWithTheFractionClamped)
{
    // From (1,0,0,0) to (0,1,0,1): alpha mode at 0.5 moves only alpha to 0.5, RGB mode leaves
    // alpha at its start of 0, and a fraction of 2 is clamped to 1 and gives the target.
    const ColorStepCase cases[] = {
        {kColorTweenAlpha, 0.5f, {1.0f, 0.0f, 0.0f, 0.5f}},
        {kColorTweenRGB, 0.5f, {0.5f, 0.5f, 0.0f, 0.0f}},
        {kColorTweenAll, 2.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const ColorStepCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.t);
        Typeset_ColorTween tween{};
        tween.m_StartColor = {1.0f, 0.0f, 0.0f, 0.0f};
        tween.m_TargetColor = {0.0f, 1.0f, 0.0f, 1.0f};
        tween.m_TweenMode = c.mode;
        // A step before any listener was added must do nothing rather than call through an empty
        // target.
        ColorTween_TweenValue(tween, c.t);
        EXPECT_TRUE(s_Colors.empty()) << "no target yet";
        TextColorTween_AddChangedListener(tween, Heard<VuruzEngine_Color>("Color"));
        ColorTween_TweenValue(tween, c.t);
        ASSERT_EQ(1u, s_Colors.size());
        const VuruzEngine_Color heard = s_Colors[0];
        // Emptied here because the next row again expects to hear nothing before its listener is
        // added.
        s_Colors.clear();
        EXPECT_EQ((std::vector<float>{c.expected.r, c.expected.g, c.expected.b, c.expected.a}),
                  (std::vector<float>{heard.r, heard.g, heard.b, heard.a}));
    }
}

TEST_F(SmallTextTypesTest, AFloatTweenSteppedPastTheEndSendsTheTarget)
{
    Typeset_FloatTween tween{};
    tween.value.m_StartValue = 2.0f;
    tween.value.m_TargetValue = 6.0f;
    TextFloatTween_AddChangedListener(tween, Heard<float>("Value"));
    // The fraction 2 is clamped to 1 and sends 6. The step back to 0.25 sends 2 + 4 x 0.25 = 3, so
    // a step does not depend on the one before.
    FloatTween_TweenValue(tween.value, 2.0f);
    FloatTween_TweenValue(tween.value, 0.25f);
    EXPECT_EQ((std::vector<float>{6.0f, 3.0f}), s_Values);
}

// An inactive host runs no coroutine: the end value comes at once.
TEST_F(SmallTextTypesTest, TheTextColourTweenRunsOnTheSharedDriver)
{
    GameObject* hostObject = nullptr;
    VuruzEngine_UI_Image* host = NewImage(nullptr, &hostObject);
    // Has to happen before the tween starts, as the driver's choice between a coroutine and the
    // end value depends on it.
    hostObject->SetActive(false);
    TweenRunnerOf<Typeset_ColorTween>* driver = TweenRunner_New<Typeset_ColorTween>();
    TweenRunner_Init(driver, reinterpret_cast<VuruzEngine_MonoBehaviour*>(host));
    Typeset_ColorTween tween{};
    tween.m_TargetColor = {0.0f, 0.0f, 1.0f, 1.0f};
    tween.m_Duration = 1.0f;
    TextColorTween_AddChangedListener(tween, Heard<VuruzEngine_Color>("Color"));
    TweenRunner_StartTween(driver, tween);
    // The duration is one second, yet the single call has already arrived when StartTween returns.
    ASSERT_EQ(1u, s_Colors.size());
    EXPECT_EQ(1.0f, s_Colors[0].b);
}

// Styles to add in order, the one then removed, and the count the removal must return.
struct StyleCase
{
    const char* what;
    std::vector<int32_t> adds;
    int32_t removed;
    uint8_t expected;
};

TEST(FontStyleStackTest, CountersNestPerStyleAndNeverGoBelowZero)
{
    // The removal returns what is left of that style: three bolds less one is 2, two highlights
    // less one is 1 whatever bold holds. With no bold open the count stays at 0 instead of
    // wrapping to 255.
    const StyleCase cases[] = {
        {"bold from 1", {1}, 1, 0},
        {"bold from 0", {}, 1, 0},
        {"bold from 3", {1, 1, 1}, 1, 2},
        {"highlight keeps its own count", {512, 512, 1}, 512, 1},
        {"subscript", {256, 256}, 256, 1},
        {"lower case does not nest", {8}, 8, 0},
    };
    for (const StyleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Typeset_TYP_FontStyleStack stack{};
        for (int32_t style : c.adds)
            TYP_FontStyleStack_Add(&stack, style);
        EXPECT_EQ(c.expected, TYP_FontStyleStack_Remove(&stack, c.removed));
    }
    Typeset_TYP_FontStyleStack stack{};
    // Lower case has a field but adding it does not raise the count, so the answer is 0.
    EXPECT_EQ(0, TYP_FontStyleStack_Add(&stack, 8));
    EXPECT_EQ(0, stack.lowercase);
    // The counter is one byte, so 255 + 1 wraps to 0.
    stack.bold = 255;
    EXPECT_EQ(0, TYP_FontStyleStack_Add(&stack, 1)) << "byte arithmetic";
    // Style 64 is counted in the strikethrough field, which gives Clear something to reset.
    TYP_FontStyleStack_Add(&stack, 64);
    TYP_FontStyleStack_Clear(&stack);
    EXPECT_EQ(0, stack.strikethrough);
}

TEST(LegacyAlignmentTest, IndicesBecomeRowAndColumnFlags)
{
    // Indices run through rows of four: the row flag is 256 shifted by index / 4, the column flag
    // 1 shifted by index % 4. Index 6 gives 512 + 4 = 516. The last entry, 24, is past the table
    // and falls back to 257, as -1 does.
    const int32_t expected[] = {257,  258,  260,  264,  513,  514,  516,  520,  1025, 1026, 1028, 1032, 2049,
                                2050, 2052, 2056, 4097, 4098, 4100, 4104, 8193, 8194, 8196, 8200, 257};
    for (int32_t index = 0; index <= 24; ++index)
        EXPECT_EQ(expected[index], TYP_Compatibility_ConvertLegacyAlignment(index)) << index;
    EXPECT_EQ(257, TYP_Compatibility_ConvertLegacyAlignment(-1));
}

TEST_F(SmallTextTypesTest, GradientConstructorsSetFourCornersAndWhiteByDefault)
{
    // Only allocates the object; the test then calls the constructor it wants to check.
    auto make = [] {
        auto* gradient =
            reinterpret_cast<Typeset_TYP_ColorGradient*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_ColorGradient)));
        return gradient;
    };
    Typeset_TYP_ColorGradient* white = make();
    TYP_ColorGradient_ctor(white);
    m_Objects.push_back(IdOf(white));
    EXPECT_EQ(kColorGradientFourCornersGradient, white->colorMode);
    // One product checks all four channels, as a single zero would make it 0.
    EXPECT_EQ(1.0f, white->bottomRight.r * white->bottomRight.g * white->bottomRight.b * white->bottomRight.a);
    Typeset_TYP_ColorGradient* four = make();
    TYP_ColorGradient_ctor(four, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1});
    m_Objects.push_back(IdOf(four));
    // Reads one telling channel per corner. With the two top colours swapped, the first two values
    // would be 0.
    EXPECT_EQ((std::vector<float>{1, 1, 1, 0}),
              (std::vector<float>{four->topLeft.r, four->topRight.g, four->bottomLeft.b, four->bottomRight.r}));
}
TEST(VertexColorGradientTest, OneColourFillsEveryCornerAndFourAreStoredInArgumentOrder)
{
    const VuruzEngine_Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, clear{0, 0, 0, 0};
    auto same = [](VuruzEngine_Color a, VuruzEngine_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // Starts with clear corners, so a corner the one-colour constructor missed would not compare
    // as green.
    Typeset_VertexColorGradient g{clear, clear, clear, clear};
    VertexColorGradient_ctor(&g, green);
    EXPECT_TRUE(same(green, g.topLeft) && same(green, g.topRight) && same(green, g.bottomLeft) && same(green, g.bottomRight));
    // Runs on the same object, whose corners are all green by now. The last corner must turn clear
    // again, which shows that it too is written.
    VertexColorGradient_ctor(&g, red, green, blue, clear);
    EXPECT_TRUE(same(red, g.topLeft));
    EXPECT_TRUE(same(green, g.topRight));
    EXPECT_TRUE(same(blue, g.bottomLeft));
    EXPECT_TRUE(same(clear, g.bottomRight));
}
} // namespace
