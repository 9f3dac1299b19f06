#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testhost {

// An HTTP server on an ephemeral loopback port, listening on its own thread. Start() returns only
// once the server accepts connections: stopping a server whose listen loop has not begun yet does
// nothing, and the loop would then never end.
class LoopbackServer {
public:
    httplib::Server& server() { return server_; }

    // Returns the port, or 0 when no port could be bound.
    int Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return 0;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    ~LoopbackServer() { Stop(); }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testhost
