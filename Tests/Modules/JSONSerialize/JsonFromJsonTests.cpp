#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/JSONSerialize/JsonFromJson.h"
#include "Modules/JSONSerialize/JsonParseObjectText.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Modules/JSONSerialize/JsonCommandText.h"
#include "Tests/Modules/JSONSerialize/JsonTableTestClasses.h"
#include "Tests/Modules/JSONSerialize/JsonTransferTestTearDown.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"

namespace
{
std::string Text(ScriptingString* string)
{
    return string != nullptr ? ScriptingStringToCppString(string).c_str() : "<null>";
}

std::string FixtureText(const char* name)
{
    std::ifstream file(std::string(VURUZ_FIXTURES_DIR) + "/json/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class T> T* As(ScriptingObjectPtr object)
{
    return reinterpret_cast<T*>(object);
}

// A value-type result is boxed: its fields follow the object header.
template <class T> T* Unboxed(ScriptingObjectPtr object)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + kScriptingObjectHeaderSize);
}

std::string ExceptionText(ScriptingExceptionPtr exception)
{
    ScriptingClassPtr klass = scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(exception));
    return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass) + ": " +
           ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str();
}

class JsonFromJsonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JSONSerializeModule::Initialize();
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        CallbackLog().clear();
    }
    void TearDown() override
    {
        RemoveJsonFieldTransfer();
        DestroyTestMonoManager();
    }

    static ScriptingObjectPtr FromJson(const std::string& json, ScriptingClassPtr klass,
                                       ScriptingExceptionPtr* exception = nullptr)
    {
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result =
            JsonFromJson(core::string(json.data(), json.size()), nullptr, klass, exception ? exception : &thrown);
        EXPECT_TRUE(exception != nullptr || thrown == nullptr) << json << " -> " << ExceptionText(thrown);
        return result;
    }

    static std::string ToJson(ScriptingObjectPtr object, uint32_t flags = 0)
    {
        return WriteWithJsonCommands(object, flags);
    }
};

TEST_F(JsonFromJsonTest, BadTextRaisesAnArgumentExceptionAndLeavesTheObjectAlone)
{
    const struct
    {
        const char* json;
        const char* message;
    } cases[] = {
        {"", "JSON parse error: The document is empty."},
        {"{} x", "JSON parse error: The document root must not follow by other values."},
        {"[1]", "JSON must represent an object type."},
        {"null", "JSON must represent an object type."},
        {"{\"volume\":1,}", "JSON parse error: Missing a name for object member."},
    };
    for (const auto& c : cases)
    {
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_EQ(nullptr, FromJson(c.json, VO2ROD_CLASS(JsonTests_Settings), &exception)) << c.json;
        ASSERT_NE(nullptr, exception) << c.json;
        EXPECT_EQ(std::string("System.ArgumentException: ") + c.message, ExceptionText(exception));

        ScriptingObjectPtr target = CreateConstructedScriptingObject(VO2ROD_CLASS(JsonTests_Settings));
        As<JsonTests_Settings>(target)->volume = 9;
        exception = nullptr;
        EXPECT_EQ(nullptr, JsonFromJson(core::string(c.json), target, nullptr, &exception)) << c.json;
        EXPECT_NE(nullptr, exception);
        EXPECT_EQ(9, As<JsonTests_Settings>(target)->volume) << c.json;
        EXPECT_EQ("default", Text(As<JsonTests_Settings>(target)->name)) << c.json;
    }
}

