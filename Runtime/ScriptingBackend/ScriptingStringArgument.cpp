/*
 * Converts a managed string on first use and keeps the text.
 */
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

const core::string& ScriptingStringArgument::ToUTF8()
{
    if (!m_Converted && m_Managed != nullptr)
    {
        // A flag rather than a test for empty text, so an empty string is not converted again.
        m_Converted = true;
        m_Text = ScriptingStringRefToCppString(m_Managed);
    }
    return m_Text;
}
