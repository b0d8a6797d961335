/*
 * Checks that the files of a project include just what their targets may reach, and that the links
 * between targets keep to the layers. The constructor prepares the lookups from the manifest and
 * then walks the target folders to find an owner for each header. CheckAll joins unclaimed
 * headers, link faults and include faults into one sorted list; CheckFile tests a single file as a
 * given target. Both go through CheckAs, which scans a file, resolves its includes and compares
 * their owners with the target's reach. Paths are compared as text, so they pass through Normal
 * first.
 */
#include "Tools/LayeringCheck/LayeringChecker.h"
#include <fnmatch.h>
#include <algorithm>
#include <deque>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "Tools/LayeringCheck/IncludeScanner.h"

namespace fs = std::filesystem;

namespace
{
const char* const kHeaderExtensions[] = {".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp"};

// The comparison is case-sensitive: Foo.h is a header, Foo.H is not.
bool IsHeader(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return std::find(std::begin(kHeaderExtensions), std::end(kHeaderExtensions), extension) != std::end(kHeaderExtensions);
}

// Gives a file one spelling, on which the maps keyed by path and the prefix tests depend:
// /p/a/../b/ becomes /p/b. The work is done on the text alone, so symbolic links are not followed,
// and a relative path counts from the current directory.
std::string Normal(const fs::path& path)
{
    std::string text = fs::absolute(path).lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Drops the last extension but keeps the folder, so /p/a/Foo.cpp and /p/a/Foo.h share the stem
// /p/a/Foo. ClaimFolder pairs headers with sources this way.
std::string Stem(const std::string& path)
{
    const fs::path p(path);
    return (p.parent_path() / p.stem()).string();
}

// The slash test keeps /p/ab from counting as inside /p/a. A folder is not inside itself, so
// callers that want it included compare for equality too.
bool Inside(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Takes folders relative to the root and, unlike Inside, accepts the folder itself.
bool InsideAny(const std::string& path, const std::string& root, std::initializer_list<const char*> folders)
{
    for (const char* folder : folders)
    {
        const std::string full = root + "/" + folder;
        if (path == full || Inside(path, full))
            return true;
    }
    return false;
}

// Tarjan's strongly connected components, each sorted by index.
class StrongComponents
{
public:
    // Keeps a reference to the edges, and each index in them must be below their size. The graph
    // may fall into separate parts, so a visit starts from each node not reached yet.
    explicit StrongComponents(const std::vector<std::vector<size_t>>& edges)
        : m_Edges(edges), m_Index(edges.size(), kUnseen), m_Low(edges.size(), 0), m_OnStack(edges.size(), false)
    {
        for (size_t node = 0; node < edges.size(); ++node)
            if (m_Index[node] == kUnseen)
                Visit(node);
    }
    const std::vector<std::vector<size_t>>& Components() const { return m_Components; }

private:
    static constexpr size_t kUnseen = static_cast<size_t>(-1);

    // m_Index is the order of discovery, and m_Low the smallest index found to be reachable among
    // nodes still on the stack. With links 0 to 1, 1 to 0 and 1 to 2, node 2 closes alone, node 1
    // gets low 0 from its link back, and node 0 then pops 1 and 0 as one component.
    void Visit(size_t node)
    {
        m_Index[node] = m_Low[node] = m_Next++;
        m_Stack.push_back(node);
        m_OnStack[node] = true;
        // A linked node that is seen but off the stack belongs to a finished component, so it must
        // not lower this one's value.
        for (size_t to : m_Edges[node])
        {
            if (m_Index[to] == kUnseen)
            {
                Visit(to);
                m_Low[node] = std::min(m_Low[node], m_Low[to]);
            }
            else if (m_OnStack[to])
                m_Low[node] = std::min(m_Low[node], m_Index[to]);
        }
        // A lower value means an earlier node roots this component; the node stays on the stack
        // for that one to pop.
        if (m_Low[node] != m_Index[node])
            return;
        std::vector<size_t> component;
        size_t member;
        do
        {
            member = m_Stack.back();
            m_Stack.pop_back();
            m_OnStack[member] = false;
            component.push_back(member);
        } while (member != node);
        std::sort(component.begin(), component.end());
        m_Components.push_back(component);
    }

    const std::vector<std::vector<size_t>>& m_Edges;
    std::vector<size_t> m_Index;
    std::vector<size_t> m_Low;
    std::vector<bool> m_OnStack;
    std::vector<size_t> m_Stack;
    size_t m_Next = 0;
    std::vector<std::vector<size_t>> m_Components;
};

// The pattern must fit the whole stem: Foo* takes FooBar but not MyFoo. An empty list matches
// nothing.
bool Matches(const std::vector<std::string>& patterns, const std::string& stem)
{
    for (const std::string& pattern : patterns)
        if (fnmatch(pattern.c_str(), stem.c_str(), 0) == 0)
            return true;
    return false;
}

// Faults read as file:line: text; lines in number order within a file.
bool FaultBefore(const std::string& a, const std::string& b)
{
    const auto split = [](const std::string& fault, std::string& file, long& line) {
        const size_t colon = fault.find(':');
        file = fault.substr(0, colon);
        line = colon == std::string::npos ? 0 : std::strtol(fault.c_str() + colon + 1, nullptr, 10);
    };
    std::string fileA, fileB;
    long lineA = 0, lineB = 0;
    split(a, fileA, lineA);
    split(b, fileB, lineB);
    if (fileA != fileB)
        return fileA < fileB;
    if (lineA != lineB)
        return lineA < lineB;
    // Comparing the full text last puts equal faults side by side, which the removal of duplicates
    // in CheckAll needs.
    return a < b;
}

bool ReadText(const std::string& path, std::string& text)
{
    // Binary mode hands the scanner the bytes as they are stored. When the file does not open, the
    // text is left untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
}

// The order of the steps matters: test subjects are looked up among the folders, and ClaimFolder
// needs the folders and source stems of the whole manifest, so both are gathered first.
LayeringChecker::LayeringChecker(const LayeringManifest& manifest) : m_Manifest(manifest), m_Root(Normal(manifest.Root()))
{
    const std::vector<LayeringTarget>& targets = manifest.Targets();
    for (size_t i = 0; i < targets.size(); ++i)
        m_TargetIndex[targets[i].name] = i;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        // A target reaches itself as well as its links, so its own headers pass. The link graph in
        // DirectEdges is built from directLinks instead.
        std::set<std::string> reach(targets[i].links.begin(), targets[i].links.end());
        reach.insert(targets[i].name);
        m_Reach.push_back(reach);
        const std::string folder = Normal(targets[i].folder);
        // Targets may share a folder, so a folder maps to a list. One whose folder is the root
        // itself or lies outside it is left out and claims no headers.
        if (Inside(folder, m_Root))
            m_FolderTargets[folder].push_back(i);
        for (const std::string& source : targets[i].sources)
        {
            const std::string path = Normal(source);
            if (!Inside(path, m_Root))
                continue;
            // A source may be listed by more than one target, and each of them becomes an owner.
            m_Owners[path].insert(i);
            // Headers are kept out of the stems, so a header gets its namesake owners from real
            // sources and not from another header.
            if (!IsHeader(path))
                m_SourceStems[Stem(path)].insert(i);
        }
    }
    m_BelowOf.resize(targets.size());
    m_IsManaged.assign(targets.size(), false);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        const std::string folder = Normal(targets[i].folder);
        // When more than one folder fits, the last in the manifest wins. For other targets the
        // entry stays empty, which BelowFault reads as no restriction.
        for (const std::string& below : manifest.Below())
            if (folder == Normal(below) || Inside(folder, Normal(below)))
                m_BelowOf[i] = Normal(below);
        const std::vector<std::string>& managed = manifest.Managed();
        m_IsManaged[i] = std::find(managed.begin(), managed.end(), targets[i].name) != managed.end();
    }
    // Without a tests folder the text stays empty and the loop below marks no target as a test.
    const std::string tests = manifest.Tests().empty() ? std::string() : Normal(manifest.Tests());
    m_IsTest.assign(targets.size(), false);
    m_Subjects.resize(targets.size());
    for (size_t i = 0; i < targets.size() && !tests.empty(); ++i)
    {
        const std::string folder = Normal(targets[i].folder);
        if (!Inside(folder, tests))
            continue;
        m_IsTest[i] = true;
        // The tests folder mirrors the project: with tests in /p/Tests, a target in
        // /p/Tests/Runtime/UI has the targets of /p/Runtime/UI as its subjects.
        const auto subjects = m_FolderTargets.find(m_Root + folder.substr(tests.size()));
        if (subjects != m_FolderTargets.end())
            m_Subjects[i] = subjects->second;
    }
    for (const auto& folder : m_FolderTargets)
        ClaimFolder(folder.first);
    std::sort(m_Unclaimed.begin(), m_Unclaimed.end());
}

// Settles the owners of the headers below one folder in three steps: targets that list the header,
// then targets with a source of the same stem, then the name patterns of the folder's targets. A
// header that none of these claims becomes a fault kept for CheckAll.
void LayeringChecker::ClaimFolder(const std::string& folder)
{
    const std::vector<size_t>& candidates = m_FolderTargets.at(folder);
    std::error_code error;
    // With an error code, a folder that cannot be opened skips the loop instead of throwing.
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
    {
        const fs::path& path = it->path();
        if (it->is_directory(error))
        {
            // A subfolder with a target of its own is that target's; build folders and hidden ones
            // hold nothing of the sources.
            const std::string name = path.filename().string();
            if (m_FolderTargets.count(Normal(path)) != 0 || name.empty() || name[0] == '.' || fs::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || !IsHeader(path))
            continue;
        const std::string file = Normal(path);
        // The lookup creates an empty entry for a header not seen before; it is filled below or
        // erased again.
        std::set<size_t>& owners = m_Owners[file];
        // If two targets compile Foo.cpp, both own the Foo.h beside it. These owners join those
        // that list the header.
        const auto namesake = m_SourceStems.find(Stem(file));
        if (namesake != m_SourceStems.end())
            owners.insert(namesake->second.begin(), namesake->second.end());
        // Name patterns decide just for headers that neither a listing nor a source has settled.
        if (!owners.empty())
            continue;
        const std::string stem = path.stem().string();
        for (size_t target : candidates)
        {
            const LayeringTarget& t = m_Manifest.Targets()[target];
            // An exclude pattern overrides an own pattern of the same target, and more than one
            // target may still claim the header.
            if (Matches(t.ownPatterns, stem) && !Matches(t.excludePatterns, stem))
                owners.insert(target);
        }
        if (owners.empty())
        {
            // CheckAs takes a missing entry to mean a file outside the rules, so no empty one is
            // left behind.
            m_Owners.erase(file);
            std::string names;
            for (size_t target : candidates)
                names += (names.empty() ? "" : ", ") + m_Manifest.Targets()[target].name;
            m_Unclaimed.push_back(Shown(file) + ": belongs to none of the libraries of its folder (" + names + ")");
        }
    }
}

// Gives an empty list for a file without an owner, and names in alphabetical order otherwise.
std::vector<std::string> LayeringChecker::OwnersOf(const std::string& path) const
{
    std::vector<std::string> names;
    const auto found = m_Owners.find(Normal(path));
    if (found != m_Owners.end())
        for (size_t target : found->second)
            names.push_back(m_Manifest.Targets()[target].name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LayeringChecker::CheckAll() const
{
    std::vector<std::string> out = m_Unclaimed;
    const std::vector<std::string> links = CheckLinks();
    out.insert(out.end(), links.begin(), links.end());
    // A file with two owners is checked once as each of them, since their links may differ. The
    // repeated faults this can give, such as an unclaimed header named twice, are dropped after
    // sorting.
    for (const auto& file : m_Owners)
        for (size_t target : file.second)
            CheckAs(target, file.first, out);
    std::sort(out.begin(), out.end(), FaultBefore);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Applies two rules to the direct links: a cycle is a fault unless its members are in the
// manifest's group, and targets in the lower folders must not link those of the shell.
std::vector<std::string> LayeringChecker::CheckLinks() const
{
    const std::vector<LayeringTarget>& targets = m_Manifest.Targets();
    const std::vector<std::vector<size_t>> edges = DirectEdges();
    const std::set<std::string> group(m_Manifest.Group().begin(), m_Manifest.Group().end());
    std::vector<std::string> out;
    const StrongComponents components(edges);
    for (const std::vector<size_t>& members : components.Components())
    {
        const size_t first = members.front();
        // A component of one node is a cycle just when the node links itself, so the others are
        // passed over here.
        const bool selfLink = std::find(edges[first].begin(), edges[first].end(), first) != edges[first].end();
        if (members.size() == 1 && !selfLink)
            continue;
        // One member outside the group is enough to make the whole cycle a fault.
        const bool grouped =
            std::all_of(members.begin(), members.end(), [&](size_t member) { return group.count(targets[member].name) != 0; });
        if (!grouped)
            out.push_back("link cycle: " + CycleThrough(members, edges));
    }
    for (size_t from = 0; from < targets.size(); ++from)
    {
        if (!InsideAny(Normal(targets[from].folder), m_Root, {"Runtime", "Modules", "Platform", "VuruzEngine"}))
            continue;
        // Looking at direct links alone puts the fault on the target that makes the link, not on
        // those that inherit it.
        for (size_t to : edges[from])
            if (InsideAny(Normal(targets[to].folder), m_Root, {"PlatformDependent", "Classes"}))
                out.push_back(targets[from].name + " (" + Shown(Normal(targets[from].folder)) + ") links the shell's " +
                              targets[to].name + " (" + Shown(Normal(targets[to].folder)) + ")");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The direct links by target index, each list sorted by name; names of no target drop out.
std::vector<std::vector<size_t>> LayeringChecker::DirectEdges() const
{
    const std::vector<LayeringTarget>& targets = m_Manifest.Targets();
    std::vector<std::vector<size_t>> edges(targets.size());
    for (size_t i = 0; i < targets.size(); ++i)
    {
        for (const std::string& name : targets[i].directLinks)
        {
            const auto found = m_TargetIndex.find(name);
            if (found != m_TargetIndex.end())
                edges[i].push_back(found->second);
        }
        // Sorting by name puts repeated links next to each other for the removal below, and gives
        // CycleThrough its steady order.
        std::sort(edges[i].begin(), edges[i].end(), [&](size_t a, size_t b) { return targets[a].name < targets[b].name; });
        edges[i].erase(std::unique(edges[i].begin(), edges[i].end()), edges[i].end());
    }
    return edges;
}

// A closed walk through every member of a strongly connected component: from the alphabetically
// first, always on to the nearest member not yet passed, then back. A component need not have a
// cycle through each member exactly once, so members may repeat.
std::string LayeringChecker::CycleThrough(const std::vector<size_t>& members, const std::vector<std::vector<size_t>>& edges) const
{
    const std::vector<LayeringTarget>& targets = m_Manifest.Targets();
    const std::set<size_t> inside(members.begin(), members.end());
    // Starting from the smallest name keeps the text the same when the targets are listed in
    // another order. With links A to B, B to A, B to C and C to B, the result is "A -> B -> C -> B
    // -> A".
    const size_t start = *std::min_element(members.begin(), members.end(),
                                           [&](size_t a, size_t b) { return targets[a].name < targets[b].name; });
    std::set<size_t> passed = {start};
    std::string text = targets[start].name;
    size_t at = start;
    while (true)
    {
        // Breadth first, neighbours in name order, so the walk is the same every run.
        const bool closing = passed.size() == inside.size();
        // Maps a node to the one it was reached from and also marks it as seen. The starting node
        // is not entered, so the search can come back to it: a target that links itself closes at
        // once as "A -> A".
        std::map<size_t, size_t> cameFrom;
        std::deque<size_t> queue = {at};
        size_t goal = at;
        bool found = false;
        while (!queue.empty() && !found)
        {
            const size_t node = queue.front();
            queue.pop_front();
            for (size_t to : edges[node])
            {
                if (inside.count(to) == 0 || cameFrom.count(to) != 0)
                    continue;
                cameFrom[to] = node;
                // While members remain, any one not yet passed will do; after that, just the start
                // ends the walk.
                if (closing ? to == start : passed.count(to) == 0)
                {
                    goal = to;
                    found = true;
                    break;
                }
                queue.push_back(to);
            }
        }
        std::vector<size_t> path;
        // Follows the steps back from the goal, so the path comes out reversed and is read from
        // its end below. The test for an empty path lets the goal be the node the search began at.
        for (size_t node = goal; found && (path.empty() || node != at); node = cameFrom.at(node))
            path.push_back(node);
        for (auto it = path.rbegin(); it != path.rend(); ++it)
        {
            text += " -> " + targets[*it].name;
            passed.insert(*it);
        }
        // In a strongly connected component a goal is found each time; the second test keeps the
        // loop from running on for members that are not connected.
        if (closing || !found)
            return text;
        at = goal;
    }
}

// An unknown target name is reported as a fault, so a misspelt name does not pass as a file
// without faults. The file need not belong to the target.
std::vector<std::string> LayeringChecker::CheckFile(const std::string& target, const std::string& path) const
{
    std::vector<std::string> out;
    const auto found = m_TargetIndex.find(target);
    if (found == m_TargetIndex.end())
    {
        out.push_back(target + ": no such target in the manifest");
        return out;
    }
    CheckAs(found->second, Normal(path), out);
    return out;
}

void LayeringChecker::CheckAs(size_t target, const std::string& path, std::vector<std::string>& out) const
{
    const LayeringTarget& self = m_Manifest.Targets()[target];
    std::string text;
    // A listed source that cannot be read is a fault of its own, as its includes cannot be
    // checked.
    if (!ReadText(path, text))
    {
        out.push_back(Shown(path) + ": cannot be read (a source of " + self.name + ")");
        return;
    }
    for (const IncludeDirective& include : ScanIncludes(text))
    {
        const std::string resolved = Resolve(path, include.name, include.angled);
        const auto owners = m_Owners.find(resolved);
        // System headers and files without an owner fall out here, so the rules cover just the
        // project files that some target owns.
        if (resolved.empty() || owners == m_Owners.end())
            continue;
        const std::string quoted = include.angled ? "<" + include.name + ">" : "\"" + include.name + "\"";
        const std::string below = BelowFault(target, resolved);
        // The link test below still runs after this fault, so one include can give two entries.
        if (!below.empty())
        {
            std::string owner;
            for (size_t o : owners->second)
                owner += (owner.empty() ? "" : " or ") + m_Manifest.Targets()[o].name;
            out.push_back(Shown(path) + ":" + std::to_string(include.line) + ": " + self.name + " includes " + quoted + " of " + owner +
                          ", above the stand-ins, which include nothing of the engine but " + below);
        }
        std::string names;
        bool reached = false;
        for (size_t owner : owners->second)
        {
            // One reachable owner is enough when targets share a header; the names of all of them
            // are gathered in case none is.
            reached = reached || Reaches(target, owner);
            names += (names.empty() ? "" : " or ") + Describe(owner);
        }
        if (reached)
            continue;
        out.push_back(Shown(path) + ":" + std::to_string(include.line) + ": " + self.name + " includes " + quoted + " of " + names +
                      ", which it does not link");
    }
}

// Empty text means the include is allowed; otherwise the text lists the folders that would have
// been, ready for the message. Targets without a folder in m_BelowOf, and includes from within
// that same folder, pass at once.
std::string LayeringChecker::BelowFault(size_t target, const std::string& resolved) const
{
    const std::string& below = m_BelowOf[target];
    if (below.empty() || Inside(resolved, below))
        return std::string();
    // A copy, because managed targets add the managed interface folders to the core ones.
    std::vector<std::string> allowed = m_Manifest.Core();
    if (m_IsManaged[target])
        allowed.insert(allowed.end(), m_Manifest.ManagedApi().begin(), m_Manifest.ManagedApi().end());
    std::string text;
    for (const std::string& folder : allowed)
    {
        const std::string normal = Normal(folder);
        if (Inside(resolved, normal))
            return std::string();
        text += (text.empty() ? "" : ", ") + Shown(normal) + "/";
    }
    // Empty text would read as no fault, so an empty list of allowed folders needs a word of its
    // own.
    return text.empty() ? std::string("nothing") : text;
}

// A target reaches what it links. A test target also reaches another test target whose subjects it
// links: if UI sits in the folder that UITests mirrors, a test linking UI may include headers of
// UITests. For an owner that is not a test the subjects are empty, so just the link counts.
bool LayeringChecker::Reaches(size_t target, size_t owner) const
{
    const std::vector<LayeringTarget>& targets = m_Manifest.Targets();
    if (m_Reach[target].count(targets[owner].name) != 0)
        return true;
    if (!m_IsTest[target])
        return false;
    for (size_t subject : m_Subjects[owner])
        if (m_Reach[target].count(targets[subject].name) != 0)
            return true;
    return false;
}

// A test target named UITests with the subjects UI and Canvas reads "UITests (the tests of UI,
// Canvas)"; others show the bare name.
std::string LayeringChecker::Describe(size_t owner) const
{
    const std::vector<LayeringTarget>& targets = m_Manifest.Targets();
    std::string text = targets[owner].name;
    for (size_t i = 0; i < m_Subjects[owner].size(); ++i)
        text += (i == 0 ? " (the tests of " : ", ") + targets[m_Subjects[owner][i]].name;
    return m_Subjects[owner].empty() ? text : text + ")";
}

std::string LayeringChecker::Resolve(const std::string& including, const std::string& name, bool angled) const
{
    // The compiler's order: the including file's folder for quoted names, then the project root,
    // the one include folder every target shares.
    std::vector<fs::path> candidates;
    // Names in angle brackets skip the including file's folder and are looked up from the root
    // alone.
    if (!angled)
        candidates.push_back(fs::path(including).parent_path() / name);
    candidates.push_back(fs::path(m_Root) / name);
    for (const fs::path& candidate : candidates)
    {
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
        {
            const std::string path = Normal(candidate);
            // The first file that exists decides, even when it lies outside the root. It then
            // gives empty text, which CheckAs skips just like a name that was not found.
            return Inside(path, m_Root) ? path : std::string();
        }
    }
    return std::string();
}

std::string LayeringChecker::Shown(const std::string& path) const
{
    // The extra character drops the slash: with root /p, the path /p/Runtime/A.h is shown as
    // Runtime/A.h. Paths outside the root stay whole.
    return Inside(path, m_Root) ? path.substr(m_Root.size() + 1) : path;
}
