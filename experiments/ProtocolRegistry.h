// The list of protocols a series can run.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Protocol.h"

namespace ulvamir {

class ProtocolRegistry {
public:
    // Every protocol, the simulator's own first (the default).
    static std::span<const Protocol* const> all();
    static const Protocol& standard();
    // The protocol with this id, or nullptr.
    static const Protocol* find(std::string_view id);
    // "blocking, stop-and-wait, go-back-n, selective-repeat": the ids for help and messages.
    static std::string idList();
    // Whether the protocol sends both ways (A -> B and B -> A); only the simulator's own does.
    static bool sendsBothWays(const Protocol& protocol);
};

} // namespace ulvamir
