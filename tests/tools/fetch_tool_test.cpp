#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "fetch_options.h"
#include "loopback_peer.h"
#include "tls_peers.h"
#include "web_peers.h"

namespace tessival::tools {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::optional<FetchOptions> Parse(const std::vector<std::string>& args, std::string* error = nullptr) {
  std::string ignored;
  return ParseFetchOptions(args, error ? *error : ignored);
}

TEST(FetchOptions, ReadsEveryOptionAndKeepsTheAddressesInOrder) {
  const auto options = Parse({"-o",        "out",          "--head", "--user",
                              "u",         "--password",   "p",      "--proxy",
                              "px:3128",   "--proxy-user", "pu",     "--proxy-password",
                              "pp",        "--socks",      "s:1080", "--socks-level",
                              "4A",        "--socks-user", "su",     "--socks-password",
                              "sp",        "--timeout",    "5",      "-v",
                              "http://a/", "http://b/"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->output, "out");
  EXPECT_TRUE(options->head);
  EXPECT_EQ(options->proxy, "px:3128");
  EXPECT_EQ(options->socks_level, "4A");
  EXPECT_EQ(options->timeout_seconds, 5);
  EXPECT_TRUE(options->verbose);
  EXPECT_THAT(options->urls, ElementsAre("http://a/", "http://b/"));
}

TEST(FetchOptions, RefusesWhatItCannotUse) {
  std::string error;
  EXPECT_FALSE(Parse({}, &error));
  EXPECT_EQ(error, "no URL given");
  EXPECT_FALSE(Parse({"--socks-level", "6", "http://a/"}, &error));
  EXPECT_FALSE(Parse({"--timeout", "soon", "http://a/"}, &error));
  EXPECT_FALSE(Parse({"http://a/", "-o"}, &error));
  EXPECT_EQ(error, "-o needs a value");
  EXPECT_FALSE(Parse({"--bogus", "http://a/"}, &error));
  EXPECT_FALSE(Parse({"https://a/", "--cacert"}, &error));
  EXPECT_TRUE(Parse({"--help"}));
}

struct RunResult {
  int status;
  std::string output;
};

RunResult RunTool(const std::string& arguments) {
  const std::string command = std::string(TESSIVAL_FETCH_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WEXITSTATUS(status), output};
}

TEST(FetchTool, WritesBodiesAndReportsFailuresByExitStatus) {
  net::testing::NginxPeer nginx;
  if (!nginx.Start()) GTEST_SKIP() << "nginx is not available: " << nginx.error();
  const RunResult ok = RunTool(nginx.url("/dir/page.html") + " " + nginx.url("/dir/next.html"));
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.output, "<html>page</html>\n<html>next</html>\n");

  const RunResult missing = RunTool(nginx.url("/nothing-here"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output, HasSubstr("404 Not Found"));

  const RunResult verbose = RunTool("-v --head " + nginx.url("/index.html"));
  EXPECT_EQ(verbose.status, 0);
  EXPECT_THAT(verbose.output, HasSubstr("HTTP/1.1 200 OK"));
  EXPECT_EQ(RunTool("--socks-level 9 http://x/").status, 2);
}

// Each connection closes the client's socket, which then forgets its SOCKS server: every
// address of one run must still go through the proxy, not only the first.
TEST(FetchTool, EveryAddressGoesThroughTheSocksServer) {
  std::vector<std::string> socks_requests(2);
  net::testing::ScriptedServer proxy(2, [&](int index, int fd) {
    socks_requests[static_cast<std::size_t>(index)] = net::testing::ReadExactly(fd, 24);
    net::testing::WriteAll(fd, std::string("\0\x5a\0\0\0\0\0\0", 8));  // granted
    net::testing::ReadRequest(fd);
    net::testing::WriteAll(fd, "HTTP/1.0 200 OK\r\n\r\nvia the proxy " + std::to_string(index) + "\n");
  });
  const RunResult run = RunTool("--socks 127.0.0.1:" + std::to_string(proxy.port()) +
                                " --socks-level 4A http://target.invalid/a http://target.invalid/b");
  proxy.Join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "via the proxy 0\nvia the proxy 1\n");
  EXPECT_THAT(socks_requests, Each(HasSubstr("target.invalid")));
}

// The test authority is trusted only when named; checking is switched off only by name,
// and never without a warning.
TEST(FetchTool, HttpsTrustsTheNamedAuthorityAndWarnsWhenNotChecking) {
  using Server = net::testing::TlsNginxPeer::Server;
  const auto& authority = net::testing::TestAuthority::Get();
  if (!authority.ok()) GTEST_SKIP() << authority.error();
  net::testing::TlsNginxPeer nginx;
  if (!nginx.Start()) GTEST_SKIP() << "nginx is not available: " << nginx.error();
  const std::string page = nginx.url(Server::kGood, "/dir/page.html", "localhost");
  const RunResult unknown = RunTool(page);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_THAT(unknown.output,
              HasSubstr("certificate verify failed: unable to get local issuer certificate"));
  const RunResult trusted = RunTool("--cacert " + authority.ca_file() + " " + page);
  EXPECT_EQ(trusted.status, 0);
  EXPECT_EQ(trusted.output, "<html>page</html>\n");
  const RunResult unchecked = RunTool("--insecure " + nginx.url(Server::kSelfSigned, "/dir/page.html"));
  EXPECT_EQ(unchecked.status, 0);
  EXPECT_THAT(unchecked.output, HasSubstr("WARNING: --insecure"));
  const RunResult missing_file = RunTool("--cacert /nonexistent.pem " + page);
  EXPECT_EQ(missing_file.status, 1);
  EXPECT_THAT(missing_file.output, HasSubstr("/nonexistent.pem"));
}

// Runs the tool with exactly these arguments, no shell between: every byte but zero
// reaches it as it is. Returns the exit status.
int RunToolWithArguments(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string tool = TESSIVAL_FETCH_TOOL;
  argv.push_back(tool.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CR, LF and TAB in the path, the query, the user name and the password, given on the
// command line and inside the address: each stays inside its own header line. (A zero
// byte cannot travel in a command line; the client's own tests cover it.)
TEST(FetchTool, LineBreaksInTheAddressAndCredentialsStayInsideTheirHeaderLines) {
  std::vector<std::string> requests(2);
  net::testing::ScriptedServer server(2, [&](int index, int fd) {
    requests[static_cast<std::size_t>(index)] = net::testing::ReadRequest(fd);
    net::testing::WriteAll(fd, "HTTP/1.0 200 OK\r\n\r\nok");
  });
  const std::string address = server.address();
  EXPECT_EQ(RunToolWithArguments({"--user", "u\r\nX-User: 1", "--password", "p\tw\n",
                                  "http://" + address + "/pa\r\nth\t?q=\r\nX-Injected: yes\t",
                                  "http://us\ter:pa\r\nss@" + address + "/\n"}),
            0);
  server.Join();
  const std::string fixed_lines =
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
      "User-Agent: Mozilla/3.0 (compatible)\r\n"
      "Host: 127.0.0.1\r\n";
  EXPECT_EQ(requests[0], "GET /pa%0D%0Ath%09?q=%0D%0AX-Injected:%20yes%09 HTTP/1.0\r\n" + fixed_lines +
                             "Authorization: Basic dQ0KWC1Vc2VyOiAxOnAJdwo=\r\n\r\n");
  EXPECT_EQ(requests[1],
            "GET /%0A HTTP/1.0\r\n" + fixed_lines + "Authorization: Basic dXMJZXI6cGENCnNz\r\n\r\n");
}

}  // namespace
}  // namespace tessival::tools
