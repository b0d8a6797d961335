/*
 * Connects animation curves to a renderer's material slots, shadow receiving and sorting order.
 * For a slot curve, GenerateBinding parses the path into a slot number, BindValue packs that
 * number into the bound curve's target pointer, and the get and set calls unpack it and test it
 * against the current material count. The two plain settings go through free functions handed to a
 * generic binding. Lookup by kind returns null until registration has run, and again after cleanup
 * has deleted the bindings.
 */
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include <cctype>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererMaterialAnimationBinding.h"

namespace
{
const char kSlotPrefix[] = "m_Materials.Array.data[";

// The three pointers are set and cleared together, so a null s_SlotBinding stands for the whole
// set being absent.
RendererAnimationBinding* s_SlotBinding = nullptr;
RendererMaterialAnimationBinding* s_MaterialBinding = nullptr;
GenericPropertyBinding* s_GenericBinding = nullptr;

int32_t SlotOf(const BoundCurve& bound)
{
    // The pointer holds a number and is not an address to follow; narrowing to 32 bits undoes the
    // widening done in BindValue.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(bound.targetPtr));
}

Renderer& AsRenderer(Object& component)
{
    // The cast is unchecked and relies on the generic binding being registered under the Renderer
    // type.
    return static_cast<Renderer&>(component);
}

float GetReceiveShadows(Object& component)
{
    return AsRenderer(component).GetReceiveShadows() ? 1.0f : 0.0f;
}

void SetReceiveShadows(Object& component, float value)
{
    // Values within 0.001 of zero count as off: 0.0005 turns shadows off, while 1 and -1 both turn
    // them on.
    AsRenderer(component).SetReceiveShadows(value < -0.001f || value > 0.001f);
}

float GetSortingOrder(Object& component)
{
    return static_cast<float>(AsRenderer(component).GetSortingOrder());
}

void SetSortingOrder(Object& component, float value)
{
    AsRenderer(component).SetSortingOrder(RoundSortingOrder(value));
}
} // namespace

Renderer* RendererAnimationBinding::RendererOf(const BoundCurve& bound)
{
    return bound.targetObject != nullptr && bound.targetObject->Is<Renderer>()
               ? static_cast<Renderer*>(bound.targetObject)
               : nullptr;
}

int16_t RoundSortingOrder(float value)
{
    // In double: in float, -2.0 - 0.99999994 would round to -3.
    double u = static_cast<double>(value) + 0.5;
    // The cast below truncates toward zero, so negative values are first pushed down by almost
    // one. -2.6 becomes -2.1, then about -3.1, and gives -3; -2.5 becomes -2.0, then about
    // -2.99999994, and gives -2.
    if (u < 0.0)
        u -= 0.99999994;
    // Large values wrap rather than clamp: 40000 ends up as -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(u)) & 0xFFFFu));
}

bool RendererAnimationBinding::ParseSlot(const char* path, int32_t& slot)
{
    if (path == nullptr || *path == '\0' || std::strchr(path, ']') == nullptr ||
        std::strncmp(path, kSlotPrefix, sizeof(kSlotPrefix) - 1) != 0)
        return false;
    // The prefix ends in '[', so once it has matched this search cannot return null.
    const char* at = std::strchr(path, '[') + 1;
    while (std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    int64_t value = 0;
    // Reading stops at the first character that is not a digit, so "m_Materials.Array.data[12]"
    // gives 12.
    for (; *at >= '0' && *at <= '9'; ++at)
        value = value * 10 + (*at - '0');
    slot = static_cast<int32_t>(negative ? -value : value);
    return true;
}

void RendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const
{
    Renderer* renderer = RendererOf(bound);
    const int32_t slot = SlotOf(bound);
    // SetMaterialInstanceID indexes the array without a check, so this test must come first. The
    // count is read on each call because the material list can change after the curve was bound.
    if (renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount())
        renderer->SetMaterialInstanceID(instanceID, slot);
}

int32_t RendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    const Renderer* renderer = RendererOf(bound);
    const int32_t slot = SlotOf(bound);
    return renderer != nullptr && slot >= 0 && slot < renderer->GetMaterialCount()
               ? renderer->GetMaterialInstanceID(slot)
               : 0;
}

bool RendererAnimationBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                                               animcore::GenericBinding& out) const
{
    int32_t slot = 0;
    if (!ParseSlot(attribute.c_str(), slot) || slot == -1 || !isPPtrCurve)
        return false;
    // The slot travels as unsigned here and is turned back into a signed number in BindValue.
    out.attribute = static_cast<uint32_t>(slot);
    return true;
}

const Vuruz::Type* RendererAnimationBinding::BindValue(Object&, const animcore::GenericBinding& binding,
                                                       BoundCurve& bound) const
{
    bound.targetPtr = reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<int32_t>(binding.attribute)));
    return &TypeRecords::Material;
}

void RegisterRendererAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    // Without this test a second call would overwrite the pointers and lose the bindings already
    // registered.
    if (animation == nullptr || s_SlotBinding != nullptr)
        return;
    s_SlotBinding = VZ_NEW(RendererAnimationBinding, kMemAnimation)();
    s_MaterialBinding = VZ_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    s_GenericBinding = VZ_NEW(GenericPropertyBinding, kMemAnimation)();
    s_GenericBinding->Register("m_ReceiveShadows", &TypeRecords::PseudoType_bool, &GetReceiveShadows,
                               &SetReceiveShadows, 0);
    s_GenericBinding->Register("m_SortingOrder", &TypeRecords::PseudoType_int, &GetSortingOrder, &SetSortingOrder, 1);
    animation->RegisterIAnimationBinding(&TypeRecords::Renderer, RendererAnimationBinding::kBindingKind, s_SlotBinding);
    animation->RegisterIAnimationBinding(&TypeRecords::Renderer, RendererMaterialAnimationBinding::kBindingKind,
                                         s_MaterialBinding);
    animation->RegisterIAnimationBinding(&TypeRecords::Renderer, kRendererGenericBindingKind, s_GenericBinding);
}

void CleanupRendererAnimationBindings()
{
    if (s_SlotBinding == nullptr)
        return;
    VZ_DELETE(s_SlotBinding, kMemAnimation);
    VZ_DELETE(s_MaterialBinding, kMemAnimation);
    VZ_DELETE(s_GenericBinding, kMemAnimation);
    // Nulling the pointers lets a later registration build a new set and keeps the lookup from
    // returning deleted objects.
    s_SlotBinding = nullptr;
    s_MaterialBinding = nullptr;
    s_GenericBinding = nullptr;
}

IAnimationBinding* GetRendererAnimationBinding(int32_t kind)
{
    switch (kind)
    {
    case RendererAnimationBinding::kBindingKind:
        return s_SlotBinding;
    case RendererMaterialAnimationBinding::kBindingKind:
        return s_MaterialBinding;
    case kRendererGenericBindingKind:
        return s_GenericBinding;
    default:
        return nullptr;
    }
}
