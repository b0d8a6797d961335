/*
 * Turns font descriptions into serialized objects and adds them to a file being written.
 * MakeFontBody fills a temporary live font, swaps each described reference for a placeholder
 * instance ID, and writes the body while a hook maps those IDs back to file references. Version 5
 * and up use the font's own transfer, lower versions go through StoredOldFont. The placeholder
 * table is one static map, so two font bodies must not be made at the same time.
 * AddDefaultFontResources adds a texture, a shader and a material first, then a font that refers
 * to them by local ID.
 */
#include "Tools/DataTool/Fonts/FontWriter.h"
#include <map>
#include "Modules/TextRendering/Public/CharacterInfoTransfer.h"
#include "Modules/TextRendering/Public/StoredKerningValues.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Tools/DataTool/ScopedReferenceHook.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace
{
constexpr int32_t kFontClassID = 128;
constexpr int64_t kDefaultFontTextureLocalID = 10103;
constexpr int64_t kDefaultFontMaterialLocalID = 10100;
constexpr int64_t kFontShaderLocalID = 10101;

// Placeholder instance IDs stand for the described references while the body is written.
std::map<int32_t, LocalSerializedObjectIdentifier> s_Placeholders;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // An ID that was never handed out, 0 included, is written as the empty reference {0, 0}.
    auto found = s_Placeholders.find(instanceID);
    identifier = found != s_Placeholders.end() ? found->second : LocalSerializedObjectIdentifier{0, 0};
}

int32_t PlaceholderFor(const LocalSerializedObjectIdentifier& id)
{
    // A local ID of 0 means no reference whatever the file index says; it takes no table entry and
    // stays instance ID 0.
    if (id.localIdentifierInFile == 0)
        return 0;
    // Numbering by table size starts at 1 and stays unique because entries are never removed
    // singly. With a texture, a material and one fallback font set, they get 1, 2 and 3.
    const int32_t placeholder = int32_t(s_Placeholders.size()) + 1;
    s_Placeholders[placeholder] = id;
    return placeholder;
}

