/*
 * Finds the literal include directives of a source text in a single forward pass, without
 * preprocessing it. Run looks at one character at a time and hands comments, literals and
 * directives to a method that moves the shared position past them. Since those methods jump ahead,
 * they count the newlines they swallow themselves, which keeps the reported line numbers right.
 * Conditional blocks are not evaluated, so includes in branches that are switched off are reported
 * too.
 */
#include "Tools/LayeringCheck/IncludeScanner.h"

namespace
{
bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the identifier or number that ends just before at starts.
size_t TokenStart(const std::string& text, size_t at)
{
    // The bound is tested before the character, so a token at the very start of the text ends the
    // walk at 0.
    while (at > 0 && IsIdentifierChar(text[at - 1]))
        --at;
    return at;
}

// Holds a reference to the text, which must outlive the scanner; ScanIncludes uses it as a
// temporary within one expression. An object serves for one Run, as the position is not reset.
class Scanner
{
public:
    explicit Scanner(const std::string& text) : m_Text(text) {}

    std::vector<IncludeDirective> Run()
    {
        while (m_At < m_Text.size())
        {
            const char c = m_Text[m_At];
            const char next = m_At + 1 < m_Text.size() ? m_Text[m_At + 1] : '\0';
            if (c == '\n')
            {
                ++m_Line;
                m_LineStart = true;
                ++m_At;
            }
            else if (c == '/' && next == '/')
                SkipLineComment();
            else if (c == '/' && next == '*')
                SkipBlockComment();
            else if (c == '#' && m_LineStart)
                Directive();
            else if (c == '"')
                StringLiteral();
            else if (c == '\'')
                Apostrophe();
            else
            {
                // Blanks keep the line start open, as comments do, so an indented directive or one
                // after a block comment still counts.
                if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v')
                    m_LineStart = false;
                ++m_At;
            }
        }
        return m_Found;
    }

private:
    // Stops on the newline and leaves it to Run, which counts it and opens the next line for a
    // directive.
    void SkipLineComment()
    {
        // A backslash at the end of the line continues the comment.
        while (m_At < m_Text.size() && m_Text[m_At] != '\n')
        {
            if (m_Text[m_At] == '\\' && m_At + 1 < m_Text.size() && m_Text[m_At + 1] == '\n')
            {
                ++m_Line;
                ++m_At;
            }
            ++m_At;
        }
    }

    void SkipBlockComment()
    {
        m_At += 2;
        while (m_At < m_Text.size() && !(m_Text[m_At] == '*' && m_At + 1 < m_Text.size() && m_Text[m_At + 1] == '/'))
        {
            if (m_Text[m_At] == '\n')
                ++m_Line;
            ++m_At;
        }
        // An unterminated comment leaves the position at the end of the text instead of two past
        // it.
        m_At = m_At < m_Text.size() ? m_At + 2 : m_At;
    }

    void SkipBlanks()
    {
        while (m_At < m_Text.size() && (m_Text[m_At] == ' ' || m_Text[m_At] == '\t'))
            ++m_At;
    }

    void Directive()
    {
        m_LineStart = false;
        ++m_At;
        SkipBlanks();
        const size_t nameStart = m_At;
        while (m_At < m_Text.size() && IsIdentifierChar(m_Text[m_At]))
            ++m_At;
        // The rest of another directive's line goes back to Run, so a comment or string in a
        // #define is still skipped properly.
        if (m_Text.compare(nameStart, m_At - nameStart, "include") != 0)
            return;
        SkipBlanks();
        if (m_At >= m_Text.size() || (m_Text[m_At] != '"' && m_Text[m_At] != '<'))
            return;
        const bool angled = m_Text[m_At] == '<';
        const char close = angled ? '>' : '"';
        const size_t start = m_At + 1;
        size_t end = start;
        while (end < m_Text.size() && m_Text[end] != close && m_Text[end] != '\n')
            ++end;
        // A name must close on its own line. Otherwise the position stays on the opening character
        // and Run reads on from there.
        if (end >= m_Text.size() || m_Text[end] != close)
            return;
        m_Found.push_back(IncludeDirective{m_Line, m_Text.substr(start, end - start), angled});
        m_At = end + 1;
    }

    void StringLiteral()
    {
        m_LineStart = false;
        // Run has already passed the prefix, so it is read backwards. The whole token must match:
        // in FOOR"x" it is FOOR, which makes an ordinary string.
        const size_t prefixStart = TokenStart(m_Text, m_At);
        const std::string prefix = m_Text.substr(prefixStart, m_At - prefixStart);
        if (prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" || prefix == "u8R")
        {
            RawStringLiteral();
            return;
        }
        QuotedLiteral('"');
    }

    void RawStringLiteral()
    {
        const size_t open = m_Text.find('(', m_At + 1);
        if (open == std::string::npos)
        {
            m_At = m_Text.size();
            return;
        }
        // The delimiter stands between the quote and the parenthesis: R"ab(x)ab" ends at )ab", so
        // a plain )" inside does not close it.
        const std::string terminator = ")" + m_Text.substr(m_At + 1, open - m_At - 1) + "\"";
        const size_t close = m_Text.find(terminator, open + 1);
        const size_t end = close == std::string::npos ? m_Text.size() : close + terminator.size();
        for (size_t i = m_At; i < end; ++i)
            if (m_Text[i] == '\n')
                ++m_Line;
        m_At = end;
    }

    // An apostrophe after a number's digits separates them; otherwise it opens a character literal.
    void Apostrophe()
    {
        m_LineStart = false;
        // In 1'000 the token before the mark starts with a digit, so the mark is a separator; in
        // L'a' it starts with a letter, so a literal opens.
        const size_t tokenStart = TokenStart(m_Text, m_At);
        if (tokenStart < m_At && m_Text[tokenStart] >= '0' && m_Text[tokenStart] <= '9')
        {
            ++m_At;
            return;
        }
        QuotedLiteral('\'');
    }

    // Ends at the closing quote, or at the end of the line for an unterminated one (an apostrophe
    // in an #error text must not swallow the lines after it).
    void QuotedLiteral(char quote)
    {
        ++m_At;
        while (m_At < m_Text.size() && m_Text[m_At] != quote && m_Text[m_At] != '\n')
        {
            // The escaped character is passed together with its backslash, so \" does not close
            // the literal. An escaped newline carries it on to the next line and is counted here,
            // as Run does not see it.
            if (m_Text[m_At] == '\\' && m_At + 1 < m_Text.size())
            {
                if (m_Text[m_At + 1] == '\n')
                    ++m_Line;
                ++m_At;
            }
            ++m_At;
        }
        if (m_At < m_Text.size() && m_Text[m_At] == quote)
            ++m_At;
    }

    const std::string& m_Text;
    size_t m_At = 0;
    int m_Line = 1;
    bool m_LineStart = true;
    std::vector<IncludeDirective> m_Found;
};
}

std::vector<IncludeDirective> ScanIncludes(const std::string& text)
{
    return Scanner(text).Run();
}
