// Downloads end to end: the client fetches from a loopback HTTP server in
// the test process (and a self-signed TLS server), runs scripts from the
// bins it publishes, fails 404s, stalls, redirect loops, untrusted
// certificates and TLS to a plain server with their lines, gives up an
// awaited bin that cannot be fetched, reports progress and quits promptly
// in the middle of a stalled download.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"
#include "support/http_test_server.hpp"

namespace zy::e2e {
namespace {

using Mode = testing::HttpTestServer::Mode;

// The archived script logs a line and then quits, so a test that reaches "from download" also ends
// the client by itself.
std::string ScriptZip() {
  return testing::MakeZip({{"scripts/go.scp", "Log(from download)\r\nQuitApp()\r\n"}});
}

class DownloadTest : public ClientTest {
 protected:
  // True when any log line starts with prefix, for failure lines whose tail varies from run to
  // run.
  bool HasLineStartingWith(const std::string& prefix) const {
    return !LinesStartingWith(prefix).empty();
  }
  // Each test gets its own loopback server; tests add files to it and read back how many requests
  // a path received.
  testing::HttpTestServer server;
};

TEST_F(DownloadTest, StreamContentRunsAScriptFromTheDownloadedBin) {
  server.AddFile("/content/pack.zip", ScriptZip());
  const auto& run = Run("SetStreamingPath(" + server.Url("/content/") + ") EnableBinFileLoading()\n"
                        "StreamContent(pack.zip,0,RunStartupScript(Scripts\\go.scp))\n");
  EXPECT_TRUE(run.HasLine("from download")) << run.log;
  EXPECT_TRUE(run.HasLine("Completed Attempt to publish to bin::" + server.Url("/content/pack.zip")));
  // Exactly one request: the bin was fetched once and not again when its script ran.
  EXPECT_EQ(server.Requests("/content/pack.zip"), 1);
}

TEST_F(DownloadTest, WaitOnBinFetchesTheBinAndRunsItsScript) {
  server.AddFile("/content/pack.zip", ScriptZip());
  // No StreamContent here: the awaited name alone makes the client fetch it from the streaming
  // path, and only once.
  const auto& run = Run("SetStreamingPath(" + server.Url("/content/") + ") EnableBinFileLoading() "
                        "WaitOnBin(pack.zip,RunStartupScript(Scripts\\go.scp),0)\n");
  EXPECT_TRUE(run.HasLine("from download")) << run.log;
  EXPECT_EQ(server.Requests("/content/pack.zip"), 1);
}

// Served under a name that is not ".zip": the completion script moves the
// data into a bin itself.
TEST_F(DownloadTest, UrlPostDataMovedToABinByItsCompletionScript) {
  server.AddFile("/api/pack7", ScriptZip());
  const auto& run = Run("EnableBinFileLoading() UrlPost(" + server.Url("/api/pack7") +
                        ",MoveUrlDataToBin(pack7) RunStartupScript(Scripts\\go.scp))\n");
  EXPECT_TRUE(run.HasLine("from download")) << run.log;
  // No publish attempt is logged, so the data reached the bin only through MoveUrlDataToBin.
  EXPECT_FALSE(HasLineStartingWith("Attempting to publish to bin"));
}

TEST_F(DownloadTest, NotFoundIsLoggedAndAnAwaitedBinIsGivenUp) {
  const auto& run = Run("SetStreamingPath(" + server.Url("/content/") + ") EnableBinFileLoading()\n"
                        "UrlPost(" + server.Url("/content/missing.zip") + ",Log(never))\n"
                        "WaitOnBin(gone.zip,Log(never either),100)\n"
                        "@4000 QuitApp()\n");
  EXPECT_TRUE(run.HasLine("UrlDownloadHandler download failed (HTTP status 404):" +
                          server.Url("/content/missing.zip")))
      << run.log;
  EXPECT_TRUE(run.HasLine("WaitOnBin gave up, the download failed repeatedly:gone.zip"));
  EXPECT_FALSE(run.HasLine("never"));
  EXPECT_FALSE(run.HasLine("never either"));
  EXPECT_FALSE(HasLineStartingWith("Attempting to publish to bin"));
  EXPECT_EQ(server.Requests("/content/missing.zip"), 1);
  // The 404 of UrlPost is not retried, while the awaited bin is requested three times before
  // WaitOnBin gives up.
  EXPECT_EQ(server.Requests("/content/gone.zip"), 3);
}

TEST_F(DownloadTest, StallTimeoutEndsTheDownload) {
  server.AddFile("/stall.bin", std::string(200000, 's'), Mode::kStallHalf);
  // The server stalls half way through the body; the expected line reports a one-second stall
  // timeout for this run.
  const auto& run = Run("SetUrlLimits(5,1,10) UrlPost(" + server.Url("/stall.bin") + ",Log(never))\n"
                        "@4000 QuitApp()\n");
  EXPECT_TRUE(run.HasLine("UrlDownloadHandler download failed (stall timeout, no byte for 1 s):" +
                          server.Url("/stall.bin")))
      << run.log;
  EXPECT_FALSE(run.HasLine("never"));
}

// The default stall timeout is far longer than the run may take.
TEST_F(DownloadTest, QuitDuringAStalledDownloadExitsPromptly) {
  server.AddFile("/stall.bin", std::string(200000, 's'), Mode::kStallHalf);
  ClientRunOptions options;
  // A client that hung in the download would hit this 20 s bound and fail as timed out.
  options.timeoutSeconds = 20;
  const auto& run = Run("UrlPost(" + server.Url("/stall.bin") + ",Log(never))\n@1000 QuitApp()\n",
                        options);
  EXPECT_TRUE(run.HasLine("InThread-UrlDownloadHandler download had errors::" + server.Url("/stall.bin")))
      << run.log;
  // "delete complete" as the very last line shows the whole shutdown ran after the download thread
  // reported its errors.
  EXPECT_EQ(run.logLines.back(), "delete complete");
  EXPECT_FALSE(run.HasLine("never"));
}

TEST_F(DownloadTest, ProgressScriptReadsAPercentRisingTo100) {
  server.AddFile("/content/drip.bin", std::string(5000, 'd'), Mode::kDrip);
  // The third argument logs and quits once the download completes; the fourth logs the percent
  // while data drips in.
  const auto& run = Run("AddDynInt(p,-1) SetStreamingPath(" + server.Url("/content/") + ")\n"
                        "StreamContent(drip.bin,0,UrlProgressToDyn(drip.bin,p) Log(pct,&p) QuitApp(),"
                        "UrlProgressToDyn(drip.bin,p) Log(pct,&p))\n");
  const auto lines = LinesStartingWith("pct");
  ASSERT_GE(lines.size(), 3u) << run.log;
  int last = -1;
  bool between = false;
  for (const auto& line : lines) {
    // substr(3) skips the "pct" prefix; the values must never fall, must end at 100, and must
    // include one strictly between 0 and 100.
    const int value = std::stoi(line.substr(3));
    EXPECT_GE(value, last) << line;
    between = between || (value > 0 && value < 100);
    last = value;
  }
  EXPECT_EQ(last, 100);
  EXPECT_TRUE(between) << run.log;
}

TEST_F(DownloadTest, RedirectLoopIsStopped) {
  server.AddRedirect("/loop.bin", "/loop.bin");
  const auto& run = Run("UrlPost(" + server.Url("/loop.bin") + ",Log(never))\n@2000 QuitApp()\n");
  EXPECT_TRUE(HasLineStartingWith("UrlDownloadHandler download failed (too many redirects")) << run.log;
  // A path that redirects to itself: six requests reach the server before the client stops
  // following.
  EXPECT_EQ(server.Requests("/loop.bin"), 6);
  EXPECT_FALSE(run.HasLine("never"));
}

// An address without a scheme goes out as HTTPS, which a plain server cannot answer.
TEST_F(DownloadTest, AddressWithoutASchemeIsTls) {
  server.AddFile("/pack.zip", ScriptZip());
  const auto& run = Run("UrlPost(" + server.HostPort() + "/pack.zip,Log(never))\n@4000 QuitApp()\n");
  EXPECT_TRUE(HasLineStartingWith("UrlDownloadHandler download failed (TLS handshake failed")) << run.log;
  // Zero requests: the server never sees an HTTP request for the path, only the TLS handshake.
  EXPECT_EQ(server.Requests("/pack.zip"), 0);
  EXPECT_FALSE(run.HasLine("never"));
}

// A self-signed certificate made for the test: openssl s_server on a free
// loopback port, stopped (by its pid) when the test ends.
class SelfSignedServer {
 public:
  explicit SelfSignedServer(const std::filesystem::path& folder) {
    const std::string key = (folder / "key.pem").string();
    const std::string cert = (folder / "cert.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    m_port = FreePort();
    const std::string accept = "127.0.0.1:" + std::to_string(m_port);
    // The child becomes openssl s_server on the chosen port; _exit(127) ends it if openssl cannot
    // be executed.
    m_pid = fork();
    if (m_pid == 0) {
      execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
             cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Waits up to 100 times 50 ms, about 5 s, for the port to accept connections; Ready checks
    // once more.
    for (int i = 0; i < 100 && !Accepting(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~SelfSignedServer() {
    if (m_pid <= 0) return;
    // SIGTERM stops s_server and waitpid reaps it, so the certificate files are no longer in use
    // when the folder goes.
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  bool Ready() const { return m_pid > 0 && Accepting(); }
  uint16_t Port() const { return m_port; }

 private:
  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
  }
  // Binding to port 0 lets the kernel pick a free port, read back with getsockname; the socket is
  // closed before s_server binds that port.
  static uint16_t FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    bind(s, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
  }
  // A fresh socket per call; a successful connect means s_server is listening.
  bool Accepting() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(m_port);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return ok;
  }
  uint16_t m_port = 0;
  pid_t m_pid = -1;
};

TEST_F(DownloadTest, SelfSignedCertificateIsRefused) {
  // The pid in the name keeps test processes running at once from sharing key files.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zy-tls-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    SelfSignedServer tls(folder);
    ASSERT_TRUE(tls.Ready()) << "openssl s_server did not start";
    const std::string address = "https://127.0.0.1:" + std::to_string(tls.Port()) + "/pack.zip";
    const auto& run = Run("UrlPost(" + address + ",Log(never))\n@4000 QuitApp()\n");
    // Both lines are expected: the generic unreachable-address line and the specific certificate
    // reason.
    EXPECT_TRUE(run.HasLine("UrlDownloadHandler url doesnt exist::" + address)) << run.log;
    EXPECT_TRUE(HasLineStartingWith("UrlDownloadHandler download failed (certificate not trusted"))
        << run.log;
    EXPECT_FALSE(run.HasLine("never"));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zy::e2e
