#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"

// The embedding interface the engine calls. Handles are the runtime's records; null means none.

struct ScriptingAssembly;
struct ScriptingClass;
struct ScriptingDomain;
struct ScriptingField;
struct ScriptingImage;
struct ScriptingMethod;
struct ScriptingType;

typedef ScriptingClass* ScriptingClassPtr;
typedef const ScriptingMethod* ScriptingMethodPtr;
typedef const ScriptingField* ScriptingFieldPtr;
typedef const ScriptingType* ScriptingTypePtr;
typedef ScriptingObject* ScriptingThreadPtr;

// Domain, images and threads.
ScriptingDomain* scripting_domain_get();
ScriptingImage* scripting_get_corlib();
const char* scripting_image_get_name(const ScriptingImage* image);
const char* scripting_image_get_assembly_name(const ScriptingImage* image);
// By file name ("VuruzEngine.dll"); null when the metadata does not list it.
ScriptingAssembly* scripting_domain_assembly_open(ScriptingDomain* domain, const char* fileName);
ScriptingImage* scripting_assembly_get_image(const ScriptingAssembly* assembly);
ScriptingThreadPtr scripting_thread_attach(ScriptingDomain* domain);
bool scripting_thread_is_attached();

// Classes.
ScriptingClassPtr scripting_class_from_name(const ScriptingImage* image, const char* namespaze, const char* name);
const char* scripting_class_get_name(ScriptingClassPtr klass);
const char* scripting_class_get_namespace(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_parent(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_declaring_type(ScriptingClassPtr klass);
ScriptingImage* scripting_class_get_image(ScriptingClassPtr klass);
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr other);
bool scripting_class_has_parent(ScriptingClassPtr klass, ScriptingClassPtr other);
bool scripting_class_is_valuetype(ScriptingClassPtr klass);
bool scripting_class_is_enum(ScriptingClassPtr klass);
bool scripting_class_is_interface(ScriptingClassPtr klass);
bool scripting_class_is_generic(ScriptingClassPtr klass);
bool scripting_class_is_inflated(ScriptingClassPtr klass);
bool scripting_class_flag_bit7(ScriptingClassPtr klass);
uint32_t scripting_class_get_flags(ScriptingClassPtr klass);
ScriptingTypePtr scripting_class_enum_basetype(ScriptingClassPtr klass);
uint32_t scripting_class_instance_size(ScriptingClassPtr klass);
uint32_t scripting_class_value_size(ScriptingClassPtr klass);
ScriptingTypePtr scripting_class_get_type(ScriptingClassPtr klass);
ScriptingObjectPtr scripting_class_get_type_object(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_from_reflection_type(ScriptingObjectPtr typeObject);
ScriptingClassPtr scripting_class_from_type_object(ScriptingObjectPtr typeObject);
ScriptingClassPtr scripting_class_from_type(ScriptingTypePtr type);
bool scripting_class_has_attribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
void scripting_class_collect_methods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out);
void scripting_class_get_fields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& out);
void scripting_class_get_nested_types(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out);
ScriptingFieldPtr scripting_class_get_field_from_name(ScriptingClassPtr klass, const char* name);
// Searches the class, then its bases; a parameter count of -1 takes any.
ScriptingMethodPtr scripting_class_get_method_from_name(ScriptingClassPtr klass, const char* name, int parameterCount);
// Filter bits: 1 instance methods only, 2 static methods only, 4 no parameters, 8 this class only.
enum ScriptingMethodFilter : int
{
    kMethodFilterInstanceOnly = 1,
    kMethodFilterStaticOnly = 2,
    kMethodFilterNoParameters = 4,
    kMethodFilterThisClassOnly = 8,
};
ScriptingMethodPtr scripting_class_get_method_from_name_ex(ScriptingClassPtr klass, const char* name,
                                                           int parameterCount, int filter, bool* isInstance);
ScriptingMethodPtr scripting_class_get_method_from_name_inherited(ScriptingClassPtr klass, const char* name, int filter);
ScriptingClassPtr scripting_array_class_get(ScriptingClassPtr elementClass, uint32_t rank);
uint32_t scripting_array_element_size(ScriptingClassPtr arrayClass);
// Runs the class constructor once; a managed exception from it is raised to the caller.
void scripting_runtime_class_init(ScriptingClassPtr klass);
void* scripting_class_get_static_fields(ScriptingClassPtr klass);

