/*
 * Turns the chain of compiled-in class definitions into linked ScriptingClass records and answers
 * look-ups of images, classes and type texts. Static initialisers push definitions onto one chain;
 * Link then runs LinkAll once, which makes the records, runs the describe functions, sets full
 * names, resolves type texts and builds method tables, reference flags and checksums, in an order
 * the later steps depend on. Compiled-in records share one block, so a record's address yields its
 * index. Array and generic parameter classes are made on demand, under mutexes of their own.
 * AllocateStaticStorage needs the sizes that linking has set.
 */
#include "Platform/VO2ROD/ClassRegistry.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <gc/gc.h>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/Utilities/CRC32.h"

// LinkAll compares image names with this text to set m_Corlib, so it has to match the image name
// in the definitions letter for letter.
const char* const kCorlibImageName = "mscorlib.dll";

// A constant initialiser sets this before any constructor runs, so registrars in other source
// files can push onto the chain whatever order they are started in.
static ScriptingClassDefinition* s_FirstDefinition = nullptr;

ClassRegistrar::ClassRegistrar(ScriptingClassDefinition& definition)
{
    // Pushing at the front needs no allocation but turns the order round: registering A, B, C
    // leaves the chain C, B, A, which LinkAll reverses again.
    definition.next = s_FirstDefinition;
    s_FirstDefinition = &definition;
}

ScriptingClassDefinition* GetFirstClassDefinition()
{
    return s_FirstDefinition;
}

// The local static is initialised on the first call, and the language guarantees that this happens
// once even when several threads arrive together.
ClassRegistry& ClassRegistry::Get()
{
    // Never destroyed: threads still running at process exit may use it.
    static ClassRegistry& registry = *new ClassRegistry();
    return registry;
}

