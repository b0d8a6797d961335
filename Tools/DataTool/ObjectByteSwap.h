#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TypeTree;

// Turns an object body from one byte order into the other by walking the tree that describes it:
// each basic value is swapped by its width, array counts are read in the source order and swapped,
// and fields flagged 0x4000 are followed by padding to a multiple of 4 from the body's start.
// False with a message when the tree does not describe the bytes exactly.
bool SwapObjectByteOrder(const TypeTree& tree, std::vector<uint8_t>& bytes, bool sourceIsBigEndian, std::string* error);
// The same walk without swapping: whether the tree describes the bytes (in the given order) exactly.
bool TreeDescribesObjectBytes(const TypeTree& tree, const std::vector<uint8_t>& bytes, bool bigEndian,
                              std::string* error);
