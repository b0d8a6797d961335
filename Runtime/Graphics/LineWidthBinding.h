#pragma once

class IAnimationBinding;
class Object;

// The animatable width multiplier of line and trail renderers, "m_Parameters.widthMultiplier". The
// getter reads the shared parameters as they are; the setter writes through the renderer's own copy,
// so other holders of the record keep their width. Non-line renderers read 0 and take nothing.
float GetTrailWidthMultiplier(Object& renderer);
void SetTrailWidthMultiplier(Object& renderer, float value);

// One binding serves both types: the first class set-up makes and registers it, the last clean-up
// takes it away. Null while no class holds it.
void RegisterLineWidthBinding();
void UnregisterLineWidthBinding();
IAnimationBinding* GetLineWidthBinding();

constexpr int kLineWidthAnimationBindingKind = 33;
