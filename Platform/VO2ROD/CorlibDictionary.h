/*
 * Implements the managed generic Dictionary as templates over the key and value types, and
 * describes each instance to the runtime. Lookups go through FindEntry, and both Add and the
 * indexer's setter go through Insert, which reuses a freed entry or appends one, calling Resize
 * when the arrays are full. Remove unlinks an entry from its chain and puts it on the free list.
 * Insert, Remove and Clear advance a version number that enumerators compare with their own copy,
 * so a change during a walk raises an exception.
 */
#pragma once
#include <cstring>
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"

// System.Collections.Generic.Dictionary`2 with chained buckets over parallel entry arrays. A bucket
// holds its first entry's index + 1 (0: empty); a free entry has hash code -1 and chains the free list.
template <typename K, typename V>
struct System_Collections_Generic_Dictionary
{
    ScriptingObject header;
    // The five arrays are replaced together and share one length, and they are null until the
    // first insert and again after Clear of a used dictionary.
    ScriptingArray* _buckets;   // int[]
    ScriptingArray* _hashCodes; // int[]
    ScriptingArray* _next;      // int[]
    ScriptingArray* _keys;      // K[]
    ScriptingArray* _values;    // V[]
    int32_t _count;             // entries used so far, free ones included
    // Goes up on every insert, overwrite, successful removal and Clear.
    int32_t _version;
    // Index of the entry freed last. It means something only while _freeCount is above zero: the
    // count ends the list, not a marker in the links.
    int32_t _freeList;
    int32_t _freeCount;
};

template <typename K, typename V>
using ManagedDictionary = System_Collections_Generic_Dictionary<K, V>;

template <typename K, typename V>
void Dictionary_DescribeInstance(ClassBuilder& builder);

template <typename K, typename V>
struct DictionaryRecords
{
    static inline ScriptingClassDefinition dictionary = {
        VO2ROD_CORLIB, "System.Collections.Generic", "Dictionary`2", VO2ROD_DEF(System_Object),
        kTypeAttrPublic | kTypeAttrSerializable, 0u, static_cast<uint32_t>(sizeof(ManagedDictionary<K, V>)),
        &Dictionary_DescribeInstance<K, V>, nullptr, nullptr};
    static inline const ClassRegistrar registrar{dictionary};
    // Taking the registrar's address is what makes the compiler instantiate it: a static member of
    // a class template is not defined unless something uses it, and the class would then not be
    // registered.
    static ScriptingClass* DictionaryClass()
    {
        (void)&registrar;
        return dictionary.klass;
    }
    static const char* ArgumentNames()
    {
        // A function-local static, so the returned pointer stays valid after the call.
        static const std::string names = std::string(ManagedTypeTraits<K>::kName) + "," + ManagedTypeTraits<V>::kName;
        return names.c_str();
    }
};

// Walks the used entries in insertion order (removals leave holes that later adds may fill).
template <typename K, typename V>
struct DictionaryEnumerator
{
    ManagedDictionary<K, V>* dictionary;
    // The next entry to look at, not the current one.
    int32_t index;
    int32_t version;
    K currentKey;
    V currentValue;
};