// Gives an int and float entry the type name "pair" and the field names "first" and "second" in
// the stored layout; an advance of 7.5 for character 65 is stored as first = 65, second = 7.5.
struct StoredPerCharacterKerning
{
    int32_t first;
    float second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The older layouts: the fields of version 5 in the same order, less what the version lacks.
struct StoredOldFont
{
    TextRendering::Font* font;
    const FontDescription* description;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of the calls below is the stored layout, and each Align is part of it: moving
        // or dropping one shifts everything after it. Values passed from locals are copies, which
        // is enough because this struct is used for writing.
        TextRendering::Font& f = *font;
        TextRendering::FontImpl& impl = f.GetImpl();
        const FontDescription& d = *description;
        core::string name(d.name.c_str());
        transfer.SetVersion(d.version);
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(f.m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(f.m_DefaultMaterial, "m_DefaultMaterial");
        // These layouts store the size as a float, while the live font holds an integer.
        float fontSize = float(f.m_FontSize);
        transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
        transfer.Transfer(f.m_Texture, "m_Texture", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(impl.m_AsciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(impl.m_Tracking, "m_Tracking");
        transfer.Transfer(impl.m_CharacterSpacing, "m_CharacterSpacing");
        transfer.Transfer(impl.m_CharacterPadding, "m_CharacterPadding");
        transfer.Transfer(impl.m_ConvertCase, "m_ConvertCase");
        if (d.version <= 3)
        {
            // The flag is stored for every version up to 3, but the grid fields follow only when
            // it is true, so the layout depends on the description and not on the version alone.
            bool grid = d.gridFont;
            transfer.Transfer(grid, "m_GridFont");
            transfer.Align();
            if (grid)
            {
                int32_t columns = d.gridColumns, rows = d.gridRows;
                std::vector<StoredPerCharacterKerning> kerning;
                for (const auto& entry : d.perCharacterKerning)
                    kerning.push_back(StoredPerCharacterKerning{entry.first, entry.second});
                transfer.Transfer(columns, "m_FontCountX");
                transfer.Transfer(rows, "m_FontCountY");
                transfer.Transfer(kerning, "m_PerCharacterKerning");
            }
        }
        transfer.Transfer(impl.m_CharacterRects, "m_CharacterRects");
        transfer.Align();
        // The pairs are read back from the live font, so MakeFontBody must have called
        // SetKerningValues before this runs.
        TextRendering::StoredKerningValues kerning;
        kerning.From(impl);
        transfer.Transfer(kerning, "m_KerningValues", kHideInEditorMask);
        transfer.Transfer(impl.m_PixelScale, "m_PixelScale", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(impl.m_FontData, "m_FontData", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(impl.m_Ascent, "m_Ascent", kHideInEditorMask);
        transfer.Transfer(impl.m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
        transfer.Transfer(impl.m_FontNames, "m_FontNames", kHideInEditorMask);
        transfer.Align();
    }
};
} // namespace

bool MakeFontBody(const FontDescription& d, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(TextRendering::Font::GetStaticType(), kMemTempAlloc, "Font", error);
    if (object == nullptr)
        return false;
    // Fields the description does not cover, such as m_CharacterSpacing and m_DefaultStyle, are
    // written with the values this reset gives them.
    object->ResetFields();
    TextRendering::Font& font = *static_cast<TextRendering::Font*>(object);
    TextRendering::FontImpl& impl = font.GetImpl();
    font.SetName(d.name.c_str());
    font.m_LineSpacing = d.lineSpacing;
    font.m_FontSize = d.fontSize;
    impl.m_ConvertCase = d.convertCase;
    impl.m_AsciiStartOffset = d.asciiStartOffset;
    impl.m_Tracking = d.tracking;
    impl.m_CharacterPadding = d.characterPadding;
    impl.m_PixelScale = d.pixelScale;
    impl.m_Ascent = d.ascent;
    impl.m_Descent = d.descent;
    impl.m_CharacterRects.assign(d.characters.data(), d.characters.data() + d.characters.size());
    std::vector<TextRendering::KerningPair> pairs;
    for (const FontDescription::Kerning& k : d.kerning)
        pairs.push_back(TextRendering::KerningPair{k.first, k.second, k.value});
    impl.SetKerningValues(pairs);
    impl.m_FontData.assign(d.fontData.data(), d.fontData.data() + d.fontData.size());
    for (const std::string& n : d.fontNames)
        impl.m_FontNames.push_back(core::string(n.c_str()));
    {
        // The hook must be in place while MakeObjectBody runs, since the placeholder IDs mean
        // nothing without it. The block ends its life before the font is deleted.
        ScopedReferenceHook hook(&StoredReferenceOfPlaceholder);
        font.m_Texture = PPtr<Texture>(PlaceholderFor(d.texture));
        font.m_DefaultMaterial = PPtr<Material>(PlaceholderFor(d.material));
        for (const LocalSerializedObjectIdentifier& fallback : d.fallbackFonts)
            impl.m_FallbackFonts.push_back(PPtr<TextRendering::Font>(PlaceholderFor(fallback)));
        // StoredOldFont writes neither the descent nor the fallback fonts, so for versions below 5
        // those parts of the description have no effect on the body.
        if (d.version >= 5)
        {
            body = MakeObjectBody(font);
        }
        else
        {
            StoredOldFont stored{&font, &d};
            // The wrapper is not an engine class itself, so the Font class name is passed along
            // with it.
            body = MakeObjectBody(stored, TypeRecords::Font.GetName());
        }
        // Emptied only after the body is built, because the hook reads it until then; the next
        // font starts again at 1.
        s_Placeholders.clear();
    }
    DeleteObject(&font);
    return true;
}

bool AddFontObject(SerializedFileWriter& writer, int64_t localID, const FontDescription& description,
                   std::string* error)
{
    // MakeFontBody is passed as a callback, so its signature has to stay in step with what
    // AddMadeObject calls.
    return AddMadeObject(writer, localID, kFontClassID, description, &MakeFontBody, error);
}

bool AddDefaultFontResources(SerializedFileWriter& writer, const std::vector<char>& fontFile, std::string* error)
{
    Texture2DDescription texture;
    texture.name = "Font Texture";
    texture.width = 256;
    texture.height = 256;
    texture.format = kTexFormatAlpha8;
    // One byte per pixel: 256 x 256 gives 65536 zero bytes, a fully transparent texture.
    texture.pixels.assign(size_t(texture.width) * size_t(texture.height), 0);
    if (!AddTexture2DObject(writer, kDefaultFontTextureLocalID, texture, error))
        return false;
    SerializedShaderObject shader;
    MakeBuiltinTextShader(shader);
    if (!AddShaderObject(writer, kFontShaderLocalID, shader, error))
        return false;
    MaterialDescription material;
    material.name = "Font Material";
    // File index 0 points into the file being written, so the IDs used here must match those the
    // shader and texture were added under.
    material.shader = LocalSerializedObjectIdentifier{0, kFontShaderLocalID};
    MaterialDescription::TexEnv mainTexture;
    mainTexture.texture = LocalSerializedObjectIdentifier{0, kDefaultFontTextureLocalID};
    material.texEnvs.push_back({"_MainTex", mainTexture});
    if (!AddMaterialObject(writer, kDefaultFontMaterialLocalID, material, error))
        return false;
    // The version stays at its default of 5, so this font takes the path through its own transfer.
    // The character list stays empty, as a dynamic font gets its glyphs from the font data.
    FontDescription font;
    font.name = "Arial";
    font.material = LocalSerializedObjectIdentifier{0, kDefaultFontMaterialLocalID};
    font.fontSize = 16;
    font.convertCase = TextRendering::Font::kDynamicFont;
    font.fontData = fontFile;
    font.fontNames = {"Arial"};
    font.texture = LocalSerializedObjectIdentifier{0, kDefaultFontTextureLocalID};
    return AddFontObject(writer, kDefaultFontLocalID, font, error);
}
