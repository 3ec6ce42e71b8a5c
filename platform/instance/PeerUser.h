// Who is at the other end of a local socket, as the kernel tells it, not as the peer claims.
#pragma once

#include <QtGlobal>

namespace platform::instance {

// True when the process at the other end of the connected local socket
// `descriptor` ran as this program's effective user when it connected or
// started listening. False when it did not, or the kernel cannot say.
bool peerIsThisUser(qintptr descriptor);

} // namespace platform::instance
