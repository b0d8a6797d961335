#pragma once
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

// The engine's classes with their class set-ups run (so the canvas manager exists and the message
// table knows the canvas handlers), and a 1024 x 768 screen.
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An inactive game object with a RectTransform, under parent when given.
    GameObject& NewUIObject(const char* name, GameObject* parent = nullptr);
    template <typename T> T& Add(GameObject& gameObject)
    {
        T* component =
            static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AddComponentAtEnd(*component);
        return *component;
    }
    // A root canvas of the mode with the sorting order, on an active game object.
    UI::Canvas& NewCanvas(const char* name, int32_t renderMode, int16_t sortingOrder = 0, GameObject* parent = nullptr);
    static RectTransform& RectOf(GameObject& gameObject) { return *gameObject.QueryComponent<RectTransform>(); }
    static UI::CanvasManager& Manager() { return *UI::GetCanvasManager(); }
};
