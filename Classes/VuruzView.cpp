#include "Classes/VuruzView.h"
#include <cstring>
#include "Platform/Device/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"

namespace
{
int32_t s_HeldKey = 0;

// The keys of a hardware keyboard the engine tells apart, unmodified.
const char kPlainKeys[] = "1234567890-=qwertyuiop[]asdfghjkl;'\\`zxcvbnm,./!@#$%^&*()_+{}:\"|<>?~ \t\r\b\\";
const char kNumericPadKeys[] = "1234567890-=*+/.\r";

std::vector<KeyCommand> CreateKeyboard()
{
    std::vector<KeyCommand> commands;
    commands.reserve(std::strlen(kPlainKeys) + std::strlen(kNumericPadKeys) + 11);
    for (const char* c = kPlainKeys; *c != '\0'; ++c)
        commands.emplace_back(std::string(1, *c), 0);
    for (const char* c = kNumericPadKeys; *c != '\0'; ++c)
        commands.emplace_back(std::string(1, *c), KeyCommand::kNumericPad);
    for (const auto* input : {&KeyCommand::UpArrow(), &KeyCommand::DownArrow(), &KeyCommand::LeftArrow(),
                              &KeyCommand::RightArrow(), &KeyCommand::Escape()})
        commands.emplace_back(*input, 0);
    for (const int64_t modifier : {KeyCommand::kAlphaShift, KeyCommand::kShift, KeyCommand::kControl,
                                   KeyCommand::kAlternate, KeyCommand::kCommand})
        commands.emplace_back(std::string(), modifier);
    return commands;
}

bool IsValidCodeForButton(int32_t code)
{
    return code > 0 && code < 128;
}

const char* NumericPadKeyName(char c)
{
    switch (c)
    {
    case '\r':
        return "enter";
    case '*':
        return "[*]";
    case '+':
        return "[+]";
    case '-':
        return "[-]";
    case '.':
        return "[.]";
    case '/':
        return "[/]";
    case '=':
        return "equals";
    default:
        break;
    }
    static const char* const kDigits[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
    return c >= '0' && c <= '9' ? kDigits[c - '0'] : nullptr;
}
} // namespace

VuruzView::VuruzView(const CGRect& frame) : View(frame)
{
}

VuruzView::~VuruzView() = default;

void VuruzView::TouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesBegan(touches, event);
}

void VuruzView::TouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesMoved(touches, event);
}

void VuruzView::TouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesEnded(touches, event);
}

void VuruzView::TouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event)
{
    iPhonePlayerTouchesCancelled(touches, event);
}

const std::vector<KeyCommand>* VuruzView::GetKeyCommands()
{
    ReleaseButton();
    if (KeyboardDelegate::Instance().GetStatus() == KeyboardDelegate::kVisible)
        return nullptr;
    static const std::vector<KeyCommand> s_Commands = CreateKeyboard();
    return &s_Commands;
}

void VuruzView::HandleCommand(const KeyCommand& command)
{
    ReleaseButton();
    const std::string& input = command.GetInput();
    // The first byte as a signed character: anything beyond ASCII is no key.
    const signed char ch = input.empty() ? 0 : static_cast<signed char>(input[0]);
    int32_t code = IsValidCodeForButton(ch) ? ch : 0;

    const int64_t flags = command.GetModifierFlags();
    const struct
    {
        int64_t flag;
        const char* name;
    } modifiers[] = {{KeyCommand::kAlphaShift, "caps lock"},
                     {KeyCommand::kShift, "left shift"},
                     {KeyCommand::kControl, "left ctrl"},
                     {KeyCommand::kAlternate, "left alt"},
                     {KeyCommand::kCommand, "left cmd"}};
    for (const auto& modifier : modifiers)
        if ((flags & modifier.flag) != 0)
            code = iPhonePlayerKeyCodeFromName(modifier.name);
    if ((flags & KeyCommand::kNumericPad) != 0)
        if (const char* name = NumericPadKeyName(static_cast<char>(ch)))
            code = iPhonePlayerKeyCodeFromName(name);

    const std::shared_ptr<const std::string>& object = command.GetInputObject();
    if (object == KeyCommand::UpArrow())
        code = iPhonePlayerKeyCodeFromName("up");
    else if (object == KeyCommand::DownArrow())
        code = iPhonePlayerKeyCodeFromName("down");
    else if (object == KeyCommand::RightArrow())
        code = iPhonePlayerKeyCodeFromName("right");
    else if (object == KeyCommand::LeftArrow())
        code = iPhonePlayerKeyCodeFromName("left");
    else if (object == KeyCommand::Escape())
        code = iPhonePlayerKeyCodeFromName("escape");

    iPhonePlayerSetKeyState(code, true);
    s_HeldKey = code;
}

void VuruzView::ReleaseButton()
{
    if (s_HeldKey == 0)
        return;
    iPhonePlayerSetKeyState(s_HeldKey, false);
    s_HeldKey = 0;
}

int32_t VuruzView::GetHeldKey()
{
    return s_HeldKey;
}

void VuruzView::ResetHeldKey()
{
    s_HeldKey = 0;
}