static std::string AssemblyNameOf(const std::string& fileName)
{
    // Only the last dot counts: "mscorlib.dll" gives "mscorlib" and "A.B.dll" gives "A.B". A name
    // without a dot is returned whole.
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The items of a comma-separated list, as views into the text; start-up splits thousands of them,
// into one list reused by the caller so that splitting does not allocate.
static const std::vector<std::string_view>& SplitList(const char* text, std::vector<std::string_view>& items)
{
    // The result is the caller's own list, so the next call with the same list overwrites it. A
    // null text gives an empty list.
    items.clear();
    if (text == nullptr)
        return items;
    // Generic arguments keep their own commas: split only at depth 0.
    const char* start = text;
    // "A<B,C>,D" gives "A<B,C>" and "D", because the first comma is met at depth 1. In "A[,],B"
    // the brackets guard the rank comma in the same way.
    int depth = 0;
    const char* p = text;
    for (; *p != '\0'; ++p)
    {
        if (*p == '<' || *p == '[')
            ++depth;
        else if (*p == '>' || *p == ']')
            --depth;
        if (*p == ',' && depth == 0)
        {
            items.emplace_back(start, static_cast<size_t>(p - start));
            start = p + 1;
        }
    }
    // The last item has no comma after it and is added here. An empty text adds nothing, while
    // "A," still gives a second, empty item.
    if (p != start || !items.empty())
        items.emplace_back(start, static_cast<size_t>(p - start));
    return items;
}

// "Interface.Full.Name.Method", an explicit implementation's name, compared without building it.
static bool IsExplicitImplementationName(const char* name, const std::string& interfaceName, const char* methodName)
{
    const size_t length = interfaceName.size();
    // Reading name[length] is valid only after the prefix has matched, since that proves the name
    // has at least that many characters. For the interface "N.IRun" and the method "Go",
    // "N.IRun.Go" matches: 6 characters, the dot, then "Go".
    return std::strncmp(name, interfaceName.c_str(), length) == 0 && name[length] == '.' &&
           std::strcmp(name + length + 1, methodName) == 0;
}

static ScriptingTypeKind ByvalKindOf(const ScriptingClass* klass, uint8_t primitiveKind)
{
    // The order of the tests matters. A primitive is a value type too and has to be caught first,
    // and an inflated struct must answer as a generic instance before the value type test is
    // reached.
    if (primitiveKind != 0)
        return static_cast<ScriptingTypeKind>(primitiveKind);
    // Definitions are compared by address, which works before any full name has been set.
    if (klass->definition == VO2ROD_DEF(System_String))
        return kTypeKindString;
    if (klass->definition == VO2ROD_DEF(System_Object))
        return kTypeKindObject;
    if ((klass->kind & kClassKindInflated) != 0)
        return kTypeKindGenericInst;
    return klass->IsValueType() ? kTypeKindValueType : kTypeKindClass;
}

// The three type records live inside the class record, so their addresses serve as identities:
// signatures are compared by these pointers. A class record must therefore not be copied or moved
// once its types are in use.
static void InitTypes(ScriptingClass* klass, ScriptingTypeKind kind)
{
    klass->byvalType = {klass, kind, false, 0};
    klass->byrefType = {klass, kind, true, 0};
    // An out parameter is a by-reference type with the out attribute added. Having a record of its
    // own keeps it distinct from byrefType when signatures are compared.
    klass->outType = {klass, kind, true, kParamAttrOut};
}

namespace
{
// What the passes after the describe calls read of one class: the builder's single values, and where
// its members lie in the lists every describe call appends to.
struct DescribedClass
{
    const ScriptingClassDefinition* declaringType;
    void (*classConstructor)();
    const char* genericDefinitionName;
    const char* genericArgumentNames;
    const char* enumUnderlying;
    uint32_t staticFieldsSize;
    uint8_t primitiveKind;
    bool genericDefinition;
    // Each pair is a range in DescribedMembers: the class's fields are those from firstField up
    // to, but not including, firstField + fieldCount. Indices are kept instead of pointers because
    // the lists still grow while later classes are described.
    size_t firstField, fieldCount;
    size_t firstMethod, methodCount;
    size_t firstInterface, interfaceCount;
    size_t firstAttribute, attributeCount;
};

// Every class's describe lists, one after another. A builder of its own per class would grow a dozen
// small vectors each time: thousands of allocations that start-up pays for and frees again.
struct DescribedMembers
{
    std::vector<ClassBuilder::FieldEntry> fields;
    // Field f's attributes are fieldAttributes[fieldAttributeStarts[f], fieldAttributeStarts[f + 1]).
    std::vector<size_t> fieldAttributeStarts;
    // The attributes of all fields in one run. If field 0 has two and field 1 has none, the starts
    // are 0, 2, 2, and field 1's range is empty.
    std::vector<const char*> fieldAttributes;
    std::vector<ClassBuilder::MethodEntry> methods;
    // Works like fieldAttributeStarts. LinkAll adds one closing entry to both after the last
    // class, so that reading the entry at index + 1 is valid for the last member too.
    std::vector<size_t> methodAttributeStarts;
    std::vector<ClassBuilder::MethodAttributeEntry> methodAttributes;
    std::vector<const char*> interfaces;
    std::vector<const char*> attributes;
};

// The answers for the type texts of the describe lists, by the text's address and length (a whole
// NUL-terminated text has kWholeText): the lists name the same types over and over from the same
// literals. Open addressing over one table, so that filling it allocates only when it doubles.
constexpr size_t kWholeText = ~size_t(0);

struct ParsedTypeText
{
    // Null marks a free slot, so a null text must never be used as a key. Texts are told apart by
    // address, not content; equal texts at two addresses merely take two slots.
    const char* text;
    size_t length;
    // Stays null for an owner-dependent text and for one that could not be resolved.
    const ScriptingType* type;
    // Texts with "!" name the owner's generic arguments: they are parsed for each owner.
    bool ownerDependent;
};

struct ParsedTypeTexts
{
    // The slot count must stay a power of two, because probing wraps with a mask; growth keeps it
    // so by doubling.
    std::vector<ParsedTypeText> slots = std::vector<ParsedTypeText>(8192, ParsedTypeText{nullptr, 0, nullptr, false});
    size_t count = 0;
};

// Returns the slot holding the key or, if there is none, the first free slot on its path. It ends
// only if the table has a free slot, which FindParsedText sees to by keeping at least half of them
// free.
ParsedTypeText& ProbeParsedText(std::vector<ParsedTypeText>& slots, const char* text, size_t length)
{
    const size_t mask = slots.size() - 1;
    // The multiplication is done before the shift, so the index comes from the well-mixed upper
    // bits. Mixing in the length separates a whole text from a list item that starts at the same
    // address.
    size_t index = ((reinterpret_cast<uintptr_t>(text) >> 3) ^ length) * 0x9E3779B97F4A7C15ull >> 20;
    for (;; index = (index + 1) & mask)
    {
        ParsedTypeText& slot = slots[index & mask];
        if (slot.text == nullptr || (slot.text == text && slot.length == length))
            return slot;
    }
}

// The key's entry; a new one (made is set) has only its key filled in, for the caller to complete.
ParsedTypeText& FindParsedText(ParsedTypeTexts& table, const char* text, size_t length, bool& made)
{
    // With 8192 slots, the table doubles when a look-up finds 4096 entries in it, since 4097 * 2
    // exceeds 8192.
    if ((table.count + 1) * 2 > table.slots.size())
    {
        std::vector<ParsedTypeText> larger(table.slots.size() * 2, ParsedTypeText{nullptr, 0, nullptr, false});
        // Each entry has to be probed afresh, because the wider mask can give it another place.
        for (const ParsedTypeText& slot : table.slots)
            if (slot.text != nullptr)
                ProbeParsedText(larger, slot.text, slot.length) = slot;
        table.slots.swap(larger);
    }
    // Probed only after any growth, so the reference points into the current table. It stays valid
    // until the next call, which may swap the slots.
    ParsedTypeText& slot = ProbeParsedText(table.slots, text, length);
    made = slot.text == nullptr;
    if (made)
    {
        slot.text = text;
        slot.length = length;
        ++table.count;
    }
    return slot;
}

// Hands the member and attribute lists of one builder to the other and back.
void SwapLists(ClassBuilder& a, ClassBuilder& b)
{
    // Only the six lists change hands; the single values stay with their builder. A list added to
    // ClassBuilder has to be added here and to the clearing at the end of Describe, or its
    // contents are lost with the builder.
    a.m_Fields.swap(b.m_Fields);
    a.m_FieldAttributes.swap(b.m_FieldAttributes);
    a.m_Methods.swap(b.m_Methods);
    a.m_MethodAttributes.swap(b.m_MethodAttributes);
    a.m_Interfaces.swap(b.m_Interfaces);
    a.m_Attributes.swap(b.m_Attributes);
}

// Runs the definition's describe function into a builder that borrows the lists of spare, whose
// capacity carries over from class to class, and appends what it listed to members.
void Describe(ScriptingClassDefinition& definition, ClassBuilder& spare, DescribedClass& described,
              DescribedMembers& members)
{
    // A fresh builder for each class starts the single values at their defaults, so nothing such
    // as a primitive kind leaks from the class described before.
    ClassBuilder builder(definition);
    SwapLists(builder, spare);
    definition.describe(builder);

    described.declaringType = builder.m_DeclaringType;
    described.classConstructor = builder.m_ClassConstructor;
    described.genericDefinitionName = builder.m_GenericDefinitionName;
    described.genericArgumentNames = builder.m_GenericArgumentNames;
    described.enumUnderlying = builder.m_EnumUnderlying;
    described.staticFieldsSize = builder.m_StaticFieldsSize;
    described.primitiveKind = builder.m_PrimitiveKind;
    described.genericDefinition = builder.m_GenericDefinition;

    // The start is taken before the append, while the list's size still equals the index the first
    // new field will get.
    described.firstField = members.fields.size();
    described.fieldCount = builder.m_Fields.size();
    members.fields.insert(members.fields.end(), builder.m_Fields.begin(), builder.m_Fields.end());
    for (size_t f = 0; f < builder.m_Fields.size(); ++f)
    {
        // One start is pushed for each field, even one without attributes, so that the starts stay
        // aligned with members.fields.
        members.fieldAttributeStarts.push_back(members.fieldAttributes.size());
        // Valid for every f because ClassBuilder adds an attribute list with each field it
        // appends.
        const std::vector<const char*>& attributes = builder.m_FieldAttributes[f];
        members.fieldAttributes.insert(members.fieldAttributes.end(), attributes.begin(), attributes.end());
    }
    described.firstMethod = members.methods.size();
    described.methodCount = builder.m_Methods.size();
    members.methods.insert(members.methods.end(), builder.m_Methods.begin(), builder.m_Methods.end());
    for (size_t m = 0; m < builder.m_Methods.size(); ++m)
    {
        members.methodAttributeStarts.push_back(members.methodAttributes.size());
        std::vector<ClassBuilder::MethodAttributeEntry>& attributes = builder.m_MethodAttributes[m];
        // Entries are moved, so an attribute's int32 array changes owner without being copied.
        members.methodAttributes.insert(members.methodAttributes.end(), std::make_move_iterator(attributes.begin()),
                                        std::make_move_iterator(attributes.end()));
    }
    described.firstInterface = members.interfaces.size();
    described.interfaceCount = builder.m_Interfaces.size();
    members.interfaces.insert(members.interfaces.end(), builder.m_Interfaces.begin(), builder.m_Interfaces.end());
    described.firstAttribute = members.attributes.size();
    described.attributeCount = builder.m_Attributes.size();
    members.attributes.insert(members.attributes.end(), builder.m_Attributes.begin(), builder.m_Attributes.end());

    // Cleared before the lists go back, so that the next class finds them empty but with their
    // capacity. Left uncleared, this class's members would be appended again for the next one.
    builder.m_Fields.clear();
    builder.m_FieldAttributes.clear();
    builder.m_Methods.clear();
    builder.m_MethodAttributes.clear();
    builder.m_Interfaces.clear();
    builder.m_Attributes.clear();
    SwapLists(builder, spare);
}
} // namespace

bool ClassRegistry::Link(std::string& error)
{
    if (!m_LinkAttempted)
    {
        // Set before linking, so a failed attempt is not repeated: that would make a second set of
        // records on top of the first. Later calls return the stored result and error text.
        m_LinkAttempted = true;
        m_Linked = LinkAll(m_LinkError);
    }
    error = m_LinkError;
    return m_Linked;
}

bool ClassRegistry::LinkAll(std::string& error)
{
    // Registration runs in reverse link order; restore a stable order per image.
    std::vector<ScriptingClassDefinition*> definitions;
    // The chain is complete by now if Link is called after static initialisation; a definition
    // registered later would get no record.
    for (ScriptingClassDefinition* d = s_FirstDefinition; d != nullptr; d = d->next)
        definitions.push_back(d);
    std::reverse(definitions.begin(), definitions.end());
    // Entry i of m_Classes is record i of the block below and belongs to definitions[i].
    // RecordIndex and the passes that use builders[i] depend on this agreement, so m_Classes must
    // be neither sorted nor extended.
    m_Classes.reserve(definitions.size());
    // One block holds every compiled-in record: they live as long as the process and never move.
    ScriptingClass* records = new ScriptingClass[definitions.size()];

    // A library's classes register one after another: most share the image of the class before them.
    ScriptingImage* previousImage = nullptr;
    for (ScriptingClassDefinition* definition : definitions)
    {
        ScriptingClass* klass = records++;
        klass->definition = definition;
        // The previous image is tried first; only when the name differs does FindImage walk the
        // list of images.
        klass->image =
            previousImage != nullptr && definition->imageName != nullptr && previousImage->name == definition->imageName
                ? previousImage
                : FindImage(definition->imageName);
        if (klass->image == nullptr)
        {
            // The first class to name an image creates it. describedClassCount and checksum get
            // their real values from ComputeChecksums.
            ScriptingImage* image = new ScriptingImage();
            image->name = definition->imageName;
            image->assemblyName = AssemblyNameOf(image->name);
            image->describedClassCount = 0;
            image->checksum = 0;
            image->loaded = false;
            m_Images.push_back(image);
            if (image->name == kCorlibImageName)
                m_Corlib = image;
            klass->image = image;
        }
        klass->image->classes.push_back(klass);
        previousImage = klass->image;
        klass->namespaze = definition->namespaze;
        klass->name = definition->name;
        klass->flags = definition->flags;
        klass->kind = definition->kind;
        // A 12-byte struct gets nativeSize 12 and instanceSize 12 plus the object header. For a
        // class, structSize already covers the whole object, and what a variable of that class
        // holds is one pointer.
        if (klass->IsValueType())
        {
            klass->nativeSize = definition->structSize;
            klass->instanceSize = definition->structSize + static_cast<uint32_t>(kScriptingObjectHeaderSize);
        }
        else
        {
            klass->nativeSize = sizeof(void*);
            klass->instanceSize = definition->structSize;
        }
        // From here VO2ROD_CLASS works for this definition. All records must have this link before
        // parents and declaring types are looked up, as a parent may come later in the list.
        definition->klass = klass;
        m_Classes.push_back(klass);
    }

    std::vector<DescribedClass> builders(definitions.size());
    DescribedMembers members;
    // About what the engine's own classes list per class, so that the lists grow seldom.
    members.fields.reserve(definitions.size() * 4);
    members.fieldAttributeStarts.reserve(definitions.size() * 4);
    members.methods.reserve(definitions.size() * 6);
    members.methodAttributeStarts.reserve(definitions.size() * 6);
    if (!definitions.empty())
    {
        // The builder's constructor needs a definition, and the first one serves; spare only lends
        // its lists and is never described into directly.
        ClassBuilder spare(*definitions.front());
        for (size_t i = 0; i < definitions.size(); ++i)
            Describe(*definitions[i], spare, builders[i], members);
    }
    // The one past the last member's attributes.
    members.fieldAttributeStarts.push_back(members.fieldAttributes.size());
    members.methodAttributeStarts.push_back(members.methodAttributes.size());

    // Names first: type texts can only be resolved once every full name is known.
    for (size_t i = 0; i < m_Classes.size(); ++i)
    {
        ScriptingClass* klass = m_Classes[i];
        const DescribedClass& builder = builders[i];
        // Definitions refer to each other by address, so parents and declaring types need no names
        // and can be linked before any full name exists.
        klass->parent = definitions[i]->parent != nullptr ? definitions[i]->parent->klass : nullptr;
        klass->declaringType = builder.declaringType != nullptr ? builder.declaringType->klass : nullptr;
        if (klass->declaringType != nullptr)
            klass->declaringType->nestedTypes.push_back(klass);
        if (builder.primitiveKind != 0)
            klass->kind |= kClassKindPrimitive;
        if (builder.genericDefinition)
            klass->kind |= kClassKindGenericDefinition;
        if (builder.genericDefinitionName != nullptr)
        {
            klass->kind |= kClassKindInflated;
            klass->genericDefinitionName = builder.genericDefinitionName;
        }
        klass->classConstructor = builder.classConstructor;
        klass->staticFieldsSize = builder.staticFieldsSize;
        // Comes after the kind bits have been set, because ByvalKindOf reads kClassKindInflated to
        // recognise a generic instance.
        InitTypes(klass, ByvalKindOf(klass, builder.primitiveKind));
    }
    // Runs as a loop of its own because the walk outwards needs declaringType set on every
    // enclosing class, which may come later in the list than the nested one.
    for (size_t i = 0; i < m_Classes.size(); ++i)
    {
        ScriptingClass* klass = m_Classes[i];
        // "NS." and the path from the outermost type, written into one string without temporaries.
        const ScriptingClass* top = klass;
        // For C nested in B in namespace A with the argument X, the name is "A.B/C<X>": prefix 2,
        // path 3 and arguments 3, 8 characters in all.
        size_t pathLength = klass->name.size();
        for (ScriptingClass* outer = klass->declaringType; outer != nullptr; outer = outer->declaringType)
        {
            pathLength += outer->name.size() + 1;
            top = outer;
        }
        const size_t prefixLength = top->namespaze.empty() ? 0 : top->namespaze.size() + 1;
        const char* arguments = (klass->kind & kClassKindInflated) != 0 ? builders[i].genericArgumentNames : nullptr;
        const size_t argumentsLength = arguments != nullptr ? std::strlen(arguments) + 2 : 0;
        std::string& fullName = klass->fullName;
        // Filling with '/' means the separators between nested types are already in place; the
        // rest is written over them.
        fullName.assign(prefixLength + pathLength + argumentsLength, '/');
        if (prefixLength != 0)
        {
            fullName.replace(0, top->namespaze.size(), top->namespaze);
            fullName[top->namespaze.size()] = '.';
        }
        // The path is written from its end, as the walk goes from the inner type outwards. In
        // "A.B/C" end starts at 5, C is put at 4, end steps back over the '/' to 3, and B is put
        // at 2.
        size_t end = prefixLength + pathLength;
        for (const ScriptingClass* part = klass; part != nullptr; part = part->declaringType)
        {
            end -= part->name.size();
            fullName.replace(end, part->name.size(), part->name);
            // After the outermost part this steps over the prefix or, without a namespace, wraps
            // below zero; the loop has ended by then and the value is not used again.
            --end; // the '/' before it
        }
        if (arguments != nullptr)
        {
            fullName[prefixLength + pathLength] = '<';
            fullName.replace(prefixLength + pathLength + 1, argumentsLength - 2, arguments);
            fullName.back() = '>';
        }
        // An instance is found by its full name with arguments; its bare name is the definition's.
        if ((klass->kind & kClassKindInflated) != 0)
            continue;
        // Keyed by the outermost type's namespace and the path without that prefix, so "A.B/C" is
        // found as namespace "A" and name "B/C".
        AddNameKey(klass->image, top->namespaze, std::string_view(fullName).substr(prefixLength, pathLength), klass);
    }
    // A nested class is also found under its own namespace (empty) and simple name, as the runtime's
    // by-name look-up answers. A top-level class of that key, and of nested ones the first, keeps it;
    // the path from the outermost type ("FixedUpdate/ClearLines") names each one.
    for (ScriptingClass* klass : m_Classes)
        if (klass->declaringType != nullptr && (klass->kind & kClassKindInflated) == 0)
            AddNameKey(klass->image, klass->namespaze, klass->name, klass);
    // The keys view the records' full names, which never change once set.
    m_ByFullName.reserve(m_Classes.size());
    // The first pass enters the classes of mscorlib and the second all others. emplace leaves an
    // existing key alone, so when two images share a full name, the mscorlib class is the one
    // found.
    for (int pass = 0; pass < 2; ++pass)
        for (ScriptingClass* klass : m_Classes)
            if ((klass->image == m_Corlib) == (pass == 0))
                m_ByFullName.emplace(klass->fullName, klass);

    ParsedTypeTexts parsed;
    // A view into a list, or (length kWholeText) a whole text, measured only the first time it is seen.
    auto resolve = [&](const char* data, size_t length, const ScriptingClass* owner, const char* what,
                       const std::vector<ScriptingClass*>* methodArguments = nullptr) -> const ScriptingType*
    {
        bool made = false;
        ParsedTypeText& slot = FindParsedText(parsed, data, length, made);
        // A text resolved before is answered from the table. One that failed, or that depends on
        // the owner, goes on below.
        if (!made && !slot.ownerDependent && slot.type != nullptr)
            return slot.type;
        const std::string_view text(data, length == kWholeText ? std::strlen(data) : length);
        const ScriptingType* type = nullptr;
        if (made)
        {
            // "!0" means a different class for each generic instance, so such a text is marked and
            // its type is not stored.
            slot.ownerDependent = text.find('!') != std::string_view::npos;
            type = ParseTypeText(text, owner, methodArguments);
            if (!slot.ownerDependent)
                slot.type = type;
        }
        else
            type = slot.ownerDependent ? ParseTypeText(text, owner, methodArguments) : slot.type;
        // Only the first failure is kept. Linking carries on with null entries, which is why no
        // pass that follows type pointers may run before the error check further down.
        if (type == nullptr && error.empty())
            error = "unknown type '" + std::string(text) + "' in " + what + " of " + owner->fullName;
        return type;
    };
    auto resolveClass = [&](std::string_view name, const ScriptingClass* owner) -> ScriptingClass* {
        ScriptingClass* found = FindClassByName(name);
        if (found == nullptr && error.empty())
            error = "unknown class '" + std::string(name) + "' named by " + owner->fullName;
        return found;
    };

    std::vector<std::string_view> items;
    for (size_t i = 0; i < m_Classes.size(); ++i)
    {
        ScriptingClass* klass = m_Classes[i];
        const DescribedClass& builder = builders[i];
        // The arguments must be in place before the members are resolved, because "!0" in a field
        // or parameter type is looked up in this list.
        for (std::string_view name : SplitList(builder.genericArgumentNames, items))
            klass->genericArguments.push_back(resolveClass(name, klass));
        // The describe function gives the definition's name without its namespace, so the
        // instance's own namespace is put in front for the look-up.
        if ((klass->kind & kClassKindInflated) != 0)
            klass->genericDefinition = FindClassByFullName(
                klass->namespaze.empty() ? klass->genericDefinitionName : klass->namespaze + "." + klass->genericDefinitionName);
        if (klass->genericDefinition != nullptr)
            klass->genericDefinition->genericInstances.push_back(klass);
        klass->fields.reserve(builder.fieldCount);
        for (size_t f = builder.firstField; f < builder.firstField + builder.fieldCount; ++f)
        {
            const ClassBuilder::FieldEntry& entry = members.fields[f];
            ScriptingField field;
            field.name = entry.name;
            field.type = resolve(entry.typeName != nullptr ? entry.typeName : "", kWholeText, klass, entry.name);
            field.parent = klass;
            field.offset = entry.offset;
            field.flags = entry.flags;
            // The attributes of field f end where those of f + 1 begin; for the very last field
            // that is the closing entry.
            for (size_t a = members.fieldAttributeStarts[f]; a < members.fieldAttributeStarts[f + 1]; ++a)
                field.attributes.push_back(resolveClass(members.fieldAttributes[a], klass));
            klass->fields.push_back(std::move(field));
        }
        // Records never move once made: reserve both lists before filling them.
        const size_t methodsEnd = builder.firstMethod + builder.methodCount;
        // Compiled instantiations go to a list of their own, so the two reserves need separate
        // counts: 5 methods of which 2 name generic arguments reserve 3 and 2.
        size_t inflatedCount = 0;
        for (size_t m = builder.firstMethod; m < methodsEnd; ++m)
            inflatedCount += members.methods[m].genericArgumentNames != nullptr ? 1 : 0;
        klass->methods.reserve(builder.methodCount - inflatedCount);
        klass->inflatedMethods.reserve(inflatedCount);
        for (size_t m = builder.firstMethod; m < methodsEnd; ++m)
        {
            const ClassBuilder::MethodEntry& entry = members.methods[m];
            ScriptingMethod method;
            method.name = entry.name;
            method.klass = klass;
            for (std::string_view name : SplitList(entry.genericArgumentNames, items))
                method.genericMethodArguments.push_back(resolveClass(name, klass));
            // Points into the local record, so it may be used only until the method is moved into
            // its list. Null tells ParseTypeText to answer "!!0" with a placeholder class instead
            // of an argument.
            const std::vector<ScriptingClass*>* methodArguments =
                entry.genericArgumentNames != nullptr ? &method.genericMethodArguments : nullptr;
            method.returnType = resolve(entry.returnTypeName != nullptr ? entry.returnTypeName : "", kWholeText, klass,
                                        entry.name, methodArguments);
            // This refills items, so the views of the generic argument names are gone; they have
            // been turned into classes by now.
            const std::vector<std::string_view>& parameters = SplitList(entry.parameterTypeNames, items);
            method.parameters.reserve(parameters.size());
            for (std::string_view parameter : parameters)
                method.parameters.push_back(
                    resolve(parameter.data(), parameter.size(), klass, entry.name, methodArguments));
            method.flags = entry.flags;
            method.nativeFunction = entry.nativeFunction;
            method.invoker = entry.invoker;
            // Negative means that no slot has been given; BuildMethodTable tests for it.
            method.slot = -1;
            method.genericParameterCount = entry.genericParameterCount;
            for (size_t a = members.methodAttributeStarts[m]; a < members.methodAttributeStarts[m + 1]; ++a)
            {
                // attributes and attributeArguments grow together, so one index serves both. The
                // arguments are moved out because members is not read for them again.
                ClassBuilder::MethodAttributeEntry& attribute = members.methodAttributes[a];
                method.attributes.push_back(resolveClass(attribute.fullName, klass));
                method.attributeArguments.push_back(std::move(attribute.arguments));
            }
            if (entry.genericArgumentNames != nullptr)
                klass->inflatedMethods.push_back(std::move(method));
            else
                klass->methods.push_back(std::move(method));
        }
        // Instances are matched once all methods of the class are in place, as each keeps the
        // address of its definition in klass->methods. The definition may therefore be listed
        // before or after the instance.
        for (ScriptingMethod& instance : klass->inflatedMethods)
        {
            // Instances take no method-table slot: generic virtual methods are not supported.
            instance.flags &= ~static_cast<uint32_t>(kMethodAttrVirtual | kMethodAttrAbstract);
            for (const ScriptingMethod& definition : klass->methods)
                if (std::strcmp(definition.name, instance.name) == 0 && definition.genericParameterCount != 0 &&
                    definition.genericParameterCount == instance.genericMethodArguments.size() &&
                    definition.parameters.size() == instance.parameters.size())
                    instance.genericMethodDefinition = &definition;
            // A definition fits if the name, the number of type parameters and the number of
            // parameters agree; parameter types are not compared. An instance that finds none
            // makes linking fail.
            if (instance.genericMethodDefinition == nullptr && error.empty())
                error = std::string("generic method instance '") + instance.name + "' of " + klass->fullName +
                        " has no definition";
        }
        klass->interfaces.reserve(builder.interfaceCount);
        for (size_t n = builder.firstInterface; n < builder.firstInterface + builder.interfaceCount; ++n)
            klass->interfaces.push_back(resolveClass(members.interfaces[n], klass));
        klass->attributes.reserve(builder.attributeCount);
        for (size_t n = builder.firstAttribute; n < builder.firstAttribute + builder.attributeCount; ++n)
            klass->attributes.push_back(resolveClass(members.attributes[n], klass));
        if (builder.enumUnderlying != nullptr)
        {
            klass->elementClass = resolveClass(builder.enumUnderlying, klass);
            // Signatures code an enum as a value type; its underlying type is asked for separately.
        }
    }
    // With an error set, some records hold null types or classes. The passes below follow those
    // pointers without testing them, so linking has to stop here.
    if (!error.empty())
        return false;

    // The checksums read only names, flags, sizes and the member lists, none of which the passes below
    // change: they are summed meanwhile, on a thread of their own.
    std::thread checksums;
    // std::thread throws std::system_error when no thread can be started. The sums are then made
    // on this thread, and checksums stays unjoinable, which the test before the join relies on.
    try
    {
        checksums = std::thread([this] { ComputeChecksums(); });
    }
    catch (const std::system_error&)
    {
        ComputeChecksums();
    }

    // Both walks mark the compiled-in records by their place in the one block that holds them.
    std::vector<char> done(m_Classes.size(), 0);
    // Class order does not matter, as BuildMethodTable handles a parent before its child and skips
    // classes already done.
    for (ScriptingClass* klass : m_Classes)
        BuildMethodTable(klass, done);

    // 0 is not visited, 1 in progress and 2 finished.
    std::vector<int> state(m_Classes.size(), 0);
    for (ScriptingClass* klass : m_Classes)
        ComputeHasReferences(klass, state);

    // Needs the finished method tables. A class has a finalizer if the table entry in Object's
    // Finalize slot is no longer Object's own method.
    const ScriptingMethod* objectFinalize = nullptr;
    if (ScriptingClass* object = VO2ROD_CLASS(System_Object))
        objectFinalize = object->FindMethod("Finalize", 0);
    for (ScriptingClass* klass : m_Classes)
    {
        // The size test covers tables without that slot, such as the empty one of an interface
        // that has no parent.
        if (objectFinalize != nullptr && objectFinalize->slot >= 0 &&
            static_cast<size_t>(objectFinalize->slot) < klass->vtable.size())
            klass->hasFinalizer = klass->vtable[objectFinalize->slot] != objectFinalize && !klass->IsValueType();
        // What one array element of this class takes up: the value itself for a value type, a
        // pointer for anything else.
        klass->elementSize = klass->IsValueType() ? klass->nativeSize : static_cast<uint32_t>(sizeof(void*));
    }
    // Runs after the reference flags and System.Array's method table are final, since it copies
    // both into the arrays made so far.
    RefreshArrayClasses();
    // The thread works on this registry's records, so linking is not finished until it is.
    // Destroying a std::thread that is still joinable would also end the process.
    if (checksums.joinable())
        checksums.join();
    return true;
}

// Array classes named by field and parameter types are made before System.Array has its method
// table and before element classes know whether they hold references.
void ClassRegistry::RefreshArrayClasses()
{
    // Array classes can be requested at any time, so the map is walked under the mutex that
    // GetArrayClass takes. GetArrayClass must not be called from this loop: std::mutex cannot be
    // locked twice by one thread.
    std::lock_guard<std::mutex> lock(m_ArrayClassesMutex);
    ScriptingClass* arrayBase = VO2ROD_CLASS(System_Array);
    for (auto& entry : m_ArrayClasses)
    {
        ScriptingClass* array = entry.second;
        ScriptingClass* element = array->elementClass;
        array->hasReferences = !element->IsValueType() || element->hasReferences;
        array->elementSize = element->IsValueType() ? element->nativeSize : static_cast<uint32_t>(sizeof(void*));
        if (arrayBase != nullptr)
        {
            array->vtable = arrayBase->vtable;
            array->interfaceOffsets = arrayBase->interfaceOffsets;
        }
    }
}

static bool SameSignature(const ScriptingMethod* a, const ScriptingMethod* b)
{
    // Parameter types are compared as pointers. That is enough because a class has one record per
    // form and an array one class per element and rank, so "out X" and "X&" differ. The return
    // type plays no part.
    return std::strcmp(a->name, b->name) == 0 && a->parameters == b->parameters;
}

size_t ClassRegistry::RecordIndex(const ScriptingClass* klass) const
{
    if (m_Classes.empty())
        return kNoRecord;
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_Classes.front());
    const uintptr_t address = reinterpret_cast<uintptr_t>(klass);
    // Records lie side by side, so the distance from the first divided by the record size is the
    // index. An address below the block wraps to a huge number, which the tests in the next line
    // reject.
    const size_t index = (address - first) / sizeof(ScriptingClass);
    // Null, array classes and generic parameter classes lie outside the block and give kNoRecord.
    // Comparing the stored pointer also rejects an address inside a record.
    return address >= first && index < m_Classes.size() && m_Classes[index] == klass ? index : kNoRecord;
}

