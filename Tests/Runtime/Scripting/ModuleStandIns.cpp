/*
 * Fills the runtime with placeholder classes for the rows of the scripting class tables that no
 * library in the binary provides. The tables are expanded into kModules, RegisterStandIns turns
 * their rows into class definitions, and the runtime later calls DescribeStandIn for the methods
 * of a class. StandInMethod objects record replacements for single methods, which DescribeStandIn
 * picks up, so they must exist before the classes are described. Registration has to happen before
 * the registry is linked. Two scoped helpers change methods of the real core module and undo this
 * in their destructors.
 */
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

namespace
{
struct StandInRow
{
    const char* namespaze;
    const char* classPath;
    const char* method; // null for a class row
};

// The tables are included as plain row initialisers: member and kind are dropped, and a method row
// repeats its class, so a class can come from a method row alone.
#define SCRIPTING_CLASS(member, kind, namespaze, klass) {namespaze, klass, nullptr},
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) {namespaze, klass, method},
const StandInRow kCoreRows[] = {
#include "Runtime/Scripting/CoreScriptingClasses.inc"
};
const StandInRow kAudioRows[] = {
#include "Runtime/Scripting/AudioScriptingClasses.inc"
};
const StandInRow kUIRows[] = {
#include "Runtime/Scripting/UIScriptingClasses.inc"
};
const StandInRow kIMGUIRows[] = {
#include "Runtime/Scripting/IMGUIScriptingClasses.inc"
};
const StandInRow kPhysicsRows[] = {
#include "Runtime/Scripting/PhysicsScriptingClasses.inc"
};
const StandInRow kTextRenderingRows[] = {
#include "Runtime/Scripting/TextRenderingScriptingClasses.inc"
};
const StandInRow kVuruzWebRequestRows[] = {
#include "Runtime/Scripting/VuruzWebRequestScriptingClasses.inc"
};
const StandInRow kGameCenterRows[] = {
#include "Runtime/Scripting/GameCenterScriptingClasses.inc"
};
const StandInRow kPhysics2DRows[] = {
#include "Runtime/Scripting/Physics2DScriptingClasses.inc"
};
const StandInRow kVuruzAnalyticsRows[] = {
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.inc"
};
const StandInRow kAnimationRows[] = {
#include "Runtime/Scripting/AnimationScriptingClasses.inc"
};
const StandInRow kXRRows[] = {
#include "Runtime/Scripting/XRScriptingClasses.inc"
};
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD

struct StandInModule
{
    const char* module;
    const char* assembly;
    const StandInRow* rows;
    size_t rowCount;
};

