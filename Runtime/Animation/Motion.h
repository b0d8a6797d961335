#pragma once
#include "Runtime/Animation/ChangeListenerList.h"
#include "Runtime/BaseClasses/NamedObject.h"

// The abstract base of animation assets (clips). Playables listen to it for edits and deletion.
class Motion : public NamedObject
{
public:
    Motion(MemLabelId label, ObjectCreationMode mode);
    ~Motion() override;

    // Drops the listeners before destruction: each hears reason 1 and is detached.
    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    ChangeListenerList& GetChangeListeners() { return m_ChangeListeners; }

private:
    ChangeListenerList m_ChangeListeners;
};