void ClassRegistry::BuildMethodTable(ScriptingClass* klass, std::vector<char>& done)
{
    const size_t index = RecordIndex(klass);
    if (index == kNoRecord || done[index] != 0)
        return;
    // Marked before the recursion, so a class reached again by way of a parent or an interface is
    // left alone.
    done[index] = 1;
    if (klass->parent != nullptr)
    {
        BuildMethodTable(klass->parent, done);
        // The child starts from a copy of the parent's table, so an inherited method keeps its
        // slot number in every class below. The parent must be complete at this point, as later
        // changes to it would not reach the copy.
        klass->vtable = klass->parent->vtable;
        klass->interfaceOffsets = klass->parent->interfaceOffsets;
    }
    for (ScriptingClass* interface : klass->interfaces)
        BuildMethodTable(interface, done);

    if (!klass->IsInterface())
    {
        for (ScriptingMethod& method : klass->methods)
        {
            if ((method.flags & kMethodAttrVirtual) == 0)
                continue;
            // Without the new-slot flag, a virtual method overrides the inherited one with the
            // same name and parameters. With the flag it gets a slot of its own even if the
            // signatures agree.
            if ((method.flags & kMethodAttrNewSlot) == 0)
            {
                for (size_t slot = 0; slot < klass->vtable.size(); ++slot)
                {
                    if (SameSignature(klass->vtable[slot], &method))
                    {
                        method.slot = static_cast<int32_t>(slot);
                        // The table keeps the address of the method record, so klass->methods must
                        // not grow or be reordered from here on.
                        klass->vtable[slot] = &method;
                        break;
                    }
                }
            }
            // With 4 inherited slots, an override of slot 2 leaves the table at 4 entries, while a
            // method that matched none becomes slot 4 and makes it 5.
            if (method.slot < 0)
            {
                method.slot = static_cast<int32_t>(klass->vtable.size());
                klass->vtable.push_back(&method);
            }
        }
        // Inherited interface slots follow the class's own overrides.
        for (const ScriptingInterfaceOffset& offset : klass->interfaceOffsets)
        {
            for (size_t i = 0; i < offset.interface->methods.size(); ++i)
            {
                // Say a parent has M in slot 4 and again in slot 5 for an interface. An override
                // of M replaces slot 4 only. Slot 5 still holds the parent's M, whose slot is 4,
                // so the entry now in slot 4 is copied there.
                const ScriptingMethod* current = klass->vtable[offset.firstSlot + i];
                if (current->slot >= 0 && static_cast<uint32_t>(current->slot) != offset.firstSlot + i)
                    klass->vtable[offset.firstSlot + i] = klass->vtable[current->slot];
            }
        }
    }
    else
    {
        // An interface method's slot is its index; a class's offset for the interface adds to it.
        for (size_t i = 0; i < klass->methods.size(); ++i)
            klass->methods[i].slot = static_cast<int32_t>(i);
    }

    // Interfaces: the declared ones and the ones they extend.
    std::vector<ScriptingClass*> all;
    // Used as a stack: with I1 and I2 declared, I2 and what it extends are taken first and so get
    // the lower slots.
    std::vector<ScriptingClass*> pending(klass->interfaces.begin(), klass->interfaces.end());
    while (!pending.empty())
    {
        ScriptingClass* interface = pending.back();
        pending.pop_back();
        // An interface reached along two paths is taken once, which also ends the walk if
        // interfaces refer to each other.
        if (std::find(all.begin(), all.end(), interface) != all.end())
            continue;
        all.push_back(interface);
        pending.insert(pending.end(), interface->interfaces.begin(), interface->interfaces.end());
    }
    // An interface gets no offsets; a class that implements it collects the extended interfaces
    // through the walk above.
    if (klass->IsInterface())
        return;
    for (ScriptingClass* interface : all)
    {
        // An interface the parent already implements keeps its inherited offset, and its slots are
        // filled anew. Any other gets the end of the table: at 6 entries, an interface with 3
        // methods takes slots 6 to 8.
        auto existing = std::find_if(klass->interfaceOffsets.begin(), klass->interfaceOffsets.end(),
                                     [&](const ScriptingInterfaceOffset& o) { return o.interface == interface; });
        uint32_t first = static_cast<uint32_t>(klass->vtable.size());
        if (existing != klass->interfaceOffsets.end())
            first = existing->firstSlot;
        else
            klass->interfaceOffsets.push_back({interface, first});
        for (size_t i = 0; i < interface->methods.size(); ++i)
        {
            const ScriptingMethod* declared = &interface->methods[i];
            // The declared method stands in until an implementation is found and stays in the slot
            // if there is none.
            const ScriptingMethod* implementation = declared;
            for (const ScriptingMethod& method : klass->methods)
            {
                // An explicit implementation goes before a public method of the same signature,
                // and only this class's own methods are asked for one.
                if (IsExplicitImplementationName(method.name, interface->fullName, declared->name) &&
                    method.parameters == declared->parameters)
                    implementation = &method;
            }
            if (implementation == declared)
            {
                // The search runs from the end of the table, so the method in the highest matching
                // slot wins. slot is one more than the index tested, which lets an unsigned
                // counter stop at 0.
                for (size_t slot = klass->vtable.size(); slot > 0; --slot)
                {
                    // The interface's own slots are left out, as they are what is being filled
                    // here.
                    if (slot - 1 >= first && slot - 1 < first + interface->methods.size())
                        continue;
                    if (SameSignature(klass->vtable[slot - 1], declared))
                    {
                        implementation = klass->vtable[slot - 1];
                        break;
                    }
                }
            }
            // Slots of an inherited offset exist and are overwritten. For a new interface, first +
            // i equals the table's size at each step, so appending puts the method in the right
            // place.
            if (first + i < klass->vtable.size())
                klass->vtable[first + i] = implementation;
            else
                klass->vtable.push_back(implementation);
        }
    }
}

