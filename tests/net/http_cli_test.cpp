#include "net/http_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "loopback_peer.h"
#include "unknown_hosts.h"
#include "platform/message_loop.h"

namespace tessival::net {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ScriptedServer;
using testing::ReadRequest;
using testing::ReadUntilClosed;
using testing::WriteAll;

class HttpCliTest : public ::testing::Test {
 protected:
  HttpCliTest() : http_(loop_) {
    http_.Timeout = 10s;  // a broken test fails instead of hanging
    http_.ReceiveStream = &body_;
  }
  void Fetch(const std::string& url) {
    http_.URL = url;
    http_.Get();
  }
  std::string Body() const { return body_.AsString(); }

  platform::MessageLoop loop_;
  THttpCli http_;
  platform::TMemoryStream body_;
};

// Answers every connection with one fixed reply, then closes.
ScriptedServer::IndexedScript Reply(std::string reply, std::vector<std::string>* requests = nullptr) {
  return [reply = std::move(reply), requests](int, int fd) {
    const std::string request = ReadRequest(fd);
    if (requests) requests->push_back(request);
    WriteAll(fd, reply);
  };
}

TEST_F(HttpCliTest, SimpleGetSendsItsHeaderInOrderAndStoresTheBody) {
  std::vector<std::string> requests;
  ScriptedServer server(1,
                        Reply("HTTP/1.1 200 OK\r\nContent-Type:   Text/HTML\r\n\r\nhello", &requests));
  Fetch("http://" + server.address() + "/dir/page.html?q=1");
  EXPECT_EQ(http_.StatusCode(), 200);
  EXPECT_EQ(http_.ReasonPhrase(), "OK");
  EXPECT_EQ(http_.ContentType(), "text/html");
  EXPECT_EQ(Body(), "hello");
  EXPECT_EQ(http_.RcvdCount(), 5);
  EXPECT_EQ(http_.DocFileName(), "page.html");
  EXPECT_THAT(http_.RcvdHeaderLines(), ElementsAre("HTTP/1.1 200 OK", "Content-Type:   Text/HTML"));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0],
            "GET /dir/page.html?q=1 HTTP/1.0\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible)\r\n"
            "Host: 127.0.0.1\r\n\r\n");
}

TEST_F(HttpCliTest, EveryOptionalHeaderLineInItsPlace) {
  std::vector<std::string> requests;
  ScriptedServer server(2, Reply("HTTP/1.0 200 OK\r\n\r\n", &requests));
  http_.Sender = "me@example.org";
  http_.Reference = "http://from/";
  http_.AcceptLanguage = "de";
  http_.NoCache = true;
  http_.ModifiedSince = EncodeDateTime(2005, 1, 3, 10, 20, 30);
  http_.Username = "user";
  http_.Cookie = "a=b";
  http_.ContentRangeBegin = "100";
  Fetch("http://" + server.address() + "/");
  Fetch("http://" + server.address() + "/");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0],
            "GET / HTTP/1.0\r\n"
            "From: me@example.org\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
            "Referer: http://from/\r\n"
            "Accept-Language: de\r\n"
            "User-Agent: Mozilla/3.0 (compatible)\r\n"
            "Host: 127.0.0.1\r\n"
            "Pragma: no-cache\r\n"
            "If-Modified-Since: Mon, 03 Jan 2005 10:20:30 GMT\r\n"
            "Authorization: Basic dXNlcjo=\r\n"
            "Cookie: a=b\r\n"
            "Range: bytes=100-\r\n\r\n");
  EXPECT_THAT(requests[1], ::testing::Not(HasSubstr("Range:")));  // one request only
}

