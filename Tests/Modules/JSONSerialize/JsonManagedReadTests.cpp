#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "Modules/JSONSerialize/JsonManagedRead.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"

namespace
{
ScriptingClassPtr Int32Class()
{
    return scripting_class_from_name(scripting_get_corlib(), "System", "Int32");
}

std::vector<int32_t> Ints(ScriptingArrayPtr array)
{
    std::vector<int32_t> values(scripting_array_length32(array));
    // An empty vector's data may be null, which memcpy may not be given even for no bytes.
    if (!values.empty())
        std::memcpy(values.data(), ScriptingArrayElements(array), values.size() * 4);
    return values;
}

class JsonManagedReadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest()); }
    void TearDown() override
    {
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }

    int32_t MakeGameObject()
    {
        Object* object =
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Made.push_back(object->GetInstanceID());
        return object->GetInstanceID();
    }

    // Runs one body over the object as the outermost value, its array slot taken from and put back
    // into the array field at the offset, as the command list's array callback does.
    template <class S>
    void Run(SerializationCommandFunction body, const char* json, S* object, const char* name, size_t offset,
             ScriptingClassPtr valueClass, ScriptingClassPtr typeClass = nullptr, bool arrayField = false)
    {
        std::string text(json);
        JSONRead reader(&text[0], 0, false);
        ASSERT_EQ(0, reader.ParseErrorCode()) << json;
        SerializationCommand command = {};
        command.function = body;
        command.desc.name = name;
        command.desc.offset = static_cast<uint32_t>(offset);
        command.desc.valueClass = valueClass;
        command.desc.typeClass = typeClass;
        ScriptingArrayPtr* field = reinterpret_cast<ScriptingArrayPtr*>(reinterpret_cast<char*>(object) + offset);
        ManagedArraySlot slot = {nullptr, -1};
        if (arrayField && *field != nullptr)
            slot = {*field, static_cast<int32_t>(scripting_array_length32(*field))};
        TransferCommandContext context = {};
        context.ownerIsReference = 1;
        context.ownerAddress = object;
        context.ownerClass = scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(object));
        context.valueBase = -1;
        context.transfer = &reader;
        context.arraySlot = arrayField ? &slot : nullptr;
        body(command, context);
        if (arrayField)
            *field = slot.array;
    }

    std::vector<int32_t> m_Made;
};

TEST_F(JsonManagedReadTest, AnIntArrayKeepsItsObjectOnlyWhenTheCountMatches)
{
    const struct
    {
        const char* json;
        bool kept;
        std::vector<int32_t> values;
    } cases[] = {
        {R"({"numbers":[7,8,9]})", true, {7, 8, 9}},
        {R"({"numbers":[7,8,9,10]})", false, {7, 8, 9, 10}},
        {R"({"numbers":null})", false, {}},
        {R"({"other":[1]})", true, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        auto* object =
            reinterpret_cast<FieldTests_Collections*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Collections)));
        object->numbers = scripting_array_new(Int32Class(), 4, 3);
        const int32_t held[] = {1, 2, 3};
        std::memcpy(ScriptingArrayElements(object->numbers), held, sizeof(held));
        ScriptingArrayPtr before = object->numbers;
        Run(&ReadJSONArrayField<JSONRead, int32_t>, c.json, object, "numbers",
            offsetof(FieldTests_Collections, numbers), Int32Class(), nullptr, true);
        ASSERT_NE(nullptr, object->numbers) << c.json;
        EXPECT_EQ(c.kept, object->numbers == before) << c.json;
        EXPECT_EQ(c.values, Ints(object->numbers)) << c.json;
    }
}

TEST_F(JsonManagedReadTest, AFixedBufferTakesTheFirstElementsItHasRoomFor)
{
    auto* object =
        reinterpret_cast<FieldTests_Collections*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Collections)));
    object->packed.count = 99;
    ScriptingFieldPtr data = scripting_class_get_field_from_name(
        scripting_class_from_type(scripting_field_get_type(
            scripting_class_get_field_from_name(VO2ROD_CLASS(FieldTests_Collections), "packed"))),
        "data");
    ASSERT_NE(nullptr, data);
    Run(&ReadJsonFixedBuffer<JSONRead, int32_t>, R"({"data":[1,2,3,4,5,6]})", object, "data",
        offsetof(FieldTests_Collections, packed), Int32Class(),
        scripting_class_from_type(scripting_field_get_type(data)));
    int32_t buffer[4];
    std::memcpy(buffer, &object->packed.data, sizeof(buffer));
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4}), std::vector<int32_t>(buffer, buffer + 4));
    EXPECT_EQ(99, object->packed.count);
}

TEST_F(JsonManagedReadTest, AStringMemberSetsTheFieldAndNullGivesEmptyText)
{
    const struct
    {
        const char* json;
        std::string text;
    } cases[] = {
        {R"({"text":"h\u00e9"})", "h\xc3\xa9"},
        {R"({"text":null})", ""},
        {R"({"text":12})", "12"},
        {R"({"text":false})", "false"},
        {R"({"text":-1.5})", "-1.500000"},
        {R"({"other":"x"})", "kept"},
    };
    for (const auto& c : cases)
    {
        auto* object = reinterpret_cast<FieldTests_Rows*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Rows)));
        object->text = CreateScriptingString(core::string("kept"));
        Run(&ReadJsonStringField<JSONRead>, c.json, object, "text", offsetof(FieldTests_Rows, text), nullptr);
        ASSERT_NE(nullptr, object->text) << c.json;
        EXPECT_EQ(c.text, std::string(scripting_string_to_utf8(object->text))) << c.json;
    }
}

