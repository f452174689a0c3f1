// The desktop side of the program: command line, settings file, requests of later starts
// (in the window, and from a second program start).
#include <sys/stat.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/desktop_session.h"
#include "app/program_settings.h"
#include "real_client_window.h"
#include "scratch_directory.h"
#include "web_peers.h"

namespace tessival::app {
namespace {

TEST(ParseCommandLine, OptionsAndText) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> service, text;
    bool help, version, error;
  };
  // clang-format off
  const Case cases[] = {
      {{},                                   {},          {},               false, false, false},
      {{"Haus"},                             {},          "Haus",           false, false, false},
      {{"gro\xC3\x9F", "\xD0\xB4\xD0\xBE\xD0\xBC"}, {},   "gro\xC3\x9F \xD0\xB4\xD0\xBE\xD0\xBC", false, false, false},
      {{"--service", "News"},                "News",      {},               false, false, false},
      {{"--service=W:DE- EN", "a"},          "W:DE- EN",  "a",              false, false, false},
      {{"--", "--help", "-x"},               {},          "--help -x",      false, false, false},
      {{"-"},                                {},          "-",              false, false, false},
      {{"--help"},                           {},          {},               true,  false, false},
      {{"--version"},                        {},          {},               false, true,  false},
      {{"--service"},                        {},          {},               false, false, true},
      {{"--frobnicate"},                     {},          {},               false, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    ASSERT_EQ(!parsed.command_line, c.error) << ::testing::PrintToString(c.args);
    if (c.error) continue;
    EXPECT_EQ(parsed.command_line->service, c.service);
    EXPECT_EQ(parsed.command_line->text, c.text);
    EXPECT_EQ(parsed.command_line->help, c.help);
    EXPECT_EQ(parsed.command_line->version, c.version);
  }
}

class SettingsFileTest : public ScratchDirectoryTest {
 protected:
  QString Path() const { return QString::fromStdString((dir() / "cfg" / "tessival.ini").string()); }
};

TEST_F(SettingsFileTest, SurvivesARoundTripForItsOwnerOnly) {
  ProgramSettings settings;
  settings.proxy = {net::ProxyMode::kManual,
                    *net::ParseProxyAddress("socks4a://u:p%40w@proxy.test:1081").server};
  settings.ca_file = "/etc/firma.pem";
  settings.global_key = "";
  settings.last_service = "Abk\xFCrzungen";
  ASSERT_TRUE(SaveSettings(Path(), settings));
  const LoadedSettings loaded = LoadSettings(Path());
  EXPECT_TRUE(loaded.settings == settings);
  EXPECT_TRUE(loaded.notes.empty());
  struct stat file {};
  ASSERT_EQ(::stat(Path().toLocal8Bit().constData(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600U);
}

TEST_F(SettingsFileTest, MalformedValuesFallBackOneByOne) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {{"Proxy/Mode", "sometimes"},
                        {"Proxy/Type", "gopher"},
                        {"Proxy/Host", "bad host"},
                        {"Proxy/Port", "99999"},
                        {"Keys/GlobalKey", "Ctrl+Alt+Y, Ctrl+X"}};
  for (const Case& c : cases) {
    {
      QSettings store(Path(), QSettings::IniFormat);
      store.clear();
      store.setValue(QStringLiteral("Proxy/Mode"), QStringLiteral("none"));
      store.setValue(QStringLiteral("Proxy/Host"), QStringLiteral("good.test"));
      store.setValue(QStringLiteral("Query/LastService"), QStringLiteral("News"));
      store.setValue(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    }
    const LoadedSettings loaded = LoadSettings(Path());
    ASSERT_EQ(loaded.notes.size(), 1U) << c.key;
    EXPECT_EQ(loaded.notes[0].rfind(std::string(c.key) + ": \"" + c.value + "\"", 0), 0U)
        << loaded.notes[0];
    const ProgramSettings defaults;
    const ProgramSettings& got = loaded.settings;
    EXPECT_EQ(got.last_service, "News") << c.key;  // the others stay as written
    EXPECT_EQ(got.global_key, defaults.global_key) << c.key;
    const bool mode_spoiled = std::string(c.key) == "Proxy/Mode";
    EXPECT_EQ(got.proxy.mode, mode_spoiled ? net::ProxyMode::kSystem : net::ProxyMode::kNone) << c.key;
    EXPECT_EQ(got.proxy.manual.host, std::string(c.key) == "Proxy/Host" ? "" : "good.test") << c.key;
    EXPECT_EQ(got.proxy.manual.port, "1080") << c.key;
    EXPECT_EQ(got.proxy.manual.kind, net::ProxyKind::kHttp) << c.key;
  }
}

// The window and a second start, against nginx: what the memo and the service get.
class LaterStartTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    if (!nginx_.Start()) GTEST_SKIP() << "nginx is not available: " << nginx_.error();
    nginx_.AddFile("cgi-bin/wort_www", "<html>Wortschatz</html>\n");
    nginx_.AddFile("w/wiki.phtml", "<html>Lexikon</html>\n");
    ::setenv("TESSIVAL_SERVICE_HOST", nginx_.address().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TESSIVAL_SERVICE_HOST");
    ScratchDirectoryTest::TearDown();
  }
  net::testing::NginxPeer nginx_;
};

TEST_F(LaterStartTest, RequestFillsTheMemoAndRunsTheServiceNamedOrUsedLast) {
  RecordingDialogs* dialogs = nullptr;
  HttpCliFetcher* fetcher = nullptr;
  std::unique_ptr<TForm1> form = MakeRealClientWindow(dialogs, &fetcher);
  DesktopSession session(*form, *fetcher, QString::fromStdString((dir() / "tessival.ini").string()), {});
  const QString text = QString::fromUtf8(
      "W\xC3\xB6rter \xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE \xE8\xAA\x9E");
  session.HandleRequest({QStringLiteral("wortschatz"), text});
  EXPECT_EQ(form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(), text);
  EXPECT_EQ(ReadFile("wortschatz.htm"), "<html>Wortschatz</html>\n");
  EXPECT_NE(ReadFile("url.txt").find("Wort=W%C3%B6rter"), std::string::npos) << ReadFile("url.txt");
  EXPECT_EQ(session.settings().last_service, "Wortschatz");

  form->ButtonByComponent("Button4")->click();  // Wikipedia becomes the last used
  std::filesystem::remove("wikipedia.htm");
  session.HandleRequest({std::nullopt, QStringLiteral("Haus")});
  EXPECT_NE(ReadFile("url.txt").find("search=Haus"), std::string::npos) << ReadFile("url.txt");
  EXPECT_TRUE(dialogs->errors.empty());
  // A new session reads what the last one kept.
  EXPECT_EQ(
      LoadSettings(QString::fromStdString((dir() / "tessival.ini").string())).settings.last_service,
      "Wikipedia");
}

TEST_F(LaterStartTest, SecondProgramStartHandsItsQueryToTheFirst) {
  const QString program = QStringLiteral(TESSIVAL_PROGRAM);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir().string()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir().string()));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // No display: the socket is then named for none, whatever display the test runs on.
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    environment.remove(QString::fromLatin1(name));
  }
  QProcess first;
  first.setProcessEnvironment(environment);
  first.setWorkingDirectory(QString::fromStdString(dir().string()));
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted());
  const auto socket = dir() / "tessival-none.socket";
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) QTest::qWait(50);

  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(program,
               {QStringLiteral("--service"), QStringLiteral("Wortschatz"), QStringLiteral("Wort")});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  for (int i = 0; i < 100 && ReadFile("wortschatz.htm").empty(); ++i) QTest::qWait(50);
  EXPECT_EQ(ReadFile("wortschatz.htm"), "<html>Wortschatz</html>\n");
  EXPECT_NE(ReadFile("url.txt").find("Wort=Wort&"), std::string::npos) << ReadFile("url.txt");
  first.kill();
  first.waitForFinished();
}

}  // namespace
}  // namespace tessival::app