TEST_F(HttpCliTest, PostSendsTheBodyAndCommandsCanEditLines) {
  std::vector<std::string> requests;
  ScriptedServer server(1, Reply("HTTP/1.0 200 OK\r\n\r\nposted", &requests));
  platform::TMemoryStream post;
  post.WriteBuffer("a=1&b=2", 7);
  post.SetPosition(0);
  http_.PostStream = &post;
  http_.OnCommand = [](THttpCli&, std::string& line) {
    if (line.rfind("User-Agent", 0) == 0) line = "User-Agent: edited";
  };
  http_.URL = "http://" + server.address() + "/form";
  http_.Post();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_THAT(requests[0], HasSubstr("POST /form HTTP/1.0\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("Content-Type: application/x-www-form-urlencoded\r\n"
                                     "User-Agent: edited\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("Content-Length: 7\r\n\r\na=1&b=2"));
  EXPECT_EQ(http_.PostedCount(), 7);
  EXPECT_EQ(Body(), "posted");
}

TEST_F(HttpCliTest, EventsOfASuccessfulGetComeInTheirOrder) {
  ScriptedServer server(1, Reply("HTTP/1.0 200 OK\r\nX: y\r\n\r\nbody"));
  std::vector<std::string> events;
  http_.OnStateChange = [&](THttpCli& h) { events.push_back("state" + std::to_string(h.State())); };
  http_.OnSessionConnected = [&](THttpCli&, std::uint16_t) { events.push_back("connected"); };
  http_.OnRequestHeaderBegin = [&](THttpCli&) { events.push_back("reqbegin"); };
  http_.OnBeforeHeaderSend = [&](THttpCli&, const std::string&, std::vector<std::string>&) {
    events.push_back("before");
  };
  http_.OnCommand = [&](THttpCli&, std::string& line) {
    if (line.empty()) events.push_back("cmd-empty");
  };
  http_.OnRequestHeaderEnd = [&](THttpCli&) { events.push_back("reqend"); };
  http_.OnHeaderBegin = [&](THttpCli&) { events.push_back("hbegin"); };
  http_.OnHeaderData = [&](THttpCli&) { events.push_back("hdata"); };
  http_.OnHeaderEnd = [&](THttpCli&) { events.push_back("hend"); };
  http_.OnDocBegin = [&](THttpCli&) { events.push_back("docbegin"); };
  http_.OnDocData = [&](THttpCli&, const void*, int) { events.push_back("docdata"); };
  http_.OnDocEnd = [&](THttpCli&) { events.push_back("docend"); };
  http_.OnRequestDone = [&](THttpCli&, THttpRequest type, std::uint16_t error) {
    events.push_back("done" + std::to_string(type) + "/" + std::to_string(error));
  };
  Fetch("http://" + server.address() + "/");
  testing::RunUntil(loop_, [&] { return events.back().rfind("done", 0) == 0; });
  EXPECT_THAT(events,
              ElementsAre("state1", "state3", "state4", "state2", "connected", "state5", "reqbegin",
                          "before", "reqend", "cmd-empty", "hbegin", "hdata", "hdata", "state6", "hend",
                          "docbegin", "docdata", "docend", "state0", "done1/0"));
}

TEST_F(HttpCliTest, NotFoundWithABodyEndsWithItsReasonAndTheBodyThatCameWithTheHeader) {
  ScriptedServer server(1, [](int, int fd) {
    ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<p>gone</p>");
    ReadUntilClosed(fd);  // the client closes without waiting for more
  });
  try {
    Fetch("http://" + server.address() + "/missing");
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 404);
    EXPECT_STREQ(e.what(), "Not Found");
  }
  EXPECT_EQ(Body(), "<p>gone</p>");
}

TEST_F(HttpCliTest, AnswerWithoutHeaderIsTheDocumentAsItCame) {
  ScriptedServer server(1, Reply("<HTML>\r\n<body>two\nlines</body>"));
  Fetch("http://" + server.address() + "/");
  EXPECT_EQ(http_.ContentType(), "text/html");
  EXPECT_EQ(http_.StatusCode(), 0);
  EXPECT_EQ(Body(), "<HTML>\r\n<body>two\nlines</body>");
}

TEST_F(HttpCliTest, ZeroContentLengthEndsAtTheEmptyLineWithTheConnectionOpen) {
  ScriptedServer server(1, [](int, int fd) {
    ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 204 No Content\r\nContent-Length: 0\r\n\r\n");
    ReadUntilClosed(fd);
  });
  Fetch("http://" + server.address() + "/");
  EXPECT_EQ(http_.StatusCode(), 204);
  EXPECT_EQ(http_.ContentLength(), 0);
  EXPECT_EQ(Body(), "");
}

// One client, several requests: nothing of an answer carries over into the next
// request's reading (an empty body announced once must not swallow the next body), and
// any final status from 400 up raises, not only 404.
TEST_F(HttpCliTest, OneClientReadsEveryAnswerAfreshAndRaisesFromStatus400) {
  // The table keeps its hand-made columns.
  // clang-format off
  const std::vector<std::string> answers = {
      "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 0\r\n\r\n",
      "HTTP/1.0 200 OK\r\n\r\nsecond body",
      "HTTP/1.0 400 Bad Request\r\nContent-Length: 3\r\n\r\nbad",
      "HTTP/1.0 399 Odd\r\n\r\nlast",
  };
  // clang-format on
  ScriptedServer server(static_cast<int>(answers.size()), [&](int index, int fd) {
    ReadRequest(fd);
    WriteAll(fd, answers[static_cast<std::size_t>(index)]);
  });
  const std::string url = "http://" + server.address() + "/";
  Fetch(url);
  EXPECT_EQ(http_.ContentLength(), 0);
  EXPECT_EQ(Body(), "");

  Fetch(url);
  EXPECT_EQ(http_.StatusCode(), 200);
  EXPECT_EQ(http_.ContentLength(), -1);
  EXPECT_EQ(http_.ContentType(), "");
  EXPECT_EQ(Body(), "second body");
  EXPECT_EQ(http_.RcvdCount(), 11);

  body_.Clear();
  try {
    Fetch(url);
    ADD_FAILURE() << "400 did not raise";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 400);
    EXPECT_STREQ(e.what(), "Bad Request");
  }
  EXPECT_EQ(Body(), "bad");

  body_.Clear();
  Fetch(url);  // 399 is no failure
  EXPECT_EQ(http_.StatusCode(), 399);
  EXPECT_EQ(Body(), "last");
}

