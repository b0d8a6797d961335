/*
 * Implements the constructors and property setters of the attribute classes that describe native
 * bindings, and registers these classes with the runtime. The attributes are plain data holders: a
 * constructor stores its arguments, the longer overloads mostly build on the shorter ones, and the
 * setters overwrite single fields afterwards. Some constructors refuse a null or empty text
 * through Validated, whereas no setter checks its value. Because the constructors are overloaded,
 * small wrappers with unique names stand between them and the registration tables at the end.
 */
#include "VuruzEngine/CoreModule/BindingAttributes.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// What NativeClassBindingAttribute(name) declares the native class as.
const char kNativeClassDeclarationPrefix[] = "class ";

// Returns its argument so that a constructor can check and store in one expression. A failed check
// raises before the assignment, which leaves the field as it was.
ScriptingString* Validated(ScriptingString* text, const char* parameter)
{
    // Null must be ruled out first, as the next test reads the length from the string.
    if (text == nullptr)
        vo2rod_collections::RaiseArgumentNull(parameter);
    // Only a length of zero is refused; a text of blanks passes.
    if (scripting_string_length(text) == 0)
        RaiseArgumentException("The text must not be empty.", parameter);
    return text;
}

// The registered property setters: each stores its value in its field.
template <class> struct FieldOf;
// Splits a member pointer type into its struct and its value type. For a pointer to the bool
// member IsThreadSafe, Owner is the attribute struct and Type is bool.
template <class S, class T> struct FieldOf<T S::*>
{
    typedef S Owner;
    typedef T Type;
};

// The member pointer is a template argument, so each field gets a function of its own whose
// address can be registered as a setter. Nothing is validated: a text that a constructor would
// refuse, such as null, is accepted here.
template <auto Field>
void SetField(typename FieldOf<decltype(Field)>::Owner* self, typename FieldOf<decltype(Field)>::Type value)
{
    self->*Field = value;
}

// The wrappers from here on exist because an overloaded name has no single address to register.
// Each has exactly one signature and lets overload resolution choose the constructor; a new
// constructor overload needs its own wrapper and table entry.
void MethodBinding_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self)
{
    MethodBindingAttribute_ctor(self);
}

void MethodBinding_ctorName(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name)
{
    MethodBindingAttribute_ctor(self, name);
}

void MethodBinding_ctorNameFree(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                bool isFreeFunction)
{
    MethodBindingAttribute_ctor(self, name, isFreeFunction);
}

// Both flags are bool, so swapping them would still compile; the order here, free function and
// then thread safety, must match the constructor.
void MethodBinding_ctorNameFreeSafe(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                    bool isFreeFunction, bool isThreadSafe)
{
    MethodBindingAttribute_ctor(self, name, isFreeFunction, isThreadSafe);
}

void FreeFunction_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self)
{
    FreeFunctionBindingAttribute_ctor(self);
}

void FreeFunction_ctorName(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name)
{
    FreeFunctionBindingAttribute_ctor(self, name);
}

// The bool here means thread safety, whereas the bool in second place of the MethodBinding
// constructors means a free function.
void FreeFunction_ctorNameSafe(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name,
                               bool isThreadSafe)
{
    FreeFunctionBindingAttribute_ctor(self, name, isThreadSafe);
}

void PropertyBinding_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self)
{
    PropertyBindingAttribute_ctor(self);
}

void PropertyBinding_ctorName(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name)
{
    PropertyBindingAttribute_ctor(self, name);
}

// The target type travels as a plain int32_t, matching the System.Int32 in the registered
// signature.
void PropertyBinding_ctorNameFreeTarget(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name,
                                        bool isFreeFunction, int32_t targetType)
{
    PropertyBindingAttribute_ctor(self, name, isFreeFunction, targetType);
}

void TypeBinding_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self)
{
    TypeBindingAttribute_ctor(self);
}

void TypeBinding_ctorOptions(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions)
{
    TypeBindingAttribute_ctor(self, codegenOptions);
}

// Differs from the wrapper above only in the argument's type, which is what sends a text to Header
// and a number to CodegenOptions.
void TypeBinding_ctorHeader(VuruzEngine_Bindings_TypeBindingAttribute* self, ScriptingString* header)
{
    TypeBindingAttribute_ctor(self, header);
}

