#pragma once
// The animation module's skin-matrix hook: the skin matrices of a skinned mesh from its animator's
// skeleton, as the last evaluation placed it, or in the avatar's rest pose before any.
struct SkinMatrixJob;

void RunSkinMatrixJob(SkinMatrixJob* job);