// Reflection beyond the calls above.
// "NS.Outer/Inner", "NS.Box`1<System.Int32>", "System.Single[]".
const char* scripting_class_get_full_name(ScriptingClassPtr klass);
// A full name as scripting_class_get_full_name gives it, "[]" or "[,]" allowed after it; array classes
// are made on demand. Null when no such class is compiled in.
ScriptingClassPtr scripting_class_from_full_name(const char* fullName);
// Whether a value of class other may be stored where klass is expected: other is klass, derives
// from it or implements it; klass is System.Object; or both are arrays of one rank whose reference
// element classes are assignable in turn.
bool scripting_class_is_assignable_from(ScriptingClassPtr klass, ScriptingClassPtr other);
// Arrays: the element class and the rank; others: null and 0.
ScriptingClassPtr scripting_class_get_element_class(ScriptingClassPtr klass);
uint32_t scripting_class_get_rank(ScriptingClassPtr klass);
// Interfaces the class declares itself, in declaration order.
void scripting_class_get_interfaces(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out);
// Generic instances: the definition (null when it is not compiled in) and the arguments in order.
ScriptingClassPtr scripting_class_get_generic_definition(ScriptingClassPtr klass);
uint32_t scripting_class_get_generic_argument_count(ScriptingClassPtr klass);
ScriptingClassPtr scripting_class_get_generic_argument(ScriptingClassPtr klass, uint32_t index);
// The compiled-in instance of a generic definition for these arguments; null when there is none.
ScriptingClassPtr scripting_class_get_generic_instance(ScriptingClassPtr definition, ScriptingClassPtr const* arguments,
                                                       uint32_t count);
// Copies a static field's value (value size of its type) out of or into the class's storage, after
// running the class constructor. Instance fields are read through their offsets instead.
void scripting_field_static_get_value(ScriptingFieldPtr field, void* value);
void scripting_field_static_set_value(ScriptingFieldPtr field, const void* value);
uint32_t scripting_method_get_flags(ScriptingMethodPtr method);
// A generic method definition (it has type parameters and no body) or an instantiation of one.
bool scripting_method_is_generic(ScriptingMethodPtr method);
bool scripting_method_is_inflated(ScriptingMethodPtr method);
ScriptingMethodPtr scripting_method_get_generic_definition(ScriptingMethodPtr method);
uint32_t scripting_method_get_generic_argument_count(ScriptingMethodPtr method);
ScriptingClassPtr scripting_method_get_generic_argument(ScriptingMethodPtr method, uint32_t index);
// The compiled-in instantiation of a generic method definition; null when there is none.
ScriptingMethodPtr scripting_method_get_generic_instance(ScriptingMethodPtr definition,
                                                         ScriptingClassPtr const* arguments, uint32_t count);

// Methods, fields and types.
const char* scripting_method_get_name(ScriptingMethodPtr method);
uint32_t scripting_method_get_param_count(ScriptingMethodPtr method);
ScriptingTypePtr scripting_method_get_param_type(ScriptingMethodPtr method, uint32_t index);
ScriptingClassPtr scripting_method_get_class(ScriptingMethodPtr method);
ScriptingTypePtr scripting_method_get_return_type(ScriptingMethodPtr method);
bool scripting_method_is_instance(ScriptingMethodPtr method);
bool scripting_method_has_attribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
ScriptingMethodPtr scripting_object_get_virtual_method(ScriptingObjectPtr object, ScriptingMethodPtr method);
const char* scripting_field_get_name(ScriptingFieldPtr field);
uint32_t scripting_field_get_flags(ScriptingFieldPtr field);
ScriptingClassPtr scripting_field_get_parent(ScriptingFieldPtr field);
ScriptingTypePtr scripting_field_get_type(ScriptingFieldPtr field);
uint32_t scripting_field_get_offset(ScriptingFieldPtr field);
bool scripting_field_has_attribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
int32_t scripting_type_get_type(ScriptingTypePtr type);
// Newly allocated with malloc; the caller frees it.
char* scripting_type_get_name(ScriptingTypePtr type);
bool scripting_type_is_byref(ScriptingTypePtr type);
bool scripting_type_is_out_param(ScriptingTypePtr type);

