#pragma once
#include "Platform/Metal/MetalObject.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

// A class found by name at run time: its name and "alloc init".
class MTLClass
{
public:
    typedef std::function<std::shared_ptr<MTLObject>()> Factory;

    MTLClass(std::string name, Factory factory) : m_Name(std::move(name)), m_Factory(std::move(factory)) {}
    virtual ~MTLClass() = default;

    const std::string& name() const { return m_Name; }
    virtual std::shared_ptr<MTLObject> New() const { return m_Factory(); }

private:
    std::string m_Name;
    Factory m_Factory;
};

// Makes an object of a looked-up class as T; null when the class is null or is not a T.
template <typename T>
std::shared_ptr<T> MTLNew(const MTLClass* cls)
{
    return cls ? std::dynamic_pointer_cast<T>(cls->New()) : std::shared_ptr<T>();
}

// The loaded Metal framework: its classes by name and the optional methods its protocols declare.
// Tests remove classes and selectors to stand for older systems.
class MTLBundle
{
public:
    MTLBundle();
    virtual ~MTLBundle() = default;

    // The process-wide framework bundle, holding every descriptor class of the stand-in.
    static MTLBundle& MetalFramework();

    virtual const MTLClass* classNamed(const std::string& name) const;
    void AddClass(const std::string& name, MTLClass::Factory factory);
    void RemoveClass(const std::string& name);

    // protocol_getMethodDescription for a required instance method, e.g. ("MTLTexture",
    // "newTextureViewWithPixelFormat:textureType:levels:slices:").
    virtual bool ProtocolDeclaresMethod(const std::string& protocol, const std::string& selector) const;
    void SetProtocolMethod(const std::string& protocol, const std::string& selector, bool declared);

    // Back to every class and every optional method.
    void Reset();

private:
    // Classes live as long as the bundle, as loaded classes do: a removed one is only hidden, so
    // references taken before stay valid.
    std::map<std::string, std::unique_ptr<MTLClass>> m_Classes;
    std::set<std::string> m_Present;
    std::set<std::string> m_Methods;
};
