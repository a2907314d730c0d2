#include "WinsockDatagramSocket.h"

#include "Win32Wide.h"

#include <thread>
#include <vector>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace kelvane {

namespace {

constexpr UINT kSocketMessage = WM_APP + 2;
constexpr const wchar_t* kClassName = L"KelvaneDatagramSocket";
constexpr UINT_PTR kUnreachableCheck = 1;
constexpr UINT kUnreachableCheckMs = 250;

// Windows reports a UDP "port unreachable" as a reset connection; Wine passes on the host's
// "connection refused".
int socketError(int error) {
    return error == WSAECONNREFUSED ? WSAECONNRESET : error;
}

LRESULT CALLBACK socketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSocketMessage) {
        auto* socket =
            reinterpret_cast<WinsockDatagramSocket*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (socket)
            socket->socketEvent(wParam, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == kUnreachableCheck) {
        KillTimer(window, kUnreachableCheck);
        auto* socket =
            reinterpret_cast<WinsockDatagramSocket*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (socket)
            socket->checkUnreachable();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool isUdp(const std::string& protocol) {
    if (protocol.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = static_cast<char>(protocol[i] | 0x20);
        if (c != "udp"[i])
            return false;
    }
    return true;
}

// 1..65535 in plain decimal digits, else 0.
std::uint16_t portNumber(const std::string& text) {
    if (text.empty() || text.size() > 5)
        return 0;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

std::string dottedDecimal(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

WinsockDatagramSocket::WinsockDatagramSocket()
    : m_socket(INVALID_SOCKET) {
    WSADATA data{};
    m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &socketWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    (void)registered;
    m_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinsockDatagramSocket::~WinsockDatagramSocket() {
    close();
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    if (m_started)
        WSACleanup();
}

void WinsockDatagramSocket::requireClosed(const char* property) const {
    if (m_open)
        throw SocketStateError(std::string("Cannot change ") + property + " if not closed");
}

void WinsockDatagramSocket::setProtocol(const std::string& protocol) {
    requireClosed("Proto");
    m_protocol = protocol;
}

void WinsockDatagramSocket::setPort(const std::string& port) {
    requireClosed("Port");
    m_port = port;
}

void WinsockDatagramSocket::setAddress(const std::string& address) {
    requireClosed("Addr");
    m_address = address;
}

void WinsockDatagramSocket::close() {
    ++m_generation;
    m_errorQueued = false;
    if (m_socket != INVALID_SOCKET) {
        // Also takes the socket out of WSAAsyncSelect; messages already posted for it find
        // another socket number and are dropped.
        closesocket(m_socket);
        KillTimer(m_window, kUnreachableCheck);
        m_socket = INVALID_SOCKET;
    }
    m_open = false;
    m_serverAddress.clear();
    m_serverPort = 0;
}

void WinsockDatagramSocket::connectToServer() {
    if (m_open) {
        fail(WSAEISCONN);
        return;
    }
    m_open = true;
    const unsigned generation = ++m_generation;
    if (!m_started) {
        fail(WSASYSNOTREADY);
        return;
    }
    if (!isUdp(m_protocol)) {
        fail(WSAEPROTONOSUPPORT);
        return;
    }
    if (portNumber(m_port) == 0) {
        fail(WSAEINVAL);
        return;
    }
    if (m_address.empty()) {
        fail(WSAEDESTADDRREQ);
        return;
    }
    // The lookup may take as long as the resolver wants; it keeps only what it needs, and
    // its answer is dropped if the socket has been closed or reconnected meanwhile.
    const Win32UiQueue::Poster poster = m_queue.poster();
    std::thread([this, poster, generation, name = toWide(m_address)] {
        // Its own reference to the socket library: the socket may be destroyed, and clean up
        // its reference, while the lookup still runs.
        WSADATA data{};
        const bool started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        ADDRINFOW hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
        ADDRINFOW* found = nullptr;
        const int error = GetAddrInfoW(name.c_str(), nullptr, &hints, &found);
        std::uint32_t address = 0;
        int result = error;
        if (error == 0) {
            result = WSANO_DATA;
            for (const ADDRINFOW* entry = found; entry; entry = entry->ai_next) {
                if (entry->ai_family == AF_INET && entry->ai_addr) {
                    address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
                    result = 0;
                    break;
                }
            }
            FreeAddrInfoW(found);
        }
        if (started)
            WSACleanup();
        // `this` is used only on the user-interface thread, while the queue (a member)
        // still exists.
        poster.post([this, generation, result, address] { lookedUp(generation, result, address); });
    }).detach();
}

void WinsockDatagramSocket::lookedUp(unsigned generation, int error, std::uint32_t address) {
    if (generation != m_generation || !m_open)
        return;
    if (error != 0) {
        fail(error);
        return;
    }
    const SOCKET handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (handle == INVALID_SOCKET) {
        fail(WSAGetLastError());
        return;
    }
    m_socket = handle;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = address;
    server.sin_port = htons(portNumber(m_port));
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(handle, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 ||
        WSAAsyncSelect(handle, m_window, kSocketMessage, FD_READ) != 0) {
        fail(socketError(WSAGetLastError()));
        return;
    }
    m_serverAddress = dottedDecimal(server.sin_addr);
    m_serverPort = portNumber(m_port);
    notifyConnected();
}

void WinsockDatagramSocket::checkUnreachable() {
    if (m_socket == INVALID_SOCKET)
        return;
    // Windows announces a port that answered "unreachable" with FD_READ, and the read fails
    // with WSAECONNRESET. Wine raises no event and keeps the error as the socket's pending
    // error (reading it clears it), so it is reported from here.
    int error = 0;
    int size = sizeof error;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 &&
        error != 0)
        fail(socketError(error));
}

void WinsockDatagramSocket::socketEvent(std::uintptr_t socket, long event, int error) {
    if (socket != m_socket || m_socket == INVALID_SOCKET || event != FD_READ)
        return;
    if (error != 0) {
        fail(socketError(error));
        return;
    }
    notifyDataAvailable();
}

bool WinsockDatagramSocket::send(const std::uint8_t* data, std::size_t size) {
    if (m_socket == INVALID_SOCKET || m_serverPort == 0) {
        failLater(WSAENOTCONN);
        return false;
    }
    const int sent =
        ::send(m_socket, reinterpret_cast<const char*>(data), static_cast<int>(size), 0);
    if (sent != static_cast<int>(size)) {
        failLater(sent == SOCKET_ERROR ? socketError(WSAGetLastError()) : WSAEMSGSIZE);
        return false;
    }
    SetTimer(m_window, kUnreachableCheck, kUnreachableCheckMs, nullptr);
    return true;
}

std::optional<Datagram> WinsockDatagramSocket::receiveFrom(std::size_t maxSize) {
    if (m_socket == INVALID_SOCKET)
        return std::nullopt;
    std::vector<char> buffer(maxSize > 0 ? maxSize : 1);
    sockaddr_in sender{};
    int senderSize = sizeof sender;
    int read = recvfrom(m_socket, buffer.data(), static_cast<int>(maxSize), 0,
                        reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (read == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error == WSAEMSGSIZE) {
            // A longer datagram: its first maxSize bytes are in the buffer, the rest is gone.
            read = static_cast<int>(maxSize);
        } else {
            if (error != WSAEWOULDBLOCK)
                failLater(socketError(error));
            return std::nullopt;
        }
    }
    Datagram datagram;
    datagram.data.assign(buffer.begin(), buffer.begin() + read);
    datagram.senderAddress = dottedDecimal(sender.sin_addr);
    datagram.senderPort = ntohs(sender.sin_port);
    return datagram;
}

void WinsockDatagramSocket::fail(int code) {
    m_lastError = code;
    notifyError();
}

void WinsockDatagramSocket::failLater(int code) {
    if (m_errorQueued)
        return;
    m_errorQueued = true;
    const unsigned generation = m_generation;
    // After the caller (a handler of the synchroniser) has returned.
    m_queue.post([this, generation, code] {
        if (generation != m_generation || !m_errorQueued)
            return;
        m_errorQueued = false;
        fail(code);
    });
}

} // namespace kelvane
