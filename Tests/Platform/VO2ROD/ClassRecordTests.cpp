#include <gtest/gtest.h>
#include <cstdlib>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class ClassRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        m_Image = scripting_assembly_get_image(scripting_domain_assembly_open(scripting_domain_get(), VUZ_TEST_IMAGE));
        ASSERT_NE(nullptr, m_Image);
    }
    ScriptingImage* m_Image = nullptr;
};

double UnboxDouble(ScriptingObject* boxed)
{
    return *static_cast<double*>(scripting_object_unbox(boxed));
}
} // namespace

TEST_F(ClassRecords, ClassesAreFoundByImageNamespaceAndName)
{
    ScriptingClass* circle = scripting_class_from_name(m_Image, "VuruzTests", "Circle");
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Circle), circle);
    EXPECT_EQ(nullptr, scripting_class_from_name(m_Image, "VuruzTests", "circle")) << "case-sensitive";
    EXPECT_EQ(nullptr, scripting_class_from_name(scripting_get_corlib(), "VuruzTests", "Circle")) << "other image";
    EXPECT_EQ(VO2ROD_CLASS(System_String), scripting_class_from_name(scripting_get_corlib(), "System", "String"));
    EXPECT_STREQ("VuruzTests", scripting_image_get_assembly_name(m_Image));
    EXPECT_STREQ("mscorlib", scripting_image_get_assembly_name(scripting_get_corlib()));
    EXPECT_EQ(m_Image, scripting_class_get_image(circle));
    EXPECT_EQ(nullptr, scripting_domain_assembly_open(scripting_domain_get(), "Missing.dll"));
}

TEST_F(ClassRecords, NestedTypesNameTheirOuterClass)
{
    ScriptingClass* builder = VO2ROD_CLASS(VuruzTests_Circle_Builder);
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Circle), scripting_class_get_declaring_type(builder));
    EXPECT_EQ("VuruzTests.Circle/Builder", builder->fullName);
    EXPECT_STREQ("Builder", scripting_class_get_name(builder));
    EXPECT_EQ(builder, scripting_class_from_name(m_Image, "VuruzTests", "Circle/Builder"));
    std::vector<ScriptingClass*> nested;
    scripting_class_get_nested_types(VO2ROD_CLASS(VuruzTests_Circle), nested);
    EXPECT_EQ(std::vector<ScriptingClass*>{builder}, nested);
}

TEST_F(ClassRecords, SizesFlagsAndKinds)
{
    ScriptingClass* circle = VO2ROD_CLASS(VuruzTests_Circle);
    ScriptingClass* vector = VO2ROD_CLASS(VuruzTests_Vector2);
    EXPECT_EQ(sizeof(VuruzTests_Circle), scripting_class_instance_size(circle));
    EXPECT_EQ(sizeof(void*), scripting_class_value_size(circle));
    EXPECT_EQ(16u + 8u, scripting_class_instance_size(vector));
    EXPECT_EQ(8u, scripting_class_value_size(vector));
    EXPECT_EQ(4u, scripting_class_value_size(VO2ROD_CLASS(System_Int32)));
    EXPECT_EQ(1u, scripting_class_value_size(VO2ROD_CLASS(System_Boolean)));
    EXPECT_TRUE(scripting_class_is_valuetype(vector));
    EXPECT_FALSE(scripting_class_is_valuetype(circle));
    EXPECT_TRUE(scripting_class_is_interface(VO2ROD_CLASS(VuruzTests_IArea)));
    EXPECT_TRUE(scripting_class_flag_bit7(VO2ROD_CLASS(VuruzTests_Shape))) << "abstract";
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Shape), scripting_class_get_parent(circle));
    EXPECT_EQ(static_cast<uint32_t>(offsetof(VuruzTests_Circle, radius)),
              scripting_field_get_offset(scripting_class_get_field_from_name(circle, "radius")));
    EXPECT_EQ(16u, scripting_field_get_offset(scripting_class_get_field_from_name(circle, "name"))) << "from the base";
    EXPECT_EQ(kTypeKindI4, scripting_type_get_type(scripting_class_get_type(VO2ROD_CLASS(System_Int32))));
    EXPECT_EQ(kTypeKindString, scripting_type_get_type(scripting_class_get_type(VO2ROD_CLASS(System_String))));
    EXPECT_EQ(kTypeKindValueType, scripting_type_get_type(scripting_class_get_type(vector)));
    EXPECT_EQ(kTypeKindClass, scripting_type_get_type(scripting_class_get_type(circle)));
}