// A POST after a GET that was answered with an empty body sends its own body and reads
// the whole answer.
TEST_F(HttpCliTest, PostAfterAnEmptyAnswerSendsAndReadsItsBody) {
  std::vector<std::string> requests;
  ScriptedServer server(2, [&](int index, int fd) {
    requests.push_back(ReadRequest(fd));
    WriteAll(fd, index == 0 ? "HTTP/1.0 204 No Content\r\nContent-Length: 0\r\n\r\n"
                            : "HTTP/1.0 200 OK\r\n\r\nstored");
  });
  Fetch("http://" + server.address() + "/empty");
  platform::TMemoryStream post;
  post.WriteBuffer("k=v", 3);
  post.SetPosition(0);
  http_.PostStream = &post;
  http_.URL = "http://" + server.address() + "/form";
  http_.Post();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[1], HasSubstr("Content-Length: 3\r\n\r\nk=v"));
  EXPECT_EQ(http_.PostedCount(), 3);
  EXPECT_EQ(Body(), "stored");
}

TEST_F(HttpCliTest, OverlongHeaderLineEndsTheRequest) {
  ScriptedServer server(1, [](int, int fd) {
    ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 200 OK\r\nX-Long: " + std::string(9000, 'x') + "\r\n\r\nbody");
    ReadUntilClosed(fd);
  });
  try {
    Fetch("http://" + server.address() + "/");
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_STREQ(e.what(), "HTTP line too long");
  }
}

TEST_F(HttpCliTest, CloseInsideTheHeaderEndsWithWhatArrived) {
  ScriptedServer server(1, Reply("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nX-Half"));
  Fetch("http://" + server.address() + "/");
  EXPECT_EQ(http_.StatusCode(), 200);
  EXPECT_EQ(http_.ContentType(), "text/plain");
  EXPECT_EQ(http_.State(), httpIdle);
}

