/*
 * Builds shortcuts whose input text sits behind a shared pointer, so that the special keys can be
 * recognised by address rather than by text. The text constructor allocates a new string, the
 * pointer constructor shares the caller's, and the static accessors hand out the shared constants.
 */
#include "Platform/UIKit/KeyCommand.h"

namespace
{
std::shared_ptr<const std::string> MakeConstant(const char* text)
{
    return std::make_shared<const std::string>(text);
}
} // namespace

// Makes a new object even for equal text: a command built from "UIKeyInputEscape" does not match
// Escape() by identity.
KeyCommand::KeyCommand(const std::string& input, int64_t modifierFlags)
    : m_Input(std::make_shared<const std::string>(input)), m_ModifierFlags(modifierFlags)
{
}

// The pointer must not be null, because GetInput() dereferences it unchecked.
KeyCommand::KeyCommand(const std::shared_ptr<const std::string>& input, int64_t modifierFlags)
    : m_Input(input), m_ModifierFlags(modifierFlags)
{
}

// The platform's texts for these are private-use characters; what matters is the identity.
const std::shared_ptr<const std::string>& KeyCommand::UpArrow()
{
    // Created on the first call, then the same pointer for the rest of the process.
    static const std::shared_ptr<const std::string> input = MakeConstant("UIKeyInputUpArrow");
    return input;
}

const std::shared_ptr<const std::string>& KeyCommand::DownArrow()
{
    static const std::shared_ptr<const std::string> input = MakeConstant("UIKeyInputDownArrow");
    return input;
}

const std::shared_ptr<const std::string>& KeyCommand::LeftArrow()
{
    static const std::shared_ptr<const std::string> input = MakeConstant("UIKeyInputLeftArrow");
    return input;
}

const std::shared_ptr<const std::string>& KeyCommand::RightArrow()
{
    static const std::shared_ptr<const std::string> input = MakeConstant("UIKeyInputRightArrow");
    return input;
}

const std::shared_ptr<const std::string>& KeyCommand::Escape()
{
    static const std::shared_ptr<const std::string> input = MakeConstant("UIKeyInputEscape");
    return input;
}
