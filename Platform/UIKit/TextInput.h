#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Platform/UIKit/TextInputTraits.h"
#include "Platform/UIKit/View.h"

// What a text field and a text view share: the text, the selection, the keyboard traits and the
// question put to the delegate before each edit. Positions and lengths count characters (code points
// of the UTF-8 text). Gaining the focus brings up the system keyboard; losing it takes it away.
// Main thread only.
class TextInput : public View
{
public:
    // The characters [location, location + length) are about to become the replacement; false refuses.
    typedef std::function<bool(int32_t location, int32_t length, const std::string& replacement)> ShouldChange;

    explicit TextInput(const CGRect& frame) : View(frame) {}

    bool CanBecomeFirstResponder() const override { return true; }

    const std::string& GetText() const { return m_Text; }
    // The caret goes to the end.
    void SetText(const std::string& text);
    int32_t GetLength() const;
    void GetSelection(int32_t& location, int32_t& length) const;
    // Clamped to the text.
    void SetSelection(int32_t location, int32_t length);

    TextInputTraits& GetTraits() { return m_Traits; }
    const TextInputTraits& GetTraits() const { return m_Traits; }
    void SetFontSize(double points) { m_FontSize = points; }
    double GetFontSize() const { return m_FontSize; }

    void SetShouldChange(ShouldChange shouldChange) { m_ShouldChange = std::move(shouldChange); }
    // As the keyboard types: the selection becomes the replacement when the delegate lets it.
    // False when it refused.
    bool Type(const std::string& replacement);
    // The backspace key: the selection, or the character before the caret.
    bool DeleteBackward();

    static int32_t CountCharacters(const std::string& text);
    // The byte offset of the character at index; the end for an index past it.
    static size_t ByteOffset(const std::string& text, int32_t index);

protected:
    void DidBecomeFirstResponder() override;
    void DidResignFirstResponder() override;

private:
    bool Replace(int32_t location, int32_t length, const std::string& replacement);

    std::string m_Text;
    int32_t m_SelectionLocation = 0;
    int32_t m_SelectionLength = 0;
    TextInputTraits m_Traits;
    double m_FontSize = 17.0;
    ShouldChange m_ShouldChange;
};
