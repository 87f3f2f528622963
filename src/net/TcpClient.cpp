/*
 * Opens the client connection: clears any earlier socket state, creates and binds a socket,
 * resolves Host, connects to Port, and records the local and peer addresses. Every change of
 * FSocket here is made while holding FSocketLock. Any failure after the socket is made closes it
 * and rethrows the first exception.
 */
#include "net/TcpClient.h"

#include "net/NetErrors.h"
#include "platform/AsciiText.h"
#include "platform/SocketStack.h"

namespace skimby {

bool IsDottedQuad(const std::string& text) {
    std::uint32_t address;
    return ParseDottedQuad(text, address);
}

std::string LookUpHost(const std::string& name) {
    // These names need no lookup: localhost maps to the loopback address, and a dotted quad is its
    // own address.
    if (EqualIgnoringCase(name, "localhost")) return "127.0.0.1";
    if (IsDottedQuad(name)) return name;
    std::string address = TSocketStack::GetHostByName(name);
    // An empty lookup result is reported with the stack's last error.
    if (address.empty()) throw ESocketError(TSocketStack::LastError());
    return address;
}

void TTcpClient::Open() {
    if (SocketHeld()) throw EAlreadyConnected();
    {
        std::lock_guard lock(FSocketLock);
        FSocket.Reset();
    }
    InputBuffer.Clear();
    PeerClosed = false;

    TSocketId id = TSocketStack::Socket();
    if (id == InvalidSocket) throw EInvalidSocket();
    std::shared_ptr<TOsSocket> socket;
    {
        std::lock_guard lock(FSocketLock);
        FSocket.Allocate(id);
        socket = FSocket.Socket();
    }

    std::string peer;
    try {
        std::string ip;
        std::uint16_t port = 0;
        // Port 0 lets the stack choose the local port.
        if (TSocketStack::Bind(id, BoundIP, 0) != 0) {
            int error = TSocketStack::LastError();
            if (error == WSAEADDRINUSE) throw ECouldNotBindSocket();
            throw ESocketError(error);
        }
        if (TSocketStack::GetSockName(id, ip, port) == 0) {
            std::lock_guard lock(FSocketLock);
            FSocket.IP = ip;
            FSocket.Port = port;
        }

        // Resolving is announced only when a name lookup will be made.
        if (!IsDottedQuad(Host)) DoStatus(TNetStatus::StatusResolving, Host);
        peer = LookUpHost(Host);
        // The low 16 bits, a negative port taken in two's complement.
        const auto peerPort = static_cast<std::uint16_t>(static_cast<std::uint32_t>(Port) & 0xFFFF);
        {
            std::lock_guard lock(FSocketLock);
            FSocket.PeerIP = peer;
            FSocket.PeerPort = peerPort;
        }
        if (!UseNagle && TSocketStack::SetNoDelay(id, true) != 0)
            throw ESocketError(TSocketStack::LastError());

        DoStatus(TNetStatus::StatusConnecting, peer);
        if (TSocketStack::Connect(id, peer, peerPort) != 0)
            throw ESocketError(TSocketStack::LastError());
        // The addresses as the connected socket reports them.
        std::string peerIP;
        std::uint16_t connectedPort = 0;
        bool local = TSocketStack::GetSockName(id, ip, port) == 0;
        bool remote = TSocketStack::GetPeerName(id, peerIP, connectedPort) == 0;
        std::lock_guard lock(FSocketLock);
        // If FSocket no longer holds the socket made above, the connected addresses are dropped
        // rather than written over its state.
        if (FSocket.Socket() == socket) {
            if (local) {
                FSocket.IP = ip;
                FSocket.Port = port;
            }
            if (remote) {
                FSocket.PeerIP = peerIP;
                FSocket.PeerPort = connectedPort;
            }
        }
    } catch (...) {
        // A failing Close is swallowed, so the rethrow below passes on the original error.
        try {
            Close();
        } catch (...) {
        }
        throw;
    }
    DoStatus(TNetStatus::StatusConnected, peer);
    if (OnConnected) OnConnected(*this);
}

}  // namespace skimby