TEST_F(JsonFromJsonTest, MembersFillFieldsByExactNameFirstDuplicateWinning)
{
    const struct
    {
        const char* json;
        int32_t volume;
        const char* name;
    } cases[] = {
        {"{}", 5, "default"},
        {" {\"volume\": 8} \n", 8, "default"},
        {"{\"volume\":1,\"volume\":2}", 1, "default"},
        {"{\"Volume\":3,\"NAME\":\"x\"}", 5, "default"},
        {"{\"name\":null,\"other\":[1,2]}", 5, ""},
        {"{\"volume\":NaN,\"name\":7}", 0, "7"},
        // Only the whole name matches: not a shorter or longer one, nor one with a zero after it.
        {"{\"volum\":1,\"volumes\":2,\"volume\\u0000\":3,\"\":4}", 5, "default"},
    };
    for (const auto& c : cases)
    {
        ScriptingObjectPtr object = FromJson(c.json, VO2ROD_CLASS(JsonTests_Settings));
        ASSERT_NE(nullptr, object) << c.json;
        EXPECT_EQ(c.volume, As<JsonTests_Settings>(object)->volume) << c.json;
        EXPECT_EQ(c.name, Text(As<JsonTests_Settings>(object)->name)) << c.json;
    }
}


// A class's read list is kept between reads; it must follow the read table, which can be replaced
// after the class was read.
TEST_F(JsonFromJsonTest, ReadsFollowTheReadTableThatIsRegisteredNow)
{
    const std::string json = "{\"volume\":8,\"name\":\"x\"}";
    EXPECT_EQ(8, As<JsonTests_Settings>(FromJson(json, VO2ROD_CLASS(JsonTests_Settings)))->volume);

    // A table without rows reads no field.
    if (ManagedTransferer* previous = RegisterManagedTransferer(kManagedTransferJsonRead, CreateManagedTransferer()))
        DestroyManagedTransferer(previous);
    ScriptingObjectPtr unread = FromJson(json, VO2ROD_CLASS(JsonTests_Settings));
    ASSERT_NE(nullptr, unread);
    EXPECT_EQ(5, As<JsonTests_Settings>(unread)->volume);
    EXPECT_EQ("default", Text(As<JsonTests_Settings>(unread)->name));

    CreateJSONTransferers();
    ScriptingObjectPtr read = FromJson(json, VO2ROD_CLASS(JsonTests_Settings));
    EXPECT_EQ(8, As<JsonTests_Settings>(read)->volume);
    EXPECT_EQ("x", Text(As<JsonTests_Settings>(read)->name));
}

TEST_F(JsonFromJsonTest, TheGameTablesFillTheirRows)
{
    ScriptingObjectPtr pictures = FromJson(FixtureText("AllPictureData.json"), VO2ROD_CLASS(JsonTests_AllPictureData));
    ASSERT_NE(nullptr, pictures);
    ScriptingArray* rows = As<JsonTests_AllPictureData>(pictures)->data;
    ASSERT_NE(nullptr, rows);
    ASSERT_EQ(3, scripting_array_length32(rows));
    const JsonTests_PictureRow* row = reinterpret_cast<const JsonTests_PictureRow*>(ScriptingArrayElements(rows));
    EXPECT_EQ("Prologue", Text(row[0].sceneName));
    EXPECT_EQ(0, row[0].chapter);
    EXPECT_EQ("Level02", Text(row[2].sceneName));
    EXPECT_EQ(2, row[2].levelId);
    EXPECT_EQ(1, row[2].chapter);
    EXPECT_EQ("music_chapter1", Text(row[2].musicId));

    ScriptingObjectPtr texts = FromJson(FixtureText("AllTranslation.json"), VO2ROD_CLASS(JsonTests_AllTranslation));
    ASSERT_NE(nullptr, texts);
    ScriptingArray* translations = Unboxed<JsonTests_AllTranslation>(texts)->data;
    ASSERT_NE(nullptr, translations);
    ASSERT_EQ(3, scripting_array_length32(translations));
    const JsonTests_TranslationRow* text =
        reinterpret_cast<const JsonTests_TranslationRow*>(ScriptingArrayElements(translations));
    EXPECT_EQ("settings", Text(text[1].key));
    EXPECT_EQ("Réglages", Text(text[1].fr));
    EXPECT_EQ("設定", Text(text[1].tc));
    EXPECT_EQ("Tanto tempo fa@#Capitolo uno", Text(text[2].it));
}

