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
    // Folders whose targets stand below the engine: their files include nothing of another folder of
    // the project but the core folders (and, for a managed image, the managed API's folders).
    const std::vector<std::string>& Below() const { return m_Below; }
    const std::vector<std::string>& Core() const { return m_Core; }
    const std::vector<std::string>& ManagedApi() const { return m_ManagedApi; }
    // Targets that are managed images: code of the managed side, written against the managed API.
    const std::vector<std::string>& Managed() const { return m_Managed; }
    const std::vector<LayeringTarget>& Targets() const { return m_Targets; }
    const LayeringTarget* Find(const std::string& name) const;

private:
    std::string m_Root;
    std::string m_Tests;
    std::vector<std::string> m_Group;
    std::vector<std::string> m_Below;
    std::vector<std::string> m_Core;
    std::vector<std::string> m_ManagedApi;
    std::vector<std::string> m_Managed;
    std::vector<LayeringTarget> m_Targets;
};
