/*
 * Checks which fields the constructors and setters of the binding attributes fill. Objects are
 * only allocated by New, and running a constructor is left to the test. The first tests call the
 * constructor functions directly and read the fields afterwards. The last one skips the
 * constructors, finds setters by name and invokes them through the runtime, which covers the
 * method table and the field behind each setter.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/BindingAttributes.h"

namespace
{
class BindingAttributeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }

    template <typename T>
    static T* New(ScriptingClass* klass)
    {
        // Allocation only; no constructor runs. T is not checked against klass, so a caller has to
        // name the same type in both places.
        return reinterpret_cast<T*>(scripting_object_new(klass));
    }
};

std::string Text(ScriptingString* text)
{
    // The marker keeps a null reference apart from an empty string in comparisons and failure
    // messages.
    return text != nullptr ? scripting_string_to_utf8(text) : "<null>";
}

TEST_F(BindingAttributeTest, ValidatedConstructorsRefuseNullAndEmptyTextAndKeepTheRest)
{
    using Construct = std::function<ScriptingString*(ScriptingString*)>;
    // Each row makes a fresh object, runs one constructor on it and returns the field that should
    // hold the text, so three different constructors can share the same checks.
    const struct
    {
        const char* name;
        Construct construct;
    } forms[] = {
        {"BindingHeader",
         [](ScriptingString* text)
         {
             auto* self = New<VuruzEngine_Bindings_BindingHeaderAttribute>(
                 VO2ROD_CLASS(VuruzEngine_Bindings_BindingHeaderAttribute));
             BindingHeaderAttribute_ctor(self, text);
             return self->Header;
         }},
        {"BindingName",
         [](ScriptingString* text)
         {
             auto* self = New<VuruzEngine_Bindings_BindingNameAttribute>(
                 VO2ROD_CLASS(VuruzEngine_Bindings_BindingNameAttribute));
             BindingNameAttribute_ctor(self, text);
             return self->Name;
         }},
        {"MethodBinding",
         [](ScriptingString* text)
         {
             auto* self = New<VuruzEngine_Bindings_MethodBindingAttribute>(
                 VO2ROD_CLASS(VuruzEngine_Bindings_MethodBindingAttribute));
             MethodBindingAttribute_ctor(self, text, true);
             return self->Name;
         }},
    };
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        // ArgumentNullException derives from ArgumentException, so catching by type could not tell
        // the two refusals apart. The exact class name does.
        EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { form.construct(nullptr); }).klass);
        EXPECT_EQ("System.ArgumentException", RaisedBy([&] { form.construct(scripting_string_new("")); }).klass);
        EXPECT_EQ("Runtime/Math/MathScripting.h",
                  Text(form.construct(scripting_string_new("Runtime/Math/MathScripting.h"))));
    }
}

TEST_F(BindingAttributeTest, FreeFunctionFormsAreFreeAndThreadSafeOnlyWhenAsked)
{
    auto* named = New<VuruzEngine_Bindings_FreeFunctionBindingAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_FreeFunctionBindingAttribute));
    FreeFunctionBindingAttribute_ctor(named, scripting_string_new("AnimationCurveBindings::GetKey"));
    // The constructor takes no argument for this flag and has to set it itself. The flags and the
    // name live in the method binding part, reached through base.
    EXPECT_TRUE(named->base.IsFreeFunction);
    EXPECT_FALSE(named->base.IsThreadSafe);
    EXPECT_EQ("AnimationCurveBindings::GetKey", Text(named->base.Name));

    auto* safe = New<VuruzEngine_Bindings_FreeFunctionBindingAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_FreeFunctionBindingAttribute));
    // The extra argument asks for thread safety and must not disturb the free-function flag.
    FreeFunctionBindingAttribute_ctor(safe, scripting_string_new("FromJsonInternal"), true);
    EXPECT_TRUE(safe->base.IsFreeFunction);
    EXPECT_TRUE(safe->base.IsThreadSafe);
}

TEST_F(BindingAttributeTest, AConditionIsEnabledUntilItsSetterClearsIt)
{
    auto* conditional = New<VuruzEngine_Bindings_ConditionalBindingAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_ConditionalBindingAttribute));
    ConditionalBindingAttribute_ctor(conditional, scripting_string_new("ENABLE_GAMECENTER"));
    // A new object's field starts as false, so the true seen here comes from the constructor.
    EXPECT_TRUE(conditional->Enabled);
    ConditionalBindingAttribute_set_Enabled(conditional, false);
    EXPECT_FALSE(conditional->Enabled);
    // Clearing the flag must leave the condition text in place.
    EXPECT_EQ("ENABLE_GAMECENTER", Text(conditional->Condition));
}

TEST_F(BindingAttributeTest, ANativeClassNameAloneBecomesAClassDeclaration)
{
    // The declaration is "class ", the name and a semicolon, and a qualified name passes through
    // as it is. A null name gives "class " with no semicolon after it.
    const struct
    {
        const char* name;
        const char* declaration;
    } cases[] = {{"ColorRGBAf", "class ColorRGBAf;"}, {"UI::Canvas", "class UI::Canvas;"}, {nullptr, "class "}};
    for (const auto& c : cases)
    {
        auto* binding = New<VuruzEngine_Bindings_NativeClassBindingAttribute>(
            VO2ROD_CLASS(VuruzEngine_Bindings_NativeClassBindingAttribute));
        NativeClassBindingAttribute_ctor(binding, c.name != nullptr ? scripting_string_new(c.name) : nullptr);
        EXPECT_EQ(c.declaration, Text(binding->Declaration));
    }
}

// The managed setters write the field they name, whatever its type; a setter bound to the wrong field
// or the wrong offset shows as a value in another field.
TEST_F(BindingAttributeTest, ManagedSettersStoreIntoTheirOwnField)
{
    // The three values differ from the zeros of a new object, so a store into the wrong place can
    // be seen.
    ScriptingString* text = scripting_string_new("Native::Name");
    bool yes = true;
    int32_t number = 7;
    auto* method = New<VuruzEngine_Bindings_MethodBindingAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_MethodBindingAttribute));
    auto* type = New<VuruzEngine_Bindings_TypeBindingAttribute>(VO2ROD_CLASS(VuruzEngine_Bindings_TypeBindingAttribute));
    auto* use = New<VuruzEngine_Bindings_NativeCodeUseAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_NativeCodeUseAttribute));
    auto* accessor = New<VuruzEngine_Bindings_StaticAccessorBindingAttribute>(
        VO2ROD_CLASS(VuruzEngine_Bindings_StaticAccessorBindingAttribute));
    // The rows share their objects and run in order, so values stored by earlier rows stay. A
    // check that a neighbouring field is still empty must therefore name one that no earlier row
    // of the same object has set.
    const struct
    {
        void* object;
        const char* setter;
        // A reference argument is passed as the object itself and a value argument as the address
        // of the value, which is why text stands without & and yes and number with it.
        void* argument;
        // Text is compared by pointer, so the setter must store the very reference it was given.
        std::function<bool()> stored;
    } cases[] = {
        {method, "set_Name", text, [&] { return method->Name == text && !method->IsThreadSafe; }},
        {method, "set_ThrowsException", &yes,
         [&] { return method->ThrowsException && !method->HasExplicitThis && !method->IsFreeFunction; }},
        {type, "set_IntermediateStructName", text, [&] { return type->IntermediateStructName == text && !type->Header; }},
        {type, "set_CodegenOptions", &number, [&] { return type->CodegenOptions == 7; }},
        {use, "set_GenerateProxy", &yes, [&] { return use->GenerateProxy && !use->Optional; }},
        {accessor, "set_Type", &number, [&] { return accessor->Type == 7 && accessor->Name == nullptr; }},
    };
    for (const auto& c : cases)
    {
        // The look-up starts from the object's own class and asks for a setter with one parameter.
        // A setter missing there stops the test with its name before it can be invoked.
        ScriptingMethodPtr setter = scripting_class_get_method_from_name(
            scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(c.object)), c.setter, 1);
        ASSERT_NE(nullptr, setter) << c.setter;
        void* arguments[] = {c.argument};
        ScriptingExceptionPtr exception = nullptr;
        scripting_method_invoke(setter, c.object, arguments, &exception);
        EXPECT_EQ(nullptr, exception) << c.setter;
        EXPECT_TRUE(c.stored()) << c.setter;
    }
}
} // namespace