namespace vo2rod_collections
{
// Returns the entry's index, or -1 if the key is absent. The null check comes first, so a null key
// raises even on an empty dictionary.
template <typename K, typename V>
int32_t FindEntry(ManagedDictionary<K, V>* self, const K& key)
{
    if (ManagedIsNull(key))
        RaiseArgumentNull("key");
    if (self->_buckets == nullptr)
        return -1;
    // Clearing the sign bit keeps the remainder a valid bucket index and leaves -1 free to mark
    // removed entries. A hash of -1 becomes 2147483647. Insert and Remove must mask in the same
    // way.
    const int32_t hash = ManagedHash(key) & 0x7FFFFFFF;
    const int32_t* buckets = Elements<int32_t>(self->_buckets);
    const int32_t* hashes = Elements<int32_t>(self->_hashCodes);
    const int32_t* next = Elements<int32_t>(self->_next);
    const K* keys = Elements<K>(self->_keys);
    const int32_t bucketCount = Capacity<int32_t>(self->_buckets);
    // Buckets hold index + 1 but next holds plain indices, hence the - 1 only on the first step.
    // An empty bucket gives -1 and ends the loop at once.
    for (int32_t i = buckets[hash % bucketCount] - 1; i >= 0; i = next[i])
        if (hashes[i] == hash && ManagedEquals(keys[i], key))
            return i;
    return -1;
}

// Entries keep their indices, but their buckets depend on the array size, so the chains are
// rebuilt. The size must be above zero and no less than _count.
template <typename K, typename V>
void Resize(ManagedDictionary<K, V>* self, int32_t size)
{
    ScriptingArray* buckets = NewArray<int32_t>(size);
    ScriptingArray* hashCodes = NewArray<int32_t>(size);
    ScriptingArray* next = NewArray<int32_t>(size);
    ScriptingArray* keys = NewArray<K>(size);
    ScriptingArray* values = NewArray<V>(size);
    const size_t used = static_cast<size_t>(self->_count);
    // On the first insert there are no old arrays to copy from.
    if (used > 0)
    {
        std::memcpy(ScriptingArrayElements(hashCodes), ScriptingArrayElements(self->_hashCodes), used * sizeof(int32_t));
        std::memcpy(ScriptingArrayElements(next), ScriptingArrayElements(self->_next), used * sizeof(int32_t));
        std::memcpy(ScriptingArrayElements(keys), ScriptingArrayElements(self->_keys), used * sizeof(K));
        std::memcpy(ScriptingArrayElements(values), ScriptingArrayElements(self->_values), used * sizeof(V));
    }
    int32_t* b = Elements<int32_t>(buckets);
    int32_t* h = Elements<int32_t>(hashCodes);
    int32_t* n = Elements<int32_t>(next);
    // Rechain the used entries; the free list keeps its links.
    for (int32_t i = 0; i < self->_count; ++i)
    {
        if (h[i] < 0)
            continue;
        // With size 5, entries 0 and 1 with hashes 7 and 12 both fall in bucket 2. Entry 0 sets
        // n[0] = -1 and b[2] = 1; entry 1 then sets n[1] = 0 and b[2] = 2, so the chain runs 1, 0.
        // This needs the new buckets to start at zero.
        int32_t bucket = h[i] % size;
        n[i] = b[bucket] - 1;
        b[bucket] = i + 1;
    }
    self->_buckets = buckets;
    self->_hashCodes = hashCodes;
    self->_next = next;
    self->_keys = keys;
    self->_values = values;
}

// The add flag decides what an existing key means: an exception for Add, an overwrite for the
// indexer.
template <typename K, typename V>
void Insert(ManagedDictionary<K, V>* self, const K& key, const V& value, bool add)
{
    int32_t found = FindEntry(self, key);
    if (found >= 0)
    {
        if (add)
            RaiseArgument("An item with the same key has already been added.");
        Elements<V>(self->_values)[found] = value;
        // Overwriting a value also counts as a change, so it ends running enumerations.
        ++self->_version;
        return;
    }
    int32_t index;
    // Freed entries are used up before the arrays grow, so when Resize is called from here the
    // free list is empty.
    if (self->_freeCount > 0)
    {
        index = self->_freeList;
        self->_freeList = Elements<int32_t>(self->_next)[index];
        --self->_freeCount;
    }
    else
    {
        // The | 1 makes the size odd, so hashes that are all even still spread over the buckets; a
        // grown capacity of 8 becomes 9.
        if (self->_count == Capacity<int32_t>(self->_hashCodes))
            Resize(self, GrowCapacity(self->_count, self->_count + 1) | 1);
        index = self->_count++;
    }
    const int32_t hash = ManagedHash(key) & 0x7FFFFFFF;
    // Fetched only now because Resize may have replaced the arrays, and the bucket depends on the
    // new length.
    int32_t* buckets = Elements<int32_t>(self->_buckets);
    const int32_t bucket = hash % Capacity<int32_t>(self->_buckets);
    Elements<int32_t>(self->_hashCodes)[index] = hash;
    // The new entry goes to the head of its chain: it links to the old head first, then the bucket
    // is pointed at it.
    Elements<int32_t>(self->_next)[index] = buckets[bucket] - 1;
    Elements<K>(self->_keys)[index] = key;
    Elements<V>(self->_values)[index] = value;
    buckets[bucket] = index + 1;
    ++self->_version;
}
} // namespace vo2rod_collections

