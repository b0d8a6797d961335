#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The attributes with which the engine's managed API describes its own bindings: native headers,
// names and accessors, free and thread-safe calls, mirrored value types, build conditions. Nothing
// reads them while the program runs; reflection builds them on request. The validated constructors
// refuse a null text (ArgumentNullException) and an empty one (ArgumentException).

struct VuruzEngine_AssetExtensionAttribute
{
    System_Object base;
    ScriptingString* extension;
    ScriptingArray* otherExtensions; // string[]
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AssetExtensionAttribute);
void AssetExtensionAttribute_ctor(VuruzEngine_AssetExtensionAttribute* self, ScriptingString* extension,
                                  ScriptingArray* otherExtensions);

struct VuruzEngine_Bindings_ConditionalBindingAttribute
{
    System_Object base;
    ScriptingString* Condition;
    bool Enabled;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_ConditionalBindingAttribute);
// Enabled until its setter clears it.
void ConditionalBindingAttribute_ctor(VuruzEngine_Bindings_ConditionalBindingAttribute* self,
                                      ScriptingString* condition);
void ConditionalBindingAttribute_set_Condition(VuruzEngine_Bindings_ConditionalBindingAttribute* self,
                                               ScriptingString* value);
void ConditionalBindingAttribute_set_Enabled(VuruzEngine_Bindings_ConditionalBindingAttribute* self, bool value);

struct VuruzEngine_Bindings_BindingHeaderAttribute
{
    System_Object base;
    ScriptingString* Header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_BindingHeaderAttribute);
void BindingHeaderAttribute_ctor(VuruzEngine_Bindings_BindingHeaderAttribute* self, ScriptingString* header);
void BindingHeaderAttribute_set_Header(VuruzEngine_Bindings_BindingHeaderAttribute* self, ScriptingString* value);

struct VuruzEngine_Bindings_MethodBindingAttribute
{
    System_Object base;
    ScriptingString* Name;
    bool IsThreadSafe;
    bool IsFreeFunction;
    bool ThrowsException;
    bool HasExplicitThis;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_MethodBindingAttribute);
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self);
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name);
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                 bool isFreeFunction);
void MethodBindingAttribute_ctor(VuruzEngine_Bindings_MethodBindingAttribute* self, ScriptingString* name,
                                 bool isFreeFunction, bool isThreadSafe);

// A method binding with IsFreeFunction set by every constructor.
struct VuruzEngine_Bindings_FreeFunctionBindingAttribute
{
    VuruzEngine_Bindings_MethodBindingAttribute base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_FreeFunctionBindingAttribute);
void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self);
void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name);
void FreeFunctionBindingAttribute_ctor(VuruzEngine_Bindings_FreeFunctionBindingAttribute* self, ScriptingString* name,
                                       bool isThreadSafe);

struct VuruzEngine_Bindings_BindingNameAttribute
{
    System_Object base;
    ScriptingString* Name;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_BindingNameAttribute);
void BindingNameAttribute_ctor(VuruzEngine_Bindings_BindingNameAttribute* self, ScriptingString* name);

enum BindingTargetType : int32_t
{
    kBindingTargetFunction = 0, // reached through get and set functions
    kBindingTargetField = 1,    // read and written as a native field
};

struct VuruzEngine_Bindings_PropertyBindingAttribute
{
    VuruzEngine_Bindings_MethodBindingAttribute base;
    int32_t TargetType;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_PropertyBindingAttribute);
void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self);
void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name);
void PropertyBindingAttribute_ctor(VuruzEngine_Bindings_PropertyBindingAttribute* self, ScriptingString* name,
                                   bool isFreeFunction, int32_t targetType);

enum BindingCodegenOptions : int32_t
{
    kBindingCodegenAuto = 0,
    kBindingCodegenCustom = 1, // marshalled through the named intermediate structure
};

struct VuruzEngine_Bindings_TypeBindingAttribute
{
    System_Object base;
    ScriptingString* Header;
    ScriptingString* IntermediateStructName;
    int32_t CodegenOptions;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_TypeBindingAttribute);
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self);
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions);
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, ScriptingString* header);
void TypeBindingAttribute_ctor(VuruzEngine_Bindings_TypeBindingAttribute* self, int32_t codegenOptions,
                               ScriptingString* intermediateStructName);

enum BindingStaticAccessorType : int32_t
{
    kBindingAccessorDot = 0,         // joined with "."
    kBindingAccessorArrow = 1,       // joined with "->"
    kBindingAccessorDoubleColon = 2, // a class or namespace joined with "::"
};

struct VuruzEngine_Bindings_StaticAccessorBindingAttribute
{
    System_Object base;
    ScriptingString* Name;
    int32_t Type;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_StaticAccessorBindingAttribute);
void StaticAccessorBindingAttribute_ctor(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self,
                                         ScriptingString* name);
void StaticAccessorBindingAttribute_ctor(VuruzEngine_Bindings_StaticAccessorBindingAttribute* self,
                                         ScriptingString* name, int32_t type);

// Keeps nothing of the module names it is given.
struct VuruzEngine_Bindings_ModuleVisibilityAttribute
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_ModuleVisibilityAttribute);
void ModuleVisibilityAttribute_ctor(VuruzEngine_Bindings_ModuleVisibilityAttribute* self, ScriptingArray* moduleNames);

struct VuruzEngine_Bindings_NativeClassBindingAttribute
{
    System_Object base;
    ScriptingString* QualifiedNativeName;
    ScriptingString* Declaration;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_NativeClassBindingAttribute);
// The declaration becomes "class <name>;" ("class " alone for a null name).
void NativeClassBindingAttribute_ctor(VuruzEngine_Bindings_NativeClassBindingAttribute* self,
                                      ScriptingString* qualifiedCppName);
void NativeClassBindingAttribute_ctor(VuruzEngine_Bindings_NativeClassBindingAttribute* self,
                                      ScriptingString* qualifiedCppName, ScriptingString* declaration);

struct VuruzEngine_Bindings_NativeCodeUseAttribute
{
    System_Object base;
    ScriptingString* Name;
    bool Optional;
    bool GenerateProxy;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Bindings_NativeCodeUseAttribute);
void NativeCodeUseAttribute_ctor(VuruzEngine_Bindings_NativeCodeUseAttribute* self);
void NativeCodeUseAttribute_ctor(VuruzEngine_Bindings_NativeCodeUseAttribute* self, ScriptingString* name);
