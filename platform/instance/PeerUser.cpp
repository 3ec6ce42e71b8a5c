/*
 * Compares the effective user id that the kernel recorded for a socket's peer with this process's
 * own, treating a failed lookup as a mismatch.
 */
#include "platform/instance/PeerUser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform::instance {

bool peerIsThisUser(qintptr descriptor) {
    if (descriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace platform::instance