TEST_F(JsonFromJsonTest, AfterDeserializeRunsOnceAfterTheLastFieldUnlessTheReaderSkipsIt)
{
    ScriptingObjectPtr object = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Example));
    ScriptingExceptionPtr exception = nullptr;
    // The private field without the serialize attribute is no field of the text.
    JsonFromJson(core::string("{\"a\":4,\"c\":6}"), object, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(4, As<FieldTests_Example>(object)->a);
    EXPECT_EQ(0, As<FieldTests_Example>(object)->c);
    EXPECT_EQ(std::vector<std::string>{"after:Example"}, CallbackLog());

    CallbackLog().clear();
    std::string text = "{\"a\":5}";
    core::string error;
    JSONRead* reader = ParseJsonObjectText(&text[0], error, 0x80);
    ASSERT_NE(nullptr, reader);
    RunJSONReadCommands(*reader, object, VO2ROD_CLASS(FieldTests_Example), nullptr);
    DestroyJsonRead(reader);
    EXPECT_EQ(5, As<FieldTests_Example>(object)->a);
    EXPECT_TRUE(CallbackLog().empty());
}

TEST_F(JsonFromJsonTest, NestedObjectsAndListsOfThemAreFilledInPlace)
{
    ScriptingObjectPtr object = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Example));
    ScriptingExceptionPtr exception = nullptr;
    // The nested class field is made even though the text does not name it.
    JsonFromJson(core::string("{}"), object, nullptr, &exception);
    ASSERT_NE(nullptr, As<FieldTests_Example>(object)->b);
    EXPECT_EQ(0.0f, As<FieldTests_Example>(object)->b->x);

    JsonFromJson(core::string("{\"b\":{\"x\":2.5},\"list\":[{\"x\":1},null,{\"x\":3}]}"), object, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(2.5f, As<FieldTests_Example>(object)->b->x);
    ManagedList<FieldTests_Inner*>* list = As<FieldTests_Example>(object)->list;
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(3, list->_size);
    FieldTests_Inner** items = reinterpret_cast<FieldTests_Inner**>(ScriptingArrayElements(list->_items));
    EXPECT_EQ(1.0f, items[0]->x);
    ASSERT_NE(nullptr, items[1]);
    EXPECT_EQ(0.0f, items[1]->x);
    EXPECT_EQ(3.0f, items[2]->x);
}

TEST_F(JsonFromJsonTest, ArraysNestedVeryDeepReadWithoutRecursion)
{
    const int depth = 100000;
    std::string json = "{\"numbers\":" + std::string(depth, '[') + std::string(depth, ']') +
                       ",\"inners\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    ScriptingObjectPtr object = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Collections));
    ScriptingExceptionPtr exception = nullptr;
    JsonFromJson(core::string(json.data(), json.size()), object, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    ScriptingArray* numbers = As<FieldTests_Collections>(object)->numbers;
    ASSERT_NE(nullptr, numbers);
    ASSERT_EQ(1, scripting_array_length32(numbers));
    EXPECT_EQ(0, *reinterpret_cast<int32_t*>(ScriptingArrayElements(numbers)));
    ASSERT_NE(nullptr, As<FieldTests_Collections>(object)->inners);
    EXPECT_EQ(1, scripting_array_length32(As<FieldTests_Collections>(object)->inners));
}

TEST_F(JsonFromJsonTest, AScriptClassCacheHoldsBothJsonLists)
{
    uint8_t reported = 0;
    ScriptSerializationCache* cache = BuildScriptSerializationCache(VO2ROD_CLASS(FieldTests_Abc), reported);
    ASSERT_NE(nullptr, cache);
    EXPECT_NE(nullptr, cache->FindSerializationCommandsForKind(kManagedTransferJsonRead));
    EXPECT_NE(nullptr, cache->FindSerializationCommandsForKind(kManagedTransferJsonWrite));
    DestroyScriptSerializationCache(cache);
}

TEST_F(JsonFromJsonTest, WriteCommandsPrintFieldsAndFillNullsOnlyWhereTheyMust)
{
    ScriptingObjectPtr abc = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Abc));
    As<FieldTests_Abc>(abc)->a = 1;
    As<FieldTests_Abc>(abc)->b = 1;
    As<FieldTests_Abc>(abc)->c = 300;
    EXPECT_EQ("{\"a\":1,\"b\":true,\"c\":300}", ToJson(abc));

    // A null nested class gets an instance that stays; a null list writes [] and stays null.
    ScriptingObjectPtr example = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Example));
    EXPECT_EQ("{\"a\":0,\"b\":{\"x\":0.0},\"list\":[],\"texture\":{\"m_FileID\":0,\"m_PathID\":0}}",
              ToJson(example));
    EXPECT_NE(nullptr, As<FieldTests_Example>(example)->b);
    EXPECT_EQ(nullptr, As<FieldTests_Example>(example)->list);
    EXPECT_EQ(std::vector<std::string>{"before:Example"}, CallbackLog());
    CallbackLog().clear();
    ToJson(example, kJsonWriteSkipBeforeSerialize);
    EXPECT_TRUE(CallbackLog().empty());

    // A fixed buffer of four ints writes four numbers.
    ScriptingObjectPtr collections = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Collections));
    As<FieldTests_Collections>(collections)->packed.data.FixedElementField = 7;
    const std::string text = ToJson(collections);
    EXPECT_NE(std::string::npos, text.find("\"packed\":{\"data\":[7,0,0,0],\"count\":0}")) << text;
}