bool ClassRegistry::ComputeHasReferences(ScriptingClass* klass, std::vector<int>& state)
{
    // The index is used unchecked, so klass must be a compiled-in record; the recursive calls
    // below test for that first.
    const size_t index = RecordIndex(klass);
    // A class in progress answers with the value recorded so far, which ends the recursion.
    if (state[index] != 0)
        return klass->hasReferences;
    state[index] = 1;
    bool references = false;
    // Inherited fields are part of the object, so one reference in the parent is enough.
    if (klass->parent != nullptr && RecordIndex(klass->parent) != kNoRecord)
        references = ComputeHasReferences(klass->parent, state);
    for (const ScriptingField& field : klass->fields)
    {
        // Static fields lie outside the object and say nothing about its contents, and
        // by-reference fields are not counted.
        if ((field.flags & kFieldAttrStatic) != 0 || field.type->byref)
            continue;
        ScriptingClass* fieldClass = field.type->klass;
        // A field of a reference type settles it. For a value type the struct's own fields decide,
        // so its flag is worked out first. A struct that lists a field of its own type is not
        // followed into itself.
        if (!fieldClass->IsValueType())
            references = true;
        else if (fieldClass != klass && RecordIndex(fieldClass) != kNoRecord && ComputeHasReferences(fieldClass, state))
            references = true;
    }
    klass->hasReferences = references;
    state[index] = 2;
    return references;
}

