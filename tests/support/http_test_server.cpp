// The download tests' HTTP server.
#include "support/http_test_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstring>

namespace zy::testing {
namespace {

// Every wait below counts in steps of this many milliseconds, so a stop request is noticed within
// about one step.
constexpr int kHttpTestPollMs = 50;
// A request whose headers grow past this size without the blank line that ends them gets no reply.
constexpr size_t kHttpTestMaxRequestBytes = 8192;
constexpr int kHttpTestMaxWaitMs = 60000;  // longest any connection is held
// kDrip sends the body in pieces of this size, pausing kHttpTestDripMs after each. A 250-byte body
// goes out as 100, 100 and 50 bytes over about 60 ms.
constexpr size_t kHttpTestDripBytes = 100;
constexpr int kHttpTestDripMs = 20;

// True once the socket can be read, false after timeout_ms.
bool HttpTestReadable(int socket, int timeout_ms) {
  pollfd entry{socket, POLLIN, 0};
  return poll(&entry, 1, timeout_ms) > 0;
}

// The path of the request line "GET <path> HTTP/1.x"; empty when unreadable.
std::string HttpTestReadPath(int socket, const std::atomic<bool>& stop) {
  std::string request;
  char chunk[1024];
  // Only idle polls add to `waited`, so a client gets 5000 ms of silence in all to finish its
  // headers. The loop ends once "\r\n\r\n" has arrived.
  for (int waited = 0; waited < 5000 && request.find("\r\n\r\n") == std::string::npos;) {
    if (stop || request.size() > kHttpTestMaxRequestBytes) return {};
    if (!HttpTestReadable(socket, kHttpTestPollMs)) {
      waited += kHttpTestPollMs;
      continue;
    }
    const ssize_t got = recv(socket, chunk, sizeof(chunk), 0);
    if (got <= 0) return {};
    request.append(chunk, static_cast<size_t>(got));
    if (request[0] < 'A' || request[0] > 'Z') return {};  // not HTTP (a TLS hello)
  }
  // The path lies between the first two spaces: "GET /a.bin HTTP/1.0" gives start 3, end 10 and
  // "/a.bin". With fewer than two spaces, end stays npos and the result is empty.
  const size_t start = request.find(' ');
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  if (end == std::string::npos) return {};
  return request.substr(start + 1, end - start - 1);
}

}  // namespace

HttpTestServer::HttpTestServer() {
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  m_listen = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(m_listen, 16) != 0 ||
      getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // On any failure m_port stays 0 and no accept thread starts.
    return;
  }
  m_port = ntohs(address.sin_port);
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  // Set first, because the accept loop and every handler check m_stop between their bounded waits,
  // so the joins below need not wait out the 60 s limits.
  m_stop = true;
  // The acceptor is joined before the connection threads because only it adds to and prunes
  // m_connections.
  if (m_acceptor.joinable()) m_acceptor.join();
  for (Connection& connection : m_connections) connection.thread.join();
  if (m_listen >= 0) close(m_listen);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://" + HostPort() + path;
}

std::string HttpTestServer::HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

void HttpTestServer::AddFile(const std::string& path, std::string body, Mode mode) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Replaces any earlier file or redirect at this path. The shared body lets a handler that
  // already copied the route keep sending it.
  m_routes[path] = {std::make_shared<const std::string>(std::move(body)), mode, {}};
}

void HttpTestServer::AddRedirect(const std::string& path, const std::string& location) {
  std::lock_guard<std::mutex> lock(m_lock);
  // The null body is never read, because Serve answers a non-empty location before it looks at the
  // body.
  m_routes[path] = {nullptr, Mode::kWhole, location};
}

int HttpTestServer::Requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(m_lock);
  const auto found = m_counts.find(path);
  // Paths never requested count 0. Requests answered with 404 count too, since Serve counts every
  // path it could parse.
  return found == m_counts.end() ? 0 : found->second;
}