void TypeBinding_ctorOptionsStruct(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions,
                                   ScriptingString* intermediateStructName)
{
    TypeBindingAttribute_ctor(self, codegenOptions, intermediateStructName);
}

void StaticAccessor_ctorName(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self, ScriptingString* name)
{
    StaticAccessorBindingAttribute_ctor(self, name);
}

void StaticAccessor_ctorNameType(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self, ScriptingString* name,
                                 int32_t type)
{
    StaticAccessorBindingAttribute_ctor(self, name, type);
}

// Leads to the overload that derives the declaration from the name; the wrapper below takes the
// declaration as given.
void NativeClass_ctorName(VuruzEngine_Bindings_NativeClassBindingAttribute* self, ScriptingString* name)
{
    NativeClassBindingAttribute_ctor(self, name);
}

void NativeClass_ctorNameDeclaration(VuruzEngine_Bindings_NativeClassBindingAttribute* self, ScriptingString* name,
                                     ScriptingString* declaration)
{
    NativeClassBindingAttribute_ctor(self, name, declaration);
}

void NativeCodeUse_ctor(VuruzEngine_Bindings_NativeCodeUseAttribute* self)
{
    NativeCodeUseAttribute_ctor(self);
}

void NativeCodeUse_ctorName(VuruzEngine_Bindings_NativeCodeUseAttribute* self, ScriptingString* name)
{
    NativeCodeUseAttribute_ctor(self, name);
}
} // namespace

// Stores the array itself and not a copy, so later changes to its elements show through the
// attribute. Null is accepted for both arguments.
void AssetExtensionAttribute_ctor(VuruzEngine_AssetExtensionAttribute* self, ScriptingString* extension,
                                  ScriptingArray* otherExtensions)
{
    self->extension = extension;
    self->otherExtensions = otherExtensions;
}

void ConditionalBindingAttribute_ctor(VuruzEngine_Bindings_ConditionalBindingAttribute* self,
                                      ScriptingString* condition)
{
    self->Condition = condition;
    // The attribute starts switched on, so giving only a condition is enough; set_Enabled can turn
    // it off later.
    self->Enabled = true;
}

// A header is required here: null or an empty text raises an exception that names the parameter
// "header".
void BindingHeaderAttribute_ctor(VuruzEngine_Bindings_BindingHeaderAttribute* self, ScriptingString* header)
{
    self->Header = Validated(header, "header");
}

// Replaces the condition alone and leaves Enabled unchanged.
void ConditionalBindingAttribute_set_Condition(VuruzEngine_Bindings_ConditionalBindingAttribute* self,
                                               ScriptingString* value)
{
    self->Condition = value;
}

void ConditionalBindingAttribute_set_Enabled(VuruzEngine_Bindings_ConditionalBindingAttribute* self, bool value)
{
    self->Enabled = value;
}

// Stores the value unchecked, so unlike the constructor it can leave the attribute with a null or
// empty header.
void BindingHeaderAttribute_set_Header(VuruzEngine_Bindings_BindingHeaderAttribute* self, ScriptingString* value)
{
    self->Header = value;
}

// Writes no field, so name and flags keep what the allocation put there until setters change them.
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute*)
{
}

// The base step of the longer overloads: whatever they add, the name is checked here first. The
// flags are not touched.
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name)
{
    self->Name = Validated(name, "name");
}

// The name goes first, so a refused name raises before the flag is written.
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                 bool isFreeFunction)
{
    MethodBindingAttribute_ctor(self, name);
    self->IsFreeFunction = isFreeFunction;
}

// Builds on the overload above, which gives the order name, IsFreeFunction, IsThreadSafe.
// ThrowsException and HasExplicitThis have no constructor argument and are reached only through
// their setters.
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                 bool isFreeFunction, bool isThreadSafe)
{
    MethodBindingAttribute_ctor(self, name, isFreeFunction);
    self->IsThreadSafe = isThreadSafe;
}

// Sets just the flag that tells this attribute from a plain method binding; the name stays unset,
// and no check is made on it.
void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self)
{
    self->base.IsFreeFunction = true;
}

void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name)
{
    // The constant true fixes IsFreeFunction, so callers of this class never pass it, though the
    // setter inherited from the base can still clear it.
    MethodBindingAttribute_ctor(&self->base, name, true);
}

