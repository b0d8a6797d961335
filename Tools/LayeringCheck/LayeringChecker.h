#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Tools/LayeringCheck/LayeringManifest.h"

// Holds every include of a project file to the targets its library links. A file belongs to the
// targets that compile it; a header to the targets compiling its namesake source, else to the
// targets whose folder (or a subfolder with no target of its own) holds it and whose patterns claim its name.
// Files in no target's folder (External/, system headers) are not checked and may be included.
// Tests mirror the tree: a test program may also include the headers of another test program
// whose subject (the library of the mirrored folder) it links, as a library includes the headers
// of those it links.
// The direct links form no cycle outside the core link group, and no library of the runtime, the
// modules, the platform stand-ins or the managed API links the shell (PlatformDependent/, Classes/).
// A target of a folder the manifest puts below the engine (the platform stand-ins) includes no file
// of another project folder but those of the core folders, and a managed image among them those of
// the managed API too, whatever it links.
class LayeringChecker
{
public:
    // Reads the folders of the manifest's targets once; the manifest must outlive the checker.
    explicit LayeringChecker(const LayeringManifest& manifest);

    // Every file of every target, every header that no library of its folder claims, and the link
    // faults. One message per fault, sorted.
    std::vector<std::string> CheckAll() const;
    // Each cycle of direct links once, as one walk through all its libraries from the alphabetically
    // first, and each link from below the shell into it.
    std::vector<std::string> CheckLinks() const;
    // One file as if the target compiled it.
    std::vector<std::string> CheckFile(const std::string& target, const std::string& path) const;

    // The targets a file belongs to (normalized absolute path), sorted; empty for files of no target.
    std::vector<std::string> OwnersOf(const std::string& path) const;
    size_t FileCount() const { return m_Owners.size(); }

private:
    void ClaimFolder(const std::string& folder);
    void CheckAs(size_t target, const std::string& path, std::vector<std::string>& out) const;
    // The project file an include names, normalized, or empty for one outside the project's files.
    std::string Resolve(const std::string& including, const std::string& name, bool angled) const;
    std::string Shown(const std::string& path) const;
    bool Reaches(size_t target, size_t owner) const;
    std::string Describe(size_t owner) const;
    // For a target below the engine, the allowed folders that do not hold the included file, as the
    // fault's text; empty when the include keeps to them.
    std::string BelowFault(size_t target, const std::string& resolved) const;
    std::vector<std::vector<size_t>> DirectEdges() const;
    std::string CycleThrough(const std::vector<size_t>& members, const std::vector<std::vector<size_t>>& edges) const;

    const LayeringManifest& m_Manifest;
    std::string m_Root;
    std::map<std::string, size_t> m_TargetIndex;
    std::vector<std::set<std::string>> m_Reach;      // the target itself and all it links
    std::vector<bool> m_IsTest;
    std::vector<std::string> m_BelowOf;              // of a target below the engine: its below folder
    std::vector<bool> m_IsManaged;
    std::vector<std::vector<size_t>> m_Subjects;     // of a test program: the libraries of its mirrored folder
    std::map<std::string, std::vector<size_t>> m_FolderTargets;
    std::map<std::string, std::set<size_t>> m_Owners;
    std::map<std::string, std::set<size_t>> m_SourceStems; // folder/stem of each source, by target
    std::vector<std::string> m_Unclaimed;
};
