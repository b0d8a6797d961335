#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/EventManager.h"
#include "Typeset/ExtensionMethods.h"
#include "Typeset/TextMath.h"

namespace
{
struct TypesetEventTests_Listener
{
    ScriptingObject header;
};

std::vector<std::string> s_Heard;

void Listener_TextChanged(TypesetEventTests_Listener*, ScriptingObject* text)
{
    s_Heard.push_back(text != nullptr ? "text" : "null");
}
void Listener_Settings(TypesetEventTests_Listener*) { s_Heard.push_back("settings"); }
} // namespace

VO2ROD_CLASS_BEGIN(TypesetEventTests_Listener, VUZ_TEST_IMAGE, "TypesetEventTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("TextChanged", Listener_TextChanged, "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_METHOD("Settings", Listener_Settings, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class TypesetEventsTest : public TypesetUITest
{
protected:
    void SetUp() override
    {
        TypesetUITest::SetUp();
        s_Heard.clear();
        listener = scripting_object_new(VO2ROD_CLASS(TypesetEventTests_Listener));
    }
    System_MulticastDelegate* Handler(ScriptingClass* delegateClass, const char* method)
    {
        return ManagedDelegate::Create(delegateClass, listener,
                                       scripting_class_get_method_from_name(listener->klass, method, -1));
    }
    ScriptingObject* listener = nullptr;
};

// Each raise builds a new delegate: the list compares delegates by target and method.
TEST_F(TypesetEventsTest, AHandlerAddedTwiceHearsATextChangeOnceAndNoMoreOnceRemoved)
{
    Typeset_TextEventList* changed = Typeset_EventManager_Events()->textChangedEvent;
    TextEventList_Add(changed, Handler(VO2ROD_CLASS(System_Action_1_Object), "TextChanged"));
    TextEventList_Add(changed, Handler(VO2ROD_CLASS(System_Action_1_Object), "TextChanged"));
    Typeset_EventManager_RaiseTextChanged(listener);
    EXPECT_EQ(std::vector<std::string>{"text"}, s_Heard);
    TextEventList_Remove(changed, Handler(VO2ROD_CLASS(System_Action_1_Object), "TextChanged"));
    Typeset_EventManager_RaiseTextChanged(listener);
    EXPECT_EQ(std::vector<std::string>{"text"}, s_Heard);
}

TEST_F(TypesetEventsTest, EventsWithoutArgumentsRaiseTheirOwnListOnly)
{
    Typeset_Typeset_EventManager_StaticFields* events = Typeset_EventManager_Events();
    TextEventList_Add(events->settingsPropertyEvent, Handler(VO2ROD_CLASS(System_Action), "Settings"));
    Typeset_EventManager_RaiseResourceLoaded();
    Typeset_EventManager_RaisePreRenderObject();
    EXPECT_EQ(std::vector<std::string>{}, s_Heard);
    Typeset_EventManager_RaiseSettingsPropertyChanged();
    EXPECT_EQ(std::vector<std::string>{"settings"}, s_Heard);
    TextEventList_Remove(events->settingsPropertyEvent, Handler(VO2ROD_CLASS(System_Action), "Settings"));
}

std::u16string Units(ScriptingString* text)
{
    const uint16_t* units = scripting_string_chars(text);
    return std::u16string(units, units + String_get_Length(text));
}

TEST_F(TypesetEventsTest, CodeArraysBecomeStrings)
{
    EXPECT_EQ(u"ab", Units(ExtensionMethods_ArrayToString(ArrayOf<uint16_t>({'a', 'b', 0, 'c'}))));
    ScriptingArray* codes = ArrayOf<int32_t>({72, 105, 33});
    EXPECT_EQ(u"Hi!", Units(ExtensionMethods_IntToString(codes)));
    EXPECT_EQ(u"i!", Units(ExtensionMethods_IntToString(codes, 1, 2)));
    EXPECT_EQ(std::u16string(u"!\0\0", 3), Units(ExtensionMethods_IntToString(codes, 2, 3)));
    EXPECT_EQ(u"\u0041", Units(ExtensionMethods_IntToString(ArrayOf<int32_t>({0x10041}))));
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { ExtensionMethods_ArrayToString(nullptr); }).klass);
}

struct TintCase
{
    uint8_t channel;
    uint8_t other;  // the second colour's channel, or 0 for the float form
    float tint;
    uint8_t expected;
};

TEST(TypesetHelpersTest, ColourProductsTruncateAndTintsClamp)
{
    const TintCase cases[] = {
        {128, 128, 0.0f, 64},
        {200, 100, 0.0f, 78},
        {255, 0, 0.5f, 127},
        {200, 0, 2.0f, 255},
        {200, 0, -1.0f, 0},
    };
    for (const TintCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.channel) << " by " << int(c.other) << " / " << c.tint);
        const VuruzEngine_Color32 colour{c.channel, c.channel, c.channel, c.channel};
        const VuruzEngine_Color32 result =
            c.other != 0 ? ExtensionMethods_Multiply(colour, VuruzEngine_Color32{c.other, c.other, c.other, c.other})
                         : ExtensionMethods_Tint(colour, c.tint);
        EXPECT_EQ((std::vector<int>{c.expected, c.expected, c.expected, c.expected}),
                  (std::vector<int>{result.r, result.g, result.b, result.a}));
    }
}

TEST(TypesetHelpersTest, VectorsCompareByTruncatedMultiplesAndColoursExactly)
{
    EXPECT_TRUE(ExtensionMethods_Compare(VuruzEngine_Vector3{0.0019f, 1, 1}, VuruzEngine_Vector3{0.0011f, 1, 1}, 1000));
    EXPECT_TRUE(ExtensionMethods_Compare(VuruzEngine_Vector3{-0.0001f, 1, 1}, VuruzEngine_Vector3{0.0001f, 1, 1}, 1000));
    EXPECT_FALSE(ExtensionMethods_Compare(VuruzEngine_Vector3{0.0021f, 1, 1}, VuruzEngine_Vector3{0.0011f, 1, 1}, 1000));
    EXPECT_FALSE(ExtensionMethods_Compare(VuruzEngine_Quaternion{0, 0, 0, 1}, VuruzEngine_Quaternion{0, 0, 0, 0.5f}, 10));
    EXPECT_TRUE(ExtensionMethods_CompareRGB(VuruzEngine_Color32{1, 2, 3, 4}, VuruzEngine_Color32{1, 2, 3, 5}));
    EXPECT_FALSE(ExtensionMethods_Compare(VuruzEngine_Color32{1, 2, 3, 4}, VuruzEngine_Color32{1, 2, 3, 5}));
    EXPECT_FALSE(ExtensionMethods_Compare(VuruzEngine_Color{1, 0, 0, 1}, VuruzEngine_Color{1, 0, 0, 0.99999f}));
}

TEST(TypesetHelpersTest, ApproximatelyHasStrictBoundsOfOneTenThousandth)
{
    EXPECT_FALSE(TYP_Math_Approximately(1.0001f, 1.0f));
    EXPECT_TRUE(TYP_Math_Approximately(1.00009f, 1.0f));
    EXPECT_TRUE(TYP_Math_Approximately(0.99991f, 1.0f));
    EXPECT_FALSE(TYP_Math_Approximately(0.9999f, 1.0f));
}
} // namespace
