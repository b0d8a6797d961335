#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

namespace Gradient_Bindings
{
intptr_t Init()
{
    return reinterpret_cast<intptr_t>(VZ_NEW(Gradient, kMemNewDelete)());
}

void Cleanup(Gradient* self)
{
    VZ_DELETE(self, kMemNewDelete);
}

bool Internal_Equals(const Gradient* self, const Gradient* other)
{
    if (self == other)
        return true;
    if (other == nullptr)
        return false;
    return self->Equals(*other);
}

ScriptingArrayPtr GetColorKeys(const Gradient& gradient)
{
    // Alpha lives in the alpha keys: the colour keys report it as 1.
    GradientColorKey keys[Gradient::kMaxKeys];
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        const ColorRGBAf& key = gradient.GetKey(i);
        keys[i].color = ColorRGBAf(key.r, key.g, key.b, 1.0f);
        keys[i].time = static_cast<float>(gradient.GetColorTime(i)) / 65535.0f;
    }
    // A count past eight (only raw data can hold one) must not copy past the keys.
    int count = gradient.GetNumColorKeys();
    if (count > Gradient::kMaxKeys)
        count = Gradient::kMaxKeys;
    return CreateScriptingArrayOfValues(keys, static_cast<size_t>(count), sizeof(GradientColorKey),
                                        GetCoreScriptingClasses().gradientColorKey);
}
} // namespace Gradient_Bindings

intptr_t InternalCalls::Gradient_Init()
{
    return Gradient_Bindings::Init();
}

void InternalCalls::Gradient_Cleanup(ScriptingObjectPtr self)
{
    Gradient_Bindings::Cleanup(&GetRequiredNativePointer<Gradient>(self));
}

ScriptingBool InternalCalls::Gradient_Internal_Equals(ScriptingObjectPtr self, intptr_t other)
{
    return Gradient_Bindings::Internal_Equals(&GetRequiredNativePointer<Gradient>(self),
                                              reinterpret_cast<const Gradient*>(other))
               ? 1
               : 0;
}

ScriptingArrayPtr InternalCalls::Gradient_get_colorKeys(ScriptingObjectPtr self)
{
    return Gradient_Bindings::GetColorKeys(GetRequiredNativePointer<Gradient>(self));
}
