#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ClassBuilder;

// Stand-in managed modules for the module class tables, registered before the first test from the
// same row lists the tables are built from: every class the lists name, under its module's image,
// with every method the lists name (static, no parameters, doing nothing) unless a test supplies the
// method itself. One required Core method is left out.
//
// The Core classes go into a completion image: the test manager lists the core stand-in module first
// and this image after it with a fall-back type bit, so the first-assembly fall-back of the class
// look-up finds here whatever the core stand-in module lacks.
#define VUZ_CORE_COMPLETION_IMAGE "VuruzTablesTests.CoreModule.dll"

// The Core row that no stand-in has: its class exists, the method does not.
#define VUZ_OMITTED_CORE_NAMESPACE "VuruzEngine.Profiling.Memory.Experimental"
#define VUZ_OMITTED_CORE_CLASS "MemoryProfiler"
#define VUZ_OMITTED_CORE_METHOD "PrepareMetadata"

// Adds a method in place of a dummy, by module table name ("Core", "IMGUI", ...), class path and
// method name. Register at static initialisation: classes are described when the runtime starts.
typedef void (*StandInMethodAdder)(ClassBuilder& builder);
class StandInMethod
{
public:
    StandInMethod(const char* module, const char* classPath, const char* method, StandInMethodAdder add);
};
// At namespace scope of a test file that includes Platform/VO2ROD/ClassDefinition.h: the method of that
// name is the function, with the runtime types and flags given.
#define VUZ_STAND_IN_METHOD(module, classPath, name, function, returnType, parameterTypes, flags)                      \
    void AddStandIn_##function(ClassBuilder& builder)                                                                  \
    {                                                                                                                  \
        VO2ROD_METHOD(name, function, returnType, parameterTypes, flags);                                              \
    }                                                                                                                  \
    const StandInMethod s_StandIn_##function(module, classPath, name, &AddStandIn_##function)

// While it lives, a Core stand-in method whose class the core module itself now has runs in place of
// that class's own method of the same name and parameter count, so that the engine's look-up still
// reaches the test's body. The methods are restored when it ends.
class CoreStandInsInPlace
{
public:
    CoreStandInsInPlace();
    ~CoreStandInsInPlace();
    CoreStandInsInPlace(const CoreStandInsInPlace&) = delete;
    CoreStandInsInPlace& operator=(const CoreStandInsInPlace&) = delete;

private:
    struct Saved
    {
        void* method;
        void* nativeFunction;
        void* invoker;
    };
    std::vector<Saved> m_Saved;
};

// While it lives, the core module's own method of the omitted row, when the module has one, answers to
// no name, so that the row stays unresolved as the tests expect.
class OmittedCoreMethodHidden
{
public:
    OmittedCoreMethodHidden();
    ~OmittedCoreMethodHidden();
    OmittedCoreMethodHidden(const OmittedCoreMethodHidden&) = delete;
    OmittedCoreMethodHidden& operator=(const OmittedCoreMethodHidden&) = delete;

private:
    void* m_Method = nullptr;
    const char* m_Name = nullptr;
};

// The assembly list and type bits of a manager that loads the core stand-in module first, then the
// completion image and the other eleven module images.
struct StandInAssemblyList
{
    std::vector<std::string> names;
    std::vector<int32_t> types;
};
StandInAssemblyList GetStandInAssemblyList();
