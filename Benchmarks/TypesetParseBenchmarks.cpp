// The text object's input and tag passes against the least work that does the same job: 10,000
// tags parsed and applied against a scan to ">" that hashes each name the same way; the conversion
// of 100,000 UTF-16 units against a plain UTF-16 to UTF-32 loop; a layout snapshot saved and
// restored against two memcpy calls of the record.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Tests/Fixtures/Typeset/DetachedText.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/RichTextTags.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayoutSnapshots.h"
#include "Typeset/TypesetImage.h"

namespace
{
constexpr int kTags = 10000;
constexpr int kUnits = 100000;

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_TYPESET_IMAGE};

// One text serves the tag, conversion and snapshot benchmarks, so what one of them sets on it is
// still there for the next. The start returns a failure message, or null on success; a failure is
// kept as a null text and each caller must check for it.
Typeset_TYP_Text* Text()
{
    static Typeset_TYP_Text* s_Text = []() -> Typeset_TYP_Text*
    {
        if (StartManagedBenchmarkRuntime(VUZ_TYPESET_IMAGE) != nullptr)
            return nullptr;
        return NewDetachedText();
    }();
    return s_Text;
}

// Tags whose effects stay bounded however often they repeat: opening and closing pairs, values.
ScriptingArray* TagBuffer(std::vector<int32_t>* starts)
{
    // The list has 14 entries, so 10,000 tags are 714 rounds and four more, which end on a closed
    // color pair. A new entry should keep its effect bounded over hundreds of repeats.
    static const std::u16string kTagTexts[] = {u"<b>", u"</b>", u"<color=#FF8000>", u"</color>", u"<size=120%>",
                                               u"</size>", u"<i>", u"</i>", u"<align=center>", u"</align>",
                                               u"<pos=12.5>", u"<#F00A>", u"<cspace=2em>", u"</cspace>"};
    std::vector<int32_t> codes;
    for (int i = 0; i < kTags; ++i)
    {
        const std::u16string& tag = kTagTexts[i % (sizeof(kTagTexts) / sizeof(kTagTexts[0]))];
        // A start is the index just after the "<", where both readers begin. With "<b>" at 0 the
        // first start is 1; the "x" lands at 3, "</b>" begins at 4 and the second start is 5.
        starts->push_back(static_cast<int32_t>(codes.size()) + 1);
        codes.insert(codes.end(), tag.begin(), tag.end());
        codes.push_back('x');
    }
    codes.push_back(0);
    ScriptingArray* buffer = vo2rod_collections::NewArray<int32_t>(static_cast<int32_t>(codes.size()));
    std::copy(codes.begin(), codes.end(), vo2rod_collections::Elements<int32_t>(buffer));
    // The handle keeps the array alive for the collector, since the callers hold it by raw pointer
    // through their loops.
    scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(buffer), false);
    return buffer;
}

void ResetStacks(Typeset_TYP_Text* text)
{
    // The list's <#F00A> has no closing partner and comes 714 times a pass, so the stacks are put
    // back to one default each before a pass; otherwise an iteration could start from what the
    // last one left.
    const VuruzEngine_Color32 white = {255, 255, 255, 255};
    TagStackOps<VuruzEngine_Color32>::SetDefault(&text->m_markupColorStack, white);
    TagStackOps<float>::SetDefault(&text->m_sizeStack, 36.0f);
    TagStackOps<int32_t>::SetDefault(&text->m_weightStack, 400);
    TagStackOps<int32_t>::SetDefault(&text->m_justificationStack, 257);
}

void BM_ParseTags_Engine(benchmark::State& state)
{
    Typeset_TYP_Text* text = Text();
    if (text == nullptr)
    {
        state.SkipWithError("runtime did not start");
        return;
    }
    std::vector<int32_t> starts;
    ScriptingArray* buffer = TagBuffer(&starts);
    for (auto _ : state)
    {
        // Inside the timed loop, but it is four calls against 10,000 tags.
        ResetStacks(text);
        int32_t accepted = 0;
        for (int32_t start : starts)
        {
            // The end is required by the call and not used: the next start comes from the list, so
            // one tag's outcome cannot shift where the next is read.
            int32_t end = 0;
            accepted += TYP_Text_ValidateHtmlTag(text, buffer, start, &end) ? 1 : 0;
        }
        benchmark::DoNotOptimize(accepted);
    }
    state.SetItemsProcessed(state.iterations() * kTags);
}