void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name,
                                       bool isThreadSafe)
{
    // The constant fills the free function place, so the caller's only flag lands in IsThreadSafe.
    // Calling it with false gives a free function that is not marked thread safe.
    MethodBindingAttribute_ctor(&self->base, name, true, isThreadSafe);
}

// Applies the same check as a method binding, but the attribute has a Name of its own and no
// shared base to delegate to.
void BindingNameAttribute_ctor(VuruzEngine_Bindings_BindingNameAttribute* self, ScriptingString* name)
{
    self->Name = Validated(name, "name");
}

void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute*)
{
}

// Only the name is set; TargetType and the inherited flags keep their allocated values.
void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name)
{
    MethodBindingAttribute_ctor(&self->base, name);
}

// The inherited part is built first, so a refused name raises before TargetType is stored. The
// number is not checked against a range.
void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name,
                                   bool isFreeFunction, int32_t targetType)
{
    MethodBindingAttribute_ctor(&self->base, name, isFreeFunction);
    self->TargetType = targetType;
}

// Header and IntermediateStructName are left alone; only the code generation choice gets an
// explicit starting value.
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self)
{
    self->CodegenOptions = kBindingCodegenAuto;
}

// Takes the number as it comes, without a range check.
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions)
{
    self->CodegenOptions = codegenOptions;
}

void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, ScriptingString* header)
{
    // Not passed through Validated, so a null or empty header is accepted here, unlike in
    // BindingHeaderAttribute.
    self->Header = header;
    self->CodegenOptions = kBindingCodegenAuto;
}

// Leaves Header untouched; a caller that needs one as well sets it through set_Header.
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions,
                               ScriptingString* intermediateStructName)
{
    self->CodegenOptions = codegenOptions;
    self->IntermediateStructName = intermediateStructName;
}

void StaticAccessorBindingAttribute_ctor(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self,
                                         ScriptingString* name)
{
    // Supplies the default accessor kind and leaves the storing to the longer overload, so both
    // ways of construction write the same two fields.
    StaticAccessorBindingAttribute_ctor(self, name, kBindingAccessorDot);
}

void StaticAccessorBindingAttribute_ctor(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self,
                                         ScriptingString* name, int32_t type)
{
    // Stored without a check, so the name may be null or empty.
    self->Name = name;
    self->Type = type;
}

// Takes the array to match the registered signature but stores none of it; the class registers no
// fields either.
void ModuleVisibilityAttribute_ctor(VuruzEngine_Bindings_ModuleVisibilityAttribute*, ScriptingArray*)
{
}

// Derives a forward declaration from the name: "Game::Mesh" becomes "class Game::Mesh;". The
// result is a new managed string, while the name itself is stored unchanged by the longer
// overload.
void NativeClassBindingAttribute_ctor(VuruzEngine_Bindings_NativeClassBindingAttribute* self,
                                      ScriptingString* qualifiedCppName)
{
    std::string declaration = kNativeClassDeclarationPrefix;
    // Name and semicolon are added together, so for a null name the declaration is the prefix
    // alone and QualifiedNativeName becomes null.
    if (qualifiedCppName != nullptr)
        declaration += scripting_string_to_utf8(qualifiedCppName) + ";";
    NativeClassBindingAttribute_ctor(self, qualifiedCppName,
                                     scripting_string_new_len(declaration.data(), declaration.size()));
}

// Keeps both texts as given. They are not compared, so a caller can pair a name with a declaration
// of another form, such as one that begins with "struct".
void NativeClassBindingAttribute_ctor(VuruzEngine_Bindings_NativeClassBindingAttribute* self,
                                      ScriptingString* qualifiedCppName, ScriptingString* declaration)
{
    self->QualifiedNativeName = qualifiedCppName;
    self->Declaration = declaration;
}

// Leaves all fields at their allocated values, for uses that set what they need through the
// setters.
void NativeCodeUseAttribute_ctor(VuruzEngine_Bindings_NativeCodeUseAttribute*)
{
}

// The name is optional in this attribute, which is why it is stored without Validated. Optional
// and GenerateProxy can be set only through their setters.
void NativeCodeUseAttribute_ctor(VuruzEngine_Bindings_NativeCodeUseAttribute* self, ScriptingString* name)
{
    self->Name = name;
}

