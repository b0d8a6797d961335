/*
 * Builds the list of humanoid attribute names and a table that leads from a name's CRC-32 back to
 * its position in that list. Names are composed from constant tables into fixed ranges: 0 to 13
 * motion and root, 14 to 41 foot and hand goals, 42 to 96 muscles, 97 to 136 fingers, 137 to 199
 * TDOF axes. The position is the number that lookups return, so reordering a constant table
 * renumbers attributes. Lookup by name builds the tables on first use, while lookup by hash
 * returns -1 until they exist.
 */
#include "Runtime/Animation/HumanAttributeNames.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include "Runtime/Utilities/CRC32.h"

namespace animcore
{
dynamic_array<core::string> kHumanAnimationAttributeNames(kMemDynamicArray);
HumanAnimationAttributeHash kHumanAnimationAttributeHashes[kHumanAnimationAttributeCount];

namespace
{
// Tells whether the hash table may be read; clearing the names leaves the old hashes in place, so
// this flag is what invalidates them.
bool s_Built = false;

// Bone names, then muscle names, in one table: muscles start at entry 25.
const char* const kBoneAndMuscleNames[25 + 55] = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "UpperChest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "UpperChest Front-Back", "UpperChest Left-Right", "UpperChest Twist Left-Right",
    "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up", "Head Tilt Left-Right",
    "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out",
    "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};
constexpr uint32_t kBoneCount = 25;
constexpr uint32_t kMuscleCount = 55;

const char* const kFingerNames[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kFingerMuscleNames[4] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
// Indices into the bone names: LeftFoot, RightFoot, LeftHand, RightHand.
const int32_t kGoalBones[4] = {5, 6, 18, 19};
// Bone indices in attribute order: spine up to head, left leg, right leg, left arm, right arm.
// Hips, eyes and jaw have no entry.
const int32_t kTDoFBones[21] = {7, 8, 9, 10, 11, 1, 3, 5, 20, 2, 4, 6, 21, 12, 14, 16, 18, 13, 15, 17, 19};
const char* const kMotionAndRootNames[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                             "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                             "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
const char* const kAxes[4] = {".x", ".y", ".z", ".w"};

uint32_t HashName(const core::string& name)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name.c_str(), name.c_str() + name.size());
    return Crc32End(crc);
}
} // namespace

// Starts from an emptied list, so a repeated call rebuilds everything. The ranges filled below
// must not overlap or leave gaps.
void InitializeHumanAnimationAttributeNames()
{
    dynamic_array<core::string>& names = kHumanAnimationAttributeNames;
    names.clear_dealloc();
    names.resize_initialized(kHumanAnimationAttributeCount);
    for (int i = 0; i < 14; ++i)
        names[i] = kMotionAndRootNames[i];
    // A goal takes seven slots, three for T and then four for Q. For g = 2, k = 1 gives slot 14 +
    // 14 + 1 = 29, "LeftHandT.y", and k = 3 of the Q loop gives 14 + 14 + 3 + 3 = 34,
    // "LeftHandQ.w".
    for (int g = 0; g < 4; ++g)
    {
        const core::string bone(kBoneAndMuscleNames[kGoalBones[g]], kMemTempAlloc);
        const core::string t = bone + "T";
        const core::string q = bone + "Q";
        for (int k = 0; k < 3; ++k)
            names[14 + 7 * g + k] = t + kAxes[k];
        for (int k = 0; k < 4; ++k)
            names[14 + 7 * g + 3 + k] = q + kAxes[k];
    }
    for (uint32_t m = 0; m < kMuscleCount; ++m)
        names[42 + m] = kBoneAndMuscleNames[kBoneCount + m];
    // Twenty slots per hand, four per finger: hand 1, f = 2, k = 1 gives 97 + 20 + 8 + 1 = 126,
    // "RightHand.Middle.Spread".
    for (int hand = 0; hand < 2; ++hand)
        for (int f = 0; f < 5; ++f)
            for (int k = 0; k < 4; ++k)
            {
                core::string name(hand == 0 ? "LeftHand." : "RightHand.", kMemTempAlloc);
                name += kFingerNames[f];
                name += ".";
                name += kFingerMuscleNames[k];
                names[97 + 20 * hand + 4 * f + k] = name;
            }
    // Three slots per bone, so kAxes[3] is not used: t = 3, k = 2 gives 137 + 9 + 2 = 148,
    // "NeckTDOF.z".
    for (int t = 0; t < 21; ++t)
        for (int k = 0; k < 3; ++k)
        {
            core::string name(kBoneAndMuscleNames[kTDoFBones[t]], kMemTempAlloc);
            name += "TDOF";
            name += kAxes[k];
            names[137 + 3 * t + k] = name;
        }
    // The index is stored beside the hash because the sort below moves entries away from their
    // list positions.
    for (int i = 0; i < kHumanAnimationAttributeCount; ++i)
        kHumanAnimationAttributeHashes[i] = HumanAnimationAttributeHash{static_cast<uint32_t>(i), HashName(names[i])};
    std::sort(std::begin(kHumanAnimationAttributeHashes), std::end(kHumanAnimationAttributeHashes),
              [](const HumanAnimationAttributeHash& a, const HumanAnimationAttributeHash& b) { return a.hash < b.hash; });
    s_Built = true;
}

void ClearHumanAnimationAttributeNames()
{
    kHumanAnimationAttributeNames.clear_dealloc();
    s_Built = false;
}

int32_t FindHumanAnimationAttribute(uint32_t hash)
{
    if (!s_Built)
        return -1;
    for (const HumanAnimationAttributeHash& entry : kHumanAnimationAttributeHashes)
        if (entry.hash == hash)
            return static_cast<int32_t>(entry.index);
    return -1;
}

// After a clear, this call builds the tables again, which also makes lookups by hash work.
int32_t FindHumanAnimationAttributeByName(const char* name)
{
    if (!s_Built)
        InitializeHumanAnimationAttributeNames();
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + std::strlen(name));
    return FindHumanAnimationAttribute(Crc32End(crc));
}

// The index is not checked and must be below 25; from 25 on the shared table holds muscle names.
const char* GetHumanBoneName(uint32_t index)
{
    return kBoneAndMuscleNames[index];
}

// The index counts from the first muscle and must be below 55, as it is not checked.
const char* GetMuscleName(uint32_t index)
{
    return kBoneAndMuscleNames[kBoneCount + index];
}

int32_t GetTDoFBone(int32_t index)
{
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends. Index 3 gives bone 10, "Neck".
    return static_cast<uint32_t>(index) < 21u ? kTDoFBones[index] : -1;
}
} // namespace animcore
