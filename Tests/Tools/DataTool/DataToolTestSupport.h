#pragma once
#include <sys/wait.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// Expected bytes written out by hand: hex pairs and zero-ended texts, in file order.
class Golden
{
public:
    Golden& Hex(const char* pairs)
    {
        for (const char* at = pairs; *at != '\0';)
        {
            if (*at == ' ')
            {
                ++at;
                continue;
            }
            m_Bytes.push_back(static_cast<uint8_t>(std::strtoul(std::string(at, 2).c_str(), nullptr, 16)));
            at += 2;
        }
        return *this;
    }
    Golden& Text(const char* text)
    {
        m_Bytes.insert(m_Bytes.end(), text, text + std::char_traits<char>::length(text) + 1);
        return *this;
    }
    Golden& Zeros(size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, 0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "datatool-XXXXXX").string();
        m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const char* name) const { return m_Path + "/" + name; }
    bool IsValid() const { return !m_Path.empty(); }

private:
    std::string m_Path;
};

// The bytes of the file; none when it cannot be read.
inline std::vector<uint8_t> ReadTestFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteTestFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

#ifdef VURUZ_DATATOOL_PROGRAM
// Runs the data tool program with the arguments, its output dropped: its exit status, or -1 when it
// did not exit.
inline int RunDataToolQuietly(const std::string& arguments)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// A class with the field kinds the byte-order swap has to handle: basic values of each width,
// an aligned bool, a string and an array.
struct Swappy
{
    int32_t m_Int = 0x01020304;
    int16_t m_Short = 0x0506;
    bool m_Flag = true;
    core::string m_Text = core::string("hi");
    std::vector<uint16_t> m_Values{0x0A0B, 0x0C0D};
    float m_Float = 1.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Float, "m_Float");
    }
};
