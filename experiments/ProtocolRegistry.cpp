// The list of protocols a series can run.
#include "ProtocolRegistry.h"

#include <array>

#include "BlockingRun.h"
#include "ClassicRun.h"
#include "GoBackNRun.h"
#include "SelectiveRepeatRun.h"
#include "StopAndWaitRun.h"
#include "WindowedGoBackNRun.h"

namespace ulvamir {

namespace {
// Order matters: the front entry is what standard() returns and so the only one sendsBothWays
// accepts, and idList lists the ids in this order.
const std::array<const Protocol*, 5> kProtocols{
    &BlockingRun::kProtocol, &StopAndWaitRun::kProtocol, &GoBackNRun::kProtocol,
    &SelectiveRepeatRun::kProtocol, &WindowedGoBackNRun::kProtocol};
} // namespace

std::span<const Protocol* const> ProtocolRegistry::all() {
    return kProtocols;
}

const Protocol& ProtocolRegistry::standard() {
    return *kProtocols.front();
}

// Linear search with an exact comparison of ids; the first match wins, and nullptr comes back when
// none matches.
const Protocol* ProtocolRegistry::find(std::string_view id) {
    for (const Protocol* protocol : kProtocols)
        if (protocol->id == id)
            return protocol;
    return nullptr;
}

std::string ProtocolRegistry::idList() {
    std::string list;
    for (const Protocol* protocol : kProtocols)
        list += (list.empty() ? "" : ", ") + std::string(protocol->id);
    return list;
}

bool ProtocolRegistry::sendsBothWays(const Protocol& protocol) {
    // Compares addresses, not ids: only the very constant at the front of kProtocols counts.
    return &protocol == &standard();
}

} // namespace ulvamir
