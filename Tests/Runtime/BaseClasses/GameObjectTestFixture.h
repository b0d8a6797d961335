#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"

// Stands in for the transform library: registered under the Transform record, it keeps its parent
// and children in plain fields that the installed hierarchy hooks read.
class TestTransform : public Vuruz::Component
{
public:
    TestTransform(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    void SetParent(TestTransform* parent);

    TestTransform* parent = nullptr;
    std::vector<TestTransform*> children;
    float localX = 0.0f;
};

class TestRectTransform : public TestTransform
{
public:
    TestRectTransform(MemLabelId label, ObjectCreationMode mode) : TestTransform(label, mode) {}
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
};

// A component that records what happens to it in the shared event log, by its label.
class RecordingComponent : public Vuruz::Component
{
public:
    RecordingComponent(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    uint32_t GetMessageMask() const override { return messageMask; }
    void OnMessageMaskChanged(uint32_t newMask) override;

    std::string label;
    uint32_t messageMask = 0;
    // Run from the matching callback when set.
    void (*onAwake)(RecordingComponent& self) = nullptr;
    void (*onDeactivate)(RecordingComponent& self) = nullptr;
    void (*onMessage)(RecordingComponent& self) = nullptr;
};

// A second recording class derived from the first, for derived-range queries.
class DerivedRecordingComponent : public RecordingComponent
{
public:
    DerivedRecordingComponent(MemLabelId label, ObjectCreationMode mode) : RecordingComponent(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
};

// A component class with no handlers at all.
class SilentComponent : public Vuruz::Component
{
public:
    SilentComponent(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
};

// Registered under the Camera record so that the main-camera look-up has something to find.
class TestCamera : public Vuruz::Component
{
public:
    TestCamera(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode) {}
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    bool GetEnabled() const override { return enabled; }
    bool enabled = true;
};

std::vector<std::string>& EventLog();

// Every log record posted while it lives, with its context object.
class ContextLogRecorder
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
        int32_t instanceID;
    };
    ContextLogRecorder();
    ~ContextLogRecorder();
    ContextLogRecorder(const ContextLogRecorder&) = delete;
    ContextLogRecorder& operator=(const ContextLogRecorder&) = delete;

    std::vector<std::string> Messages() const;
    std::vector<Entry> entries;
};

// The engine's classes plus the test classes, numbered; messages finalised; RecordingComponent
// handles "OnLayersChanged", "OnDidRemoveComponent" and "OnTransformParentChanged" (logging
// "<label>:<message name>"); the test hierarchy hooks installed; the active lists created.
class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& NewGameObject(const char* name, bool withTransform = true, bool active = true);
    template <typename T> T& Attach(GameObject& gameObject, const char* label = "")
    {
        T* component =
            static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        SetLabel(*component, label);
        gameObject.AddComponentAtEnd(*component);
        return *component;
    }
    template <typename T> T& NewComponent(const char* label = "")
    {
        T* component =
            static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        SetLabel(*component, label);
        return *component;
    }
    static TestTransform& TransformOf(GameObject& gameObject);

private:
    static void SetLabel(Vuruz::Component&, const char*) {}
    static void SetLabel(RecordingComponent& component, const char* label) { component.label = label; }
};
