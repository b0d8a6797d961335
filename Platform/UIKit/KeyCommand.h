#pragma once
#include <cstdint>
#include <memory>
#include <string>

// A hardware-keyboard shortcut the responder offers: an input text and the modifier flags. The
// special inputs (arrows, escape) are shared constants that a command hands back as the same
// object, so they are told apart by identity. Immutable; main thread only.
class KeyCommand
{
public:
    enum ModifierFlags : int64_t
    {
        kAlphaShift = 0x10000,
        kShift = 0x20000,
        kControl = 0x40000,
        kAlternate = 0x80000,
        kCommand = 0x100000,
        kNumericPad = 0x200000,
    };

    KeyCommand(const std::string& input, int64_t modifierFlags);
    // Keeps the constant itself, not a copy.
    KeyCommand(const std::shared_ptr<const std::string>& input, int64_t modifierFlags);

    const std::string& GetInput() const { return *m_Input; }
    const std::shared_ptr<const std::string>& GetInputObject() const { return m_Input; }
    int64_t GetModifierFlags() const { return m_ModifierFlags; }

    static const std::shared_ptr<const std::string>& UpArrow();
    static const std::shared_ptr<const std::string>& DownArrow();
    static const std::shared_ptr<const std::string>& LeftArrow();
    static const std::shared_ptr<const std::string>& RightArrow();
    static const std::shared_ptr<const std::string>& Escape();

private:
    std::shared_ptr<const std::string> m_Input;
    int64_t m_ModifierFlags;
};
