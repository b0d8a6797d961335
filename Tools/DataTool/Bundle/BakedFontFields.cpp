/*
 * Converts a baked font atlas into the same tree of field values that a JSON description would
 * produce. Small makers build single values, Record gathers named ones, and the face, glyph and
 * kerning functions assemble these into the list that BakedFontAssetFields returns. Every value
 * carries a path built from its parent's, so a later message can name the place.
 */
#include "Tools/DataTool/Bundle/BakedFontFields.h"

namespace
{
BundleFieldValue Number(double number, const std::string& path)
{
    BundleFieldValue value;
    value.kind = BundleFieldValue::kNumber;
    value.number = number;
    value.path = path;
    return value;
}

BundleFieldValue Integer(int64_t integer, const std::string& path)
{
    BundleFieldValue value;
    value.kind = BundleFieldValue::kInteger;
    value.integer = integer;
    value.path = path;
    return value;
}

BundleFieldValue Text(const std::string& text, const std::string& path)
{
    BundleFieldValue value;
    value.kind = BundleFieldValue::kText;
    value.text = text;
    value.path = path;
    return value;
}

// Builds a record value field by field. Names and fields are parallel lists, so both grow in the
// one Add that takes a finished value; the number overload goes through it too. Add returns the
// record itself, which lets calls be chained.
class Record
{
public:
    // The path has to be set at construction, because Path and the number overload of Add derive
    // the fields' paths from it.
    explicit Record(const std::string& path) { m_Value.kind = BundleFieldValue::kRecord, m_Value.path = path; }
    Record& Add(const char* name, BundleFieldValue field)
    {
        m_Value.names.push_back(name);
        m_Value.fields.push_back(std::move(field));
        return *this;
    }
    Record& Add(const char* name, double number) { return Add(name, Number(number, Path(name))); }
    std::string Path(const char* name) const { return m_Value.path + "." + name; }
    BundleFieldValue Value() const { return m_Value; }

private:
    BundleFieldValue m_Value;
};

BundleFieldValue List(const std::string& path)
{
    BundleFieldValue value;
    value.kind = BundleFieldValue::kList;
    value.path = path;
    return value;
}

BundleFieldValue FaceMetrics(const BakedFaceMetrics& face, const std::string& path)
{
    Record record(path);
    record.Add("familyName", Text(face.familyName, record.Path("familyName")));
    record.Add("pointSize", face.pointSize).Add("scale", face.scale);
    // Counts and character codes are added as integers with their path spelled out, since the
    // short form of Add would store them as floating-point numbers.
    record.Add("characterCount", Integer(face.characterCount, record.Path("characterCount")));
    record.Add("lineHeight", face.lineHeight).Add("baseline", face.baseline).Add("ascender", face.ascender);
    // The stored field is named "centerLine" but takes the baked face's mean line.
    record.Add("capHeight", face.capHeight).Add("descender", face.descender).Add("centerLine", face.meanLine);
    record.Add("superscriptOffset", face.superscriptOffset).Add("subscriptOffset", face.subscriptOffset);
    record.Add("subSize", face.subSize).Add("underlineOffset", face.underlineOffset);
    record.Add("underlineThickness", face.underlineThickness).Add("strikethroughOffset", face.strikethroughOffset);
    record.Add("strikethroughThickness", face.strikethroughThickness).Add("tabWidth", face.tabWidth);
    record.Add("atlasPadding", face.atlasPadding).Add("atlasWidth", face.atlasWidth);
    record.Add("atlasHeight", face.atlasHeight);
    return record.Value();
}

BundleFieldValue Glyphs(const std::vector<BakedGlyph>& glyphs, const std::string& path)
{
    BundleFieldValue list = List(path);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const BakedGlyph& glyph = glyphs[i];
        // An element's path is the list's path with its index, so the second glyph's width ends in
        // "glyphList[1].width".
        Record record(path + "[" + std::to_string(i) + "]");
        record.Add("id", Integer(glyph.id, record.Path("id")));
        record.Add("x", glyph.x).Add("y", glyph.y).Add("width", glyph.width).Add("height", glyph.height);
        record.Add("xOffset", glyph.xOffset).Add("yOffset", glyph.yOffset).Add("xAdvance", glyph.xAdvance);
        // Glyphs are stored at a fixed scale of 1; it does not come from the bake.
        record.Add("scale", 1.0);
        list.fields.push_back(record.Value());
    }
    return list;
}

// The table is a record with a single field, the pair list. Each pair names its two glyphs by code
// and nests the adjustment in a record of its own, where only the horizontal advance is given.
BundleFieldValue KerningTable(const std::vector<BakedKerningPair>& pairs, const std::string& path)
{
    Record table(path);
    BundleFieldValue list = List(table.Path("kerningPairs"));
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        Record pair(list.path + "[" + std::to_string(i) + "]");
        pair.Add("m_FirstGlyph", Integer(pairs[i].first, pair.Path("m_FirstGlyph")));
        pair.Add("m_FirstGlyphAdjustments",
                 Record(pair.Path("m_FirstGlyphAdjustments")).Add("xAdvance", pairs[i].xAdvance).Value());
        pair.Add("m_SecondGlyph", Integer(pairs[i].second, pair.Path("m_SecondGlyph")));
        list.fields.push_back(pair.Value());
    }
    return table.Add("kerningPairs", list).Value();
}
} // namespace

std::vector<std::pair<std::string, BundleFieldValue>> BakedFontAssetFields(const BakedFontAtlas& baked,
                                                                          const std::string& atlasName,
                                                                          const std::string& materialName,
                                                                          const std::string& path)
{
    // The character set repeats the glyph codes in glyph order, so entry i belongs to glyph i of
    // "glyphList". Its elements all carry the list's own path, without an index.
    BundleFieldValue characterSet = List(path + ".characterSet");
    for (const BakedGlyph& glyph : baked.glyphs)
        characterSet.fields.push_back(Integer(glyph.id, characterSet.path));
    return {{"faceInfo", FaceMetrics(baked.face, path + ".faceInfo")},
            {"glyphList", Glyphs(baked.glyphs, path + ".glyphList")},
            {"characterSet", characterSet},
            {"kerningTable", KerningTable(baked.kerning, path + ".kerningTable")},
            {"atlas", Text(atlasName, path + ".atlas")},
            {"material", Text(materialName, path + ".material")}};
}
