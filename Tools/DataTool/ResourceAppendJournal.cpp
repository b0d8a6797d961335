/*
 * Remembers file lengths ahead of appends and cuts the files back to them when the appends are not
 * wanted.
 */
#include "Tools/DataTool/ResourceAppendJournal.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

size_t ResourceAppendJournal::Note(const std::string& path)
{
    struct stat status;
    const bool existed = ::stat(path.c_str(), &status) == 0;
    m_Entries.push_back(Entry{path, existed ? static_cast<uint64_t>(status.st_size) : 0, existed});
    return m_Entries.size() - 1;
}

bool ResourceAppendJournal::UndoSince(size_t mark)
{
    bool restored = true;
    while (m_Entries.size() > mark)
    {
        const Entry& entry = m_Entries.back();
        // A file noted at 100 and again at 250 bytes is cut to 250, then to 100. A new file that
        // is already gone counts as undone.
        const bool undone = entry.existed ? ::truncate(entry.path.c_str(), static_cast<off_t>(entry.length)) == 0
                                          : std::remove(entry.path.c_str()) == 0 || errno == ENOENT;
        // A failure is remembered, but the older entries are still undone.
        restored = restored && undone;
        m_Entries.pop_back();
    }
    return restored;
}
