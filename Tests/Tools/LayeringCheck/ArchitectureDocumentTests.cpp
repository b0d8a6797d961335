#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Tests/Tools/LayeringCheck/LayeringCheckTestSupport.h"

namespace fs = std::filesystem;

namespace
{
const char kDocument[] = "ARCHITECTURE.md";
constexpr size_t kMaximumLines = 600;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Every source, script and build file of the tree, one after the other, and the file names. The
// documents are left out, so that no name is found only because a document gives it.
class SourceTree
{
public:
    explicit SourceTree(const fs::path& root)
    {
        std::error_code error;
        fs::recursive_directory_iterator it(root, error), end;
        for (; !error && it != end; it.increment(error))
        {
            const fs::path& path = it->path();
            const std::string name = path.filename().string();
            if (it->is_directory(error))
            {
                // Build folders and hidden ones hold nothing of the sources.
                if (name.empty() || name[0] == '.' || fs::exists(path / "CMakeCache.txt"))
                    it.disable_recursion_pending();
                continue;
            }
            // Hidden files too: a work tree's ".git" file names its repository.
            if (!it->is_regular_file(error) || name.empty() || name[0] == '.')
                continue;
            m_FileNames.insert(name);
            if (path.extension() == ".md" || it->file_size(error) > (8u << 20))
                continue;
            const std::string text = ReadText(path);
            if (text.find('\0') != std::string::npos)
                continue;
            m_Text += text;
            m_Text += '\n';
        }
    }

    // The text appears with no letter, digit or underscore right before or after it, or is a file's name.
    bool Has(const std::string& text) const
    {
        if (m_FileNames.count(text) != 0)
            return true;
        const char* begin = m_Text.data();
        const char* const end = begin + m_Text.size();
        while (const char* found = static_cast<const char*>(memmem(begin, static_cast<size_t>(end - begin), text.data(), text.size())))
        {
            const bool before = found == m_Text.data() || !IsWordCharacter(found[-1]) || !IsWordCharacter(text.front());
            const bool after = found + text.size() == end || !IsWordCharacter(found[text.size()]) || !IsWordCharacter(text.back());
            if (before && after)
                return true;
            begin = found + 1;
        }
        return false;
    }

    size_t Size() const { return m_Text.size(); }

private:
    std::string m_Text;
    std::set<std::string> m_FileNames;
};

// The backticked spans of a text.
std::vector<std::string> CodeSpans(const std::string& text)
{
    std::vector<std::string> spans;
    size_t from = 0;
    while (true)
    {
        const size_t open = text.find('`', from);
        if (open == std::string::npos)
            return spans;
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            return spans;
        spans.push_back(text.substr(open + 1, close - open - 1));
        from = close + 1;
    }
}

// What a span gives, one word at a time: a command's words, an assignment's name and value.
std::vector<std::string> Pieces(const std::string& span)
{
    std::vector<std::string> pieces;
    std::istringstream words(span);
    std::string word;
    while (words >> word)
    {
        const size_t equals = word.find('=');
        if (equals != std::string::npos && equals > 0 && word[0] != '-')
        {
            pieces.push_back(word.substr(0, equals));
            pieces.push_back(word.substr(equals + 1));
        }
        else
            pieces.push_back(word);
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const std::string& piece) {
                                    return piece.empty() || piece.find_first_not_of("0123456789") == std::string::npos;
                                }),
                 pieces.end());
    return pieces;
}

// A path names a file or folder of the tree (a trailing slash for a folder); anything else is a
// name that must be found in the tree's files.
std::vector<std::string> Missing(const std::string& document, const fs::path& root, const SourceTree& tree)
{
    std::vector<std::string> missing;
    for (const std::string& span : CodeSpans(document))
        for (std::string piece : Pieces(span))
        {
            const bool path = piece.find('/') != std::string::npos && piece[0] != '-';
            if (path)
            {
                const bool folder = piece.back() == '/';
                const fs::path at = root / (folder ? piece.substr(0, piece.size() - 1) : piece);
                std::error_code error;
                if (folder ? !fs::is_directory(at, error) : !fs::exists(at, error))
                    missing.push_back(piece + " (in `" + span + "`)");
            }
            else if (!tree.Has(piece))
                missing.push_back(piece + " (in `" + span + "`)");
        }
    return missing;
}
} // namespace

TEST(ArchitectureDocumentTest, EveryPathAndNameItGivesIsInTheTreeAndItStaysShort)
{
    const fs::path root = VURUZ_SOURCE_ROOT;
    const std::string document = ReadText(root / kDocument);
    ASSERT_FALSE(document.empty()) << kDocument << " is missing";
    EXPECT_LT(static_cast<size_t>(std::count(document.begin(), document.end(), '\n')), kMaximumLines);
    const SourceTree tree(root);
    ASSERT_GT(tree.Size(), 0u);
    const std::vector<std::string> missing = Missing(document, root, tree);
    std::string listed;
    for (const std::string& piece : missing)
        listed += "\n  " + piece;
    EXPECT_TRUE(missing.empty()) << kDocument << " gives what the tree does not hold:" << listed;
}

// The check itself, on a small tree: it must find what is missing, or the test above proves nothing.
TEST(ArchitectureDocumentTest, APathOrNameTheTreeDoesNotHoldIsReported)
{
    ScratchTree scratch;
    ASSERT_TRUE(scratch.IsValid());
    const fs::path root = scratch.Path();
    scratch.Write("Lib/Sub/Widget.cpp", "void Widget::Draw() {}\nint kLimit = 3; // LABELS=slow\n");
    scratch.Write("Notes.md", "OnlyInADocument\n");
    const SourceTree tree(root);
    const std::string document = "`Lib/Sub/` and `Lib/Sub/Widget.cpp`, `Widget::Draw`, `kLimit`, `Widget.cpp`, `LABELS=slow`, "
                                 "`Lib/Gone/`, `Lib/Sub/Widget.cpp/`, `Widget::Paint`, `kLim`, `OnlyInADocument`, `Draw 2`\n";
    const std::vector<std::string> expected = {
        "Lib/Gone/ (in `Lib/Gone/`)",
        "Lib/Sub/Widget.cpp/ (in `Lib/Sub/Widget.cpp/`)",
        "Widget::Paint (in `Widget::Paint`)",
        "kLim (in `kLim`)",
        "OnlyInADocument (in `OnlyInADocument`)",
    };
    EXPECT_EQ(Missing(document, root, tree), expected);
}
