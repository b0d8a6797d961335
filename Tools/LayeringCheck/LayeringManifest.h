#pragma once
#include <string>
#include <vector>

// A target of the build as the layering check sees it.
struct LayeringTarget
{
    std::string name;
    std::string type;
    std::string folder;
    // File names without extension that the target claims in its folder (vuruz_library's GLOB and
    // EXCLUDE): how two libraries share one folder.
    std::vector<std::string> ownPatterns;
    std::vector<std::string> excludePatterns;
    std::vector<std::string> sources;
    // Every project target it links, directly or through the interfaces of those.
    std::vector<std::string> links;
    // Only those it names itself: the edges of the link graph.
    std::vector<std::string> directLinks;
};

// What cmake/LayeringManifest.cmake writes: the source folder and every target of the project.
class LayeringManifest
{
public:
    // False with a message naming the line for text that is not a manifest.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    const std::string& Root() const { return m_Root; }
    // The folder whose subfolders hold the tests of the same paths under the root; empty for none.
    const std::string& Tests() const { return m_Tests; }
    // The core link group: libraries that link each other on purpose.
    const std::vector<std::string>& Group() const { return m_Group; }
    const std::vector<LayeringTarget>& Targets() const { return m_Targets; }
    const LayeringTarget* Find(const std::string& name) const;

private:
    std::string m_Root;
    std::string m_Tests;
    std::vector<std::string> m_Group;
    std::vector<LayeringTarget> m_Targets;
};