namespace
{
// The checksum's bytes are gathered and summed a block at a time: thousands of four-byte calls cost more
// than the sum itself, and one buffer for a whole image's hundreds of kilobytes would take fresh pages
// each time it grows.
constexpr size_t kCrcBlockSize = 16384;

struct CrcBlock
{
    // The sum of the blocks flushed so far; bytes still waiting in the buffer are not in it, so
    // CrcFlush has to run before it is read.
    uint32_t crc;
    size_t used;
    char bytes[kCrcBlockSize];
};

void CrcFlush(CrcBlock& block)
{
    // The running value is passed in and replaced, so each block continues the sum of the one
    // before.
    block.crc = Crc32Raw(block.crc, block.bytes, block.used);
    block.used = 0;
}

void CrcAppend(CrcBlock& block, const char* data, size_t size)
{
    while (size > 0)
    {
        // A full block is summed only when more data arrives. With 16380 bytes used, a 10-byte
        // text puts 4 in, flushes, and puts the other 6 at the start.
        if (block.used == kCrcBlockSize)
            CrcFlush(block);
        const size_t taken = std::min(size, kCrcBlockSize - block.used);
        std::memcpy(block.bytes + block.used, data, taken);
        block.used += taken;
        data += taken;
        size -= taken;
    }
}
} // namespace

