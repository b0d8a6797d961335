#pragma once

// Stands where a VR device would sit; the build ships none, so nothing reads its fields.
class IVRDeviceShim
{
public:
    IVRDeviceShim() = default;
    virtual ~IVRDeviceShim();

private:
    [[maybe_unused]] void* m_Reserved[4] = {};
    [[maybe_unused]] bool m_ReservedFlag = false;
};

// Created by start-up; lives until clean-up.
IVRDeviceShim& GetIVRDeviceShim();