// Only this thread touches m_connections until the destructor joins it.
void HttpTestServer::AcceptLoop() {
  while (!m_stop) {
    if (!HttpTestReadable(m_listen, kHttpTestPollMs)) continue;
    const int connection = accept(m_listen, nullptr, nullptr);
    if (connection < 0) continue;
    // Finished handlers are joined first so they no longer count against kMaxConnections.
    JoinFinished();
    if (m_connections.size() >= static_cast<size_t>(kMaxConnections)) {
      // Over the limit, the connection is closed unanswered and is not counted in Requests or
      // TotalRequests.
      close(connection);
      continue;
    }
    // Raised before the thread starts so OpenConnections includes the connection at once; the
    // handler lowers it only after closing its socket.
    ++m_open;
    // Shared with the handler and set as its last step, so JoinFinished joins only threads with
    // nothing left to do.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, connection, done] {
      Serve(connection);
      close(connection);
      --m_open;
      *done = true;
    });
    m_connections.push_back({std::move(thread), std::move(done)});
  }
}

void HttpTestServer::JoinFinished() {
  for (auto it = m_connections.begin(); it != m_connections.end();) {
    if (!*it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = m_connections.erase(it);
  }
}

void HttpTestServer::Serve(int socket) {
  // An empty path means a timeout, an oversized or non-HTTP request, or a closed connection. The
  // handler then ends with no reply and no count.
  const std::string path = HttpTestReadPath(socket, m_stop);
  if (path.empty()) return;
  Route route;
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_counts[path];
    ++m_total;
    const auto entry = m_routes.find(path);
    if (entry != m_routes.end()) {
      // The route is copied under the lock so the reply is built and sent without holding it.
      route = entry->second;
      found = true;
    }
  }
  std::string head;
  if (!found) {
    const std::string page = "<html>not here</html>";
    head = "HTTP/1.0 404 Not Found\r\nContent-Length: " + std::to_string(page.size()) +
           "\r\n\r\n" + page;
    SendAll(socket, head.data(), head.size());
    return;
  }
  if (!route.location.empty()) {
    head = "HTTP/1.0 302 Found\r\nLocation: " + route.location + "\r\nContent-Length: 0\r\n\r\n";
    SendAll(socket, head.data(), head.size());
    return;
  }
  head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n";
  // Without Content-Length, an HTTP/1.0 reply ends when the connection closes, which the handler
  // thread does after Serve returns.
  if (route.mode != Mode::kNoLength) {
    head += "Content-Length: " + std::to_string(route.body->size()) + "\r\n";
  }
  head += "\r\n";
  // The body goes out only if the whole head was sent.
  if (SendAll(socket, head.data(), head.size())) SendBody(socket, route);
}

void HttpTestServer::SendBody(int socket, const Route& route) {
  const std::string& body = *route.body;
  switch (route.mode) {
    case Mode::kWhole:
    case Mode::kNoLength:
      SendAll(socket, body.data(), body.size());
      return;
    case Mode::kStallHalf:
      // Half rounds down: a 1001-byte body sends 500. The connection then stays open with no more
      // data, so the client sees a stall, not an end.
      if (SendAll(socket, body.data(), body.size() / 2)) HoldUntilClosed(socket);
      return;
    case Mode::kDrip:
      for (size_t sent = 0; sent < body.size() && !m_stop; sent += kHttpTestDripBytes) {
        const size_t n = std::min(kHttpTestDripBytes, body.size() - sent);
        if (!SendAll(socket, body.data() + sent, n)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kHttpTestDripMs));
      }
      return;
  }
}

// Until the client hangs up, the server stops or the longest wait passed.
void HttpTestServer::HoldUntilClosed(int socket) {
  char ignored[256];
  // Each pass adds one poll step whether or not data came, so the limit counts passes. Data the
  // client sends is read and dropped.
  for (int waited = 0; waited < kHttpTestMaxWaitMs && !m_stop; waited += kHttpTestPollMs) {
    if (HttpTestReadable(socket, kHttpTestPollMs) && recv(socket, ignored, sizeof(ignored), 0) <= 0) {
      return;
    }
  }
}

bool HttpTestServer::SendAll(int socket, const char* bytes, size_t size) {
  size_t sent = 0;
  int waited = 0;
  // Only timed-out polls add to `waited`, so a client that keeps reading, however slowly, is not
  // cut off by the limit.
  while (sent < size && !m_stop && waited < kHttpTestMaxWaitMs) {
    pollfd entry{socket, POLLOUT, 0};
    if (poll(&entry, 1, kHttpTestPollMs) <= 0) {
      waited += kHttpTestPollMs;
      continue;
    }
    // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE,
    // which would end the test process.
    const ssize_t n = send(socket, bytes + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  // False when stopped or timed out before every byte was sent. A size of 0 returns true without
  // sending.
  return sent == size;
}

}  // namespace zy::testing
