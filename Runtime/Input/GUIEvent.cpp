/*
 * Copies and frees GUI events, each of which owns its command name as a separate heap string; both
 * copy operations go through Assign, which leaves the name to SetCommandName.
 */
#include "Runtime/Input/GUIEvent.h"
#include <cstring>

namespace
{
char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    // One byte more than the length takes the terminator along: a name of 4 characters copies 5
    // bytes.
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

GUIEvent::GUIEvent(int32_t displayIndex) : m_Type(kGUIEventIgnore), m_DisplayIndex(displayIndex)
{
}

// The in-class initializers have already set the name to null, so the delete in SetCommandName has
// nothing to free.
GUIEvent::GUIEvent(const GUIEvent& other)
{
    Assign(*this, other);
}

GUIEvent& GUIEvent::operator=(const GUIEvent& other)
{
    Assign(*this, other);
    return *this;
}

GUIEvent::~GUIEvent()
{
    delete[] m_CommandName;
}

void GUIEvent::Assign(GUIEvent& destination, const GUIEvent& source)
{
    if (&destination == &source)
        return;
    destination.m_Type = source.m_Type;
    std::memcpy(destination.m_MousePosition, source.m_MousePosition, sizeof(source.m_MousePosition));
    std::memcpy(destination.m_Delta, source.m_Delta, sizeof(source.m_Delta));
    destination.m_Button = source.m_Button;
    destination.m_Modifiers = source.m_Modifiers;
    destination.m_Pressure = source.m_Pressure;
    destination.m_ClickCount = source.m_ClickCount;
    destination.m_Character = source.m_Character;
    destination.m_KeyCode = source.m_KeyCode;
    destination.m_DisplayIndex = source.m_DisplayIndex;
    destination.SetCommandName(source.m_CommandName);
}

void GUIEvent::SetCommandName(const char* name)
{
    // Duplicated before the old name is freed, so passing the event's own name works.
    char* copy = DuplicateText(name);
    delete[] m_CommandName;
    m_CommandName = copy;
}
