// A 16,000-character paste into the Typeset input field's editing model, against the least work that
// validates the same paste: a loop that checks each character with the field's rule and appends it.
// One benchmark per content type whose rule reads the text (digits, decimals, names, addresses).
// BM_PasteOverLoop gives the ratio of the two, timed side by side: run it with the default repetitions
// and read the median.
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include "Tests/Typeset/InputFieldFakeHost.h"
#include "Typeset/InputFieldValidation.h"

namespace
{
constexpr int32_t kPasteLength = 16000;

// Listeners that keep nothing: what is measured is the field, not a recorder copying the text.
class QuietHost : public FakeInputFieldHost
{
public:
    void ValueChanged(const std::u16string&) override {}
};

std::u16string Paste(int32_t contentType)
{
    const char16_t* pattern = u"1234567890";
    if (contentType == kTYPContentDecimalNumber)
        pattern = u"12.34567890";
    else if (contentType == kTYPContentName)
        pattern = u"anne marie ";
    else if (contentType == kTYPContentEmailAddress)
        pattern = u"a.b@c_d.e";
    std::u16string paste;
    for (int32_t i = 0; static_cast<int32_t>(paste.size()) < kPasteLength; ++i)
        paste.push_back(pattern[i % std::char_traits<char16_t>::length(pattern)]);
    return paste;
}

// One paste into a fresh field being edited; the host stays, as the component's does.
void PasteOnce(QuietHost& host, int32_t contentType, const std::u16string& paste)
{
    InputFieldEditor editor(host);
    editor.SetContentType(contentType);
    editor.m_SelectAllOnFocus = false;
    editor.BeginEditing(nullptr);
    editor.AppendText(paste);
    benchmark::DoNotOptimize(editor.Text().data());
}

int32_t ValidationOf(int32_t contentType)
{
    FakeInputFieldHost host;
    InputFieldEditor preset(host);
    preset.SetContentType(contentType);
    return preset.m_CharacterValidation;
}

// The reference: each character checked with the field's rule and appended.
void LoopOnce(int32_t validation, const std::u16string& paste)
{
    std::u16string text;
    InputFieldCheck check;
    for (char16_t c : paste)
    {
        check.anchor = check.focus = static_cast<int32_t>(text.size());
        const char16_t accepted = ValidateInputCharacter(validation, text, check.anchor, c, check);
        if (accepted != 0)
            text.push_back(accepted);
    }
    benchmark::DoNotOptimize(text.data());
}

void BM_PasteIntoField(benchmark::State& state)
{
    const int32_t contentType = static_cast<int32_t>(state.range(0));
    const std::u16string paste = Paste(contentType);
    QuietHost host;
    host.platform = 2;
    for (auto _ : state)
        PasteOnce(host, contentType, paste);
    state.SetItemsProcessed(state.iterations() * kPasteLength);
}
BENCHMARK(BM_PasteIntoField)->Arg(kTYPContentIntegerNumber)->Arg(kTYPContentDecimalNumber)->Arg(kTYPContentName)
    ->Arg(kTYPContentEmailAddress);

void BM_PlainValidationLoop(benchmark::State& state)
{
    const int32_t contentType = static_cast<int32_t>(state.range(0));
    const std::u16string paste = Paste(contentType);
    const int32_t validation = ValidationOf(contentType);
    for (auto _ : state)
        LoopOnce(validation, paste);
    state.SetItemsProcessed(state.iterations() * kPasteLength);
}
BENCHMARK(BM_PlainValidationLoop)->Arg(kTYPContentIntegerNumber)->Arg(kTYPContentDecimalNumber)->Arg(kTYPContentName)
    ->Arg(kTYPContentEmailAddress);

// Both sides in turn within each iteration, so a busy machine slows them alike; "ratio" is the
// field's time over the loop's. The iteration's time is the field's.
void BM_PasteOverLoop(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int32_t contentType = static_cast<int32_t>(state.range(0));
    const std::u16string paste = Paste(contentType);
    const int32_t validation = ValidationOf(contentType);
    QuietHost host;
    host.platform = 2;
    double fieldSeconds = 0.0;
    double loopSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        LoopOnce(validation, paste);
        const Clock::time_point middle = Clock::now();
        PasteOnce(host, contentType, paste);
        const Clock::time_point end = Clock::now();
        loopSeconds += std::chrono::duration<double>(middle - start).count();
        const double field = std::chrono::duration<double>(end - middle).count();
        fieldSeconds += field;
        state.SetIterationTime(field);
    }
    state.counters["ratio"] = loopSeconds > 0.0 ? fieldSeconds / loopSeconds : 0.0;
    state.SetItemsProcessed(state.iterations() * kPasteLength);
}
BENCHMARK(BM_PasteOverLoop)->Arg(kTYPContentIntegerNumber)->Arg(kTYPContentDecimalNumber)->Arg(kTYPContentName)
    ->Arg(kTYPContentEmailAddress)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace
