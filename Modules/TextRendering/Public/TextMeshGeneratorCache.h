#pragma once
#include <vector>
#include "Modules/TextRendering/Public/ITextRendering.h"

namespace TextRendering
{
// The module's cache of laid-out GUI texts, in creation order. Main thread only.
class TextMeshGeneratorCache : public ITextRendering
{
public:
    TextMeshGenerator* GetGenerator(const uint16_t* text, int32_t length, Font* font, int32_t anchor,
                                    int32_t alignment, bool richText, bool roundToPixels, ColorRGBA32 color,
                                    int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing,
                                    float pixelScale, uint32_t fontStyle, int32_t framesToKeep) override;
    Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) override;
    int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) override;
    void ClearGeneratorCache() override { ClearTextMeshGenerators(); }
    int32_t CountFittingCharacters(Font* font, const uint16_t* text, int32_t length, int32_t fontSize,
                                   uint32_t fontStyle, float width) override;

    static size_t GetGeneratorCount();
    // Destroys the generators left unused longer than their frames to keep.
    static void PurgeUnusedTextMeshGenerators(int32_t);
    static void ClearTextMeshGenerators();

    // Makes the module the global one and hooks the purge and the clears in; Stop takes it back.
    static void Start();
    static void Stop();
};

// Where the content of a generator's text sits in the rectangle, by its anchor.
Vector2f GetContentAnchorPosition(const TextMeshGenerator& generator, const Rectf& rect);
} // namespace TextRendering
