/*
 * Loads the translation rows on first use and answers lookups by key or by row number in the
 * selected column. Load parses the JSON through ParseRows into a list that every lookup reads.
 * Both kinds of lookup take the raw text from GetCell and cut it with Parts, but only the lookup
 * by key turns "@" into line breaks. SelectLanguage maps the device language to a column and has
 * the progress store save it; Initialize does this on a first run only.
 */
#include "Game/TranslationTable.h"
#include <limits>
#include <string>
#include <vector>
#include "Game/Log.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LazyInstance.h"
#include "Game/ProgressStore.h"
#include "Game/TableResourceText.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/JSONSerializeModule/JsonUtility.h"

const char* const kTranslationTableResourcePath = "Tables/AllTranslation";
const char* const kTranslationPlaceholder = "...";

// The reader's shape of the table: one member "data" with the rows.
struct AllTranslation
{
    // Stays null when the JSON has no such member, which ParseRows treats as no rows.
    ScriptingArray* data;
};
VO2ROD_DECLARE_CLASS(AllTranslation);
VO2ROD_MANAGED_TYPE(AllTranslation, "AllTranslation", AllTranslation);

namespace
{
// The engine's system language values.
enum : int32_t
{
    // These are the engine's numbers, not column indexes; ColumnOf translates between the two.
    kLanguageChinese = 6,
    kLanguageEnglish = 10,
    kLanguageFrench = 14,
    kLanguageGerman = 15,
    kLanguageItalian = 21,
    kLanguageJapanese = 22,
    kLanguageKorean = 23,
    kLanguagePortuguese = 28,
    kLanguageRussian = 30,
    kLanguageChineseSimplified = 40,
    kLanguageChineseTraditional = 41,
};

// The column of a system language, or -1 to keep the current one.
int32_t ColumnOf(int32_t systemLanguage)
{
    // The results index kColumns in GetCell, so both orders must change together. English, for
    // example, is 10 here, gives 2, and kColumns[2] is the en text.
    switch (systemLanguage)
    {
    // The general Chinese value shares column 0 with the traditional one.
    case kLanguageChinese:
    case kLanguageChineseTraditional: return 0;
    case kLanguageChineseSimplified: return 1;
    case kLanguageEnglish: return 2;
    case kLanguageFrench: return 3;
    case kLanguageGerman: return 4;
    case kLanguageJapanese: return 5;
    case kLanguageKorean: return 6;
    case kLanguageRussian: return 7;
    case kLanguagePortuguese: return 8;
    case kLanguageItalian: return 9;
    default: return -1;
    }
}

// While every chapter is open for testing only the three languages the testers read are offered.
int32_t TestingColumnOf(int32_t systemLanguage)
{
    const int32_t column = ColumnOf(systemLanguage);
    // An unknown language (-1) becomes 2 as well, so in testing the current column is never kept.
    // French gives 3 and so ends at 2.
    return column == 0 || column == 1 ? column : 2;
}

// Non-empty pieces of the text cut at "#" and, when asked, at line breaks.
std::vector<std::u16string> Parts(ScriptingString* text, bool split)
{
    const std::u16string units = StringToUTF16(text);
    std::vector<std::u16string> parts;
    std::u16string current;
    for (char16_t unit : units)
    {
        // With split off no unit is a separator, and the whole text comes back as one part.
        if (split && (unit == u'#' || unit == u'\n'))
        {
            // Empty pieces are dropped, which moves later ones forward: "a##b" gives "a" and "b",
            // and "#b" has "b" as part 0.
            if (!current.empty())
                parts.push_back(current);
            current.clear();
            continue;
        }
        current += unit;
    }
    // The last piece has no separator after it, so it is added here.
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

ScriptingString* Placeholder()
{
    return scripting_string_new(kTranslationPlaceholder);
}

[[noreturn]] void RaiseOverflow()
{
    RaiseCorlibException("System", "OverflowException", "Value was either too large or too small for an Int32.");
}

// Int32.Parse of a row number: optional white space and sign around decimal digits.
int32_t ParseRowNumber(ScriptingString* text)
{
    if (text == nullptr)
        RaiseCorlibException("System", "ArgumentNullException", "Value cannot be null.\nParameter name: s");
    const std::u16string units = StringToUTF16(text);
    size_t begin = 0, end = units.size();
    while (begin < end && IsWhiteSpaceUnit(units[begin]))
        ++begin;
    while (end > begin && IsWhiteSpaceUnit(units[end - 1]))
        --end;
    bool negative = false;
    // Only one sign is taken, and digits must follow it directly: "- 5" fails in the digit loop
    // because of the space.
    if (begin < end && (units[begin] == u'-' || units[begin] == u'+'))
        negative = units[begin++] == u'-';
    // Catches an empty text, one of white space only, and a lone sign.
    if (begin == end)
        RaiseCorlibException("System", "FormatException", "Input string was not in a correct format.");
    // The sum is kept in 64 bits so that it can pass the 32-bit limit and be noticed.
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i)
    {
        if (units[i] < u'0' || units[i] > u'9')
            RaiseCorlibException("System", "FormatException", "Input string was not in a correct format.");
        value = value * 10 + (units[i] - u'0');
        // The limit here is 2147483648, one above the largest Int32, because -2147483648 is valid.
        // Checking after every digit also keeps long inputs from overflowing the 64-bit sum.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            RaiseOverflow();
    }
    value = negative ? -value : value;
    // Now that the sign is applied, a positive 2147483648 is turned away.
    if (value > std::numeric_limits<int32_t>::max())
        RaiseOverflow();
    return static_cast<int32_t>(value);
}

// The split parts of row n's cell (from 1), with "@" kept; false when no row has that number. Row
// numbers from 0 down name no row either: the level-start step asks with whatever its scene holds.
bool RowParts(TranslationTable* self, ScriptingString* number, std::vector<std::u16string>& parts)
{
    // Text that is not a number throws from here instead of answering false, and so do null and
    // values beyond Int32. "0" and "-3" parse and then name no row.
    const int32_t n = ParseRowNumber(number);
    if (n <= 0 || n > List_get_Count(self->rows))
        return false;
    // Callers count rows from 1 and the list from 0, so "1" reads index 0. A found row can still
    // give no parts when its cell is empty.
    parts = Parts(TranslationTable_GetCell(self, n - 1), true);
    return true;
}
} // namespace

