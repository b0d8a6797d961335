#pragma once

class EventContainer;

namespace VuruzEngine
{
namespace Analytics
{
// What the event queue tells the dispatcher, on the "CloudJob" worker.
class IDataProducerListener
{
public:
    // The container's first line was saved at once; its name is known now.
    virtual void OnContainerStarted(EventContainer& container) = 0;
    // The container was closed. Setting its held flag keeps it from being reset on return.
    virtual void OnContainerReady(EventContainer& container) = 0;
    virtual ~IDataProducerListener();
};
} // namespace Analytics
} // namespace VuruzEngine
