#pragma once
#include <memory>
#include <string>

// Root of every stand-in Metal object. References are shared pointers: holding one retains the object.
class MTLObject : public std::enable_shared_from_this<MTLObject>
{
public:
    virtual ~MTLObject() = default;

    virtual const std::string& label() const { return m_Label; }
    virtual void setLabel(const std::string& label) { m_Label = label; }

    template <typename T>
    std::shared_ptr<T> SharedAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    std::string m_Label;
};