TranslationTable* TranslationTable_get_Instance()
{
    return LazyInstance(VO2ROD_STATICS(TranslationTable)->s_Instance, VO2ROD_CLASS(TranslationTable),
                        &TranslationTable_Load);
}

void TranslationTable_Load(TranslationTable* self)
{
    // Empty before the parse: a damaged text throws out of it, and the instance stays in use with
    // whatever rows it has.
    self->rows = List_New<TranslationRow>(0);
    // The loader fills this in; it is used only to report which asset holds the damaged text.
    VuruzEngine_Object* asset = nullptr;
    ScriptingString* json = LoadTableResourceText(kTranslationTableResourcePath, "AllTranslation", &asset);
    // Without the resource the list stays empty, so lookups by key give null and lookups by number
    // give the placeholder.
    if (json == nullptr)
        return;
    try
    {
        // The member is assigned only after the whole parse succeeds, so a failure never leaves
        // half a table behind.
        self->rows = TranslationTable_ParseRows(json);
    }
    catch (...)
    {
        ReportDamagedTableText(asset);
        // The report does not replace the error: the caller still receives it.
        throw;
    }
}

ManagedList<TranslationRow>* TranslationTable_ParseRows(ScriptingString* json)
{
    const AllTranslation table = JsonUtility_FromJson<AllTranslation>(json);
    const int32_t count = table.data != nullptr ? scripting_array_length32(table.data) : 0;
    // The count only reserves room; the rows themselves come in through List_Add.
    ManagedList<TranslationRow>* rows = List_New<TranslationRow>(count);
    // Each row is copied by value, so the list does not depend on the parsed array afterwards.
    for (int32_t i = 0; i < count; ++i)
        List_Add(rows, *static_cast<TranslationRow*>(
                           scripting_array_element_address(table.data, sizeof(TranslationRow), i)));
    return rows;
}

int32_t TranslationTable_GetLanguage(TranslationTable* self)
{
    return self->language;
}

void TranslationTable_SetLanguage(TranslationTable* self, int32_t language)
{
    // The value is not checked here. GetCell answers with an empty text for a column that does not
    // exist.
    self->language = language;
}

void TranslationTable_Initialize(TranslationTable* self)
{
    LogInfoLine("TranslationTable: initialise");
    // On later runs the language is left as it is, so a value set before this call stands.
    if (GameFlags_get_FirstRun())
        TranslationTable_SelectLanguage(self);
}

void TranslationTable_SelectLanguage(TranslationTable* self)
{
    const int32_t systemLanguage = Application_get_systemLanguage();
    const int32_t column =
        GameFlags_get_UnlockAllChapters() ? TestingColumnOf(systemLanguage) : ColumnOf(systemLanguage);
    // A device language without a column keeps the current one, and that one is then saved.
    if (column >= 0)
        self->language = column;
    // The save is given no column, so it has to stay after the assignment.
    ProgressStore_SaveLanguage(ProgressStore_get_Instance());
}