TEST_F(HttpCliTest, RelocationFollowsToTheNewPathAndAPostBecomesAGet) {
  std::vector<std::string> requests;
  ScriptedServer server(2, [&](int index, int fd) {
    requests.push_back(ReadRequest(fd));
    WriteAll(fd, index == 0 ? "HTTP/1.0 302 Found\r\nLocation: /new\r\n\r\nredirect body"
                            : "HTTP/1.0 200 OK\r\n\r\nfinal");
  });
  platform::TMemoryStream post;
  post.WriteBuffer("x", 1);
  post.SetPosition(0);
  http_.PostStream = &post;
  int location_changes = 0;
  http_.OnLocationChange = [&](THttpCli&) { ++location_changes; };
  http_.URL = "http://" + server.address() + "/old";
  http_.Post();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[0], HasSubstr("POST /old HTTP/1.0"));
  EXPECT_THAT(requests[1], HasSubstr("GET /new HTTP/1.0"));
  EXPECT_EQ(Body(), "final");  // the 302 body never reaches the stream
  EXPECT_EQ(http_.StatusCode(), 200);
  EXPECT_EQ(http_.RequestType(), httpGET);
  EXPECT_EQ(location_changes, 1);
  EXPECT_EQ(http_.Location(), "http://127.0.0.1/new");
}

TEST_F(HttpCliTest, RelativeLocationJoinsTheCurrentDirectory) {
  std::vector<std::string> requests;
  ScriptedServer server(2, [&](int index, int fd) {
    requests.push_back(ReadRequest(fd));
    WriteAll(fd, index == 0 ? "HTTP/1.0 301 Moved\r\nLocation: next.html\r\n\r\n"
                            : "HTTP/1.0 200 OK\r\n\r\nnext");
  });
  Fetch("http://" + server.address() + "/dir/page.html");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[1], HasSubstr("GET /dir/next.html HTTP/1.0"));
  EXPECT_EQ(http_.Location(), "http://127.0.0.1//dir/next.html");
  EXPECT_EQ(http_.DocFileName(), "next.html");
}

TEST_F(HttpCliTest, RelocationLoopEndsWithError) {
  std::atomic<int> served = 0;
  ScriptedServer server(THttpCli::kMaxRelocations + 5, [&](int, int fd) {
    ReadRequest(fd);
    ++served;
    WriteAll(fd, "HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n");
  });
  try {
    Fetch("http://" + server.address() + "/again");
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 404);
    EXPECT_THAT(e.what(), HasSubstr("Too many relocations"));
  }
  EXPECT_EQ(served, THttpCli::kMaxRelocations + 1);
}

TEST_F(HttpCliTest, EveryCookieIsOfferedAndNoneIsKept) {
  std::vector<std::string> requests;
  ScriptedServer server(2, Reply("HTTP/1.0 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n\r\n",
                                 &requests));
  std::vector<std::string> cookies;
  http_.OnCookie = [&](THttpCli&, const std::string& data, bool& accept) {
    EXPECT_TRUE(accept);
    cookies.push_back(data);
  };
  Fetch("http://" + server.address() + "/");
  Fetch("http://" + server.address() + "/");
  EXPECT_THAT(cookies, ElementsAre("a=1", "b=2", "a=1", "b=2"));
  EXPECT_THAT(requests[1], ::testing::Not(HasSubstr("Cookie")));
}

TEST_F(HttpCliTest, SilentServerTimesOutLikeAFailedConnection) {
  ScriptedServer server(1, [](int, int fd) { ReadUntilClosed(fd); });
  http_.Timeout = 200ms;
  try {
    Fetch("http://" + server.address() + "/");
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 404);
    EXPECT_THAT(e.what(), HasSubstr("(Error #10060)"));
  }
  EXPECT_EQ(http_.State(), httpIdle);
}

TEST_F(HttpCliTest, RefusedConnectionReportsTheSocketError) {
  const int port = testing::UnusedPort();
  EXPECT_THROW(Fetch("http://127.0.0.1:" + std::to_string(port) + "/"), EHttpException);
  EXPECT_EQ(http_.StatusCode(), 404);
  EXPECT_THAT(http_.ReasonPhrase(), HasSubstr("(Error #10061)"));
}

TEST_F(HttpCliTest, UnknownHostCannotBeResolved) {
  {
    testing::ScopedUnknownHosts no_hosts;
    EXPECT_THROW(Fetch("http://dead.host.test/"), EHttpException);
  }
  EXPECT_EQ(http_.StatusCode(), 404);
  EXPECT_EQ(http_.ReasonPhrase(), "can't resolve hostname to IP address");
}

