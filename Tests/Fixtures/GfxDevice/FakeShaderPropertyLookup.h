/*
 * Answers property look-ups from test-filled maps. The Find methods that take two sheets try the
 * local one and then the global one through the single-sheet methods, and report 0 or 1 for the
 * sheet that answered. When neither has a usable entry they return index -1 with kPropertyDefault.
 * Sheets travel as opaque pointers that only this class casts back.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"

// The shaders subsystem's look-ups as the device-layer tests install them: names get ids in order of
// first use; a sheet is plain maps of values by (name id, kind), textures and buffers by name id.
struct FakePropertySheet
{
    // Give it at least one float: data() of an empty vector may be null, which FindValue takes as
    // absent.
    struct Values
    {
        std::vector<float> floats;
        // Reported as it stands and not derived from floats.size(), so the test sets both.
        int32_t count;
    };
    std::map<std::pair<int32_t, int32_t>, Values> values;
    std::map<int32_t, ShaderTextureValue> textures;
    std::map<int32_t, uint32_t> buffers;

    // Only a cast: the result must go to code that hands it back to From, never to code that reads
    // it as a real sheet.
    const ShaderPropertySheet* Get() const { return reinterpret_cast<const ShaderPropertySheet*>(this); }
    static const FakePropertySheet* From(const ShaderPropertySheet* sheet) { return reinterpret_cast<const FakePropertySheet*>(sheet); }
};

class FakeShaderPropertyLookup : public ShaderPropertyLookup
{
public:
    std::vector<std::string> names;

    // A linear search, so an id is the index in names: with two names stored, a third new one gets
    // 2. The name must not be null.
    int32_t ResolveName(const char* name) override
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int32_t>(i);
        names.push_back(name);
        return static_cast<int32_t>(names.size() - 1);
    }
    // The pointer holds only until ResolveName adds a name, as growing the vector may move the
    // strings.
    const char* GetName(int32_t id) override
    {
        return id >= 0 && static_cast<size_t>(id) < names.size() ? names[id].c_str() : nullptr;
    }
    ShaderValueLookup FindValue(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t name,
                                ShaderPropertyKind kind) override
    {
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            const ShaderSheetEntry entry = FindInSheet(sheets[s], name, kind);
            if (entry.data != nullptr)
                return ShaderValueLookup{entry.data, entry.index, entry.count, s};
        }
        // A miss counts 1 here, while FindInSheet reports 0.
        return ShaderValueLookup{nullptr, -1, 1, kPropertyDefault};
    }
    ShaderTextureLookup FindTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t name,
                                    int32_t dimension, bool) override
    {
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            const ShaderTextureValue* texture = FindTextureInSheet(sheets[s], name);
            // An entry with ID 0 or the wrong dimension falls through to the next sheet: if local
            // holds dimension 2 and global 4, asking for 4 answers from global with 1. Asking for
            // dimension 1 accepts whichever is there.
            if (texture != nullptr && texture->textureID != 0 && (texture->dimension == dimension || dimension == 1))
                return ShaderTextureLookup{texture, 0, s};
        }
        return ShaderTextureLookup{&defaultTexture, -1, kPropertyDefault};
    }
    ShaderBufferLookup FindBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global,
                                  int32_t name) override
    {
        const ShaderPropertySheet* sheets[2] = {local, global};
        for (int s = 0; s < 2; ++s)
        {
            uint32_t handle = 0;
            // A stored handle of 0 counts as unset, so a local 0 does not hide a global buffer.
            if (FindBufferInSheet(sheets[s], name, handle) && handle != 0)
                return ShaderBufferLookup{handle, 0, s};
        }
        return ShaderBufferLookup{0, -1, kPropertyDefault};
    }
    void MakeTextureBinding(const ShaderTextureValue& texture, int32_t unit, int32_t sampler, bool multisampled,
                            GfxTextureBinding& binding) override
    {
        binding = GfxTextureBinding{unit, sampler, multisampled ? 1 : 0, texture.textureID};
    }
    ShaderSheetEntry FindInSheet(const ShaderPropertySheet* sheet, int32_t name, ShaderPropertyKind kind) override
    {
        if (sheet != nullptr)
        {
            auto it = FakePropertySheet::From(sheet)->values.find({name, kind});
            if (it != FakePropertySheet::From(sheet)->values.end())
                return ShaderSheetEntry{it->second.floats.data(), 0, it->second.count};
        }
        return ShaderSheetEntry{nullptr, -1, 0};
    }
    // Returns the entry unfiltered, even with ID 0. The pointer stays good while other entries are
    // added, as map nodes do not move.
    const ShaderTextureValue* FindTextureInSheet(const ShaderPropertySheet* sheet, int32_t name) override
    {
        if (sheet == nullptr)
            return nullptr;
        auto it = FakePropertySheet::From(sheet)->textures.find(name);
        return it != FakePropertySheet::From(sheet)->textures.end() ? &it->second : nullptr;
    }
    // On a miss the handle is left untouched, so callers set it beforehand.
    bool FindBufferInSheet(const ShaderPropertySheet* sheet, int32_t name, uint32_t& handle) override
    {
        if (sheet == nullptr)
            return false;
        auto it = FakePropertySheet::From(sheet)->buffers.find(name);
        if (it == FakePropertySheet::From(sheet)->buffers.end())
            return false;
        handle = it->second;
        return true;
    }

    // FindTexture hands out its address, so the lookup must outlive such a result.
    ShaderTextureValue defaultTexture = {77, 2, {0, 0, 0}, -1};
};

