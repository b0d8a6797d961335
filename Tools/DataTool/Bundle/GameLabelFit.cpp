/*
 * Measures the UI texts of the described scenes with FreeType and reports those that overflow
 * their rect or need a word cut. The translation rows are indexed by key first. Then, for each
 * scene, one walk gathers the label paths that scripts fill, and a second walk carries rect sizes
 * down the object tree and passes each text label on to be measured. The first walk must be
 * complete before the second starts, because a script may name a label anywhere in the scene. The
 * fonts and the problem list travel in one shared record, and the faces must be released before
 * the FreeType library that made them.
 */
#include "Tools/DataTool/Bundle/GameLabelFit.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include "Platform/SystemFonts/SystemFonts.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"

namespace
{
// The order matters: a cell's index in its row is its index here. kJapaneseColumn and the literal
// 2 (en) in CheckLabel rely on it, so moving a column means changing them too.
const char* const kColumns[] = {"tc", "sc", "en", "fr", "de", "ja", "ko", "ru", "pt", "it"};
const size_t kJapaneseColumn = 5;
const int kLevelCount = 53;
const int kChapterCount = 4;
const char kPlaceholder[] = "-";

// The rows the game's scripts put on the labels their fields name, and which part of each.
enum RowSet
{
    kLevelRows,
    kChapterRows,
    kSettingsToggleRows,  // the two-finger state's "120" and "121"
    kSettingsDialogRows,  // the settings dialog's "122" to "125"
};
struct ScriptLabel
{
    const char* script;
    const char* field;
    RowSet rows;
    // Zero-based index into what Parts returns: for "Title#Clear", 1 picks "Clear".
    size_t part;
};
// Scripts are matched by exact class name, so a class derived from one of these needs rows of its
// own. CollectScriptLabels keeps pointers to these rows.
const ScriptLabel kScriptLabels[] = {
    {"LevelManager", "clearLabel", kLevelRows, 1},
    {"LevelInfoPanel", "chapterTitleLabel", kChapterRows, 0},
    {"LevelInfoPanel", "chapterSubtitleLabel", kChapterRows, 1},
    {"LevelInfoPanel", "levelLabel", kLevelRows, 0},
    {"LevelTile", "titleLabel", kLevelRows, 0},
    {"LevelTile", "descriptionLabel", kLevelRows, 1},
    {"LevelThumbnail", "titleLabel", kLevelRows, 0},
    {"LevelThumbnail", "subtitleLabel", kLevelRows, 1},
    {"ChapterTitleLabels", "titleLabel", kChapterRows, 0},
    {"ChapterTitleLabels", "subtitleLabel", kChapterRows, 1},
    {"SettingsPanel", "toggleLabel", kSettingsToggleRows, 0},
    {"SettingsPanel", "dialogLabel", kSettingsDialogRows, 0},
};

// A new RowSet value without a case here gives an empty list, and the labels it fills would go
// unmeasured without any report.
std::vector<std::string> RowKeys(RowSet rows)
{
    std::vector<std::string> keys;
    switch (rows)
    {
    case kLevelRows:
        for (int level = 1; level <= kLevelCount; ++level)
            keys.push_back(std::to_string(level));
        break;
    case kChapterRows:
        for (int chapter = 1; chapter <= kChapterCount; ++chapter)
            keys.push_back("chapter" + std::to_string(chapter));
        break;
    case kSettingsToggleRows:
        keys = {"120", "121"};
        break;
    case kSettingsDialogRows:
        keys = {"122", "123", "124", "125"};
        break;
    }
    return keys;
}

// Decodes UTF-8, because advances are looked up per code point. The lead byte gives the length,
// and 0x7F >> length keeps its payload bits: for C3 A9 the length is 2, C3 & 1F is 3, and (3 << 6)
// | 29 gives E9. The inner loop stops at the end of the text, so a sequence cut short there is not
// read past it.
std::u32string Utf32(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Parts cut at the part mark, the at sign a line break in each, as the game's split hands them out.
std::vector<std::string> Parts(const std::string& cell)
{
    std::vector<std::string> parts;
    std::string current;
    // The appended mark closes the last piece, so nothing is left over after the loop.
    for (char c : cell + "#")
    {
        if (c != '#')
        {
            current += c == '@' ? '\n' : c;
            continue;
        }
        // Empty pieces are dropped, which moves later ones down: "A##B" gives A and B as parts 0
        // and 1, and an empty cell gives no parts.
        if (!current.empty())
            parts.push_back(current);
        current.clear();
    }
    return parts;
}

// Owns one FreeType face, hence no copying: two owners would release it twice. Lines and Height
// use the face without testing it, so Loaded must be true before either is called.
class LabelFont
{
public:
    LabelFont(FT_Library library, const std::string& family)
    {
        const SystemFontInfo info = FindSystemFontByName(family.c_str(), false, 0);
        // A family without a file, or a file FreeType cannot open, leaves the face null; the
        // caller learns of it through Loaded.
        if (!info.filePath.empty() && FT_New_Face(library, info.filePath.c_str(), 0, &m_Face) != 0)
            m_Face = nullptr;
    }
    ~LabelFont()
    {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    bool Loaded() const { return m_Face != nullptr; }

    // Lines the text takes in a box `width` wide, and whether a word had to be cut to fit.
    int Lines(const std::u32string& text, int size, float width, bool& wordCut)
    {
        // The size stays set on the face and Height reads its metrics from there, so Lines has to
        // run before Height for each text.
        FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(size));
        int lines = 0;
        size_t begin = 0;
        // The <= counts an empty last line as well: "" takes one line and "a\n" two.
        while (begin <= text.size())
        {
            const size_t end = std::min(text.find(U'\n', begin), text.size());
            lines += ParagraphLines(text.substr(begin, end - begin), width, wordCut);
            begin = end + 1;
        }
        return lines;
    }
    // The layout's: the first line takes the ascent and descent, each further one the line spacing.
    float Height(int lines) const
    {
        // FreeType's metrics are in 64ths of a pixel and the descender is negative, so subtracting
        // it adds. With ascender 1920, descender -512 and height 2560, three lines take 30 + 8 + 2
        // * 40 = 118 px.
        const FT_Size_Metrics& metrics = m_Face->size->metrics;
        return float(metrics.ascender - metrics.descender) / 64.0f + float(lines - 1) * float(metrics.height) / 64.0f;
    }

private:
    float Advance(char32_t code)
    {
        // Without hinting the advance keeps its fraction of a pixel. A character that fails to
        // load counts as zero wide.
        if (FT_Load_Char(m_Face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
            return 0.0f;
        return float(m_Face->glyph->advance.x) / 64.0f;
    }
    // Ideographs and kana break anywhere; other scripts between words.
    static bool BreaksAnywhere(char32_t code) { return code >= 0x2E80; }

    int ParagraphLines(const std::u32string& text, float width, bool& wordCut)
    {
        int lines = 1;
        float x = 0.0f;
        size_t i = 0;
        while (i < text.size())
        {
            if (text[i] == U' ')
            {
                // A space widens the line but does not open a new one; at a wrap its width is
                // dropped with the reset of x.
                x += Advance(U' ');
                ++i;
                continue;
            }
            // The unit placed is a single break-anywhere character, or a run up to the next space
            // or such character. Hangul syllables lie above the limit too, so Korean wraps by
            // syllable.
            size_t end = i + 1;
            while (!BreaksAnywhere(text[i]) && end < text.size() && text[end] != U' ' && !BreaksAnywhere(text[end]))
                ++end;
            float word = 0.0f;
            for (size_t k = i; k < end; ++k)
                word += Advance(text[k]);
            // Testing x > 0 keeps a word that already starts its line from leaving an empty line
            // before it.
            if (x > 0.0f && x + word > width)
            {
                ++lines;
                x = 0.0f;
            }
            // A word of 250 in a width of 100 adds int(2.5) = 2 lines. x then stands at 250, past
            // the width, so the next word opens another line.
            if (word > width)
            {
                wordCut = true;
                lines += int(word / width);
            }
            x += word;
            i = end;
        }
        return lines;
    }

    FT_Face m_Face = nullptr;
};

// State shared by the walks over all scenes. The fonts and the problem list are borrowed from
// CheckLabelsFit, and the font pointers hold only inside the block there that owns the fonts.
struct LabelCheck
{
    std::map<std::string, std::vector<std::string>> rows;  // key -> the ten columns' cells
    LabelFont* fonts[2] = {nullptr, nullptr};             // every column's but Japanese, Japanese
    std::vector<std::string>* problems = nullptr;
};

void Fit(LabelCheck& check, const std::string& where, const std::string& text, size_t column, int size,
         float width, float height)
{
    LabelFont& font = *check.fonts[column == kJapaneseColumn ? 1 : 0];
    bool wordCut = false;
    const int lines = font.Lines(Utf32(text), size, width, wordCut);
    const float needed = font.Height(lines);
    // A cut word is a problem even when the resulting lines would fit the height.
    if (!wordCut && needed <= height)
        return;
    char measure[96];
    std::snprintf(measure, sizeof(measure), "%d line(s), %.0f px high, in %.0f x %.0f px", lines, needed, width,
                  height);
    check.problems->push_back(where + ": '" + text + "' (" + kColumns[column] + ") does not fit: " +
                              (wordCut ? std::string("a word is cut, ") : std::string()) + measure);
}

const BundleComponent* FindScript(const BundleGameObject& object, const char* script)
{
    for (const BundleComponent& component : object.components)
        if (component.kind == BundleComponent::kScript && component.script == script)
            return &component;
    return nullptr;
}

const BundleFieldValue* Field(const BundleComponent& component, const char* name)
{
    for (const auto& field : component.fields)
        if (field.first == name)
            return &field.second;
    return nullptr;
}

// The text label paths the scene's scripts fill, with the rows and part they fill them from.
void CollectScriptLabels(const BundleGameObject& object, std::map<std::string, const ScriptLabel*>& labels)
{
    // The part of the field's text before the colon is the key: "Canvas/Title:VuruzEngine.UI.Text"
    // gives "Canvas/Title", the form of path CheckObject builds. If two fields name one label, the
    // one visited last wins.
    for (const BundleComponent& component : object.components)
        for (const ScriptLabel& label : kScriptLabels)
            if (component.kind == BundleComponent::kScript && component.script == label.script)
                if (const BundleFieldValue* value = Field(component, label.field))
                    labels[value->text.substr(0, value->text.find(':'))] = &label;
    for (const BundleGameObject& child : object.children)
        CollectScriptLabels(child, labels);
}

float Axis(const std::optional<std::array<float, 2>>& value, int axis, float reset)
{
    return value ? (*value)[size_t(axis)] : reset;
}

// Takes the text from one source, in this order: the rows a script fills in, the row of a
// LocalizedText, the label's own text. The first that applies ends the check.
void CheckLabel(LabelCheck& check, const std::string& where, const BundleGameObject& object,
                const BundleComponent& text, const ScriptLabel* filled, float width, float height)
{
    const BundleFieldValue* own = Field(text, "m_Text");
    const std::string ownText = own != nullptr ? own->text : std::string();
    // Stands when the description stores no font size. In a record, names and fields run in
    // parallel, so the index of the name finds the value.
    int size = 14;
    if (const BundleFieldValue* fontData = Field(text, "m_FontData"))
        for (size_t i = 0; i < fontData->names.size(); ++i)
            if (fontData->names[i] == "m_FontSize")
                size = int(fontData->fields[i].integer);
    if (filled != nullptr)
    {
        // Filled only when its script's case comes: until then its own text shows.
        if (ownText == kPlaceholder)
            check.problems->push_back(where + ": keeps the placeholder \"-\" until its script fills it");
        for (const std::string& key : RowKeys(filled->rows))
        {
            // A missing row is passed over here, as is a cell with too few parts below; only a
            // LocalizedText's missing row is reported.
            const auto row = check.rows.find(key);
            if (row == check.rows.end())
                continue;
            for (size_t column = 0; column < row->second.size(); ++column)
            {
                const std::vector<std::string> parts = Parts(row->second[column]);
                if (filled->part < parts.size())
                    Fit(check, where + " (row \"" + key + "\")", parts[filled->part], column, size, width, height);
            }
        }
        return;
    }
    if (const BundleComponent* localized = FindScript(object, "LocalizedText"))
    {
        const BundleFieldValue* key = Field(*localized, "key");
        const auto row = key != nullptr ? check.rows.find(key->text) : check.rows.end();
        if (row == check.rows.end())
        {
            check.problems->push_back(where + ": no translation row \"" + (key != nullptr ? key->text : "") + "\"");
            return;
        }
        for (size_t column = 0; column < row->second.size(); ++column)
        {
            std::string cell = row->second[column];
            if (cell.find('#') != std::string::npos)
            {
                check.problems->push_back(where + ": shows row \"" + row->first + "\" whole, part mark and all: '" +
                                          cell + "' (" + kColumns[column] + ")");
                // Only this column is skipped; the other languages are still measured.
                continue;
            }
            std::replace(cell.begin(), cell.end(), '@', '\n');
            Fit(check, where, cell, column, size, width, height);
        }
        return;
    }
    // A label's own text is measured as column 2, en, and so with the standard font.
    if (!ownText.empty() && ownText != kPlaceholder)
        Fit(check, where, ownText, 2, size, width, height);
}

void CheckObject(LabelCheck& check, const std::string& scene, const BundleGameObject& object,
                 const std::string& parent, float parentWidth, float parentHeight,
                 const std::map<std::string, const ScriptLabel*>& filled)
{
    const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
    float width = parentWidth, height = parentHeight;
    if (object.rectTransform)
    {
        // The size is the parent's times the anchor span, plus sizeDelta: a parent 1125 wide with
        // anchors 0 and 1 and a sizeDelta of -125 gives 1000. With nothing stored the span is 0
        // and the size 100. An object without a rect passes its parent's size on.
        const BundleRectTransform& rect = *object.rectTransform;
        width = parentWidth * (Axis(rect.anchorMax, 0, 0.5f) - Axis(rect.anchorMin, 0, 0.5f)) +
                Axis(rect.sizeDelta, 0, 100.0f);
        height = parentHeight * (Axis(rect.anchorMax, 1, 0.5f) - Axis(rect.anchorMin, 1, 0.5f)) +
                 Axis(rect.sizeDelta, 1, 100.0f);
    }
    // Has to follow the rect step, so that the screen size replaces what the rect gave and the
    // children inherit it.
    for (const BundleComponent& component : object.components)
    {
        // A canvas draws over the whole screen.
        if (component.kind == BundleComponent::kCanvas)
        {
            width = kGameScreenWidth;
            height = kGameScreenHeight;
        }
    }
    if (const BundleComponent* text = FindScript(object, "VuruzEngine.UI.Text"))
    {
        const auto found = filled.find(path);
        CheckLabel(check, scene + ": " + path, object, *text, found != filled.end() ? found->second : nullptr, width,
                   height);
    }
    for (const BundleGameObject& child : object.children)
        CheckObject(check, scene, child, path, width, height, filled);
}

// The first font whose path does or does not contain "Japanese", as asked; empty when there is
// none.
std::string FontFamily(const BundleDescription& description, bool japanese)
{
    for (const BundleFontResource& font : description.fontResources)
        if ((font.resourcePath.find("Japanese") != std::string::npos) == japanese)
            return font.family;
    return std::string();
}
} // namespace

void CheckLabelsFit(const BundleDescription& description, const rapidjson::Value& translationRows,
                    std::vector<std::string>& problems)
{
    LabelCheck check;
    check.problems = &problems;
    // GetArray requires an array, so the caller must pass one.
    for (const auto& row : translationRows.GetArray())
    {
        if (!row.IsObject() || !row.HasMember("key") || !row["key"].IsString())
            continue;
        // With a repeated key the last row wins; clearing keeps the list at one cell per column.
        std::vector<std::string>& cells = check.rows[row["key"].GetString()];
        cells.clear();
        // A missing or non-string column becomes an empty cell, so the later indexes still match
        // kColumns.
        for (const char* column : kColumns)
            cells.push_back(row.HasMember(column) && row[column].IsString() ? row[column].GetString() : "");
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        problems.push_back("labels: FreeType does not start, so no label is measured");
        return;
    }
    {
        // The inner block makes both fonts release their faces before FT_Done_FreeType below.
        const std::string families[2] = {FontFamily(description, false), FontFamily(description, true)};
        LabelFont standard(library, families[0]);
        // Without a Japanese font resource, the Japanese column is measured with the standard
        // family.
        LabelFont japanese(library, families[1].empty() ? families[0] : families[1]);
        check.fonts[0] = &standard;
        check.fonts[1] = &japanese;
        if (!standard.Loaded() || !japanese.Loaded())
            problems.push_back("labels: the fonts \"" + families[0] + "\" and \"" + families[1] +
                               "\" are not both installed, so no label is measured");
        else
            for (const BundleScene& scene : description.scenes)
            {
                std::map<std::string, const ScriptLabel*> filled;
                for (const BundleGameObject& object : scene.gameObjects)
                    CollectScriptLabels(object, filled);
                // "Scenes/Level1.scene" is reported as "Level1". Without a slash, npos + 1 wraps
                // to 0 and the whole path is kept.
                const std::string name = scene.path.substr(scene.path.find_last_of('/') + 1);
                for (const BundleGameObject& object : scene.gameObjects)
                    CheckObject(check, name.substr(0, name.find('.')), object, "", kGameScreenWidth,
                                kGameScreenHeight, filled);
            }
    }
    FT_Done_FreeType(library);
}
