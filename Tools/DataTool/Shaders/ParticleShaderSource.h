#pragma once
#include <string>
#include "Runtime/Shaders/SerializedShaderObject.h"

// The particles' own unlit shader, with a GLSL ES program for the OpenGL ES platforms: the particle's
// main texture times the particle's colour times the tint, alpha blended, no depth writes.
extern const char* const kParticleShaderName;
extern const char* const kParticleMaterialName;
// The scene texture the particle material samples, by name; without one the material gets a white one.
extern const char* const kParticleTextureName;

// False with the reader's message, which only a fault in the source can cause.
bool MakeParticleShader(SerializedShaderObject& shader, std::string& error);
// Both stages under VERTEX and FRAGMENT.
const char* ParticleShaderProgram();