TEST_F(JsonManagedReadTest, PlainFieldsReadInPlaceKeepingAbsentMembers)
{
    auto* object = reinterpret_cast<FieldTests_Rows*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Rows)));
    object->vector3 = {1, 2, 3};
    object->i32 = 5;
    Run(&ReadJSONField<JSONRead, Vector3f>, R"({"vector3":{"y":7}})", object, "vector3",
        offsetof(FieldTests_Rows, vector3), nullptr);
    Run(&ReadJSONField<JSONRead, int32_t>, R"({"other":7})", object, "i32", offsetof(FieldTests_Rows, i32),
        nullptr);
    EXPECT_EQ(1.0f, object->vector3.x);
    EXPECT_EQ(7.0f, object->vector3.y);
    EXPECT_EQ(3.0f, object->vector3.z);
    EXPECT_EQ(5, object->i32);
}

TEST_F(JsonManagedReadTest, AWrapperFieldTakesTheWholeRecordAndANullFieldANewObject)
{
    auto* object = reinterpret_cast<FieldTests_Wrapped*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Wrapped)));
    object->offset = reinterpret_cast<VuruzEngine_RectOffset*>(
        CreateConstructedScriptingObject(VO2ROD_CLASS(VuruzEngine_RectOffset)));
    VuruzEngine_RectOffset* kept = object->offset;
    *reinterpret_cast<RectOffset*>(kept->nativePtr) = {9, 9, 9, 9};
    Run(&ReadJsonWrapperField<JSONRead, RectOffset>, R"({"offset":{"m_Top":5}})", object, "offset",
        offsetof(FieldTests_Wrapped, offset), nullptr, VO2ROD_CLASS(VuruzEngine_RectOffset));
    ASSERT_EQ(kept, object->offset);
    const RectOffset& offset = *reinterpret_cast<RectOffset*>(kept->nativePtr);
    EXPECT_EQ(0, offset.left);
    EXPECT_EQ(0, offset.right);
    EXPECT_EQ(5, offset.top);
    EXPECT_EQ(0, offset.bottom);

    Run(&ReadJsonWrapperField<JSONRead, Gradient>, R"({"other":{}})", object, "gradient",
        offsetof(FieldTests_Wrapped, gradient), nullptr, VO2ROD_CLASS(VuruzEngine_Gradient));
    EXPECT_EQ(nullptr, object->gradient);
    Run(&ReadJsonWrapperField<JSONRead, Gradient>, R"({"gradient":{"key0":{"g":0}}})", object, "gradient",
        offsetof(FieldTests_Wrapped, gradient), nullptr, VO2ROD_CLASS(VuruzEngine_Gradient));
    ASSERT_NE(nullptr, object->gradient);
    const Gradient& gradient = *reinterpret_cast<Gradient*>(object->gradient->nativePtr);
    EXPECT_EQ(ColorRGBAf(1, 0, 1, 1), gradient.GetKey(0));
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), gradient.GetKey(1));

    Run(&ReadJsonWrapperField<JSONRead, AnimationCurve>, R"({"curve":{"m_Curve":[{"time":1},{"time":2}]}})", object,
        "curve", offsetof(FieldTests_Wrapped, curve), nullptr, VO2ROD_CLASS(VuruzEngine_AnimationCurve));
    ASSERT_NE(nullptr, object->curve);
    EXPECT_EQ(2, reinterpret_cast<AnimationCurve*>(object->curve->nativePtr)->GetKeyCount());
}

TEST_F(JsonManagedReadTest, ObjectReferencesBecomeTheWrappersOfTheirInstanceIDs)
{
    const int32_t id = MakeGameObject();
    const std::string single = "{\"texture\":{\"m_FileID\":" + std::to_string(id) + ",\"m_PathID\":0}}";
    auto* example = reinterpret_cast<FieldTests_Example*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Example)));
    Run(&ReadJsonObjectReferenceField<JSONRead>, single.c_str(), example, "texture",
        offsetof(FieldTests_Example, texture), nullptr, VO2ROD_CLASS(VuruzEngine_GameObject));
    ASSERT_NE(nullptr, example->texture);
    EXPECT_EQ(id, GetInstanceIDFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(example->texture)));
    Run(&ReadJsonObjectReferenceField<JSONRead>, R"({"texture":{}})", example, "texture",
        offsetof(FieldTests_Example, texture), nullptr, VO2ROD_CLASS(VuruzEngine_GameObject));
    EXPECT_EQ(nullptr, example->texture);

    const std::string array = "{\"objects\":[{\"m_FileID\":" + std::to_string(id) + "},{\"m_FileID\":0}]}";
    auto* collections =
        reinterpret_cast<FieldTests_Collections*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Collections)));
    Run(&ReadJsonObjectReferenceArrayField<JSONRead>, array.c_str(), collections, "objects",
        offsetof(FieldTests_Collections, objects), VO2ROD_CLASS(VuruzEngine_GameObject), nullptr, true);
    ASSERT_NE(nullptr, collections->objects);
    ASSERT_EQ(2, scripting_array_length32(collections->objects));
    ScriptingObjectPtr elements[2];
    std::memcpy(elements, ScriptingArrayElements(collections->objects), sizeof(elements));
    EXPECT_EQ(id, GetInstanceIDFromScriptingWrapper(elements[0]));
    EXPECT_EQ(nullptr, elements[1]);
}
} // namespace