namespace
{
// Special names are how .NET metadata marks members with a fixed role, such as constructors and
// property accessors. Both constants have the same value; the two names only tell the table
// entries apart.
constexpr uint32_t kCtor = kMethodAttrPublic | kMethodAttrSpecialName;
constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_AssetExtensionAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "AssetExtensionAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(extension, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(otherExtensions, "System.String[]", kFieldAttrPrivate);
    // The signature text lists the managed parameters without self, in the order of the native
    // function; the two must be changed together.
    VO2ROD_METHOD(".ctor", AssetExtensionAttribute_ctor, "System.Void", "System.String,System.String[]", kCtor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_ConditionalBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "ConditionalBindingAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Condition, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(Enabled, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", ConditionalBindingAttribute_ctor, "System.Void", "System.String", kCtor);
    // The accessors are registered under the set_ names that .NET gives property setters, which is
    // how a named attribute argument finds them.
    VO2ROD_METHOD("set_Condition", ConditionalBindingAttribute_set_Condition, "System.Void", "System.String",
                  kAccessor);
    VO2ROD_METHOD("set_Enabled", ConditionalBindingAttribute_set_Enabled, "System.Void", "System.Boolean", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_BindingHeaderAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "BindingHeaderAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Header, "System.String", kFieldAttrPrivate);
    // Only this entry leads to the checked path; set_Header below stores directly.
    VO2ROD_METHOD(".ctor", BindingHeaderAttribute_ctor, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD("set_Header", BindingHeaderAttribute_set_Header, "System.Void", "System.String", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_MethodBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "MethodBindingAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
    VO2ROD_FIELD(Name, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(IsThreadSafe, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(IsFreeFunction, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(ThrowsException, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(HasExplicitThis, "System.Boolean", kFieldAttrPrivate);
    // The four constructors share the name .ctor and differ only in their parameter lists, so each
    // list must fit its wrapper exactly. A mismatch would not show at compile time, because the
    // list is just text.
    VO2ROD_METHOD(".ctor", MethodBinding_ctor, "System.Void", "", kCtor);
    VO2ROD_METHOD(".ctor", MethodBinding_ctorName, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD(".ctor", MethodBinding_ctorNameFree, "System.Void", "System.String,System.Boolean", kCtor);
    VO2ROD_METHOD(".ctor", MethodBinding_ctorNameFreeSafe, "System.Void", "System.String,System.Boolean,System.Boolean",
                  kCtor);
    // ThisStruct refers to the struct being described, so the same form serves for a Name field in
    // several classes without repeating the struct's name.
    VO2ROD_METHOD("set_Name", (SetField<&ThisStruct::Name>), "System.Void", "System.String", kAccessor);
    VO2ROD_METHOD("set_IsThreadSafe", (SetField<&ThisStruct::IsThreadSafe>), "System.Void", "System.Boolean",
                  kAccessor);
    VO2ROD_METHOD("set_IsFreeFunction", (SetField<&ThisStruct::IsFreeFunction>), "System.Void", "System.Boolean",
                  kAccessor);
    VO2ROD_METHOD("set_ThrowsException", (SetField<&ThisStruct::ThrowsException>), "System.Void", "System.Boolean",
                  kAccessor);
    VO2ROD_METHOD("set_HasExplicitThis", (SetField<&ThisStruct::HasExplicitThis>), "System.Void", "System.Boolean",
                  kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_FreeFunctionBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "FreeFunctionBindingAttribute", VO2ROD_DEF(VuruzEngine_Bindings_MethodBindingAttribute),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", FreeFunction_ctor, "System.Void", "", kCtor);
    // No fields or setters are listed, because the parent definition, MethodBindingAttribute,
    // already registers them.
    VO2ROD_METHOD(".ctor", FreeFunction_ctorName, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD(".ctor", FreeFunction_ctorNameSafe, "System.Void", "System.String,System.Boolean", kCtor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_BindingNameAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "BindingNameAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Name, "System.String", kFieldAttrPrivate);
    // The single constructor is not overloaded, so it is registered directly and needs no wrapper.
    VO2ROD_METHOD(".ctor", BindingNameAttribute_ctor, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD("set_Name", (SetField<&ThisStruct::Name>), "System.Void", "System.String", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_PropertyBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "PropertyBindingAttribute", VO2ROD_DEF(VuruzEngine_Bindings_MethodBindingAttribute),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(TargetType, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", PropertyBinding_ctor, "System.Void", "", kCtor);
    VO2ROD_METHOD(".ctor", PropertyBinding_ctorName, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD(".ctor", PropertyBinding_ctorNameFreeTarget,
                  "System.Void", "System.String,System.Boolean,System.Int32", kCtor);
    // TargetType is the one setter added here; those for the name and the flags come from the
    // parent class.
    VO2ROD_METHOD("set_TargetType", (SetField<&ThisStruct::TargetType>), "System.Void", "System.Int32", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_TypeBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "TypeBindingAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Header, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(IntermediateStructName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(CodegenOptions, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", TypeBinding_ctor, "System.Void", "", kCtor);
    // This entry and the next both take one argument, and only the type in the text, System.Int32
    // or System.String, separates them.
    VO2ROD_METHOD(".ctor", TypeBinding_ctorOptions, "System.Void", "System.Int32", kCtor);
    VO2ROD_METHOD(".ctor", TypeBinding_ctorHeader, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD(".ctor", TypeBinding_ctorOptionsStruct, "System.Void", "System.Int32,System.String", kCtor);
    VO2ROD_METHOD("set_Header", (SetField<&ThisStruct::Header>), "System.Void", "System.String", kAccessor);
    VO2ROD_METHOD("set_IntermediateStructName", (SetField<&ThisStruct::IntermediateStructName>), "System.Void",
                  "System.String", kAccessor);
    VO2ROD_METHOD("set_CodegenOptions", (SetField<&ThisStruct::CodegenOptions>), "System.Void", "System.Int32",
                  kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_StaticAccessorBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "StaticAccessorBindingAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Name, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(Type, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", StaticAccessor_ctorName, "System.Void", "System.String", kCtor);
    // The accessor kind is described as System.Int32, the same width as the int32_t that the
    // wrapper receives.
    VO2ROD_METHOD(".ctor", StaticAccessor_ctorNameType, "System.Void", "System.String,System.Int32", kCtor);
    VO2ROD_METHOD("set_Name", (SetField<&ThisStruct::Name>), "System.Void", "System.String", kAccessor);
    VO2ROD_METHOD("set_Type", (SetField<&ThisStruct::Type>), "System.Void", "System.Int32", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_ModuleVisibilityAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "ModuleVisibilityAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", ModuleVisibilityAttribute_ctor, "System.Void", "System.String[]", kCtor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_NativeClassBindingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "NativeClassBindingAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(QualifiedNativeName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(Declaration, "System.String", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", NativeClass_ctorName, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD(".ctor", NativeClass_ctorNameDeclaration, "System.Void", "System.String,System.String", kCtor);
    // Changing the name later does not rebuild Declaration, so the two texts can drift apart
    // unless set_Declaration is used too.
    VO2ROD_METHOD("set_QualifiedNativeName", (SetField<&ThisStruct::QualifiedNativeName>), "System.Void",
                  "System.String", kAccessor);
    VO2ROD_METHOD("set_Declaration", (SetField<&ThisStruct::Declaration>), "System.Void", "System.String", kAccessor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Bindings_NativeCodeUseAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Bindings",
                   "NativeCodeUseAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(Name, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(Optional, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(GenerateProxy, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", NativeCodeUse_ctor, "System.Void", "", kCtor);
    VO2ROD_METHOD(".ctor", NativeCodeUse_ctorName, "System.Void", "System.String", kCtor);
    VO2ROD_METHOD("set_Name", (SetField<&ThisStruct::Name>), "System.Void", "System.String", kAccessor);
    // The two flags appear in no constructor signature, so these setters are their only registered
    // way in.
    VO2ROD_METHOD("set_Optional", (SetField<&ThisStruct::Optional>), "System.Void", "System.Boolean", kAccessor);
    VO2ROD_METHOD("set_GenerateProxy", (SetField<&ThisStruct::GenerateProxy>), "System.Void", "System.Boolean",
                  kAccessor);
VO2ROD_CLASS_END()
