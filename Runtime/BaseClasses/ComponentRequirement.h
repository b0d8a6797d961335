#pragma once
#include <cstddef>

namespace Vuruz
{
class Type;
}

// The rules behind adding and removing components: which classes a class requires, which it
// conflicts with, and which may appear more than once on a game object. Built once, at the first
// query, after the type registry is numbered and the modules have registered their dependency
// tables; pairs naming classes this build does not register are skipped. Main thread only.
struct ComponentTypeList
{
    const Vuruz::Type* const* types;
    size_t count;

    const Vuruz::Type* operator[](size_t index) const { return types[index]; }
    size_t size() const { return count; }
};

// In declaration order, each required class once; a pair declared for a class applies to every
// class derived from it.
ComponentTypeList FindRequiredComponents(const Vuruz::Type* type);
// Conflict pairs hold both ways and, like requirements, for derived classes too.
ComponentTypeList FindConflictingComponents(const Vuruz::Type* type);
// Only the listed classes themselves; every other class is single-instance.
bool AllowsMultipleComponents(const Vuruz::Type* type);

// Frees the tables; the next query rebuilds them. Runs at static clean-up, and must run whenever
// the type registry is renumbered.
void CleanupComponentRequirementTables();
