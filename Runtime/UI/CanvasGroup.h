#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"

class Transform;

namespace UI
{
// A common alpha and interaction switches for a game object and everything below it. It only
// stores them and announces each change with "OnCanvasGroupChanged"; the receivers combine.
class CanvasGroup : public Behaviour
{
public:
    CanvasGroup(MemLabelId label, ObjectCreationMode mode);
    ~CanvasGroup() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_TRANSFER()

    static void InitializeClass();

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable != 0; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts != 0; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups != 0; }
    // The stored values as a loader or tool writes them; the native side never broadcasts for them.
    void SetStoredAlpha(float alpha) { m_Alpha = alpha; }
    void SetInteractable(bool value) { m_Interactable = value ? 1 : 0; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value ? 1 : 0; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value ? 1 : 0; }

    void SendGroupChanged();

private:
    float m_Alpha;
    bool m_Interactable;
    bool m_BlocksRaycasts;
    bool m_IgnoreParentGroups;
};

// The product of the enabled groups' alphas from transform up, stopping after a group that ignores
// its parents or before stopTransform; only the first group of a game object counts.
float GetCanvasGroupAlpha(Transform* transform, Transform* stopTransform, float baseAlpha);
} // namespace UI