ScriptingArray* TranslationTable_GetText(TranslationTable* self, ScriptingString* key, bool split)
{
    if (key == nullptr)
        return nullptr;
    // An unknown key keeps this empty text, which yields no parts and so the same null as an empty
    // cell.
    ScriptingString* cell = StringEmpty();
    // This is a linear search with an exact comparison, so case matters and the first of several
    // equal keys wins.
    for (int32_t i = 0; i < List_get_Count(self->rows); ++i)
        if (String_CompareOrdinal(List_get_Item(self->rows, i).key, key) == 0)
        {
            cell = TranslationTable_GetCell(self, i);
            break;
        }
    std::vector<std::u16string> parts = Parts(cell, split);
    if (parts.empty())
        return nullptr;
    ScriptingArray* result =
        scripting_array_new(VO2ROD_CLASS(System_String), sizeof(ScriptingString*), parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // The replacement comes after the cut, so a break written as "@" never splits a text:
        // "a@b#c" with split gives "a", a line break and "b" as one part, then "c".
        for (char16_t& unit : parts[i])
            if (unit == u'@')
                unit = u'\n';
        *static_cast<ScriptingString**>(scripting_array_element_address(result, sizeof(ScriptingString*),
                                                                        static_cast<int32_t>(i))) =
            StringFromUTF16(parts[i]);
    }
    return result;
}

ScriptingString* TranslationTable_GetCell(TranslationTable* self, int32_t index)
{
    // The columns stand in the order of the numbers that ColumnOf returns.
    static ScriptingString* TranslationRow::*const kColumns[kTranslationColumns] = {
        &TranslationRow::tc, &TranslationRow::sc, &TranslationRow::en, &TranslationRow::fr, &TranslationRow::de,
        &TranslationRow::ja, &TranslationRow::ko, &TranslationRow::ru, &TranslationRow::pt, &TranslationRow::it};
    // The row is read before the language is checked, so the index must be valid even when the
    // answer will be empty. GetText and RowParts both keep it below the row count.
    const TranslationRow row = List_get_Item(self->rows, index);
    if (self->language < 0 || self->language >= kTranslationColumns)
        return StringEmpty();
    return row.*kColumns[self->language];
}

void TranslationTable_GetTextPair(TranslationTable* self, ScriptingString* number, ScriptingString** first,
                              ScriptingString** second)
{
    // A cell "Yes#No" gives "Yes" and "No"; a cell "Yes" gives "Yes" and the placeholder. Parts
    // after the second are ignored, and "@" stays in the texts.
    std::vector<std::u16string> parts;
    const bool found = RowParts(self, number, parts);
    *first = found && !parts.empty() ? StringFromUTF16(parts[0]) : Placeholder();
    *second = found && parts.size() > 1 ? StringFromUTF16(parts[1]) : Placeholder();
}

ScriptingString* TranslationTable_GetRowText(TranslationTable* self, ScriptingString* number)
{
    std::vector<std::u16string> parts;
    // A missing row and an empty cell give the same placeholder, so the caller cannot tell them
    // apart.
    if (!RowParts(self, number, parts) || parts.empty())
        return Placeholder();
    return StringFromUTF16(parts[0]);
}

// The reader finds the rows by the field name, so "data" must match the member in the JSON text.
VO2ROD_VALUETYPE_BEGIN(AllTranslation, VUZ_GAME_IMAGE, "", "AllTranslation", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(data, "TranslationRow[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(TranslationTable, VUZ_GAME_IMAGE, "", "TranslationTable", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    (void)ListRecords<TranslationRow>::ListClass();
    VO2ROD_FIELD(language, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(rows, "System.Collections.Generic.List`1<TranslationRow>", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(TranslationTable_StaticFields, s_Instance, "TranslationTable",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("get_Instance", TranslationTable_get_Instance, "TranslationTable", "",
                  api | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Load", TranslationTable_Load, "System.Void", "", api);
    VO2ROD_METHOD("ParseRows", TranslationTable_ParseRows, "System.Collections.Generic.List`1<TranslationRow>",
                  "System.String", api | kMethodAttrStatic);
    VO2ROD_METHOD("GetLanguage", TranslationTable_GetLanguage, "System.Int32", "", api);
    VO2ROD_METHOD("SetLanguage", TranslationTable_SetLanguage, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("Initialize", TranslationTable_Initialize, "System.Void", "", api);
    VO2ROD_METHOD("SelectLanguage", TranslationTable_SelectLanguage, "System.Void", "", api);
    VO2ROD_METHOD("GetText", TranslationTable_GetText, "System.String[]", "System.String,System.Boolean", api);
    VO2ROD_METHOD("GetCell", TranslationTable_GetCell, "System.String", "System.Int32", api);
    // The "&" marks the two texts as by-reference parameters, which arrive here as pointers to
    // string pointers.
    VO2ROD_METHOD("GetTextPair", TranslationTable_GetTextPair, "System.Void", "System.String,System.String&,System.String&",
                  api);
    VO2ROD_METHOD("GetRowText", TranslationTable_GetRowText, "System.String", "System.String", api);
VO2ROD_CLASS_END()