TEST_F(HttpCliTest, BusyClientAndMissingPostBodyAreRefused) {
  ScriptedServer server(1, Reply("HTTP/1.0 200 OK\r\n\r\n"));
  http_.URL = "http://" + server.address() + "/";
  http_.StartRequest(httpGET);
  try {
    http_.StartRequest(httpGET);
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 1);
    EXPECT_STREQ(e.what(), "HTTP component is busy");
  }
  testing::RunUntil(loop_, [&] { return http_.State() == httpIdle; });
  EXPECT_EQ(http_.StatusCode(), 200);  // the running request was not disturbed
  try {
    http_.Post();
    FAIL() << "no exception";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode, 2);
  }
}

TEST_F(HttpCliTest, ProxyRequestCarriesTheWholeAddressAndProxyCredentials) {
  std::vector<std::string> requests;
  ScriptedServer proxy(1, Reply("HTTP/1.0 200 OK\r\n\r\nvia proxy", &requests));
  http_.Proxy = "127.0.0.1";
  http_.ProxyPort = std::to_string(proxy.port());
  http_.ProxyUsername = "pu";
  http_.ProxyPassword = "pw";
  Fetch("http://target.example:8080/a/b.html");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_THAT(requests[0], HasSubstr("GET http://target.example:8080/a/b.html HTTP/1.0\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("Host: target.example\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("Proxy-Authorization: Basic cHU6cHc=\r\n"));
  EXPECT_EQ(Body(), "via proxy");
  EXPECT_EQ(http_.DocFileName(), "b.html");
}

// A two-line query copied into an address must not become two header lines: the request
// line and "Host:" carry control bytes, spaces and bytes above 126 escaped; credentials
// keep every byte inside their Base64 value.
TEST_F(HttpCliTest, ControlBytesInTheAddressAndCredentialsNeverBreakAHeaderLine) {
  std::vector<std::string> requests;
  ScriptedServer server(1, Reply("HTTP/1.0 200 OK\r\n\r\nfine", &requests));
  const std::string nul(1, '\0');
  Fetch("http://u\r\nser:pa\ts" + nul + "s@" + server.address() + "/a b\r\nX-Injected: yes?q=\t" + nul +
        "\x7f\x80\xff%41\n");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0],
            "GET /a%20b%0D%0AX-Injected:%20yes?q=%09%00%7F%80%FF%41%0A HTTP/1.0\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible)\r\n"
            "Host: 127.0.0.1\r\n"
            "Authorization: Basic dQ0Kc2VyOnBhCXMAcw==\r\n\r\n");
  EXPECT_EQ(Body(), "fine");
  EXPECT_EQ(http_.Path(), "/a b\r\nX-Injected: yes?q=\t" + nul + "\x7f\x80\xff%41\n");
}

