/*
 * Times URL escaping, URL decoding and charset decoding through the managed-runtime entry points,
 * each paired with a hand-written or library loop over the same input. The runtime benchmarks call
 * Start() first and are skipped when it fails; the reference loops run without it. Inputs are
 * built before the timed loops, and throughput is counted in input bytes, 1,048,576 per iteration,
 * so paired figures compare directly. The table escaper also produces the input for both decoding
 * benchmarks.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/CorlibEncoding.h"
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"
#include "VuruzEngine/VuruzWebRequestModule/WebRequestUtils.h"

// URL escaping and unescaping of 1 MB against a plain 256-entry table loop and memcpy, and charset
// decoding of 1 MB against iconv called directly.

namespace
{
constexpr size_t kSize = 1 << 20;

bool Start()
{
    // The runtime is started once, on the first call, and the outcome is kept: null means success,
    // otherwise it is the message printed on each later call too.
    static const char* failure = StartManagedBenchmarkRuntime();
    if (failure != nullptr)
        std::fprintf(stderr, "managed runtime: %s\n", failure);
    return failure == nullptr;
}

// Words, spaces and the odd reserved character, as query text looks.
std::string PlainText()
{
    static const char kPiece[] = "name=value&the quick/brown fox?jumps ";
    std::string text;
    // The piece is 37 bytes, so 28,340 copies make 1,048,580 bytes and the resize drops the last
    // 4.
    while (text.size() < kSize)
        text += kPiece;
    text.resize(kSize);
    return text;
}

const char kForbidden[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

struct EscapeTable
{
    bool escaped[256];
    EscapeTable()
    {
        // strchr finds the terminator when asked for 0, hence the b != 0 guard. Space is not
        // marked here because TableEscape turns it into '+' before it looks at the table. '/' is
        // marked, '~' (126) is not, and 127 is.
        for (int b = 0; b < 256; ++b)
            escaped[b] = b < 32 || b > 126 || (b != 0 && std::strchr(kForbidden, b) != nullptr);
    }
};

void TableEscape(const std::string& in, std::string& out)
{
    static const EscapeTable table;
    static const char kHex[] = "0123456789abcdef";
    out.clear();
    // Unsigned, so that bytes above 127 index the table as 128 to 255 instead of going negative.
    for (unsigned char b : in)
    {
        if (b == ' ')
            out += '+';
        else if (table.escaped[b])
        {
            out += '%';
            // High digit first, in lower case: '/' is 0x2F and becomes "%2f".
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        else
            out += static_cast<char>(b);
    }
}

// Returns the digit's value, or -1 for anything that is not a hex digit.
int Hex(unsigned char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Undoes TableEscape: "%3d" gives 3 * 16 + 13 = 61, '='. An escape with a bad digit becomes one
// '?' and still uses up all three characters, while a '%' with fewer than two characters after it
// is copied unchanged.
void TableDecode(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] == '+')
            out += ' ';
        else if (in[i] == '%' && i + 2 < in.size())
        {
            const int high = Hex(in[i + 1]);
            const int low = Hex(in[i + 2]);
            out += high < 0 || low < 0 ? '?' : static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
            out += in[i];
    }
}

void BM_EscapeURL(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("runtime");
    const std::string text = PlainText();
    ScriptingString* input = scripting_string_new_len(text.data(), text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(VuruzWebRequest_EscapeURL(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_EscapeURL)->Unit(benchmark::kMicrosecond);

void BM_EscapeTableLoop(benchmark::State& state)
{
    const std::string text = PlainText();
    std::string out;
    for (auto _ : state)
    {
        TableEscape(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_EscapeTableLoop)->Unit(benchmark::kMicrosecond);

void BM_URLDecode(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("runtime");
    std::string escaped;
    TableEscape(PlainText(), escaped);
    // Each 37-byte piece escapes to 45 bytes, so the text is longer than kSize and this only
    // shortens it. The cut falls 31 bytes into a piece, inside "brown", and splits no escape.
    escaped.resize(kSize);
    ScriptingString* input = scripting_string_new_len(escaped.data(), escaped.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(WebRequestUtils_URLDecode(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_URLDecode)->Unit(benchmark::kMicrosecond);

void BM_DecodeTableLoop(benchmark::State& state)
{
    std::string escaped;
    TableEscape(PlainText(), escaped);
    escaped.resize(kSize);
    std::string out;
    for (auto _ : state)
    {
        TableDecode(escaped, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_DecodeTableLoop)->Unit(benchmark::kMicrosecond);

// The floor for this size: one copy with no look at the bytes.
void BM_Memcpy(benchmark::State& state)
{
    const std::string text = PlainText();
    std::vector<char> out(kSize);
    for (auto _ : state)
    {
        std::memcpy(out.data(), text.data(), kSize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> Latin1Text()
{
    std::vector<uint8_t> bytes(kSize);
    // Every seventh byte, from index 0, is 0xE9, which lies outside ASCII, so a decoder cannot
    // treat the buffer as pure ASCII.
    for (size_t i = 0; i < kSize; ++i)
        bytes[i] = static_cast<uint8_t>(i % 7 == 0 ? 0xE9 : 'a' + i % 26);
    return bytes;
}

// What a download handler's text does once it has read the charset: look the encoding up, decode.
void BM_CharsetDecode(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("runtime");
    const std::vector<uint8_t> bytes = Latin1Text();
    ScriptingArray* body = NewByteArray(bytes.data(), bytes.size());
    ScriptingString* name = scripting_string_new("ISO-8859-1");
    // The encoding lookup is timed on each pass, as iconv_open is in the reference below.
    for (auto _ : state)
        benchmark::DoNotOptimize(Encoding_GetString(Encoding_GetEncoding(name), body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_CharsetDecode)->Unit(benchmark::kMicrosecond);

void BM_IconvDirect(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Latin1Text();
    std::vector<uint16_t> units(kSize);
    for (auto _ : state)
    {
        iconv_t cd = iconv_open("UTF-16LE", "iso-8859-1");
        // iconv moves the pointers and lowers the counts as it goes, so all four are set again for
        // each pass. Latin-1 maps each byte to one 16-bit unit, so the output of 2 * kSize bytes
        // is an exact fit.
        char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data()));
        size_t inLeft = bytes.size();
        char* out = reinterpret_cast<char*>(units.data());
        size_t outLeft = units.size() * 2;
        iconv(cd, &in, &inLeft, &out, &outLeft);
        iconv_close(cd);
        benchmark::DoNotOptimize(units.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_IconvDirect)->Unit(benchmark::kMicrosecond);
} // namespace