// The least a tag reader must do: copy to ">", hash the name and the value.
void BM_ParseTags_PlainScan(benchmark::State& state)
{
    // The scan does not use the text. The call is here to start the runtime, which TagBuffer needs
    // for its managed array.
    if (Text() == nullptr)
    {
        state.SkipWithError("runtime did not start");
        return;
    }
    std::vector<int32_t> starts;
    ScriptingArray* buffer = TagBuffer(&starts);
    const int32_t* codes = vo2rod_collections::Elements<int32_t>(buffer);
    const int32_t length = static_cast<int32_t>(buffer->length);
    uint16_t tagText[128];
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (int32_t start : starts)
        {
            uint32_t hash = 0;
            uint32_t valueHash = 0;
            bool inName = true;
            // Three limits end the copy: the buffer's end, the 128 slots of tagText, and the ">".
            // Dropping the second would let a long tag write past tagText.
            for (int32_t i = start, n = 0; i < length && n < 128 && codes[i] != '>'; ++i, ++n)
            {
                const int32_t code = codes[i];
                tagText[n] = static_cast<uint16_t>(code);
                // The first "=" or space ends the name for good, and separators are not hashed. In
                // "size=120%" the name hash takes "size" and the value hash "120%"; "/b" has no
                // value and gives 47 * 7 + 98 = 427.
                if (code == '=' || code == ' ')
                    inName = false;
                else if (inName)
                    hash = hash * 7u + static_cast<uint32_t>(code);
                else
                    valueHash = (valueHash * 33u) ^ static_cast<uint32_t>(code);
            }
            // The copied text enters the sum as well, so that the copy has a reader and is not
            // simply dropped as unused work.
            sum += hash + valueHash + tagText[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTags);
}

// Every 50th step adds a surrogate pair, so 50 steps give 51 units. 1,960 rounds make 99,960 units
// and 40 letters complete the 100,000, so the resize cuts nothing. Another kUnits could end inside
// a pair: 50 would leave a lone high surrogate.
std::u16string PlainUnits()
{
    std::u16string units;
    for (int i = 0; units.size() < static_cast<size_t>(kUnits); ++i)
    {
        if (i % 50 == 49)
            units += u"\U0001F600";
        else
            units += static_cast<char16_t>(u'a' + i % 26);
    }
    units.resize(kUnits);
    return units;
}

void BM_StringToCharArray_Engine(benchmark::State& state)
{
    Typeset_TYP_Text* text = Text();
    if (text == nullptr)
    {
        state.SkipWithError("runtime did not start");
        return;
    }
    const std::u16string units = PlainUnits();
    ScriptingString* source = scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()), units.size());
    scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(source), false);
    text->m_inputSource = kTextInputString;
    for (auto _ : state)
    {
        // The buffer's address is passed, so the call can put another array in the field; read the
        // field again after it and keep no older pointer.
        TYP_Text_StringToCharArray(text, source, &text->m_charBuffer);
        benchmark::DoNotOptimize(text->m_charBuffer);
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}

void BM_StringToCharArray_PlainUtf32(benchmark::State& state)
{
    const std::u16string units = PlainUnits();
    // A unit yields at most one code, so this size holds any input and the closing zero.
    std::vector<int32_t> out(units.size() + 1);
    for (auto _ : state)
    {
        size_t n = 0;
        for (size_t i = 0; i < units.size(); ++i)
        {
            const int32_t c = units[i];
            // The index test comes before the read of the next unit, so a high surrogate at the
            // very end is not read past. An unpaired surrogate is copied as it is.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            {
                // For U+1F600 the units are D83D and DE00: 0x10000 + 0x3D * 0x400 + 0x200 =
                // 0x1F600. The extra step of i then passes over the low half.
                out[n++] = 0x10000 + (c - 0xD800) * 0x400 + (units[i + 1] - 0xDC00);
                ++i;
            }
            else
                out[n++] = c;
        }
        out[n] = 0;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}

void BM_SaveRestore_Engine(benchmark::State& state)
{
    Typeset_TYP_Text* text = Text();
    if (text == nullptr)
    {
        state.SkipWithError("runtime did not start");
        return;
    }
    Typeset_WordWrapState snapshot = {};
    int32_t index = 0;
    for (auto _ : state)
    {
        TYP_Text_SaveWordWrappingState(text, &snapshot, index, index);
        // The restored value feeds the next save, so each iteration depends on the one before and
        // none can be folded away.
        index = TYP_Text_RestoreWordWrappingState(text, &snapshot) + 1;
        benchmark::DoNotOptimize(index);
    }
}

void BM_SaveRestore_Memcpy(benchmark::State& state)
{
    static Typeset_WordWrapState live = {};
    Typeset_WordWrapState snapshot = {};
    for (auto _ : state)
    {
        std::memcpy(&snapshot, &live, sizeof(snapshot));
        // Without a barrier between the copies the compiler could see that the second writes back
        // what the first just read, and drop it.
        benchmark::ClobberMemory();
        std::memcpy(&live, &snapshot, sizeof(snapshot));
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_ParseTags_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTags_PlainScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringToCharArray_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringToCharArray_PlainUtf32)->Unit(benchmark::kMicrosecond);
// These two keep the default unit, nanoseconds, since an iteration is one save and restore and not
// a pass over thousands of items.
BENCHMARK(BM_SaveRestore_Engine);
BENCHMARK(BM_SaveRestore_Memcpy);
