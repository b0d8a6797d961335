/*
 * Connects the managed TouchScreenKeyboard to the platform's on-screen keyboard. The constructor
 * helper allocates a native record and returns its address, which later instance calls reach
 * through the managed object until Internal_Destroy frees it. Most of those calls only check that
 * record and then use platform functions that take no keyboard, so text, activity and status are
 * shared rather than kept per record.
 */
#include <cstring>
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// VuruzEngine.TouchScreenKeyboard_InternalConstructorHelperArguments as it crosses the call.
struct ConstructorArguments
{
    // Field order and widths must match the managed struct, because its bytes are copied in
    // unconverted. The four flags take 32 bits each, and any nonzero value counts as true.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
    int32_t characterLimit;
};
} // namespace

intptr_t InternalCalls::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(
    void* arguments, ScriptingStringPtr text, ScriptingStringPtr placeholder)
{
    ConstructorArguments args;
    // Reads six 4-byte fields, 24 bytes in all, so the address must be non-null and cover at least
    // that much.
    std::memcpy(&args, arguments, sizeof(args));
    ScriptingStringArgument textArgument(text);
    ScriptingStringArgument placeholderArgument(placeholder);
    NativeTouchScreenKeyboard* keyboard = VZ_NEW(NativeTouchScreenKeyboard, kMemDefault)();
    // The record starts from zeros; the requested settings travel separately, as arguments of the
    // create call.
    keyboard->keyboardType = 0;
    keyboard->autocorrection = keyboard->multiline = keyboard->secure = keyboard->alert = 0;
    keyboard->characterLimit = 0;
    ::TouchScreenKeyboard_Create(keyboard, textArgument.ToUTF8(), static_cast<int32_t>(args.keyboardType),
                                 args.autocorrection != 0, args.multiline != 0, args.secure != 0, args.alert != 0,
                                 placeholderArgument.ToUTF8(), args.characterLimit);
    // From here the caller owns the record and has to hand this same integer to Internal_Destroy.
    return reinterpret_cast<intptr_t>(keyboard);
}

void InternalCalls::TouchScreenKeyboard_Internal_Destroy(intptr_t keyboard)
{
    // The memory label has to be the one the constructor helper allocated with.
    VZ_DELETE(reinterpret_cast<NativeTouchScreenKeyboard*>(keyboard), kMemDefault);
}

ScriptingStringPtr InternalCalls::TouchScreenKeyboard_get_text(ScriptingObjectPtr self)
{
    // The result is dropped on purpose: the call is made for its check of the receiver, which the
    // text query itself never sees.
    GetRequiredNativePointer(self);
    const core::string text = ::TouchScreenKeyboard_GetText();
    return CreateScriptingString(text);
}

void InternalCalls::TouchScreenKeyboard_set_text(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    GetRequiredNativePointer(self);
    ScriptingStringArgument text(value);
    ::TouchScreenKeyboard_SetText(text.ToUTF8());
}

ScriptingBool InternalCalls::TouchScreenKeyboard_get_active(ScriptingObjectPtr self)
{
    GetRequiredNativePointer(self);
    return ::TouchScreenKeyboard_IsActive();
}

void InternalCalls::TouchScreenKeyboard_set_active(ScriptingObjectPtr self, ScriptingBool value)
{
    GetRequiredNativePointer(self);
    ::TouchScreenKeyboard_SetActive(value != 0);
}

int32_t InternalCalls::TouchScreenKeyboard_get_status(ScriptingObjectPtr self)
{
    GetRequiredNativePointer(self);
    return ::TouchScreenKeyboard_GetStatus();
}

void InternalCalls::TouchScreenKeyboard_set_characterLimit(ScriptingObjectPtr self, int32_t value)
{
    ::TouchScreenKeyboard_SetCharacterLimit(&GetRequiredNativePointer<NativeTouchScreenKeyboard>(self), value);
}

void InternalCalls::TouchScreenKeyboard_set_hideInput(ScriptingBool value)
{
    ::TouchScreenKeyboard_SetInputHidden(value != 0);
}

// Both addresses are dereferenced for the call, so neither may be null.
void InternalCalls::TouchScreenKeyboard_GetSelection(int32_t* start, int32_t* length)
{
    ::TouchScreenKeyboard_GetSelection(*start, *length);
}

void InternalCalls::TouchScreenKeyboard_SetSelection(int32_t start, int32_t length)
{
    ::TouchScreenKeyboard_SetSelection(start, length);
}