// Does nothing, since an object with all fields zero is already an empty dictionary.
template <typename K, typename V>
void Dictionary_ctor(ManagedDictionary<K, V>*)
{
}

template <typename K, typename V>
ManagedDictionary<K, V>* Dictionary_New()
{
    return vo2rod_collections::NewObject<ManagedDictionary<K, V>>(DictionaryRecords<K, V>::DictionaryClass());
}

template <typename K, typename V>
int32_t Dictionary_get_Count(ManagedDictionary<K, V>* self)
{
    // With five entries used and two of them freed, the count is 3.
    return self->_count - self->_freeCount;
}

template <typename K, typename V>
void Dictionary_Add(ManagedDictionary<K, V>* self, K key, V value)
{
    vo2rod_collections::Insert(self, key, value, true);
}

template <typename K, typename V>
void Dictionary_set_Item(ManagedDictionary<K, V>* self, K key, V value)
{
    vo2rod_collections::Insert(self, key, value, false);
}

template <typename K, typename V>
V Dictionary_get_Item(ManagedDictionary<K, V>* self, K key)
{
    int32_t found = vo2rod_collections::FindEntry(self, key);
    if (found < 0)
        vo2rod_collections::RaiseKeyNotFound();
    return vo2rod_collections::Elements<V>(self->_values)[found];
}

// The out parameter arrives as the address of the caller's variable.
template <typename K, typename V>
bool Dictionary_TryGetValue(ManagedDictionary<K, V>* self, K key, V* value)
{
    // A missing key stores a default V and returns false, but a null key still raises.
    int32_t found = vo2rod_collections::FindEntry(self, key);
    *value = found >= 0 ? vo2rod_collections::Elements<V>(self->_values)[found] : V();
    return found >= 0;
}

template <typename K, typename V>
bool Dictionary_ContainsKey(ManagedDictionary<K, V>* self, K key)
{
    return vo2rod_collections::FindEntry(self, key) >= 0;
}

template <typename K, typename V>
bool Dictionary_ContainsValue(ManagedDictionary<K, V>* self, V value)
{
    // The pointer is null only while _count is 0, when the loop does not run. The scan covers
    // every used entry and skips freed ones, whose cleared values could otherwise match a zero or
    // null.
    const int32_t* hashes = self->_hashCodes != nullptr ? vo2rod_collections::Elements<int32_t>(self->_hashCodes) : nullptr;
    for (int32_t i = 0; i < self->_count; ++i)
        if (hashes[i] >= 0 && ManagedEquals(vo2rod_collections::Elements<V>(self->_values)[i], value))
            return true;
    return false;
}

// Walks the chain itself instead of calling FindEntry, because unlinking needs the entry before
// the match.
template <typename K, typename V>
bool Dictionary_Remove(ManagedDictionary<K, V>* self, K key)
{
    using namespace vo2rod_collections;
    if (ManagedIsNull(key))
        RaiseArgumentNull("key");
    if (self->_buckets == nullptr)
        return false;
    const int32_t hash = ManagedHash(key) & 0x7FFFFFFF;
    int32_t* buckets = Elements<int32_t>(self->_buckets);
    int32_t* hashes = Elements<int32_t>(self->_hashCodes);
    int32_t* next = Elements<int32_t>(self->_next);
    K* keys = Elements<K>(self->_keys);
    V* values = Elements<V>(self->_values);
    const int32_t bucket = hash % Capacity<int32_t>(self->_buckets);
    int32_t previous = -1;
    // previous must take the old i before i moves on; the continue below runs this step as well.
    for (int32_t i = buckets[bucket] - 1; i >= 0; previous = i, i = next[i])
    {
        if (hashes[i] != hash || !ManagedEquals(keys[i], key))
            continue;
        // The head changes form from plain index to index + 1, so a chain end of -1 becomes 0, an
        // empty bucket.
        if (previous < 0)
            buckets[bucket] = next[i] + 1;
        else
            next[previous] = next[i];
        hashes[i] = -1;
        // The link is reused for the free list, so this must follow the unlinking above, which
        // still reads it. _count stays as it is, because the hole remains within the used range.
        next[i] = self->_freeList;
        // Removed entries must not keep their key or value alive.
        std::memset(static_cast<void*>(keys + i), 0, sizeof(K));
        std::memset(static_cast<void*>(values + i), 0, sizeof(V));
        self->_freeList = i;
        ++self->_freeCount;
        ++self->_version;
        return true;
    }
    return false;
}

