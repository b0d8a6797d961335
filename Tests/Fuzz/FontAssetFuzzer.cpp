// Feeds one input as the stored fields of a text font asset, then builds its tables and searches it
// and its fallbacks. Byte 0 wires two more assets in: bit 0 puts the second in the first's fallback
// list, bit 1 a null entry after it, bit 2 the first in the second's list (a cycle), bit 3 the first
// in its own list.
//
// Whatever the glyph records, kerning pairs and metrics say, building the tables and every search
// must end inside the data, and a code found must be one the answering asset holds.
#include <cstdlib>
#include <vector>
#include "Tests/Fuzz/FontAssetFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Typeset/FontSearch.h"

namespace
{
Typeset_TYP_FontAsset* Asset()
{
    static Typeset_TYP_FontAsset* s_Assets[3] = {};
    static int s_Next = 0;
    Typeset_TYP_FontAsset*& asset = s_Assets[s_Next++ % 3];
    if (asset == nullptr)
        asset = TYP_FontAsset_New();
    return asset;
}

void Wire(Typeset_TYP_FontAsset* first, Typeset_TYP_FontAsset* second, uint8_t wiring)
{
    if (first->fallbackFontAssets == nullptr)
        first->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
    second->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
    if (wiring & 1)
        List_Add(first->fallbackFontAssets, second);
    if (wiring & 2)
        List_Add(first->fallbackFontAssets, static_cast<Typeset_TYP_FontAsset*>(nullptr));
    if (wiring & 4)
        List_Add(second->fallbackFontAssets, first);
    if (wiring & 8)
        List_Add(first->fallbackFontAssets, first);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    if (!StartFontAssetFuzzRuntime() || size == 0)
        return 0;
    Typeset_TYP_FontAsset* first = Asset();
    Typeset_TYP_FontAsset* second = Asset();
    (void)Asset();
    // Each input starts from a fresh first asset: what an earlier input stored is gone.
    first->faceInfo = nullptr;
    first->glyphList = nullptr;
    first->kerningTable = nullptr;
    first->characterDictionary = nullptr;
    first->kerningDictionary = nullptr;
    first->fallbackFontAssets = nullptr;
    ReadManagedFieldBytes(reinterpret_cast<ScriptingObjectPtr>(first), data + 1, size - 1);
    Wire(first, second, data[0]);
    TYP_FontAsset_ReadFontDefinition(first);
    for (int32_t code : {0, 9, 10, 13, 32, 65, 72, 160, 8203, 0x10000, -1})
    {
        (void)TYP_FontAsset_ContainsCharacter(first, code, true);
        Typeset_TYP_FontGlyph* glyph = nullptr;
        Typeset_TYP_FontAsset* holder = TYP_FontSearch_FindGlyph(first, code, &glyph);
        if ((holder == nullptr) != (glyph == nullptr) ||
            (holder != nullptr && !TYP_FontAsset_ContainsCharacter(holder, code)))
            std::abort();
    }
    (void)TYP_FontAsset_GetCharactersAsString(first);
    return 0;
}
