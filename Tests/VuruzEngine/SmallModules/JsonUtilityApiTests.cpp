/*
 * Tests what JsonUtility_FromJson settles by itself and what it leaves to the engine's reader.
 * Checks run in a fixed order: empty text gives null, then a missing type raises, then unsuitable
 * types are refused, and what remains goes to the reader. The reader is replaced by a function
 * that counts its calls and returns s_Recorded.answer, so tests can prove it was not reached. The
 * typed form is tested by changing that answer and watching the conversion.
 */
#include <gtest/gtest.h>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/JSONSerializeModule/JsonUtility.h"

namespace
{
// The engine reader's stand-in until the JSON serialisation lands: it records its arguments and
// answers the prepared object.
struct Recorded
{
    int calls = 0;
    ScriptingString* json = nullptr;
    ScriptingObject* target = nullptr;
    ScriptingObject* type = nullptr;
    // Set by a test before the call. SetUp resets it to null along with the rest, so an answer
    // does not leak into the next test.
    ScriptingObject* answer = nullptr;
} s_Recorded;

ScriptingObject* RecordFromJsonInternal(ScriptingString* json, ScriptingObject* target, ScriptingObject* type)
{
    ++s_Recorded.calls;
    s_Recorded.json = json;
    s_Recorded.target = target;
    s_Recorded.type = type;
    return s_Recorded.answer;
}

// Wraps a class in its managed type object, the form in which FromJson takes its type argument.
ScriptingObject* TypeOf(ScriptingClass* klass)
{
    return scripting_class_get_type_object(klass);
}

class JsonUtilityApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Recorded = Recorded();
    }

    ScopedInternalCallSlot<Binding::JsonUtility_FromJsonInternal> m_Reader{&RecordFromJsonInternal};
};

TEST_F(JsonUtilityApiTest, EmptyTextIsNullBeforeTheTypeIsLookedAt)
{
    // The type is null in both calls, so if it were checked first they would raise, as the next
    // test shows, instead of returning null.
    EXPECT_EQ(nullptr, JsonUtility_FromJson(scripting_string_new(""), nullptr));
    EXPECT_EQ(nullptr, JsonUtility_FromJson(nullptr, nullptr));
    EXPECT_EQ(0, s_Recorded.calls);
}

TEST_F(JsonUtilityApiTest, TextWithoutATypeRaisesArgumentNullForType)
{
    // The text is not empty, so the call gets past the first check and stops at the missing type.
    // The exception must name the parameter.
    const RaisedException raised = RaisedBy([] { JsonUtility_FromJson(scripting_string_new("{}"), nullptr); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("type", raised.parameter);
    EXPECT_EQ(0, s_Recorded.calls);
}

TEST_F(JsonUtilityApiTest, EngineObjectAndAbstractTypesAreRefusedWithTheirName)
{
    // Component and Object stand for engine objects, and System.Attribute for abstract classes
    // that have nothing to do with the engine. All three must be refused before the reader is
    // called.
    for (ScriptingClass* klass : {VO2ROD_CLASS(VuruzEngine_Component), VO2ROD_CLASS(VuruzEngine_Object),
                                  VO2ROD_CLASS(System_Attribute)})
    {
        SCOPED_TRACE(scripting_class_get_name(klass));
        const RaisedException raised =
            RaisedBy([&] { JsonUtility_FromJson(scripting_string_new("{}"), TypeOf(klass)); });
        EXPECT_EQ("System.ArgumentException", raised.klass);
        EXPECT_NE(std::string::npos, raised.message.find(scripting_class_get_name(klass))) << raised.message;
    }
    EXPECT_EQ(0, s_Recorded.calls);
}

TEST_F(JsonUtilityApiTest, APlainTypeGoesToTheEngineWithoutATarget)
{
    ScriptingString* json = scripting_string_new("{\"x\":1}");
    s_Recorded.answer = scripting_object_new(VO2ROD_CLASS(System_Object));
    // The answer comes back as the same object, and the text and type reach the reader unchanged.
    // The target is null because the reader is to create a new object, not fill an existing one.
    EXPECT_EQ(s_Recorded.answer, JsonUtility_FromJson(json, TypeOf(VO2ROD_CLASS(System_Object))));
    EXPECT_EQ(json, s_Recorded.json);
    EXPECT_EQ(nullptr, s_Recorded.target);
    EXPECT_EQ(TypeOf(VO2ROD_CLASS(System_Object)), s_Recorded.type);
}

TEST_F(JsonUtilityApiTest, TheTypedFormUnboxesValuesAndTypeTestsReferences)
{
    // Three different components, so reading y as 2 also shows that the unboxed fields kept their
    // places.
    const VuruzEngine_Vector3 value = {1.0f, 2.0f, 3.0f};
    s_Recorded.answer = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Vector3), &value);
    const VuruzEngine_Vector3 read = JsonUtility_FromJson<VuruzEngine_Vector3>(scripting_string_new("{}"));
    EXPECT_EQ(2.0f, read.y);
    EXPECT_EQ(TypeOf(VO2ROD_CLASS(VuruzEngine_Vector3)), s_Recorded.type);

    // A reader result of another type: null for a reference type, an invalid cast for a value type.
    EXPECT_EQ(nullptr, JsonUtility_FromJson<ScriptingString*>(scripting_string_new("{}")));
    EXPECT_EQ("System.InvalidCastException",
              RaisedBy([] { JsonUtility_FromJson<VuruzEngine_Vector2>(scripting_string_new("{}")); }).klass);
    // The checks above rely on the boxed Vector3 still being the answer, so it is replaced only
    // now. A null answer cannot be unboxed into a value type and raises a different exception from
    // a wrong type.
    s_Recorded.answer = nullptr;
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { JsonUtility_FromJson<VuruzEngine_Vector3>(scripting_string_new("{}")); }).klass);
}
} // namespace
