#pragma once
#include <cstdint>
#include "Runtime/Animation/GenericAnimationBindingCache.h"

class SpriteRenderer;
namespace Vuruz
{
class Type;
}

// The attribute an animation curve was bound to on one sprite renderer.
struct SpriteRendererBoundAttribute
{
    SpriteRenderer* renderer = nullptr;
    int32_t attribute = -1;
};

// Frame-by-frame sprite animation: binds the object-reference curve "m_Sprite" of a sprite renderer
// and swaps the sprite through the renderer's setter. Stateless. Registered with the animation module
// under kind 23 for SpriteRenderer when that module is present.
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 23;

    float GetFloatValue(const SpriteRendererBoundAttribute&) const { return 0.0f; }
    void SetFloatValue(const SpriteRendererBoundAttribute&, float) const {}
    void SetPPtrValue(const SpriteRendererBoundAttribute& bound, int32_t spriteID) const;
    int32_t GetPPtrValue(const SpriteRendererBoundAttribute& bound) const;
    // Only "m_Sprite" (exact bytes) as an object-reference curve binds; the attribute is then 0.
    bool GenerateBinding(const char* attributeName, bool isPPtrCurve, SpriteRendererBoundAttribute& bound) const;
    // What an object-reference curve bound here must hold.
    const Vuruz::Type* GetPPtrValueType() const;

    // The animation module's slots, over a curve bound to a sprite renderer (its target object).
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int32_t spriteID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const override;
    const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                 BoundCurve& bound) const override;
};

// At the sprite renderer's class set-up: registers the binding when the animation module is loaded.
// The binding is static, so it outlives the cache that keeps its address.
void RegisterSpriteRendererAnimationBinding();
