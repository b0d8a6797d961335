/*
 * Does the type-independent work for the typed event calls: the templates hand over a callback,
 * argument slots and a shape, and the checking and calling happen here once for all type lists. A
 * shape is built from the call's class records. The array form checks an argument array against it
 * and turns the elements into slots, while the typed form uses it to choose between a direct call
 * and the method table.
 */
#include "VuruzEngine/CoreModule/RuntimeCallGeneric.h"
#include <string>
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

RuntimeCallShape MakeRuntimeCallShape(ScriptingClass* call, std::initializer_list<ScriptingClass*> types,
                                      std::initializer_list<bool> values)
{
    RuntimeCallShape shape = {};
    shape.count = types.size();
    shape.call = call;
    size_t i = 0;
    for (ScriptingClass* type : types)
        shape.types[i++] = type;
    i = 0;
    for (bool value : values)
        shape.values[i++] = value;
    // Two methods are called Invoke, one taking the argument array and one the typed arguments.
    // With one type argument their parameter counts agree too, so the classes decide: for a call
    // over System.Int32, System.Object[] fails the comparison and System.Int32 passes.
    for (const ScriptingMethod& method : call->methods)
    {
        if (std::string(method.name) != "Invoke" || method.parameters.size() != shape.count)
            continue;
        bool typed = true;
        for (size_t p = 0; p < shape.count; ++p)
            typed = typed && method.parameters[p]->klass == shape.types[p];
        if (typed)
            shape.typedInvoke = &method;
    }
    return shape;
}

void RuntimeCallBase_CheckArgumentType(ScriptingObject* argument, ScriptingClass* expected)
{
    // Null passes here even for a value type; RuntimeCallOf_InvokeArray raises for it later, when
    // it has nothing to unbox.
    if (argument == nullptr || scripting_class_is_assignable_from(expected, argument->klass))
        return;
    const std::string message = "The argument of type " + argument->klass->fullName + " does not fit the parameter of type " +
                                expected->fullName + ".";
    vo2rod_collections::RaiseArgument(message.c_str());
}

void RuntimeCallOf_InvokeSlots(System_MulticastDelegate* callback, void** slots)
{
    if (RuntimeCallBase_AllowInvoke(reinterpret_cast<System_Delegate*>(callback)))
        EventCallback_InvokeSlots(callback, slots);
}

void RuntimeCallOf_InvokeArray(System_MulticastDelegate* callback, ScriptingArray* args, const RuntimeCallShape& shape)
{
    if (args == nullptr)
        vo2rod_collections::RaiseNullReference();
    // Must come before the element loops, which index up to shape.count: an array of 1 for a
    // two-argument shape would be read past its end.
    if (scripting_array_length(args) != static_cast<int64_t>(shape.count))
    {
        const std::string message =
            "Passed argument 'args' is invalid size. Expected size is " + std::to_string(shape.count);
        vo2rod_collections::RaiseArgument(message.c_str());
    }
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(args);
    // The types are checked first: a wrong argument is reported even for a destroyed target.
    for (size_t i = 0; i < shape.count; ++i)
        RuntimeCallBase_CheckArgumentType(elements[i], shape.types[i]);
    if (!RuntimeCallBase_AllowInvoke(reinterpret_cast<System_Delegate*>(callback)))
        return;
    // A reference fills its slot as it is, a value as the address inside its box.
    void* slots[kMaxEventArguments];
    for (size_t i = 0; i < shape.count; ++i)
    {
        if (!shape.values[i])
            slots[i] = elements[i];
        else if (elements[i] == nullptr)
            vo2rod_collections::RaiseNullReference();
        else
            slots[i] = scripting_object_unbox(elements[i]);
    }
    EventCallback_InvokeSlots(callback, slots);
}

void RuntimeCallOf_InvokeTyped(VuruzEngine_Events_RuntimeCallBase* call, const RuntimeCallShape& shape, void** slots)
{
    // The class must match exactly. A derived call may override Invoke, and running its delegate
    // directly would skip the override.
    if (call->header.klass == shape.call)
    {
        RuntimeCallOf_InvokeSlots(reinterpret_cast<RuntimeCallWithDelegate*>(call)->Delegate, slots);
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(scripting_object_get_virtual_method(&call->header, shape.typedInvoke), &call->header, slots,
                            &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

#define VUZ_TYPED_EVENT_SHAPE(...) template struct RuntimeCallRecords<__VA_ARGS__>;
#include "VuruzEngine/CoreModule/TypedEventShapes.inc"
#undef VUZ_TYPED_EVENT_SHAPE
