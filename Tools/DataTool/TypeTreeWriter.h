#pragma once
#include <cstdint>
#include <vector>

class TypeTree;

// The stored forms of a type tree, the inverse of TypeTree::ReadTypeTree. Both append to out.
// Blob: node count, string size, the 24-byte nodes and the tree's own strings, as they are.
void WriteTypeTreeBlob(const TypeTree& tree, bool bigEndian, std::vector<uint8_t>& out);
// Nested: each node's texts and numbers, then its children; format version 2 adds four bytes after
// the byte size, version 3 drops the index and the meta flags.
void WriteTypeTreeNested(const TypeTree& tree, int32_t formatVersion, bool bigEndian, std::vector<uint8_t>& out);
// The form the reader expects for the format version: blob for 10 and above 11, nested otherwise.
void WriteTypeTree(const TypeTree& tree, int32_t formatVersion, bool bigEndian, std::vector<uint8_t>& out);
bool UsesBlobTypeTree(int32_t formatVersion);
