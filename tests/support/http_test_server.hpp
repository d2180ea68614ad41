// A small HTTP/1.0 server for the download tests: plain sockets on
// 127.0.0.1 and an ephemeral port, one accept thread and one thread per
// connection (at most kMaxConnections open at once), every wait
// bounded. It serves registered bodies whole, stalling after half, dripping
// slowly or without a Content-Length; redirects; 404 for anything else; and
// counts the requests per path.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zy::testing {

class HttpTestServer {
 public:
  enum class Mode { kWhole, kStallHalf, kDrip, kNoLength };
  static constexpr int kMaxConnections = 64;

  HttpTestServer();  // listening once constructed; Port() is 0 when binding failed
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  uint16_t Port() const { return m_port; }
  // "http://127.0.0.1:<port>" + path
  std::string Url(const std::string& path) const;
  // Host and port without a scheme.
  std::string HostPort() const;

  void AddFile(const std::string& path, std::string body, Mode mode = Mode::kWhole);
  // 302 to `location` (a path on this server or a whole address).
  void AddRedirect(const std::string& path, const std::string& location);
  int Requests(const std::string& path) const;
  int TotalRequests() const { return m_total; }
  // Connections whose handler has not ended yet.
  int OpenConnections() const { return m_open; }

 private:
  struct Route {
    std::shared_ptr<const std::string> body;
    Mode mode = Mode::kWhole;
    std::string location;  // a redirect when not empty
  };
  void AcceptLoop();
  void Serve(int socket);
  bool SendAll(int socket, const char* bytes, size_t size);
  void SendBody(int socket, const Route& route);
  void HoldUntilClosed(int socket);

  int m_listen = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_total{0};
  std::atomic<int> m_open{0};
  mutable std::mutex m_lock;
  std::map<std::string, Route> m_routes;
  std::map<std::string, int> m_counts;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinFinished();

  std::vector<Connection> m_connections;
  std::thread m_acceptor;
};

}  // namespace zy::testing
