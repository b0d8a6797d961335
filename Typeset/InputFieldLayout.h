#pragma once
#include <cstdint>
#include <vector>

struct Typeset_TYP_TextInfo;

// What the input field reads of its text's last layout, copied out of the managed records so that
// the editing rules run on plain data. Positions are in the text's local space.
struct InputFieldLayout
{
    struct Character
    {
        int32_t sourceIndex = 0;
        uint16_t code = 0;
        int32_t line = 0;
        float origin = 0.0f;
        float advance = 0.0f; // x where the next character starts
        float ascender = 0.0f;
        float descender = 0.0f;
        bool visible = false;
    };
    struct Line
    {
        int32_t first = 0;
        int32_t last = 0;
        float ascender = 0.0f;
        float baseline = 0.0f;
        float descender = 0.0f;
    };
    struct Word
    {
        int32_t first = 0;
        int32_t last = 0;
    };

    std::vector<Character> characters;
    std::vector<Line> lines;
    std::vector<Word> words;

    int32_t CharacterCount() const { return static_cast<int32_t>(characters.size()); }
    int32_t LineCount() const { return static_cast<int32_t>(lines.size()); }
};

// The counted part of a text info's arrays; an empty layout for null.
InputFieldLayout InputFieldLayoutOf(const Typeset_TYP_TextInfo* info);
