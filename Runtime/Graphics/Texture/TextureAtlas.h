#pragma once
#include <cstdint>

class Texture2D;

// Where a texture landed, in atlas units 0 to 1 (the managed Rect's layout).
struct AtlasRect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// One node of the binary space-partition packer: either two children or a leaf, free or used. Edge
// flags say which sides of the atlas the node touches (1 left, 2 right, 4 top, 8 bottom).
class AtlasNode
{
public:
    AtlasNode() = default;
    ~AtlasNode() { Reset(); }
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    // Places a w x h item; with align, cuts fall on multiples of 4. Null when it does not fit.
    AtlasNode* Insert(float w, float h, bool align, bool shrink, float padX, float padY);
    // Frees both subtrees and clears the used flag and the edge flags.
    void Reset();

    AtlasNode* child[2] = {nullptr, nullptr};
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool used = false;
    uint32_t edges = 0;
};

// Packs the textures into the atlas (duplicates share one place), writing one rectangle per entry in
// atlas units; null and unusable entries get (0, 0, 0, 0). With apply the atlas rebuilds its mips
// (uncompressed formats), drops readability when asked and uploads. False when nothing fits.
bool PackTextures(Texture2D& atlas, int32_t maximumAtlasSize, int32_t count, Texture2D* const* textures,
                  AtlasRect* rects, int32_t padding, bool apply, bool makeNoLongerReadable);
// The scripts' entry: non-readable inputs are refused with an error each, sizeless ones silently.
bool PackTexturesFromScript(Texture2D& atlas, int32_t count, Texture2D* const* textures, AtlasRect* rects,
                            int32_t padding, int32_t maximumAtlasSize, bool makeNoLongerReadable);