// The module name is used as text and to build the array name: Audio gives "Audio" and kAudioRows.
// A table entry without a matching array above does not compile.
#define SCRIPTING_CLASS_TABLE(module, assembly, visibility)                                                            \
    {#module, assembly, k##module##Rows, sizeof(k##module##Rows) / sizeof(StandInRow)},
const StandInModule kModules[] = {
#include "Runtime/Scripting/ScriptingClassTables.inc"
};
#undef SCRIPTING_CLASS_TABLE

// Core classes go into an image of their own because the real core module is also loaded; other
// modules use their assembly name directly.
const char* ImageOf(const StandInModule& module)
{
    return std::strcmp(module.module, "Core") == 0 ? VUZ_CORE_COMPLETION_IMAGE : module.assembly;
}

// The definition points into simpleName, and its address is the key in GetClassesByDefinition. An
// instance must therefore stay where it was created, with its name unchanged; instances are
// allocated once and never deleted.
struct StandInClass
{
    ScriptingClassDefinition definition;
    const char* module;
    std::string path;
    std::string simpleName;
    const StandInClass* outer;
    std::vector<const char*> methods;
};

struct Override
{
    std::string module;
    std::string classPath;
    std::string method;
    StandInMethodAdder add;
};

// A static inside a function is built on first use, so a StandInMethod constructed during another
// file's static initialisation finds the list ready.
std::vector<Override>& GetOverrides()
{
    static std::vector<Override> s_Overrides;
    return s_Overrides;
}

std::map<const ScriptingClassDefinition*, const StandInClass*>& GetClassesByDefinition()
{
    static std::map<const ScriptingClassDefinition*, const StandInClass*> s_Classes;
    return s_Classes;
}

void DoNothing() {}

void DescribeStandIn(ClassBuilder& builder)
{
    const StandInClass& standIn = *GetClassesByDefinition().at(&builder.m_Definition);
    if (standIn.outer != nullptr)
        builder.DeclaringType(&standIn.outer->definition);
    // A backtick in the name marks a generic class, as in Name`1.
    if (standIn.simpleName.find('`') != std::string::npos)
        builder.GenericDefinition();
    for (const char* method : standIn.methods)
    {
        StandInMethodAdder add = nullptr;
        for (const Override& o : GetOverrides())
        {
            if (o.module == standIn.module && o.classPath == standIn.path && o.method == method)
                add = o.add;
        }
        if (add != nullptr)
            add(builder);
        else
            VO2ROD_METHOD(method, DoNothing, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    }
}

// One class per path of one module; outer classes of nested paths first.
StandInClass* GetOrAddClass(std::map<std::string, StandInClass*>& classes, const StandInModule& module,
                            const char* namespaze, const std::string& path)
{
    const std::string key = std::string(namespaze) + "." + path;
    auto found = classes.find(key);
    if (found != classes.end())
        return found->second;
    const size_t slash = path.rfind('/');
    // Recursion creates missing outer classes first: A/B/C asks for A/B, which asks for A. The
    // outer pointer is thus valid before the nested definition is built.
    const StandInClass* outer =
        slash == std::string::npos ? nullptr : GetOrAddClass(classes, module, namespaze, path.substr(0, slash));
    StandInClass* standIn = new StandInClass();
    standIn->module = module.module;
    standIn->path = path;
    standIn->simpleName = slash == std::string::npos ? path : path.substr(slash + 1);
    standIn->outer = outer;
    standIn->definition = {ImageOf(module),
                           outer != nullptr ? "" : namespaze,
                           standIn->simpleName.c_str(),
                           VO2ROD_DEF(System_Object),
                           outer != nullptr ? static_cast<uint32_t>(kTypeAttrNestedPublic)
                                            : static_cast<uint32_t>(kTypeAttrPublic),
                           0u,
                           static_cast<uint32_t>(sizeof(ScriptingObject)),
                           &DescribeStandIn,
                           nullptr,
                           nullptr};
    classes[key] = standIn;
    return standIn;
}

// Top-level classes that some library of the binary compiles in already ("Namespace.Name"): the
// stand-ins leave them out, so that no full name exists twice.
std::set<std::string> CompiledInClassNames()
{
    std::set<std::string> names;
    for (const ScriptingClassDefinition* d = GetFirstClassDefinition(); d != nullptr; d = d->next)
    {
        if (d->namespaze[0] != '\0')
            names.insert(std::string(d->namespaze) + "." + d->name);
    }
    return names;
}

// Leaves out just this one method; its class is still created by the caller.
bool IsOmitted(const StandInModule& module, const StandInRow& row)
{
    return std::strcmp(module.module, "Core") == 0 && row.method != nullptr &&
           std::strcmp(row.namespaze, VUZ_OMITTED_CORE_NAMESPACE) == 0 &&
           std::strcmp(row.classPath, VUZ_OMITTED_CORE_CLASS) == 0 &&
           std::strcmp(row.method, VUZ_OMITTED_CORE_METHOD) == 0;
}

void RegisterStandIns()
{
    const std::set<std::string> compiledIn = CompiledInClassNames();
    // Static, so that the registrars live on after this function returns.
    static std::vector<std::unique_ptr<ClassRegistrar>> s_Registrars;
    for (const StandInModule& module : kModules)
    {
        std::map<std::string, StandInClass*> classes;
        for (size_t i = 0; i < module.rowCount; ++i)
        {
            const StandInRow& row = module.rows[i];
            const std::string path = row.classPath;
            const std::string top = path.substr(0, path.find('/'));
            if (compiledIn.count(std::string(row.namespaze) + "." + top) != 0)
                continue;
            StandInClass* standIn = GetOrAddClass(classes, module, row.namespaze, path);
            if (row.method != nullptr && !IsOmitted(module, row))
                standIn->methods.push_back(row.method);
        }
        for (auto& entry : classes)
        {
            // Entered before the registrar is made, so the lookup in DescribeStandIn succeeds
            // whenever the callback comes.
            GetClassesByDefinition()[&entry.second->definition] = entry.second;
            s_Registrars.push_back(std::make_unique<ClassRegistrar>(entry.second->definition));
        }
    }
}

// Runs once every static initialiser is done (so every compiled-in class is known) and before any
// test can start the runtime, which describes the classes.
class StandInEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // A repeated run may set the environment up again; the classes exist by then.
        static bool s_Registered = false;
        if (s_Registered)
            return;
        // On failure this returns at once, with nothing registered and the flag still false.
        ASSERT_FALSE(ClassRegistry::Get().IsLinked()) << "the runtime started before the stand-ins registered";
        RegisterStandIns();
        s_Registered = true;
    }
};
// Added during static initialisation, which is before the tests are run; gtest takes ownership of
// the environment and deletes it.
testing::Environment* const s_StandInEnvironment = testing::AddGlobalTestEnvironment(new StandInEnvironment);
} // namespace

