/*
 * Holds the static event lists of the text engine and one raise function for each. The class
 * constructor creates the lists together; a raise fetches them through the accessor, which
 * initialises the class first, and hands its arguments to the matching list. Three places must
 * agree for an event: the list class chosen in the constructor, the arguments of its raise
 * function and the type names in the table at the end.
 */
#include "Typeset/EventManager.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

namespace
{
// Short name for the statics, used by the constructor and by the field macro below.
typedef Typeset_Typeset_EventManager_StaticFields Events;

// Runs as the class constructor and fills the statics, so that a raise finds a list even when
// nothing has subscribed yet.
void Cctor()
{
    Events* events = VO2ROD_STATICS(Typeset_Typeset_EventManager);
    // The class given to TextEventList_New fixes the argument types of the event. This one carries
    // two objects, as RaiseDistanceFieldEvent passes them.
    events->distanceFieldEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Object_Object));
    // A flag and an object: the shape shared by the material, font, sprite asset, text and canvas
    // text events. They use the same class but separate lists, so a listener on one does not hear
    // the others.
    events->materialPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    events->fontPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    events->spriteAssetPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    events->textPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    // The one event with three arguments, and so the one that uses this class.
    events->dragAndDropMaterialEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Object_Object_Object));
    events->textStylePropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean));
    events->colorGradientPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Object));
    // Events without arguments only tell that something happened; a listener has to look up the
    // new state itself.
    events->settingsPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Void));
    events->resourceLoadEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Void));
    events->canvasTextPropertyEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Boolean_Object));
    events->preRenderObjectEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Void));
    events->textChangedEvent = TextEventList_New(VO2ROD_CLASS(Typeset_TextEventList_Object));
}
} // namespace

// The raise functions go through here and do not touch the statics directly. Initialising the
// class first makes sure Cctor has created the lists; reading the statics without it could yield
// null lists on first use.
Typeset_Typeset_EventManager_StaticFields* Typeset_EventManager_Events()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_Typeset_EventManager));
    return VO2ROD_STATICS(Typeset_Typeset_EventManager);
}

void Typeset_EventManager_RaiseDistanceFieldEvent(ScriptingObject* sender, ScriptingObject* arguments)
{
    TextEventList_Raise(Typeset_EventManager_Events()->distanceFieldEvent, sender, arguments);
}

// The flag comes first and the object second, in the order of the list's type arguments. C++
// converts a pointer to bool silently, so swapping or misplacing arguments at a call may still
// compile for the flag.
void Typeset_EventManager_RaiseMaterialPropertyChanged(bool isChanged, ScriptingObject* material)
{
    TextEventList_Raise(Typeset_EventManager_Events()->materialPropertyEvent, isChanged, material);
}

void Typeset_EventManager_RaiseFontPropertyChanged(bool isChanged, ScriptingObject* font)
{
    TextEventList_Raise(Typeset_EventManager_Events()->fontPropertyEvent, isChanged, font);
}

void Typeset_EventManager_RaiseSpriteAssetPropertyChanged(bool isChanged, ScriptingObject* spriteAsset)
{
    TextEventList_Raise(Typeset_EventManager_Events()->spriteAssetPropertyEvent, isChanged, spriteAsset);
}

void Typeset_EventManager_RaiseTextPropertyChanged(bool isChanged, ScriptingObject* text)
{
    TextEventList_Raise(Typeset_EventManager_Events()->textPropertyEvent, isChanged, text);
}

// The order target, current, dropped is what listeners receive. The three share one type, so the
// compiler would not notice if two were exchanged.
void Typeset_EventManager_RaiseDragAndDropMaterial(ScriptingObject* target, ScriptingObject* current,
                                                   ScriptingObject* dropped)
{
    TextEventList_Raise(Typeset_EventManager_Events()->dragAndDropMaterialEvent, target, current, dropped);
}

// Carries the flag alone, so listeners are not told which style changed.
void Typeset_EventManager_RaiseTextStylePropertyChanged(bool isChanged)
{
    TextEventList_Raise(Typeset_EventManager_Events()->textStylePropertyEvent, isChanged);
}

// Passes the gradient without a flag, unlike the other asset events.
void Typeset_EventManager_RaiseColorGradientPropertyChanged(ScriptingObject* gradient)
{
    TextEventList_Raise(Typeset_EventManager_Events()->colorGradientPropertyEvent, gradient);
}

void Typeset_EventManager_RaiseSettingsPropertyChanged()
{
    TextEventList_Raise(Typeset_EventManager_Events()->settingsPropertyEvent);
}

void Typeset_EventManager_RaiseResourceLoaded()
{
    TextEventList_Raise(Typeset_EventManager_Events()->resourceLoadEvent);
}

// Uses a list of its own: a listener on textPropertyEvent is not reached from here, and the
// reverse.
void Typeset_EventManager_RaiseCanvasTextPropertyChanged(bool isChanged, ScriptingObject* text)
{
    TextEventList_Raise(Typeset_EventManager_Events()->canvasTextPropertyEvent, isChanged, text);
}

void Typeset_EventManager_RaisePreRenderObject()
{
    TextEventList_Raise(Typeset_EventManager_Events()->preRenderObjectEvent);
}

