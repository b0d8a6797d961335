#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

namespace TextRendering
{
class Font;
class TextMeshGenerator;

// What the immediate-mode GUI asks of the text module: cached layouts of its texts, cursor
// placement and hit tests in them, and fitting measures.
class ITextRendering
{
public:
    virtual ~ITextRendering() {}
    virtual TextMeshGenerator* GetGenerator(const uint16_t* text, int32_t length, Font* font, int32_t anchor,
                                            int32_t alignment, bool richText, bool roundToPixels, ColorRGBA32 color,
                                            int32_t fontSize, float wrapWidth, float tabSize, float lineSpacing,
                                            float pixelScale, uint32_t fontStyle, int32_t framesToKeep) = 0;
    virtual Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) = 0;
    virtual int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) = 0;
    virtual void ClearGeneratorCache() = 0;
    virtual int32_t CountFittingCharacters(Font* font, const uint16_t* text, int32_t length, int32_t fontSize,
                                           uint32_t fontStyle, float width) = 0;
};
} // namespace TextRendering
