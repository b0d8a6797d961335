#pragma once
#include <cstdint>
#include <vector>

class Object;
class RenderTexture;
class ShaderPassContext;
namespace Vuruz
{
class Component;
}

enum ImageEffectStage : int32_t
{
    kImageEffectAfterOpaque = 0,
    kImageEffectAfterEverything = 1,
    kImageEffectAfterScale = 2,
};

// Either texture may be null: the back buffer.
typedef void (*ImageEffectRenderFunction)(Vuruz::Component* component, RenderTexture* source,
                                          RenderTexture* destination);

// One image effect of a camera, held in memory only.
struct ImageEffectEntry
{
    Vuruz::Component* component = nullptr;
    ImageEffectRenderFunction renderFunction = nullptr;
    uint8_t transformsToLDR = 0;
    ImageEffectStage stage = kImageEffectAfterEverything;
};

// A camera's two effect lists: stage 0 runs after the opaque objects, stages 1 and 2 at the end.
// Each stays sorted by stage, then by component order; equal keys keep the order they were added in.
struct ImageEffectLists
{
    std::vector<ImageEffectEntry> opaque;
    std::vector<ImageEffectEntry> final;
};

// The component's index on its game object; -1 without a game object or when it is not listed there.
int32_t GetImageEffectComponentOrder(const Vuruz::Component* component);

typedef int32_t (*ImageEffectOrderFunction)(const Vuruz::Component* component);

// Re-adding the same component and function moves the entry instead of duplicating it.
void AddImageEffect(ImageEffectLists& lists, const ImageEffectEntry& entry,
                    ImageEffectOrderFunction orderOf = &GetImageEffectComponentOrder);
void RemoveImageEffect(ImageEffectLists& lists, const Vuruz::Component* component,
                       ImageEffectRenderFunction renderFunction);

// Runs one list from source to destination (either null: the back buffer), the effects in order,
// with temporaries named "ImageEffects Temp" from the pool between them.
void RenderImageEffectChain(ShaderPassContext& context, RenderTexture* source, RenderTexture* destination,
                            const std::vector<ImageEffectEntry>& list);
// The current camera stack's chains; each answers the texture that becomes the camera's current
// target (null: the back buffer).
Object* RenderOpaqueImageEffects(const ImageEffectLists& lists, ShaderPassContext& context);
Object* RenderFinalImageEffects(const ImageEffectLists& lists, ShaderPassContext& context);
