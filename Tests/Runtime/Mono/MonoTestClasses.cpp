/*
 * Registers managed classes in four differently written image names, "A/b/Foo.dll", "Foo.dll",
 * "Bar.dll" and "dir.v2/Plain", so that image names with and without folders or a file ending are
 * in use. A struct gives the instance layout, and the class block of the same name registers its
 * image, namespace, parent and flags.
 */
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Images with names as a project's assembly list may give them, and behaviours with attributes.
namespace
{
struct MonoTests_InNested
{
    ScriptingObject header;
};
struct MonoTests_InFoo
{
    ScriptingObject header;
};
struct MonoTests_InBar
{
    ScriptingObject header;
};
struct MonoTests_InPlain
{
    ScriptingObject header;
};
struct MonoTests_Single
{
    VuruzEngine_MonoBehaviour base;
};
// Starts with the parent's layout, so a pointer to a child is also valid as one to Single.
struct MonoTests_SingleChild
{
    MonoTests_Single base;
};
struct MonoTests_Free
{
    VuruzEngine_MonoBehaviour base;
};
} // namespace

VO2ROD_CLASS_BEGIN(MonoTests_InNested, "A/b/Foo.dll", "MonoTests", "InNested", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(MonoTests_InFoo, "Foo.dll", "MonoTests", "InFoo", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(MonoTests_InBar, "Bar.dll", "MonoTests", "InBar", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(MonoTests_InPlain, "dir.v2/Plain", "MonoTests", "InPlain", VO2ROD_DEF(System_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(MonoTests_Single, "Bar.dll", "MonoTests", "Single", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    builder.Attribute("VuruzEngine.DisallowMultipleInclusion");
// SingleChild declares no attribute itself; it has one solely through its parent.
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(MonoTests_SingleChild, "Bar.dll", "MonoTests", "SingleChild", VO2ROD_DEF(MonoTests_Single),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
VO2ROD_CLASS_BEGIN(MonoTests_Free, "Bar.dll", "MonoTests", "Free", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_CLASS_END()