TEST_F(JsonFromJsonTest, EveryValueTypeSurvivesWriteThenRead)
{
    ScriptingObjectPtr source = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Rows));
    FieldTests_Rows* rows = As<FieldTests_Rows>(source);
    // Every byte of every plain field set, then the floats given the values that stress the printer.
    char* begin = reinterpret_cast<char*>(&rows->i32);
    char* end = reinterpret_cast<char*>(&rows->rectIntArray) + sizeof(ScriptingArray*);
    for (char* at = begin; at < end; ++at)
        *at = static_cast<char>(0x11 + (at - begin) * 7);
#define VUZ_CLEAR_ARRAY(name, type, managed) rows->name##Array = nullptr;
    VUZ_FIELD_TEST_PLAIN_ROWS(VUZ_CLEAR_ARRAY)
#undef VUZ_CLEAR_ARRAY
    rows->boolean = 1;
    rows->f32 = std::numeric_limits<float>::quiet_NaN();
    rows->f64 = -std::numeric_limits<double>::infinity();
    rows->vector3.x = std::numeric_limits<float>::infinity();
    rows->vector3.y = 0.1f;
    rows->i32Array = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"), 4, 2);
    reinterpret_cast<int32_t*>(ScriptingArrayElements(rows->i32Array))[1] = -9;
    rows->text = scripting_string_new("word");
    const std::string json = ToJson(source);

    ScriptingObjectPtr copy = CreateConstructedScriptingObject(VO2ROD_CLASS(FieldTests_Rows));
    ScriptingExceptionPtr exception = nullptr;
    JsonFromJson(core::string(json.data(), json.size()), copy, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    FieldTests_Rows* back = As<FieldTests_Rows>(copy);
#define VUZ_EXPECT_SAME(name, type, managed)                                                                           \
    EXPECT_EQ(0, std::memcmp(&rows->name, &back->name, sizeof(type))) << #name << " in " << json;                    \
    ASSERT_NE(nullptr, back->name##Array) << #name;
    VUZ_FIELD_TEST_PLAIN_ROWS(VUZ_EXPECT_SAME)
#undef VUZ_EXPECT_SAME
    ASSERT_EQ(2, scripting_array_length32(back->i32Array));
    EXPECT_EQ(-9, reinterpret_cast<int32_t*>(ScriptingArrayElements(back->i32Array))[1]);
    EXPECT_EQ("word", Text(back->text));
    EXPECT_EQ(0, scripting_array_length32(back->textArray));
}
} // namespace
