/*
 * Translates between key codes and their names with one table that holds both directions. The
 * table fills an array of names by code range, then derives the name-to-code map from that array,
 * so the two can't disagree. It is built once, on the first lookup that needs it, and stays
 * unchanged after that.
 */
#include "Runtime/Input/KeyCodeNames.h"
#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr int32_t kKeyCount = 670;
// Joystick buttons end the range exactly: 330 + 17 * 20 = 670, so these three numbers and
// kKeyCount have to change together.
constexpr int32_t kJoystickButtonBase = 330;
constexpr int32_t kJoystickRows = 17;
constexpr int32_t kJoystickButtons = 20;

struct NamedKey
{
    int32_t code;
    const char* name;
};

const NamedKey kNamedKeys[] = {
    {8, "backspace"},      {9, "tab"},           {12, "clear"},        {13, "return"},       {19, "pause"},
    {27, "escape"},        {32, "space"},        {127, "delete"},      {266, "[.]"},         {267, "[/]"},
    {268, "[*]"},          {269, "[-]"},         {270, "[+]"},         {271, "enter"},       {272, "equals"},
    {273, "up"},           {274, "down"},        {275, "right"},       {276, "left"},        {277, "insert"},
    {278, "home"},         {279, "end"},         {280, "page up"},     {281, "page down"},   {300, "numlock"},
    {301, "caps lock"},    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"},  {305, "right ctrl"},
    {306, "left ctrl"},    {307, "right alt"},   {308, "left alt"},    {309, "right cmd"},   {310, "left cmd"},
    {311, "left super"},   {312, "right super"}, {313, "alt gr"},      {314, "compose"},     {315, "help"},
    {316, "print screen"}, {317, "sys req"},     {318, "break"},       {319, "menu"},        {320, "power"},
    {321, "euro"},         {322, "undo"},
};

struct KeyNameTable
{
    std::string names[kKeyCount];
    std::map<std::string, int32_t> codes;

    KeyNameTable()
    {
        // Codes 65 to 90 stay nameless: letters are named by their lower-case codes, so "a" is 97
        // and "A" isn't found.
        for (int32_t code = 33; code <= 126; ++code)
            if (code <= 64 || code >= 91)
                names[code] = std::string(1, static_cast<char>(code));
        for (const NamedKey& key : kNamedKeys)
            names[key.code] = key.name;
        char text[32];
        // Covers 160 to 255, so "world 95" is the last. The ranges filled here must not overlap,
        // as a later write would replace an earlier name.
        for (int32_t i = 0; i < 96; ++i)
        {
            std::snprintf(text, sizeof(text), "world %d", i);
            names[160 + i] = text;
        }
        for (int32_t i = 0; i < 10; ++i)
        {
            std::snprintf(text, sizeof(text), "[%d]", i);
            names[256 + i] = text;
        }
        for (int32_t i = 0; i < 15; ++i)
        {
            std::snprintf(text, sizeof(text), "f%d", i + 1);
            names[282 + i] = text;
        }
        for (int32_t i = 0; i < 7; ++i)
        {
            std::snprintf(text, sizeof(text), "mouse %d", i);
            names[323 + i] = text;
        }
        for (int32_t row = 0; row < kJoystickRows; ++row)
            for (int32_t button = 0; button < kJoystickButtons; ++button)
            {
                // Row 0 leaves out the joystick number. Code 375 is row 2, button 5, and reads
                // "joystick 2 button 5".
                if (row == 0)
                    std::snprintf(text, sizeof(text), "joystick button %d", button);
                else
                    std::snprintf(text, sizeof(text), "joystick %d button %d", row, button);
                names[kJoystickButtonBase + row * kJoystickButtons + button] = text;
            }
        // Last, when all names are in place; nameless codes, 0 among them, are skipped, which lets
        // 0 mean not found.
        for (int32_t code = 0; code < kKeyCount; ++code)
            if (!names[code].empty())
                codes.emplace(names[code], code);
    }
};

const KeyNameTable& Table()
{
    static const KeyNameTable table;
    return table;
}
} // namespace

const char* KeyNameFromCode(int32_t code)
{
    if (code < 0 || code >= kKeyCount)
        return "";
    // The pointer goes into the static table, so it stays valid and the caller must not free it.
    return Table().names[code].c_str();
}

int32_t KeyCodeFromName(const core::string& name)
{
    if (name.empty())
        return 0;
    const std::map<std::string, int32_t>& codes = Table().codes;
    const auto found = codes.find(std::string(name.c_str(), name.size()));
    return found != codes.end() ? found->second : 0;
}

int32_t JoystickButtonKeyCode(int32_t row, int32_t button)
{
    if (row < 0 || row >= kJoystickRows || button < 0 || button >= kJoystickButtons)
        return 0;
    return kJoystickButtonBase + row * kJoystickButtons + button;
}
