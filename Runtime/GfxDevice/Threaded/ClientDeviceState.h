#pragma once
#include <cstdint>
#include <cstring>

// A state object handed out by the client's CreateBlendState and its three siblings: the caller's
// descriptor copied whole, then the real device's state object (null until made, on the worker
// when recording). `Size` is the descriptor size of the kind.
template <size_t Size, size_t RealOffset> struct ClientDeviceState
{
    uint8_t descriptor[Size];
    uint8_t pad[RealOffset - Size];
    const void* realState;

    static constexpr size_t kDescriptorSize = Size;
};
template <size_t Size> struct ClientDeviceState<Size, Size>
{
    uint8_t descriptor[Size];
    const void* realState;

    static constexpr size_t kDescriptorSize = Size;
};

// The four kinds, with the descriptor sizes the shader layer gives them.
typedef ClientDeviceState<68, 72> ClientBlendState;
typedef ClientDeviceState<2, 8> ClientDepthState;
typedef ClientDeviceState<12, 16> ClientStencilState;
typedef ClientDeviceState<16, 16> ClientRasterState;

// The map key of a descriptor: its bytes, compared as a whole.
template <size_t Size> struct ClientStateKey
{
    uint8_t bytes[Size];
    bool operator<(const ClientStateKey& other) const { return std::memcmp(bytes, other.bytes, Size) < 0; }
};