template <typename K, typename V>
void Dictionary_Clear(ManagedDictionary<K, V>* self)
{
    // Drops the arrays instead of wiping them, so the next insert allocates afresh. The version
    // advances even if nothing was stored.
    if (self->_count > 0)
    {
        self->_buckets = nullptr;
        self->_hashCodes = nullptr;
        self->_next = nullptr;
        self->_keys = nullptr;
        self->_values = nullptr;
        self->_count = 0;
        self->_freeList = 0;
        self->_freeCount = 0;
    }
    ++self->_version;
}

template <typename K, typename V>
DictionaryEnumerator<K, V> Dictionary_GetEnumerator(ManagedDictionary<K, V>* self)
{
    // Zero initialisation puts the index at the first entry.
    DictionaryEnumerator<K, V> enumerator{};
    enumerator.dictionary = self;
    enumerator.version = self->_version;
    return enumerator;
}

template <typename K, typename V>
bool DictionaryEnumerator_MoveNext(DictionaryEnumerator<K, V>* self)
{
    using namespace vo2rod_collections;
    ManagedDictionary<K, V>* dictionary = self->dictionary;
    // Checked before anything else, so a change raises even when the walk had already reached its
    // end.
    if (self->version != dictionary->_version)
        RaiseCollectionModified();
    while (self->index < dictionary->_count)
    {
        // The index advances before the hole test, so skipping a freed entry cannot loop on it.
        int32_t i = self->index++;
        if (Elements<int32_t>(dictionary->_hashCodes)[i] < 0)
            continue;
        self->currentKey = Elements<K>(dictionary->_keys)[i];
        self->currentValue = Elements<V>(dictionary->_values)[i];
        return true;
    }
    // The index stays at the end, so further calls keep returning false with default values until
    // the dictionary changes.
    self->currentKey = K();
    self->currentValue = V();
    return false;
}

template <typename K, typename V>
void Dictionary_DescribeInstance(ClassBuilder& builder)
{
    typedef ManagedDictionary<K, V> S;
    builder.GenericInstance("Dictionary`2", DictionaryRecords<K, V>::ArgumentNames());
    VO2ROD_FIELD_OF(S, _buckets, "System.Int32[]", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _hashCodes, "System.Int32[]", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _next, "System.Int32[]", kFieldAttrPrivate);
    // !0 and !1 stand for the first and second type arguments, K and V.
    VO2ROD_FIELD_OF(S, _keys, "!0[]", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _values, "!1[]", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _count, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _version, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _freeList, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _freeCount, "System.Int32", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    // The parentheses keep the preprocessor from splitting the macro argument at the comma between
    // K and V.
    VO2ROD_METHOD(".ctor", (Dictionary_ctor<K, V>), "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Count", (Dictionary_get_Count<K, V>), "System.Int32", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Item", (Dictionary_get_Item<K, V>), "!1", "!0", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_Item", (Dictionary_set_Item<K, V>), "System.Void", "!0,!1", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Add", (Dictionary_Add<K, V>), "System.Void", "!0,!1", pub);
    VO2ROD_METHOD("TryGetValue", (Dictionary_TryGetValue<K, V>), "System.Boolean", "!0,out !1", pub);
    VO2ROD_METHOD("ContainsKey", (Dictionary_ContainsKey<K, V>), "System.Boolean", "!0", pub);
    VO2ROD_METHOD("ContainsValue", (Dictionary_ContainsValue<K, V>), "System.Boolean", "!1", pub);
    VO2ROD_METHOD("Remove", (Dictionary_Remove<K, V>), "System.Boolean", "!0", pub);
    VO2ROD_METHOD("Clear", (Dictionary_Clear<K, V>), "System.Void", "", pub);
}
