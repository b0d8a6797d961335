#include "Platform/Device/KeyboardDelegate.h"
#include <memory>
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::unique_ptr<KeyboardDelegate>& Singleton()
{
    static std::unique_ptr<KeyboardDelegate> s_Delegate;
    return s_Delegate;
}

// The hide-input request outlives a keyboard: the next one opened applies it.
bool s_RequestedInputHidden = false;

size_t CountCharacters(const std::string& text)
{
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The byte offset of the character at index; the end for an index past it.
size_t ByteOffset(const std::string& text, size_t index)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters == index)
            return i;
        ++characters;
    }
    return text.size();
}

std::string Substring(const std::string& text, size_t location, size_t length)
{
    const size_t begin = ByteOffset(text, location);
    const size_t end = ByteOffset(text, location + length);
    return text.substr(begin, end - begin);
}

// Keyboards with a return key can do without a visible field: default, ASCII, numbers and
// punctuation, URL, e-mail, Twitter and web search.
bool KeyboardCanHideInput(int64_t type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}
} // namespace

void KeyboardDelegate::Initialize()
{
    if (Singleton() != nullptr)
    {
        ErrorString("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    Singleton().reset(new KeyboardDelegate());
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (Singleton() == nullptr)
        Singleton().reset(new KeyboardDelegate());
    return *Singleton();
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return Singleton().get();
}

void KeyboardDelegate::Destroy()
{
    Singleton().reset();
    s_RequestedInputHidden = false;
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    m_Cached = params;
    if (m_Active)
        Hide();
    m_InitialText = params.text;
    m_Text = params.text;
    m_CharacterLimit = params.characterLimit;
    m_Multiline = params.multiline;
    // The caret goes to the end of the text.
    m_SelectionLocation = static_cast<int32_t>(CountCharacters(m_Text));
    m_SelectionLength = 0;
    UpdateInputHidden();
    m_Status = kVisible;
    m_Active = true;
}

void KeyboardDelegate::Show()
{
    m_EditViewShown = true;
}

void KeyboardDelegate::Hide()
{
    // The device hides a moment later, so that a reopening in the same frame does not flicker.
    m_EditViewShown = false;
}

void KeyboardDelegate::TextInputDone()
{
    if (m_Status == kVisible)
        m_Status = kDone;
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Status = kCancelled;
    Hide();
}

void KeyboardDelegate::TextInputLostFocus()
{
    if (m_Status == kVisible)
        m_Status = kLostFocus;
    Hide();
}

std::string KeyboardDelegate::GetText() const
{
    return m_Status == kCancelled ? m_InitialText : m_Text;
}

void KeyboardDelegate::SetText(const std::string& text)
{
    m_Text = text;
}

bool KeyboardDelegate::ShouldChangeCharacters(int32_t location, int32_t length, const std::string& replacement)
{
    const int64_t current = static_cast<int64_t>(CountCharacters(m_Text));
    if (location < 0 || length < 0 || static_cast<int64_t>(location) + length > current)
        return false;
    const int64_t added = static_cast<int64_t>(CountCharacters(replacement));
    const int64_t result = current + added - length;
    if (m_CharacterLimit == 0 || result <= m_CharacterLimit || result < current)
        return true;
    // Too long: what still fits is applied here and the platform's own edit refused.
    const int64_t room = m_CharacterLimit - (current - length);
    const std::string kept = room > 0 ? Substring(replacement, 0, static_cast<size_t>(room)) : std::string();
    const size_t begin = ByteOffset(m_Text, static_cast<size_t>(location));
    const size_t end = ByteOffset(m_Text, static_cast<size_t>(location) + length);
    m_Text.replace(begin, end - begin, kept);
    m_SelectionLocation = location + static_cast<int32_t>(CountCharacters(kept));
    m_SelectionLength = 0;
    return false;
}

void KeyboardDelegate::QuerySelection(int32_t& location, int32_t& length) const
{
    location = m_SelectionLocation;
    length = m_SelectionLength;
}

void KeyboardDelegate::AssignSelection(int32_t location, int32_t length)
{
    m_SelectionLocation = location;
    m_SelectionLength = length;
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    s_RequestedInputHidden = hidden;
    if (m_Active)
        UpdateInputHidden();
}

void KeyboardDelegate::UpdateInputHidden()
{
    m_InputHidden = s_RequestedInputHidden && KeyboardCanHideInput(m_Cached.keyboardType);
}
