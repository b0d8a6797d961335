#include "Modules/UNET/UNETConnection.h"
#include <cstring>
#include "Modules/UNET/UNETConnectionToken.h"
#include "Runtime/Allocator/MemoryMacros.h"

void ResetUNETConnection(UNETConnection& connection, uint8_t acknowledgeSize, uint32_t now)
{
    connection.lastSentSequence = -1;
    connection.lastReceivedSequence = -1;
    connection.index = 0xFFFFFFFFu;
    std::memset(connection.statistics, 0, sizeof(connection.statistics));
    // Each extra acknowledgement word widens the header by four bytes.
    connection.headerSize = acknowledgeSize >= 1 && acknowledgeSize <= 4 ? static_cast<uint16_t>(12 + 4 * (acknowledgeSize - 1)) : 6;
    // Back-dated so that the first keep-alive goes out at once.
    connection.lastSendTime = now - 1500;
    connection.lastReceiveTime = now - 1500;
    std::memset(connection.acknowledgeWindow, 0xFF, sizeof(connection.acknowledgeWindow));
    connection.acknowledgeWindowPosition = 0;
    connection.token = static_cast<uint16_t>(NextConnectionToken());
    if (connection.bits != nullptr)
        std::memset(connection.bits, 0, connection.bitsByteLength);
    connection.bitLength = connection.bitsByteLength * 8;
    connection.creationTime = now;
    if (connection.scratch != nullptr)
    {
        VZ_FREE(kMemUnet, connection.scratch);
        connection.scratch = nullptr;
    }
    int32_t expected = connection.spinLock.load();
    while (!connection.spinLock.compare_exchange_weak(expected, 0))
    {
    }
    connection.peer[0] = 0xFF;
    connection.state = kUNETConnectionStateReset;
}