// Objects, boxing and strings.
// No constructor runs. Null when the heap is exhausted.
ScriptingObjectPtr scripting_object_new(ScriptingClassPtr klass);
// scripting_object_new, then the parameterless constructor (when the class has one); a managed
// exception it throws is stored in the slot (when given). The object is returned either way.
ScriptingObjectPtr scripting_object_new_and_construct(ScriptingClassPtr klass, ScriptingExceptionPtr* exception);
ScriptingClassPtr scripting_object_get_class(ScriptingObjectPtr object);
void* scripting_object_unbox(ScriptingObjectPtr object);
// A value type's value is copied into a new object; a reference type's value is the reference.
ScriptingObjectPtr scripting_value_box(ScriptingClassPtr klass, const void* value);
ScriptingStringPtr scripting_string_new(const char* utf8);
ScriptingStringPtr scripting_string_new_len(const char* utf8, size_t byteLength);
ScriptingStringPtr scripting_string_new_utf16(const uint16_t* units, size_t unitCount);
uint16_t* scripting_string_chars(ScriptingStringPtr string);
int32_t scripting_string_length(ScriptingStringPtr string);
// Null gives an empty text; unpaired surrogates are encoded as themselves.
std::string scripting_string_to_utf8(ScriptingStringPtr string);

// Arrays.
ScriptingArrayPtr scripting_array_new(ScriptingClassPtr elementClass, uint32_t elementSize, uintptr_t length);
uint32_t scripting_array_length_u32(ScriptingArrayPtr array);
int32_t scripting_array_length32(ScriptingArrayPtr array);
int64_t scripting_array_length(ScriptingArrayPtr array);
void* scripting_array_element_address(ScriptingArrayPtr array, uint32_t elementSize, uintptr_t index);

// Collector.
uint32_t scripting_gchandle_new(ScriptingObjectPtr object, bool pinned);
// Weak handles read null once the target is unreachable; without resurrection tracking they clear
// before the target's finalizer runs.
uint32_t scripting_gchandle_new_weakref(ScriptingObjectPtr object, bool trackResurrection);
ScriptingObjectPtr scripting_gchandle_get_target(uint32_t handle);
void scripting_gchandle_free(uint32_t handle);
void scripting_gc_collect();
int64_t scripting_gc_get_heap_size();
int64_t scripting_gc_get_used_size();
void scripting_gc_suppress_finalize(ScriptingObjectPtr object);
void scripting_gc_reregister_for_finalize(ScriptingObjectPtr object);
void scripting_gc_wait_for_pending_finalizers();

// The liveness walk: objects of the filter class (or derived) reachable from the roots given, each
// reported once, in batches of at most the maximum count. The world-stop callback runs at begin
// and the world-start one at end; no collection happens in between.
typedef void (*ScriptingLivenessReport)(ScriptingObject** objects, int32_t count, void* userData);
typedef void (*ScriptingLivenessWorld)();
void* scripting_liveness_begin(ScriptingClassPtr filter, int32_t maximumCount, ScriptingLivenessReport report,
                               void* userData, ScriptingLivenessWorld worldStop, ScriptingLivenessWorld worldStart);
void scripting_liveness_from_root(ScriptingObjectPtr root, void* state);
void scripting_liveness_from_statics(void* state);
// Every strong handle's target as a root.
void scripting_liveness_from_gchandles(void* state);
void scripting_liveness_end(void* state);

// Exceptions and invocation.
// Sets the stack trace when the exception has none yet, then unwinds to the nearest invocation entry.
[[noreturn]] void scripting_raise_exception(ScriptingExceptionPtr exception);
// An exception of that class with its message set; no constructor runs. Null for an unknown class.
ScriptingExceptionPtr scripting_exception_from_name_msg(const ScriptingImage* image, const char* namespaze,
                                                        const char* name, const char* message);
ScriptingExceptionPtr scripting_exception_argument_null(const char* parameterName);
// Calls the method with the receiver (object, or value address) and the argument pointers. A managed
// exception is stored in the slot (when given) and the result is null; nothing propagates.
ScriptingObjectPtr scripting_method_invoke(ScriptingMethodPtr method, void* receiver, void** arguments,
                                           ScriptingExceptionPtr* exception);
// The managed stack of the calling thread, newest frame first.
std::string scripting_get_stack_trace();
