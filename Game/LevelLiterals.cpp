/*
 * Keeps an editable copy of each script's literal texts and a process-wide list of the tables. The
 * constructor adds its table to the list, and look-ups walk it by owner name.
 */
#include "Game/LevelLiterals.h"
#include <cstring>

namespace
{
// Tables are namespace-scope objects of many files: the list must exist before the first of them.
std::vector<LevelLiteralTable*>& Registry()
{
    static std::vector<LevelLiteralTable*> tables;
    return tables;
}
} // namespace

// Only the texts are copied: owner and rows stay as pointers and must outlive the table.
LevelLiteralTable::LevelLiteralTable(const char* owner, const LevelLiteralRow* rows, size_t count)
    : m_Owner(owner), m_Rows(rows)
{
    m_Texts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_Texts.emplace_back(rows[i].text);
    Registry().push_back(this);
}

size_t LevelLiteralTable::Find(const char* role) const
{
    for (size_t i = 0; i < m_Texts.size(); ++i)
        if (std::strcmp(m_Rows[i].role, role) == 0)
            return i;
    return m_Texts.size();
}

bool LevelLiteralTable::Rename(const char* role, const std::string& text)
{
    const size_t row = Find(role);
    if (row == m_Texts.size())
        return false;
    // The row index stays the same, but a pointer taken earlier from Text may no longer be valid.
    m_Texts[row] = text;
    return true;
}

void LevelLiteralTable::Restore()
{
    for (size_t i = 0; i < m_Texts.size(); ++i)
        m_Texts[i] = m_Rows[i].text;
}

const std::vector<LevelLiteralTable*>& LevelLiteralTables()
{
    return Registry();
}

LevelLiteralTable* FindLevelLiterals(const char* owner)
{
    for (LevelLiteralTable* table : Registry())
        if (std::strcmp(table->Owner(), owner) == 0)
            return table;
    return nullptr;
}
