#pragma once
#include <cstdint>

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
// and swaps the sprite through the renderer's setter. Stateless. The animation module's binding
// interface forwards its slots here; it registers the binding under kind 23 for SpriteRenderer.
class SpriteRendererAnimationBinding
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
};
