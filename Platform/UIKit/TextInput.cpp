#include "Platform/UIKit/TextInput.h"
#include <algorithm>
#include "Platform/UIKit/KeyboardNotifications.h"

int32_t TextInput::CountCharacters(const std::string& text)
{
    int32_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

size_t TextInput::ByteOffset(const std::string& text, int32_t index)
{
    int32_t characters = 0;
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

void TextInput::SetText(const std::string& text)
{
    m_Text = text;
    m_SelectionLocation = CountCharacters(m_Text);
    m_SelectionLength = 0;
}

int32_t TextInput::GetLength() const
{
    return CountCharacters(m_Text);
}

void TextInput::GetSelection(int32_t& location, int32_t& length) const
{
    location = m_SelectionLocation;
    length = m_SelectionLength;
}

void TextInput::SetSelection(int32_t location, int32_t length)
{
    const int32_t end = GetLength();
    m_SelectionLocation = std::min(std::max(location, 0), end);
    m_SelectionLength = std::min(std::max(length, 0), end - m_SelectionLocation);
}

bool TextInput::Replace(int32_t location, int32_t length, const std::string& replacement)
{
    if (m_ShouldChange && !m_ShouldChange(location, length, replacement))
        return false;
    const size_t begin = ByteOffset(m_Text, location);
    const size_t end = ByteOffset(m_Text, location + length);
    m_Text.replace(begin, end - begin, replacement);
    m_SelectionLocation = location + CountCharacters(replacement);
    m_SelectionLength = 0;
    return true;
}

bool TextInput::Type(const std::string& replacement)
{
    return Replace(m_SelectionLocation, m_SelectionLength, replacement);
}

bool TextInput::DeleteBackward()
{
    if (m_SelectionLength > 0)
        return Replace(m_SelectionLocation, m_SelectionLength, std::string());
    if (m_SelectionLocation == 0)
        return false;
    return Replace(m_SelectionLocation - 1, 1, std::string());
}

void TextInput::DidBecomeFirstResponder()
{
    SystemKeyboard::Show();
}

void TextInput::DidResignFirstResponder()
{
    SystemKeyboard::Hide();
}
