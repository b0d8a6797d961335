#pragma once
#include <cstdint>
#include "Modules/TextRendering/Public/TextLayout.h"
#include "Runtime/Math/ColorRGBAf.h"
#include <string>

namespace TextRendering
{
// The layouts managed code reads element by element.
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    float tangent[4];
    ColorRGBA32 color;
    Vector2f uv0, uv1, uv2, uv3;
};
static_assert(sizeof(UIVertex) == 76, "managed code reads 76-byte vertices");

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "managed code reads 12-byte character infos");

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
    float leading;
};
static_assert(sizeof(UILineInfo) == 16, "managed code reads 16-byte line infos");

struct TextGenerationSettings
{
    Font* font = nullptr;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    int32_t fontSize = 0;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    uint32_t fontStyle = 0;
    bool richText = false;
    bool bestFit = false;
    int32_t bestFitMinSize = 0;
    int32_t bestFitMaxSize = 0;
    int32_t verticalOverflow = 0;
    int32_t horizontalOverflow = 0;
    bool updateBounds = false;
    int32_t anchor = 0;
    Vector2f generationExtents = Vector2f(0, 0);
    Vector2f pivot = Vector2f(0, 0);
    bool generateOutOfBounds = false;
    bool alignByGeometry = false;
};

// The native half of a managed text generator: one populate lays the text out and keeps the
// vertices, character infos and line infos until the next.
class TextGenerator
{
public:
    enum : uint32_t
    {
        kNoFont = 4
    };

    // Returns the populated flag; error gets the static-font flags or kNoFont.
    bool Populate(const char* utf8, size_t length, const TextGenerationSettings& settings, uint32_t& error);
    bool Populate(const std::string& text, const TextGenerationSettings& settings, uint32_t& error)
    {
        return Populate(text.data(), text.size(), settings, error);
    }

    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    bool IsPopulated() const { return m_Populated; }
    float GetRectWidth() const { return m_RectWidth; }
    float GetRectHeight() const { return m_RectHeight; }

private:
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Populated = false;
    float m_RectWidth = 0;
    float m_RectHeight = 0;
};
} // namespace TextRendering
