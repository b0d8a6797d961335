#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

// A font of the size with its own empty glyph texture, not yet awake. The font's and texture's
// instance ids join made.
inline TextRendering::Font& NewBareFontObject(int32_t fontSize, std::vector<int32_t>& made)
{
    Object* object = Produce(&TypeRecords::Font, &TypeRecords::Font, 0, kMemFont, kCreateObjectDefault);
    object->ResetFields();
    made.push_back(object->GetInstanceID());
    TextRendering::Font& font = *static_cast<TextRendering::Font*>(object);
    Object* texture = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemFont, kCreateObjectDefault);
    texture->ResetFields();
    made.push_back(texture->GetInstanceID());
    font.m_Texture = static_cast<Texture2D*>(texture);
    font.m_FontSize = fontSize;
    return font;
}

// A dynamic font without font data of its own: its glyphs come from the installed family, whose face
// the system font look-up finds.
inline TextRendering::Font& NewInstalledFamilyFontObject(int32_t fontSize, const char* family,
                                                        std::vector<int32_t>& made)
{
    TextRendering::Font& font = NewBareFontObject(fontSize, made);
    font.GetImpl().m_ConvertCase = TextRendering::Font::kDynamicFont;
    font.GetImpl().m_FontNames.push_back(core::string(family));
    font.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return font;
}

// A font of the size with its own empty glyph texture: DejaVu Sans as a dynamic font, or a font
// without glyph data that cannot change size. The font's and texture's instance ids join made.
// Null when the DejaVu file cannot be read.
inline TextRendering::Font* NewFontObject(int32_t fontSize, bool dynamicDejaVu, std::vector<int32_t>& made)
{
    TextRendering::Font& font = NewBareFontObject(fontSize, made);
    if (dynamicDejaVu)
    {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (data.empty())
            return nullptr;
        TextRendering::FontImpl& impl = font.GetImpl();
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string("DejaVu Sans"));
    }
    font.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return &font;
}

inline VuruzEngine_Font* ManagedFontOf(TextRendering::Font& font)
{
    return reinterpret_cast<VuruzEngine_Font*>(GetOrCreateScriptingWrapper(&font));
}
