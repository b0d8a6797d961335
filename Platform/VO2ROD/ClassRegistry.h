#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct ScriptingClass;
struct ScriptingImage;
struct ScriptingType;

// Owns every class record and image. Link builds them once from the compiled-in definitions; after
// that the records never move and are only read, except for array classes made on demand.
class ClassRegistry
{
public:
    static ClassRegistry& Get();

    // Builds the records; false with a reason when a definition names a type that does not exist.
    // Later calls return the first result.
    bool Link(std::string& error);
    bool IsLinked() const { return m_Linked; }

    // Static field storage comes from the collector, so it waits for the collector's start-up.
    void AllocateStaticStorage();

    const std::vector<ScriptingImage*>& GetImages() const { return m_Images; }
    ScriptingImage* FindImage(const char* fileName) const;
    ScriptingImage* GetCorlib() const { return m_Corlib; }
    // The compiled-in classes, without the array classes made on demand.
    const std::vector<ScriptingClass*>& GetClasses() const { return m_Classes; }
    ScriptingClass* FindClass(const ScriptingImage* image, const char* namespaze, const char* name) const;
    // "NS.Outer/Inner"; the core library is searched first, then the images in registration order.
    ScriptingClass* FindClassByFullName(const std::string& fullName) const;
    // A parameter or field type text: a full name, optionally "out " before it, "&" or "[]" after it.
    // "!0", "!1" ... name the generic arguments of the owner, a generic instance; "!!0" ... those of
    // a generic method instance. Without arguments to take they name type parameter placeholders.
    const ScriptingType* ParseType(const std::string& text, const ScriptingClass* owner = nullptr,
                                   const std::vector<ScriptingClass*>* methodArguments = nullptr) const;
    ScriptingClass* GetArrayClass(ScriptingClass* elementClass, uint32_t rank);
    // The placeholder for a generic class's (or, with method set, a generic method's) type parameter.
    ScriptingClass* GetGenericParameterClass(bool method, uint32_t position);

private:
    struct ImageKeyHash
    {
        size_t operator()(const std::pair<const ScriptingImage*, std::string_view>& key) const
        {
            return std::hash<std::string_view>()(key.second) ^ std::hash<const ScriptingImage*>()(key.first);
        }
    };

    ClassRegistry() = default;
    bool LinkAll(std::string& error);
    // A compiled-in record's place in m_Classes, else kNoRecord (array classes, type parameters).
    static constexpr size_t kNoRecord = ~size_t(0);
    size_t RecordIndex(const ScriptingClass* klass) const;
    void BuildMethodTable(ScriptingClass* klass, std::vector<char>& done);
    bool ComputeHasReferences(ScriptingClass* klass, std::vector<int>& state);
    ScriptingClass* FindClassByName(std::string_view fullName) const;
    void AddNameKey(const ScriptingImage* image, std::string_view namespaze, std::string_view path, ScriptingClass* klass);
    const ScriptingType* ParseTypeText(std::string_view text, const ScriptingClass* owner,
                                       const std::vector<ScriptingClass*>* methodArguments) const;

    void ComputeChecksums();
    void RefreshArrayClasses();

    bool m_Linked = false;
    bool m_LinkAttempted = false;
    std::string m_LinkError;
    std::vector<ScriptingImage*> m_Images;
    std::vector<ScriptingClass*> m_Classes;
    ScriptingImage* m_Corlib = nullptr;
    // Image-local "namespace\0name" keys, viewing the texts kept in m_NameKeys: blocks filled only up to
    // their reserve (and a deque never moves them), so the texts never move.
    std::deque<std::string> m_NameKeys;
    std::unordered_map<std::pair<const ScriptingImage*, std::string_view>, ScriptingClass*, ImageKeyHash> m_ByName;
    // Full names; a core library class wins over a same-named one elsewhere. The keys view the
    // records' own full names.
    std::unordered_map<std::string_view, ScriptingClass*> m_ByFullName;
    std::map<std::pair<ScriptingClass*, uint32_t>, ScriptingClass*> m_ArrayClasses;
    std::mutex m_ArrayClassesMutex;
    std::map<std::pair<bool, uint32_t>, ScriptingClass*> m_GenericParameters;
    std::mutex m_GenericParametersMutex;
};

extern const char* const kCorlibImageName;
