#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The texts a level's puzzle script compares or passes on (object names, tween ids, triggers, audio
// ids) are level data: each script keeps them once, as one table of role and text beside its code,
// and reads them by the row's index. Every table registers itself at start-up under its script's
// class name, so the data tool and its validator can walk them, and a scene whose objects are named
// differently renames the row instead of the code.
//
// A script lists its rows once, as an X-macro of (id, role, text), and makes both sides from it:
//   #define MY_LITERALS(X) X(kLeftPiece, "left piece", "PieceL") X(kDoneSound, "done sound", "Done")
//   enum MyLiteral { MY_LITERALS(LEVEL_LITERAL_ID) };
//   const LevelLiteralRow kMyRows[] = {MY_LITERALS(LEVEL_LITERAL_ROW)};
//   LevelLiteralTable g_MyLiterals("MyScript", kMyRows);
#define LEVEL_LITERAL_ID(id, role, text) id,
#define LEVEL_LITERAL_ROW(id, role, text) {role, text},

struct LevelLiteralRow
{
    const char* role;
    const char* text;
};

class LevelLiteralTable
{
public:
    template <size_t N>
    LevelLiteralTable(const char* owner, const LevelLiteralRow (&rows)[N]) : LevelLiteralTable(owner, rows, N)
    {
    }
    LevelLiteralTable(const char* owner, const LevelLiteralRow* rows, size_t count);
    LevelLiteralTable(const LevelLiteralTable&) = delete;
    LevelLiteralTable& operator=(const LevelLiteralTable&) = delete;

    const char* Owner() const { return m_Owner; }
    size_t Count() const { return m_Texts.size(); }
    const char* Role(size_t row) const { return m_Rows[row].role; }
    // The row's current text: the built-in one unless the level data renamed it.
    const char* Text(size_t row) const { return m_Texts[row].c_str(); }
    // The row of that role; Count() when there is none.
    size_t Find(const char* role) const;
    // Data renames a row; false for an unknown role.
    bool Rename(const char* role, const std::string& text);
    // Back to the built-in texts.
    void Restore();

private:
    const char* m_Owner;
    const LevelLiteralRow* m_Rows;
    std::vector<std::string> m_Texts;
};

// Every registered table, in registration order.
const std::vector<LevelLiteralTable*>& LevelLiteralTables();
// The table of the script's class name; null when it has none.
LevelLiteralTable* FindLevelLiterals(const char* owner);