static void CrcText(CrcBlock& bytes, const std::string& text)
{
    // The closing NUL is summed too, so that "ab" followed by "c" differs from "a" followed by
    // "bc".
    CrcAppend(bytes, text.c_str(), text.size() + 1);
}

static void CrcText(CrcBlock& bytes, const char* text)
{
    // Gives the same bytes as the std::string form for the same text. The text must not be null,
    // as strlen reads it.
    CrcAppend(bytes, text, std::strlen(text) + 1);
}

static void CrcWord(CrcBlock& bytes, uint32_t value)
{
    // The bytes are taken lowest first by shifting, so the sum does not depend on the machine's
    // byte order: 0x12345678 goes in as 78 56 34 12.
    const char word[4] = {char(uint8_t(value)), char(uint8_t(value >> 8)), char(uint8_t(value >> 16)),
                          char(uint8_t(value >> 24))};
    CrcAppend(bytes, word, 4);
}

// Generic instances (and the types nested in them) register when a binary first uses them, so
// they differ between programs built from the same sources: the metadata leaves them out.
static bool IsUseDependent(const ScriptingClass* klass)
{
    // The walk goes outwards because a type nested in a generic instance has no definition name of
    // its own, only its enclosing type has.
    for (; klass != nullptr; klass = klass->declaringType)
    {
        if (!klass->genericDefinitionName.empty())
            return true;
    }
    return false;
}

