#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchTree
{
public:
    ScratchTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "layering-XXXXXX").string();
        m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~ScratchTree()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    bool IsValid() const { return !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }
    std::string At(const std::string& relative) const { return m_Path + "/" + relative; }

    // Writes a file below the folder, making its folders.
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::string path = At(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string m_Path;
};