StandInMethod::StandInMethod(const char* module, const char* classPath, const char* method, StandInMethodAdder add)
{
    GetOverrides().push_back({module, classPath, method, add});
}

// names and types are parallel lists, so the two must be extended together. The real core module
// and the completion image are put in by hand, which is why the loop skips Core.
StandInAssemblyList GetStandInAssemblyList()
{
    StandInAssemblyList list;
    list.names.push_back("VuruzEngine.CoreModule.dll");
    list.types.push_back(0);
    list.names.push_back(VUZ_CORE_COMPLETION_IMAGE);
    list.types.push_back(2);
    for (const StandInModule& module : kModules)
    {
        if (std::strcmp(module.module, "Core") == 0)
            continue;
        list.names.push_back(module.assembly);
        list.types.push_back(0);
    }
    return list;
}

CoreStandInsInPlace::CoreStandInsInPlace()
{
    const ScriptingImage* core = ClassRegistry::Get().FindImage("VuruzEngine.CoreModule.dll");
    if (core == nullptr)
        return;
    for (const Override& o : GetOverrides())
    {
        if (o.module != "Core" || o.classPath.find('/') != std::string::npos)
            continue;
        const char* namespaze = nullptr;
        for (const StandInRow& row : kCoreRows)
            if (o.classPath == row.classPath)
                namespaze = row.namespaze;
        ScriptingClass* real =
            namespaze == nullptr ? nullptr : const_cast<ScriptingClass*>(scripting_class_from_name(core, namespaze, o.classPath.c_str()));
        // Only a class of the core module's own has no stand-in class to carry the method.
        if (real == nullptr || scripting_class_get_image(real) != core)
            continue;
        // The stand-in's body and invoker, as its adder lists them.
        ScriptingClassDefinition scratch = {};
        // The scratch definition is never registered; it only lets the adder run so that its entry
        // can be read back. The adder must add at least one method, and the last one is used.
        ClassBuilder builder(scratch);
        o.add(builder);
        const ClassBuilder::MethodEntry& standIn = builder.m_Methods.back();
        const std::string parameters = standIn.parameterTypeNames;
        // Picks the overload by the number of parameters, counted from the commas: an empty list
        // gives 0, and "System.Int32,System.String" has one comma and gives 2.
        const int count = parameters.empty() ? 0 : 1 + static_cast<int>(std::count(parameters.begin(), parameters.end(), ','));
        ScriptingMethod* own = const_cast<ScriptingMethod*>(scripting_class_get_method_from_name(real, o.method.c_str(), count));
        if (own == nullptr)
            continue;
        // The old pointers must be saved before the next two lines overwrite them. The method
        // pointer is kept too, so the method has to outlive this object.
        m_Saved.push_back({own, own->nativeFunction, reinterpret_cast<void*>(own->invoker)});
        own->nativeFunction = standIn.nativeFunction;
        own->invoker = standIn.invoker;
    }
}

CoreStandInsInPlace::~CoreStandInsInPlace()
{
    for (const Saved& saved : m_Saved)
    {
        ScriptingMethod* method = static_cast<ScriptingMethod*>(saved.method);
        method->nativeFunction = saved.nativeFunction;
        method->invoker = reinterpret_cast<ScriptingInvoker>(saved.invoker);
    }
}

OmittedCoreMethodHidden::OmittedCoreMethodHidden()
{
    const ScriptingImage* core = ClassRegistry::Get().FindImage("VuruzEngine.CoreModule.dll");
    ScriptingClassPtr klass =
        core != nullptr ? scripting_class_from_name(core, VUZ_OMITTED_CORE_NAMESPACE, VUZ_OMITTED_CORE_CLASS) : nullptr;
    ScriptingMethod* method =
        klass != nullptr
            ? const_cast<ScriptingMethod*>(scripting_class_get_method_from_name(klass, VUZ_OMITTED_CORE_METHOD, -1))
            : nullptr;
    if (method == nullptr)
        return;
    // The method stays in its class; only its name pointer is swapped, and the old one is kept for
    // the destructor. If the method was not found, this is not reached and nothing changes.
    m_Method = method;
    m_Name = method->name;
    method->name = "";
}

OmittedCoreMethodHidden::~OmittedCoreMethodHidden()
{
    if (m_Method != nullptr)
        static_cast<ScriptingMethod*>(m_Method)->name = m_Name;
}
