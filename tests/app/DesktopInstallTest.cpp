// What `cmake --install --strip` gives a Linux desktop: a launcher entry and an AppStream
// description that Debian's own validators accept, the icon at every size of the hicolor theme,
// all named by the game's desktop id, and a manual page that renders and lists exactly the
// options the program takes.
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

const std::string kId = FROSTLINE_APP_ID;

class DesktopInstallTest : public ProgramTest {
 protected:
  // The installed tree, made once for the suite.
  static void SetUpTestSuite() {
    prefix_ = fs::temp_directory_path() / ("fl_desktop_install_" + std::to_string(getpid()));
    fs::remove_all(prefix_);
    const std::string install = std::string(CMAKE_COMMAND) + " --install '" + FROSTLINE_BUILD_DIR +
                                "' --strip --prefix '" + prefix_.string() + "' > '" +
                                prefix_.string() + ".log' 2>&1";
    installed_ = std::system(install.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(prefix_);
    fs::remove(prefix_.string() + ".log");
  }
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(installed_) << ReadFile(prefix_.string() + ".log");
  }
  // A tool of the system, `args` as a shell would split them.
  ProgramResult Tool(const std::string& tool, const std::string& args) {
    if (std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) != 0)
      ADD_FAILURE() << tool << " is missing: scripts/setup.sh installs it";
    return Run(args, {}, tool);
  }
  static fs::path prefix_;
  static bool installed_;
};
fs::path DesktopInstallTest::prefix_;
bool DesktopInstallTest::installed_ = false;

// The width and height a PNG's header gives, or 0 and 0.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  const auto big = [&](size_t at) {
    unsigned v = 0;
    for (size_t i = 0; i < 4; ++i)
      v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

TEST_F(DesktopInstallTest, TheEntryAndTheDescriptionValidateWithDebiansTools) {
  const fs::path entry = prefix_ / "share/applications" / (kId + ".desktop");
  const fs::path metainfo = prefix_ / "share/metainfo" / (kId + ".metainfo.xml");
  ASSERT_TRUE(fs::exists(entry));
  ASSERT_TRUE(fs::exists(metainfo));
  // It reports warnings on stdout with a status of 0: a clean entry gives no output at all.
  ProgramResult r = Tool("desktop-file-validate", entry.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
  // The tree as a software centre sees it: the description, the entry it launches and the
  // icon it names, found where they were installed.
  r = Tool("appstreamcli", "validate-tree --no-net --no-color '" + prefix_.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("W:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("E:"), std::string::npos) << r.out;

  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nIcon=" + kId + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=frostline play\n"), std::string::npos) << text;
  const std::string about = ReadFile(metainfo);
  EXPECT_NE(about.find("<id>" + kId + "</id>"), std::string::npos) << about;
  EXPECT_NE(about.find(">" + kId + ".desktop</launchable>"), std::string::npos) << about;
  // The launcher's command is the program installed beside it.
  EXPECT_TRUE(fs::exists(prefix_ / "bin/frostline"));
}

TEST_F(DesktopInstallTest, TheIconIsThereAtEveryHicolorSize) {
  for (unsigned size : {16u, 32u, 48u, 64u, 128u, 192u, 256u, 512u}) {
    const std::string nxn = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = prefix_ / "share/icons/hicolor" / nxn / "apps" / (kId + ".png");
    ASSERT_TRUE(fs::exists(icon)) << icon;
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
}

// The options a text lists at the start of its lines indented by `indent` ("--frames N",
// "-h, --help"); prose that wraps to an option deeper in is not a listing.
std::set<std::string> ListedOptions(const std::string& text, int indent) {
  const std::regex option("^ {" + std::to_string(indent) + "}(?:-h, ?)?(--[a-z][a-z-]*)");
  std::set<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, option)) found.insert(m[1]);
  }
  return found;
}

// The part of a rendered manual page under one heading, up to the next.
std::string Section(const std::string& page, const std::string& heading) {
  const size_t start = page.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  static const std::regex next("\n[A-Z][A-Z ]+\n");
  std::smatch m;
  const std::string rest = page.substr(start + heading.size() + 2);
  return std::regex_search(rest, m, next) ? rest.substr(0, size_t(m.position(0))) : rest;
}

TEST_F(DesktopInstallTest, TheManualRendersAndListsEveryOptionOfEveryCommand) {
  const fs::path page = prefix_ / "share/man/man6/frostline.6";
  ASSERT_TRUE(fs::exists(page));
  const ProgramResult man = Tool("env", "MANWIDTH=100 man -l '" + page.string() + "'");
  ASSERT_EQ(man.status, 0) << man.err;
  EXPECT_EQ(man.err, "");
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS"})
    EXPECT_NE(Section(man.out, heading), "") << heading << " is missing:\n" << man.out;

  // Each command's options as its --help lists them, against the manual's section for it.
  const std::pair<std::string, std::string> sections[] = {{"", "OPTIONS"},
                                                          {"run", "RUN AND PLAY OPTIONS"},
                                                          {"play", "RUN AND PLAY OPTIONS"},
                                                          {"sim", "SIM OPTIONS"},
                                                          {"check", "CHECK OPTIONS"}};
  for (const auto& [command, heading] : sections) {
    const ProgramResult help = Run(command + " --help");
    ASSERT_EQ(help.status, 0) << command << ": " << help.err;
    const std::set<std::string> options = ListedOptions(help.out, 2);
    EXPECT_GT(options.size(), 0u) << help.out;
    // man sets a tagged paragraph's tag 7 columns in.
    EXPECT_EQ(ListedOptions(Section(man.out, heading), 7), options)
        << "frostline " << command << " --help against the manual's " << heading;
  }
}

}  // namespace