// Through a proxy the whole address is in the request line and the host name reaches
// "Host:" as the address gives it: both escaped.
TEST_F(HttpCliTest, HostLineThroughAProxyIsEscapedToo) {
  std::vector<std::string> requests;
  ScriptedServer proxy(1, Reply("HTTP/1.0 200 OK\r\n\r\n", &requests));
  http_.Proxy = "127.0.0.1";
  http_.ProxyPort = std::to_string(proxy.port());
  http_.ProxyUsername = "p\r\nu";
  Fetch("http://tar\r\nget\x7f.example/x y");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_THAT(requests[0], HasSubstr("GET http://tar%0D%0Aget%7F.example/x%20y HTTP/1.0\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("\r\nHost: tar%0D%0Aget%7F.example\r\n"));
  EXPECT_THAT(requests[0], HasSubstr("\r\nProxy-Authorization: Basic cA0KdTo=\r\n"));
}

// Values the server reads as they stand are refused, not altered: nothing is connected
// and nothing sent.
TEST_F(HttpCliTest, HeaderValueWithALineBreakRefusesTheRequest) {
  std::atomic<bool> connected = false;
  ScriptedServer server(1, [&](int, int) { connected = true; });
  http_.URL = "http://" + server.address() + "/";
  const std::vector<std::pair<std::string*, std::string>> fields = {{&http_.Cookie, "Cookie"},
                                                                    {&http_.Agent, "User-Agent"},
                                                                    {&http_.Sender, "From"},
                                                                    {&http_.Reference, "Referer"},
                                                                    {&http_.ContentRangeEnd, "Range"}};
  for (const auto& [field, name] : fields) {
    const std::string kept = *field;
    for (const char* bad : {"a=b\r\nX-Injected: yes", "a\rb", "a\nb"}) {
      *field = bad;
      try {
        http_.Get();
        ADD_FAILURE() << name << " was sent";
      } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode, THttpCli::kHeaderLineBreakError);
        EXPECT_EQ(std::string(e.what()), "HTTP header value holds a line break (" + name + ")");
      }
      EXPECT_EQ(http_.State(), httpIdle);
    }
    *field = kept;
  }
  http_.Cookie = "a=b\tc";  // other control bytes are the caller's business
  http_.Get();
  EXPECT_TRUE(connected);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// With SOCKS 4A or 5 the proxy resolves the name: the client looks up nothing (every
// lookup here would fail) and passes through no resolving state.
class SocksNameTest : public HttpCliTest {
 protected:
  void FetchThrough(int socks_port, const char* level) {
    testing::ScopedUnknownHosts no_local_names;
    http_.SetSocksServer("127.0.0.1");
    http_.SetSocksPort(std::to_string(socks_port));
    http_.SetSocksLevel(level);
    http_.OnStateChange = [this](THttpCli& sender) { states_.push_back(sender.State()); };
    Fetch("http://target.invalid/page.html");
  }
  static constexpr const char* kHttpRequest =
      "GET /page.html HTTP/1.0\r\n"
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
      "User-Agent: Mozilla/3.0 (compatible)\r\n"
      "Host: target.invalid\r\n\r\n";
  std::vector<THttpState> states_;
};

TEST_F(SocksNameTest, Socks4AHandsTheNameToTheProxy) {
  std::string socks_request, http_request;
  ScriptedServer proxy([&](int fd) {
    socks_request = testing::ReadExactly(fd, 24);
    WriteAll(fd, Bytes({0, 90, 0, 0, 0, 0, 0, 0}));
    http_request = ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 200 OK\r\n\r\nthrough 4A");
  });
  FetchThrough(proxy.port(), "4A");
  EXPECT_EQ(socks_request, Bytes({4, 1, 0, 80, 0, 0, 0, 1, 0}) + "target.invalid" + Bytes({0}));
  EXPECT_EQ(http_request, kHttpRequest);
  EXPECT_EQ(Body(), "through 4A");
  EXPECT_EQ(http_.DnsResult(), "");
  EXPECT_THAT(states_, ElementsAre(httpStarting, httpResolved, httpConnected, httpReadingHeader,
                                   httpReadingBody, httpIdle));
}

TEST_F(SocksNameTest, Socks5HandsTheNameToTheProxy) {
  std::string offer, socks_request, http_request;
  ScriptedServer proxy([&](int fd) {
    offer = testing::ReadExactly(fd, 3);
    WriteAll(fd, Bytes({5, 0}));
    socks_request = testing::ReadExactly(fd, 7 + 14);
    WriteAll(fd, Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0, 80}));
    http_request = ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 200 OK\r\n\r\nthrough 5");
  });
  FetchThrough(proxy.port(), "5");
  EXPECT_EQ(offer, Bytes({5, 1, 0}));
  EXPECT_EQ(socks_request, Bytes({5, 1, 0, 3, 14}) + "target.invalid" + Bytes({0, 80}));
  EXPECT_EQ(http_request, kHttpRequest);
  EXPECT_EQ(Body(), "through 5");
  EXPECT_EQ(http_.DnsResult(), "");
}

// A name the proxy cannot reach is its refusal, told in its words.
TEST_F(SocksNameTest, NameTheProxyCannotResolveIsItsRefusal) {
  ScriptedServer proxy([&](int fd) {
    testing::ReadExactly(fd, 3);
    WriteAll(fd, Bytes({5, 0}));
    testing::ReadExactly(fd, 7 + 14);
    WriteAll(fd, Bytes({5, 4, 0, 1, 0, 0, 0, 0, 0, 0}));
    ReadUntilClosed(fd);
  });
  EXPECT_THROW(FetchThrough(proxy.port(), "5"), EHttpException);
  EXPECT_EQ(http_.StatusCode(), THttpCli::kLocalFailureStatus);
  EXPECT_EQ(http_.ReasonPhrase(), "host unreachable (Error #20007)");
}

