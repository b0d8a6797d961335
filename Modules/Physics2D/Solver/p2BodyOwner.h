#pragma once

// What a body's mass reset asks of the component that owns the body: its mass setting, whether the
// mass follows the fixtures, and a notice that the mass changed.
class p2BodyOwner
{
public:
    virtual float GetMassSetting() const = 0;
    virtual void SetMassSetting(float mass) = 0;
    virtual bool GetUseAutoMass() const = 0;
    virtual void OnMassChanged() = 0;

protected:
    ~p2BodyOwner() {}
};