TEST_F(ClassRecords, SubclassAndInterfaceQueries)
{
    ScriptingClass* circle = VO2ROD_CLASS(VuruzTests_Circle);
    ScriptingClass* shape = VO2ROD_CLASS(VuruzTests_Shape);
    ScriptingClass* area = VO2ROD_CLASS(VuruzTests_IArea);
    EXPECT_TRUE(scripting_class_is_subclass_of(circle, circle));
    EXPECT_TRUE(scripting_class_is_subclass_of(circle, shape));
    EXPECT_TRUE(scripting_class_is_subclass_of(circle, area));
    EXPECT_FALSE(scripting_class_is_subclass_of(shape, circle));
    EXPECT_TRUE(scripting_class_has_parent(circle, VO2ROD_CLASS(System_Object)));
    EXPECT_FALSE(scripting_class_has_parent(circle, area)) << "interfaces are not parents";
    EXPECT_TRUE(scripting_class_has_attribute(shape, VO2ROD_CLASS(System_Attribute)));
    EXPECT_FALSE(scripting_class_has_attribute(circle, VO2ROD_CLASS(System_Attribute))) << "own attributes only";
}

TEST_F(ClassRecords, VirtualAndInterfaceCallsGoThroughTheMethodTable)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Circle));
    reinterpret_cast<VuruzTests_Circle*>(object)->radius = 2.0;
    const ScriptingMethod* shapeArea = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Shape), "Area", 0);
    const ScriptingMethod* interfaceArea = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_IArea), "Area", 0);
    const ScriptingMethod* circleArea = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Circle), "Area", 0);
    EXPECT_EQ(circleArea, scripting_object_get_virtual_method(object, shapeArea));
    EXPECT_EQ(circleArea, scripting_object_get_virtual_method(object, interfaceArea));
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(12.0, UnboxDouble(scripting_method_invoke(interfaceArea, object, nullptr, &exception)));
    EXPECT_EQ(nullptr, exception);

    // A new slot hides instead of overriding.
    const ScriptingMethod* shapeDescribe =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Shape), "Describe", 0);
    const ScriptingMethod* target = scripting_object_get_virtual_method(object, shapeDescribe);
    EXPECT_EQ(shapeDescribe, target);
    EXPECT_EQ("shape", scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(
                           scripting_method_invoke(target, object, nullptr, &exception))));
}

TEST_F(ClassRecords, ValueTypeMethodsTakeTheValueAddressAndByRefArguments)
{
    VuruzTests_Vector2 self = {1.0f, 2.0f};
    VuruzTests_Vector2 other = {3.0f, 4.0f};
    const ScriptingMethod* dot = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Vector2), "Dot", 1);
    void* dotArgs[] = {&other};
    ScriptingObject* result = scripting_method_invoke(dot, &self, dotArgs, nullptr);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(11.0f, *static_cast<float*>(scripting_object_unbox(result)));

    const ScriptingMethod* scale = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Vector2), "Scale", 2);
    ASSERT_NE(nullptr, scale);
    EXPECT_TRUE(scripting_type_is_byref(scripting_method_get_param_type(scale, 0)));
    EXPECT_FALSE(scripting_type_is_out_param(scripting_method_get_param_type(scale, 0)));
    EXPECT_FALSE(scripting_method_is_instance(scale));
    float factor = 2.0f;
    void* scaleArgs[] = {&self, &factor};
    EXPECT_EQ(nullptr, scripting_method_invoke(scale, nullptr, scaleArgs, nullptr));
    EXPECT_EQ(2.0f, self.x);
    EXPECT_EQ(4.0f, self.y);
    char* name = scripting_type_get_name(scripting_method_get_param_type(scale, 0));
    EXPECT_STREQ("VuruzTests.Vector2&", name);
    std::free(name);
}

