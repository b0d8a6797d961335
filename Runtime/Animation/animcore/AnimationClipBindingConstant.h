#pragma once
// The table an animation clip keeps next to its muscle clip: what each generic curve drives, and
// the objects its object-reference curves select.
#include "Runtime/Animation/animcore/GenericBinding.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings;
    dynamic_array<PPtr<Object>> pptrCurveMapping;

    AnimationClipBindingConstant() : genericBindings(kMemDynamicArray), pptrCurveMapping(kMemDynamicArray) {}

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Align();
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
        transfer.Align();
    }
};
} // namespace animcore