void ClassRegistry::ComputeChecksums()
{
    CrcBlock crc;
    for (ScriptingImage* image : m_Images)
    {
        std::vector<ScriptingClass*> classes;
        for (ScriptingClass* klass : image->classes)
        {
            if (!IsUseDependent(klass))
                classes.push_back(klass);
        }
        // Counts only the classes that enter the sum, so it can be lower than
        // image->classes.size().
        image->describedClassCount = static_cast<uint32_t>(classes.size());
        // Registration follows link order, so the classes are sorted by full name to give the same
        // sum however the program was linked.
        std::sort(classes.begin(), classes.end(),
                  [](const ScriptingClass* a, const ScriptingClass* b) { return a->fullName < b->fullName; });
        crc.crc = Crc32Begin();
        crc.used = 0;
        for (const ScriptingClass* klass : classes)
        {
            CrcText(crc, klass->fullName);
            CrcWord(crc, klass->flags);
            CrcWord(crc, klass->instanceSize);
            // The count goes in before the members, so that the end of one list cannot be taken
            // for the start of the next.
            CrcWord(crc, static_cast<uint32_t>(klass->fields.size()));
            for (const ScriptingField& field : klass->fields)
            {
                CrcText(crc, field.name);
                CrcText(crc, field.type->klass->fullName);
                CrcWord(crc, field.offset);
            }
            // Only klass->methods is read: compiled generic instantiations, return types and
            // method flags do not enter, and changing one of them leaves the checksum as it is.
            CrcWord(crc, static_cast<uint32_t>(klass->methods.size()));
            for (const ScriptingMethod& method : klass->methods)
            {
                CrcText(crc, method.name);
                CrcWord(crc, static_cast<uint32_t>(method.parameters.size()));
                for (const ScriptingType* parameter : method.parameters)
                    CrcText(crc, parameter->klass->fullName);
            }
        }
        // The last block is nearly always part full, and its bytes count only once flushed.
        CrcFlush(crc);
        image->checksum = Crc32End(crc.crc);
    }
}

void ClassRegistry::AllocateStaticStorage()
{
    for (ScriptingClass* klass : m_Classes)
    {
        // Sizes come from linking, so this has to run after it. Storage that exists is kept, and a
        // second call does not reset any static.
        if (klass->staticFieldsSize != 0 && klass->staticFields == nullptr)
            klass->staticFields = GC_MALLOC_UNCOLLECTABLE(klass->staticFieldsSize);
    }
}

ScriptingImage* ClassRegistry::FindImage(const char* fileName) const
{
    // A null name finds nothing. Others must match the whole file name including its extension.
    if (fileName == nullptr)
        return nullptr;
    for (ScriptingImage* image : m_Images)
        if (image->name == fileName)
            return image;
    return nullptr;
}

// The key is the namespace, a NUL and the path, so "A" with "B/C" takes 1 + 1 + 3 = 5 characters.
// The NUL keeps "A.B" with "C" apart from "A" with "B.C".
void ClassRegistry::AddNameKey(const ScriptingImage* image, std::string_view namespaze, std::string_view path,
                               ScriptingClass* klass)
{
    // The first class of a key keeps it; the key's text is kept only for the entry made. Keys are
    // written into large blocks that never grow past their reserve, so the views stay valid.
    const size_t length = namespaze.size() + 1 + path.size();
    // A key that does not fit into the room left starts a new block, as growing the old one would
    // move its text away from the views in m_ByName.
    if (m_NameKeys.empty() || m_NameKeys.back().capacity() - m_NameKeys.back().size() < length)
    {
        m_NameKeys.emplace_back();
        m_NameKeys.back().reserve(std::max<size_t>(length, 64 * 1024));
    }
    std::string& block = m_NameKeys.back();
    const size_t start = block.size();
    block.append(namespaze.data(), namespaze.size());
    block.push_back('\0');
    block.append(path.data(), path.size());
    const std::string_view key(block.data() + start, length);
    // If the key is taken, the class found first stays and the text just written is cut off again.
    // No view points at it, so the room can be used for the next key.
    if (!m_ByName.try_emplace(std::make_pair(image, key), klass).second)
        block.resize(start);
}

ScriptingClass* ClassRegistry::FindClass(const ScriptingImage* image, const char* namespaze, const char* name) const
{
    // Any null argument means not found. A class without a namespace is asked for with an empty
    // text, not with null.
    if (image == nullptr || namespaze == nullptr || name == nullptr)
        return nullptr;
    // Look-ups run by the thousand at start-up: the key is put together without the heap when it fits.
    const size_t namespaceLength = std::strlen(namespaze);
    const size_t nameLength = std::strlen(name);
    const size_t length = namespaceLength + 1 + nameLength;
    char buffer[256];
    std::string large;
    char* key = buffer;
    if (length > sizeof(buffer))
    {
        large.resize(length);
        key = &large[0];
    }
    std::memcpy(key, namespaze, namespaceLength);
    // The key must be put together exactly as AddNameKey does it, with the NUL between the parts.
    // It has no NUL at its end; the view carries the length.
    key[namespaceLength] = '\0';
    std::memcpy(key + namespaceLength + 1, name, nameLength);
    auto it = m_ByName.find(std::make_pair(image, std::string_view(key, length)));
    return it != m_ByName.end() ? it->second : nullptr;
}

ScriptingClass* ClassRegistry::FindClassByFullName(const std::string& fullName) const
{
    return FindClassByName(fullName);
}

