#pragma once
#include <cstdint>
#include "Runtime/Animation/GenericAnimationBindingCache.h"

// Object-reference curves 'm_Materials.Array.data[N]': which material sits in slot N of a renderer.
// A bound curve keeps N in BoundCurve::targetPtr. Stateless; main thread.
class Renderer;

class RendererAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 21;

    // The renderer a curve is bound to, or null.
    static Renderer* RendererOf(const BoundCurve& bound);

    // The slot a path names; false when the path does not name one.
    static bool ParseSlot(const char* path, int32_t& slot);

    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    // Slots outside the list read as 0 and are not written: the list never grows.
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const override;
    const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                 BoundCurve& bound) const override;
};

// The renderer's three bindings: material slots (kind 21), material property values (22) and the
// generic "m_ReceiveShadows" and "m_SortingOrder" (26). Nothing without the animation module;
// registering twice keeps the first set.
constexpr int32_t kRendererGenericBindingKind = 26;
void RegisterRendererAnimationBindings();
void CleanupRendererAnimationBindings();
// The registered bindings by kind (21, 22, 26), or null.
IAnimationBinding* GetRendererAnimationBinding(int32_t kind);
// The sorting order a curve value stores: rounded half up, then the low 16 bits.
int16_t RoundSortingOrder(float value);