// Passes the text object itself, so a listener that serves one text can compare it with its own
// and ignore the rest.
void Typeset_EventManager_RaiseTextChanged(ScriptingObject* text)
{
    TextEventList_Raise(Typeset_EventManager_Events()->textChangedEvent, text);
}

// Adjacent string literals are joined, so "Typeset." and "TextEventList" become
// "Typeset.TextEventList". The type argument must therefore be a literal. The field is init-only
// because listeners are added to the list, while the list itself stays in place.
#define VUZ_EVENT_FIELD(name, type) \
    VO2ROD_STATIC_FIELD(Events, name, "Typeset." type, kFieldAttrPublic | kFieldAttrStatic | kFieldAttrInitOnly)
// Fixes what the raise operations have in common, a void result and public static access, which
// leaves the name, the function and the parameter types to each entry.
#define VUZ_EVENT_RAISE(name, function, parameters) \
    VO2ROD_METHOD(name, function, "System.Void", parameters, kMethodAttrPublic | kMethodAttrStatic)

// Abstract together with sealed is how a C# static class appears in metadata: it can be neither
// instantiated nor derived from.
VO2ROD_CLASS_BEGIN(Typeset_Typeset_EventManager, VUZ_TYPESET_IMAGE, "Typeset", "Typeset_EventManager",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VUZ_EVENT_FIELD(distanceFieldEvent, "TextEventList`2<System.Object,System.Object>");
    VUZ_EVENT_FIELD(materialPropertyEvent, "TextEventList`2<System.Boolean,System.Object>");
    VUZ_EVENT_FIELD(fontPropertyEvent, "TextEventList`2<System.Boolean,System.Object>");
    VUZ_EVENT_FIELD(spriteAssetPropertyEvent, "TextEventList`2<System.Boolean,System.Object>");
    VUZ_EVENT_FIELD(textPropertyEvent, "TextEventList`2<System.Boolean,System.Object>");
    VUZ_EVENT_FIELD(dragAndDropMaterialEvent, "TextEventList`3<System.Object,System.Object,System.Object>");
    VUZ_EVENT_FIELD(textStylePropertyEvent, "TextEventList`1<System.Boolean>");
    VUZ_EVENT_FIELD(colorGradientPropertyEvent, "TextEventList`1<System.Object>");
    // Without arguments the list is the plain, non-generic type, so the name has no digit and no
    // brackets.
    VUZ_EVENT_FIELD(settingsPropertyEvent, "TextEventList");
    VUZ_EVENT_FIELD(resourceLoadEvent, "TextEventList");
    VUZ_EVENT_FIELD(canvasTextPropertyEvent, "TextEventList`2<System.Boolean,System.Object>");
    VUZ_EVENT_FIELD(preRenderObjectEvent, "TextEventList");
    VUZ_EVENT_FIELD(textChangedEvent, "TextEventList`1<System.Object>");
    // Without this registration, initialising the class would leave the lists unset.
    builder.ClassConstructor(&Cctor);
    // The parameter types are written in the order of the C++ function's parameters, separated by
    // commas without spaces.
    VUZ_EVENT_RAISE("RaiseDistanceFieldEvent", Typeset_EventManager_RaiseDistanceFieldEvent, "System.Object,System.Object");
    VUZ_EVENT_RAISE("RaiseMaterialPropertyChanged", Typeset_EventManager_RaiseMaterialPropertyChanged,
                    "System.Boolean,System.Object");
    VUZ_EVENT_RAISE("RaiseFontPropertyChanged", Typeset_EventManager_RaiseFontPropertyChanged,
                    "System.Boolean,System.Object");
    VUZ_EVENT_RAISE("RaiseSpriteAssetPropertyChanged", Typeset_EventManager_RaiseSpriteAssetPropertyChanged,
                    "System.Boolean,System.Object");
    VUZ_EVENT_RAISE("RaiseTextPropertyChanged", Typeset_EventManager_RaiseTextPropertyChanged,
                    "System.Boolean,System.Object");
    VUZ_EVENT_RAISE("RaiseDragAndDropMaterial", Typeset_EventManager_RaiseDragAndDropMaterial,
                    "System.Object,System.Object,System.Object");
    VUZ_EVENT_RAISE("RaiseTextStylePropertyChanged", Typeset_EventManager_RaiseTextStylePropertyChanged,
                    "System.Boolean");
    VUZ_EVENT_RAISE("RaiseColorGradientPropertyChanged", Typeset_EventManager_RaiseColorGradientPropertyChanged,
                    "System.Object");
    VUZ_EVENT_RAISE("RaiseSettingsPropertyChanged", Typeset_EventManager_RaiseSettingsPropertyChanged, "");
    VUZ_EVENT_RAISE("RaiseResourceLoaded", Typeset_EventManager_RaiseResourceLoaded, "");
    VUZ_EVENT_RAISE("RaiseCanvasTextPropertyChanged", Typeset_EventManager_RaiseCanvasTextPropertyChanged,
                    "System.Boolean,System.Object");
    VUZ_EVENT_RAISE("RaisePreRenderObject", Typeset_EventManager_RaisePreRenderObject, "");
    VUZ_EVENT_RAISE("RaiseTextChanged", Typeset_EventManager_RaiseTextChanged, "System.Object");
VO2ROD_CLASS_END()
#undef VUZ_EVENT_RAISE
#undef VUZ_EVENT_FIELD