ScriptingClass* ClassRegistry::FindClassByName(std::string_view fullName) const
{
    // Covers compiled-in classes, including generic instances under their name with arguments.
    // Array and generic parameter classes are not in this map; ParseTypeText makes or finds those.
    auto it = m_ByFullName.find(fullName);
    return it != m_ByFullName.end() ? it->second : nullptr;
}

const ScriptingType* ClassRegistry::ParseType(const std::string& text, const ScriptingClass* owner,
                                              const std::vector<ScriptingClass*>* methodArguments) const
{
    return ParseTypeText(text, owner, methodArguments);
}

const ScriptingType* ClassRegistry::ParseTypeText(std::string_view text, const ScriptingClass* owner,
                                                  const std::vector<ScriptingClass*>* methodArguments) const
{
    // The text is taken apart from the outside in: "out " in front, '&' at the end, then one
    // bracket group, then a class name or "!n". "out System.Int32[]&" leaves System.Int32 with
    // rank 1 and ends as the array's outType.
    std::string_view name = text;
    bool out = false;
    if (name.substr(0, 4) == "out ")
    {
        out = true;
        name.remove_prefix(4);
    }
    bool byref = !name.empty() && name.back() == '&';
    if (byref)
        name.remove_suffix(1);
    uint32_t rank = 0;
    if (name.size() > 2 && name.back() == ']')
    {
        size_t open = name.rfind('[');
        if (open == std::string_view::npos)
            return nullptr;
        // The rank is the number of commas plus one: "X[,]" has size 4 and its bracket at 1, which
        // gives 4 - 1 - 1 = 2.
        rank = static_cast<uint32_t>(name.size() - open - 1);
        // Anything but commas between the brackets makes the text invalid.
        if (name.find_first_not_of(',', open + 1) != name.size() - 1)
            return nullptr;
        name = name.substr(0, open);
    }
    ScriptingClass* klass = nullptr;
    if (name.size() > 1 && name[0] == '!')
    {
        // The index is read up to the end of the name, which a view does not mark: read it from a copy.
        const std::string copy(name);
        // "!!1" names a type parameter of the method and "!1" one of the owner.
        const bool method = copy.size() > 2 && copy[1] == '!';
        const char* digits = copy.c_str() + (method ? 2 : 1);
        char* end = nullptr;
        const unsigned long index = std::strtoul(digits, &end, 10);
        // No digits, characters after them, or an index above 65535 give null. strtoul returns its
        // largest value on overflow, so the last test catches that as well.
        if (end == digits || *end != '\0' || index > 0xFFFF)
            return nullptr;
        // For an owner with the single argument System.Int32, "!0" is System.Int32 and "!1" fails.
        // An owner without arguments, such as the generic definition itself, gets a placeholder
        // class for the position.
        const std::vector<ScriptingClass*>* arguments =
            method ? methodArguments : (owner != nullptr && !owner->genericArguments.empty() ? &owner->genericArguments : nullptr);
        if (arguments != nullptr)
            klass = index < arguments->size() ? (*arguments)[index] : nullptr;
        else
            klass = const_cast<ClassRegistry*>(this)->GetGenericParameterClass(method, static_cast<uint32_t>(index));
    }
    else
        klass = FindClassByName(name);
    if (klass == nullptr)
        return nullptr;
    // The array is made on first use. The cast is needed because parsing is const for its callers
    // although it may add to the map of array classes.
    if (rank != 0)
        klass = const_cast<ClassRegistry*>(this)->GetArrayClass(klass, rank);
    // The out form is by reference already, so it is returned whether or not the text ended in
    // '&'.
    if (out)
        return &klass->outType;
    return byref ? &klass->byrefType : &klass->byvalType;
}

ScriptingClass* ClassRegistry::GetArrayClass(ScriptingClass* elementClass, uint32_t rank)
{
    if (elementClass == nullptr || rank == 0)
        return nullptr;
    // Look-up and insertion share one lock, so two threads asking for the same array get the same
    // class. Comparing types by pointer depends on this.
    std::lock_guard<std::mutex> lock(m_ArrayClassesMutex);
    auto key = std::make_pair(elementClass, rank);
    // One walk of the tree serves the look-up and, on a miss, the insertion.
    auto it = m_ArrayClasses.lower_bound(key);
    if (it != m_ArrayClasses.end() && it->first == key)
        return it->second;

    ScriptingClass* array = new ScriptingClass();
    ScriptingClass* arrayBase = VO2ROD_CLASS(System_Array);
    array->image = elementClass->image;
    array->namespaze = elementClass->namespaze;
    // Sized once: a copy then an append would allocate twice per name.
    const auto withSuffix = [rank](std::string& target, const std::string& element)
    {
        // Rank 2 adds "[,]", three characters, which is rank + 1.
        target.reserve(element.size() + rank + 1);
        target.append(element).append(1, '[').append(rank - 1, ',').append(1, ']');
    };
    withSuffix(array->name, elementClass->name);
    withSuffix(array->fullName, elementClass->fullName);
    array->parent = arrayBase;
    array->flags = kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable;
    array->kind = kClassKindArray;
    // Covers the header only; the elements come on top, each taking elementSize.
    array->instanceSize = static_cast<uint32_t>(kScriptingArrayHeaderSize);
    array->nativeSize = sizeof(void*);
    array->elementClass = elementClass;
    array->rank = rank;
    array->elementSize = elementClass->IsValueType() ? elementClass->nativeSize : static_cast<uint32_t>(sizeof(void*));
    // During linking the element's flag and System.Array's table may not be final yet. What is
    // copied here is then set again by RefreshArrayClasses.
    array->hasReferences = !elementClass->IsValueType() || elementClass->hasReferences;
    if (arrayBase != nullptr)
    {
        array->vtable = arrayBase->vtable;
        array->interfaceOffsets = arrayBase->interfaceOffsets;
    }
    // One dimension has a type kind of its own; a higher rank uses the general array kind.
    InitTypes(array, rank == 1 ? kTypeKindSZArray : kTypeKindArray);
    // The lock has been held since lower_bound, so the position is still right and the tree need
    // not be walked again.
    m_ArrayClasses.emplace_hint(it, key, array);
    return array;
}

ScriptingClass* ClassRegistry::GetGenericParameterClass(bool method, uint32_t position)
{
    std::lock_guard<std::mutex> lock(m_GenericParametersMutex);
    // The flag is part of the key, so "!0" and "!!0" are two classes. Each pair has one class,
    // whichever generic type or method names it, so their signatures compare equal by pointer.
    auto key = std::make_pair(method, position);
    auto it = m_GenericParameters.find(key);
    if (it != m_GenericParameters.end())
        return it->second;
    ScriptingClass* parameter = new ScriptingClass();
    parameter->image = m_Corlib;
    parameter->name = (method ? "!!" : "!") + std::to_string(position);
    parameter->fullName = parameter->name;
    parameter->flags = kTypeAttrPublic;
    // The real argument is unknown here, so the placeholder is given the size of a pointer.
    parameter->nativeSize = sizeof(void*);
    parameter->elementSize = sizeof(void*);
    parameter->genericParameterPosition = position;
    InitTypes(parameter, method ? kTypeKindMVar : kTypeKindVar);
    m_GenericParameters.emplace(key, parameter);
    return parameter;
}
