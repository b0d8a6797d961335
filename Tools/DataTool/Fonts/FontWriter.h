#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Modules/TextRendering/Public/Font.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A font as the data tool writes it, references by file index and local ID ({0, 0} = none).
// Version 5 is the font's own transfer; 4 stores no "m_Descent"; 3 adds the grid-font fields; 1 is
// read with one more line spacing than it stores.
struct FontDescription
{
    struct Kerning
    {
        uint16_t first, second;
        float value;
    };
    std::string name;
    int version = 5;
    float lineSpacing = 0.1f;
    int32_t fontSize = 0;
    int32_t convertCase = 0;
    int32_t asciiStartOffset = 0;
    float tracking = 1.0f;
    int32_t characterPadding = 1;
    float pixelScale = 0.1f;
    float ascent = 0;
    float descent = 0;
    std::vector<TextRendering::CharacterInfo> characters;
    std::vector<Kerning> kerning;
    std::vector<char> fontData;
    std::vector<std::string> fontNames;
    LocalSerializedObjectIdentifier texture = {0, 0};
    LocalSerializedObjectIdentifier material = {0, 0};
    std::vector<LocalSerializedObjectIdentifier> fallbackFonts;
    // Version 3 and older: a grid of columns x rows cells, with advances by character code.
    bool gridFont = false;
    int32_t gridColumns = 0, gridRows = 0;
    std::vector<std::pair<int32_t, float>> perCharacterKerning;
};

bool MakeFontBody(const FontDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-128 object of the file.
bool AddFontObject(SerializedFileWriter& writer, int64_t localID, const FontDescription& description,
                   std::string* error = nullptr);

// The built-in "Arial.ttf" font's local ID in the built-in resource file.
constexpr int64_t kDefaultFontLocalID = 10102;

// The built-in "Arial.ttf": a dynamic font over the file's bytes (DejaVu Sans on these machines), with
// its 256 x 256 alpha texture and its material over the text shader ("GUI/Text Shader", with GLSL ES
// programs), under the local IDs the engine's table reserves. The file's own family
// joins the names when the font loads.
bool AddDefaultFontResources(SerializedFileWriter& writer, const std::vector<char>& fontFile,
                             std::string* error = nullptr);