// SOCKS 4 carries only an address: the name is still looked up here, and when that fails
// the proxy is never contacted.
TEST_F(SocksNameTest, Socks4StillLooksTheNameUpItself) {
  std::atomic<bool> contacted = false;
  ScriptedServer proxy([&](int) { contacted = true; });
  EXPECT_THROW(FetchThrough(proxy.port(), "4"), EHttpException);
  EXPECT_EQ(http_.ReasonPhrase(), "can't resolve hostname to IP address");
  EXPECT_EQ(states_.at(1), httpResolving);
  EXPECT_FALSE(contacted);
}

// The socket forgets the SOCKS server when a connection closes; the client must not. Every
// connection here can only be made through the proxy, as no name resolves locally.
TEST_F(SocksNameTest, RelocationAndTheNextRequestStillGoThroughTheProxy) {
  std::vector<std::string> socks_requests, request_lines;
  ScriptedServer proxy(3, [&](int index, int fd) {
    socks_requests.push_back(testing::ReadExactly(fd, 24));
    WriteAll(fd, Bytes({0, 90, 0, 0, 0, 0, 0, 0}));
    const std::string request = ReadRequest(fd);
    request_lines.push_back(request.substr(0, request.find('\r')));
    WriteAll(fd, index == 0 ? "HTTP/1.0 302 Found\r\nLocation: http://target.invalid/next.html\r\n\r\n"
                            : "HTTP/1.0 200 OK\r\n\r\nanswer " + std::to_string(index));
  });
  int socks_connected = 0;
  http_.OnSocksConnected = [&](THttpCli&, std::uint16_t) { ++socks_connected; };
  FetchThrough(proxy.port(), "4a");
  EXPECT_EQ(Body(), "answer 1");
  body_.Clear();
  {
    testing::ScopedUnknownHosts no_local_names;
    Fetch("http://target.invalid/again.html");
  }
  EXPECT_EQ(Body(), "answer 2");
  EXPECT_EQ(socks_connected, 3);
  EXPECT_THAT(request_lines, ElementsAre("GET /page.html HTTP/1.0", "GET /next.html HTTP/1.0",
                                         "GET /again.html HTTP/1.0"));
  for (const std::string& request : socks_requests) {
    EXPECT_EQ(request, Bytes({4, 1, 0, 80, 0, 0, 0, 1, 0}) + "target.invalid" + Bytes({0}));
  }
  // What the caller set reads back after the connections closed, in the socket's form.
  EXPECT_EQ(http_.SocksServer(), "127.0.0.1");
  EXPECT_EQ(http_.SocksPort(), std::to_string(proxy.port()));
  EXPECT_EQ(http_.SocksLevel(), "4A");
}

TEST_F(HttpCliTest, RefusedSocksValueLeavesTheRouteAsItWas) {
  http_.SetSocksServer(" 127.0.0.1 ");
  http_.SetSocksPort("1080");
  http_.SetSocksLevel("4");
  int errors = 0;
  http_.OnSocketError = [&](THttpCli&) { ++errors; };
  http_.SetSocksLevel("6");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(http_.SocksLevel(), "4");
  EXPECT_EQ(http_.SocksServer(), "127.0.0.1");
  EXPECT_EQ(http_.SocksPort(), "1080");
  // An empty server is how the caller turns the proxy off again.
  http_.SetSocksServer("");
  EXPECT_EQ(http_.SocksServer(), "");
  EXPECT_EQ(http_.Socket().SocksServer(), "");
}

TEST_F(HttpCliTest, BodyArrivingInManyPiecesIsWrittenWhole) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ScriptedServer server(1, [&](int, int fd) {
    ReadRequest(fd);
    WriteAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n");
    for (std::size_t at = 0; at < big.size(); at += 7000) WriteAll(fd, big.substr(at, 7000));
  });
  Fetch("http://" + server.address() + "/big");
  EXPECT_EQ(Body(), big);
  EXPECT_EQ(http_.ContentLength(), 200000);
}

}  // namespace
}  // namespace tessival::net