TEST_F(ClassRecords, ClassConstructorRunsOnceAndStaticsAreRoots)
{
    const ScriptingMethod* get = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzTests_Counter), "GetConstructed", 0);
    for (int i = 0; i < 3; ++i)
    {
        ScriptingObject* result = scripting_method_invoke(get, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(1, *static_cast<int32_t*>(scripting_object_unbox(result)));
    }
    scripting_gc_collect();
    EXPECT_EQ("counted", scripting_string_to_utf8(VO2ROD_STATICS(VuruzTests_Counter)->label));
    const ScriptingField* field = scripting_class_get_field_from_name(VO2ROD_CLASS(VuruzTests_Counter), "label");
    EXPECT_NE(0u, scripting_field_get_flags(field) & kFieldAttrStatic);
    EXPECT_EQ(offsetof(VuruzTests_Counter_StaticFields, label), scripting_field_get_offset(field));
}

TEST_F(ClassRecords, TypeObjectsAreUniquePerClass)
{
    ScriptingClass* circle = VO2ROD_CLASS(VuruzTests_Circle);
    ScriptingObject* type = scripting_class_get_type_object(circle);
    ASSERT_NE(nullptr, type);
    EXPECT_EQ(type, scripting_class_get_type_object(circle));
    EXPECT_NE(type, scripting_class_get_type_object(VO2ROD_CLASS(VuruzTests_Shape)));
    EXPECT_TRUE(scripting_class_is_subclass_of(type->klass, VO2ROD_CLASS(System_Type)));
    EXPECT_EQ(circle, scripting_class_from_type_object(type));
    EXPECT_EQ(circle, scripting_class_from_reflection_type(type));
    EXPECT_EQ(nullptr, scripting_class_get_type_object(nullptr));
    EXPECT_EQ(nullptr, scripting_class_from_reflection_type(nullptr));
    // GetType of an instance gives the same object.
    ScriptingObject* object = scripting_object_new(circle);
    const ScriptingMethod* getType = scripting_class_get_method_from_name(circle, "GetType", 0);
    EXPECT_EQ(type, scripting_method_invoke(getType, object, nullptr, nullptr));
}

TEST_F(ClassRecords, ArrayClassesAreMadeOncePerElementAndRank)
{
    ScriptingClass* element = VO2ROD_CLASS(VuruzTests_Vector2);
    ScriptingClass* vectors = scripting_array_class_get(element, 1);
    EXPECT_EQ(vectors, scripting_array_class_get(element, 1));
    ScriptingClass* matrix = scripting_array_class_get(element, 2);
    EXPECT_NE(vectors, matrix);
    EXPECT_EQ("VuruzTests.Vector2[]", vectors->fullName);
    EXPECT_EQ("VuruzTests.Vector2[,]", matrix->fullName);
    EXPECT_EQ(8u, scripting_array_element_size(vectors));
    EXPECT_EQ(8u, scripting_array_element_size(scripting_array_class_get(VO2ROD_CLASS(System_String), 1)));
    EXPECT_EQ(element, scripting_class_from_type(&vectors->byvalType)->elementClass);
    EXPECT_EQ(kTypeKindSZArray, scripting_type_get_type(&vectors->byvalType));
    EXPECT_TRUE(scripting_class_has_parent(vectors, VO2ROD_CLASS(System_Array)));
}

TEST_F(ClassRecords, MethodsAndFieldsAreListedInDeclarationOrder)
{
    std::vector<const ScriptingMethod*> methods;
    scripting_class_collect_methods(VO2ROD_CLASS(VuruzTests_Thrower), methods);
    ASSERT_EQ(3u, methods.size());
    EXPECT_STREQ("Throw", scripting_method_get_name(methods[0]));
    EXPECT_STREQ("Twice", scripting_method_get_name(methods[1]));
    EXPECT_STREQ("Outer", scripting_method_get_name(methods[2]));
    EXPECT_EQ(VO2ROD_CLASS(System_Int32), scripting_class_from_type(scripting_method_get_return_type(methods[1])));
    std::vector<const ScriptingField*> fields;
    scripting_class_get_fields(VO2ROD_CLASS(VuruzTests_Circle), fields);
    ASSERT_EQ(2u, fields.size()) << "own fields only";
    EXPECT_STREQ("radius", scripting_field_get_name(fields[0]));
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Circle), scripting_field_get_parent(fields[0]));
}

TEST_F(ClassRecords, MethodSearchByNameCountAndFilter)
{
    ScriptingClass* circle = VO2ROD_CLASS(VuruzTests_Circle);
    ScriptingClass* thrower = VO2ROD_CLASS(VuruzTests_Thrower);
    ScriptingClass* exception = VO2ROD_CLASS(System_Exception);
    const ScriptingMethod* circleArea = circle->FindMethod("Area", 0);
    const ScriptingMethod* getType = VO2ROD_CLASS(System_Object)->FindMethod("GetType", 0);
    const ScriptingMethod* twice = thrower->FindMethod("Twice", 1);
    struct Case
    {
        ScriptingClass* klass;
        const char* name;
        int count;
        int filter;
        const ScriptingMethod* expected;
    };
    const Case cases[] = {
        {circle, "Area", -1, 0, circleArea},
        {circle, "Area", -1, kMethodFilterThisClassOnly, circleArea},
        {circle, "Area", -1, kMethodFilterStaticOnly, nullptr},
        {circle, "GetType", 0, 0, getType},
        {circle, "GetType", 0, kMethodFilterThisClassOnly, nullptr},
        {circle, "gettype", -1, 0, nullptr},
        {thrower, "Twice", -1, kMethodFilterInstanceOnly, nullptr},
        {thrower, "Twice", -1, kMethodFilterStaticOnly, twice},
        {thrower, "Twice", -1, kMethodFilterNoParameters, nullptr},
        {thrower, "Twice", 2, 0, nullptr},
        {exception, ".ctor", 1, 0, &exception->methods[1]},
        {exception, ".ctor", 0, 0, &exception->methods[0]},
    };
    for (const Case& c : cases)
    {
        bool isInstance = false;
        EXPECT_EQ(c.expected, scripting_class_get_method_from_name_ex(c.klass, c.name, c.count, c.filter, &isInstance))
            << c.klass->fullName << "::" << c.name << " count " << c.count << " filter " << c.filter;
        if (c.expected != nullptr)
        {
            EXPECT_EQ(scripting_method_is_instance(c.expected), isInstance);
        }
    }
}

TEST_F(ClassRecords, GenericInstancesNameTheirDefinitionAndArguments)
{
    ScriptingClass* definition = VO2ROD_CLASS(VuruzTests_Box_1);
    ScriptingClass* ints = VO2ROD_CLASS(VuruzTests_Box_Int32);
    ScriptingClass* strings = VO2ROD_CLASS(VuruzTests_Box_String);
    EXPECT_TRUE(scripting_class_is_generic(definition));
    EXPECT_FALSE(scripting_class_is_inflated(definition));
    EXPECT_TRUE(scripting_class_is_inflated(ints));
    EXPECT_FALSE(scripting_class_is_generic(ints));
    EXPECT_STREQ("Box`1", scripting_class_get_name(ints));
    EXPECT_EQ("VuruzTests.Box`1<System.Int32>", ints->fullName);
    EXPECT_EQ(definition, ints->genericDefinition);
    EXPECT_EQ(std::vector<ScriptingClass*>{VO2ROD_CLASS(System_String)}, strings->genericArguments);
    EXPECT_EQ(definition, scripting_class_from_name(m_Image, "VuruzTests", "Box`1")) << "the bare name is the definition's";

    struct Case
    {
        ScriptingClass* klass;
        ScriptingClass* valueClass;
        uint32_t valueOffset;
        bool hasReferences;
    };
    const Case cases[] = {
        {ints, VO2ROD_CLASS(System_Int32), offsetof(VuruzTests_Box<int32_t>, value), false},
        {strings, VO2ROD_CLASS(System_String), offsetof(VuruzTests_Box<ScriptingString*>, value), true},
    };
    for (const Case& c : cases)
    {
        const ScriptingField* value = scripting_class_get_field_from_name(c.klass, "value");
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.valueClass, scripting_class_from_type(scripting_field_get_type(value)));
        EXPECT_EQ(c.valueOffset, scripting_field_get_offset(value));
        EXPECT_EQ(c.hasReferences, c.klass->hasReferences) << c.klass->fullName;
    }
    std::vector<ScriptingClass*> nested;
    scripting_class_get_nested_types(ints, nested);
    EXPECT_TRUE(nested.empty());
}
