// Log lines, the run's log file and the console switch.
#include <gtest/gtest.h>

#include "UtilTestSupport.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "qapFW/util/Log.h"

namespace {

using utiltest::ConsoleCapture;
using utiltest::TempDataDir;

// Checks log formatting, the run's log file, the console switches and the value dumps. fileLines
// splits a log file into its entries, giving an empty list when the file cannot be read and
// accepting a last line without a newline. The fixture fixes the wall clock, which supplies both
// the file's name and the prefix of its entries, so whole lines can be compared. The logger's
// settings are globals such as DEBUG and superLogFile, so SetUp and TearDown reset them around
// each test. Console output is checked through a capturing printer or, where the real streams
// matter, through the captured stdout and stderr.
std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> out;
  auto text = platform::readAll(path);
  if (!text) return out;
  size_t start = 0;
  while (start < text->size()) {
    size_t nl = text->find('\n', start);
    if (nl == std::string::npos) nl = text->size();
    out.push_back(text->substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

class UtilLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DEBUG = 0;
    superLogFile.clear();
    // The fraction shows that file names and entry prefixes use whole seconds: both come out as
    // 1700000000.
    platform::setWallClock([] { return 1700000000.25; });
  }
  void TearDown() override {
    DEBUG = 0;
    superLogFile.clear();
    platform::setWallClock(nullptr);
    platform::setPrinter(nullptr);
  }
};

TEST_F(UtilLogTest, LinesAndFormats) {
  ConsoleCapture cap;
  // 1.25 lies exactly halfway between two one-digit results and is exact in binary, so it rounds
  // to the even digit and gives 1.2. The 2.25 further down becomes 2.2 the same way.
  EXPECT_EQ(getLog("info", "%s has %d coins (%.1f)", "ann", 42, 1.25), "[INFO] ann has 42 coins (1.2)");
  EXPECT_EQ(getLog("err", "x"), "[ERR] x");
  // A format that does not fit its arguments is written unchanged.
  EXPECT_EQ(formatLine("%d and %s", "abc", "x"), "%d and %s");
  EXPECT_EQ(formatLine("%s %s", "one"), "%s %s");
  EXPECT_EQ(formatLine("100%% %s", "sure"), "100% sure");
  // This is 2^53 + 1, so the digits are right only if the integer is not turned into a double on
  // the way.
  EXPECT_EQ(formatLine("%d", int64_t(9007199254740993LL)), "9007199254740993");
  // Length modifiers are accepted; the argument's own type decides.
  EXPECT_EQ(formatLine("%ld|%lld|%zu|%u|%05.1lf", 5, -6, size_t(7), 8u, 2.25), "5|-6|7|8|002.2");
  EXPECT_EQ(formatLine("%lq"), "%lq");
  echoInfo("hello %s", "world");
  // Prints nothing while DEBUG is 0, so the list below holds one line. At 3 the same call does
  // print, without a level tag.
  echoVerb("verbose %d", 1);
  EXPECT_EQ(cap.lines, (std::vector<std::string>{"[INFO] hello world"}));
  DEBUG = 3;
  echoVerb("verbose %d", 2);
  EXPECT_EQ(cap.lines.back(), "verbose 2");
}

// A player's console (no --verbose) shows an error's line but not its stack
// trace, which stays in the log file; the verbose console shows both.
TEST_F(UtilLogTest, TheStackTraceReachesTheConsoleOnlyWhenVerbose) {
  TempDataDir dir;
  platform::userDefaults().setBool("superLog", true);
  // Must follow the setBool above, since the set-up takes its decision from that stored setting.
  setupSuperLog();
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(quiet ? "quiet" : "verbose");
    platform::setQuietConsole(quiet);
    ::testing::internal::CaptureStderr();
    echoError("audio device %s", "none");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[ERR] audio device none"), std::string::npos) << err;
    EXPECT_EQ(err.find("stack traceback:") != std::string::npos, !quiet) << err;
  }
  platform::setQuietConsole(false);
  auto lines = fileLines(superLogFile);
  // One set-up line plus two entries for each of the two errors makes five. Entries 1 and 2 belong
  // to the quiet pass, so the trace was filed although the console left it out.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "1700000000:[ERR] audio device none");
  EXPECT_EQ(lines[2].rfind("1700000000:stack traceback:", 0), 0u) << lines[2];
  superLogFile.clear();
  // TearDown clears superLogFile but not this flag, so it is put back here.
  superLog = false;
}

TEST_F(UtilLogTest, ErrorWithFileLogGivesFourLinesInOrder) {
  TempDataDir dir;
  platform::userDefaults().setBool("superLog", true);
  ConsoleCapture cap;
  setupSuperLog();
  ASSERT_EQ(superLogFile, platform::writablePath() + "log/1700000000.log");
  EXPECT_TRUE(cap.has("[INFO] debug file will write to " + superLogFile));
  // Drops the set-up line, so the count that follows covers the error alone.
  cap.lines.clear();

  echoError("bad %s", "thing");
  ASSERT_EQ(cap.lines.size(), 2u);
  EXPECT_EQ(cap.lines[0], "[ERR] bad thing");
  EXPECT_EQ(cap.lines[1].rfind("stack traceback:", 0), 0u);
  auto lines = fileLines(superLogFile);
  ASSERT_EQ(lines.size(), 3u);  // the set-up line, then the error's two entries
  EXPECT_EQ(lines[0], "1700000000:[INFO] debug file will write to " + superLogFile);
  EXPECT_EQ(lines[1], "1700000000:[ERR] bad thing");
  // The file holds the very trace shown on the console, as one entry with the time in front.
  EXPECT_EQ(lines[2], "1700000000:" + cap.lines[1]);

  // Verbose lines never reach the file.
  DEBUG = 3;
  echoVerb("only console");
  EXPECT_EQ(fileLines(superLogFile).size(), 3u);

  // A second run writes a file of its own.
  std::string first = superLogFile;
  // The file is named after the second of the set-up, so the clock has to move for the second run
  // to get a different name.
  platform::setWallClock([] { return 1700000100.0; });
  setupSuperLog();
  echoInfo("second run");
  EXPECT_NE(superLogFile, first);
  EXPECT_EQ(fileLines(superLogFile).back(), "1700000100:[INFO] second run");
  EXPECT_EQ(fileLines(first).size(), 3u);
}

TEST_F(UtilLogTest, NoFileWithoutSuperLog) {
  TempDataDir dir;
  setupSuperLog();
  EXPECT_TRUE(superLogFile.empty());
  EXPECT_FALSE(superLog);
  ConsoleCapture cap;
  echoInfo("x");
  echoError("y");
  // Even after two messages there is no log folder: without the setting, logging creates nothing
  // on disk.
  EXPECT_FALSE(platform::folderExists(platform::writablePath() + "log"));
}

// An entry the log file cannot take still reaches the console, followed by
// the "where is the file?" line.
void expectEntryShownButNotFiled(const ConsoleCapture& cap) {
  echoInfo("lost");
  EXPECT_TRUE(cap.has("[INFO] lost"));
  EXPECT_TRUE(cap.has("where is the file?" + superLogFile));
}

TEST_F(UtilLogTest, LogFolderThatCannotBeMadeStillStartsTheFileLog) {
  TempDataDir dir;
  // A plain file takes the folder's name, so the folder cannot be created. The set-up still
  // chooses its path, and the failure shows up entry by entry.
  platform::writeAll(platform::writablePath() + "log", "a file in the way");
  platform::userDefaults().setBool("superLog", true);
  ConsoleCapture cap;
  setupSuperLog();
  EXPECT_EQ(superLogFile, platform::writablePath() + "log/1700000000.log");
  expectEntryShownButNotFiled(cap);
}

TEST_F(UtilLogTest, UnopenableFileCostsOnlyThatEntry) {
  TempDataDir dir;
  // Set directly, without setupSuperLog, so that no folder is created for it.
  superLogFile = dir.str() + "/missing/dir/run.log";
  ConsoleCapture cap;
  expectEntryShownButNotFiled(cap);
  // Once the file can be opened, the next entry is written.
  ASSERT_TRUE(platform::makeFolder(dir.str() + "/missing/dir"));
  echoInfo("kept");
  // The path is kept after a failure and tried again for the next entry. The lost one is not
  // written later, so "kept" stands alone.
  EXPECT_EQ(fileLines(superLogFile), (std::vector<std::string>{"1700000000:[INFO] kept"}));
}

TEST_F(UtilLogTest, PrintSwitchSilencesConsoleButNotFileOrRelease) {
  TempDataDir dir;
  superLogFile = dir.str() + "/run.log";
  applyPrintSwitch(0);
  testing::internal::CaptureStdout();
  echoInfo("quiet");
  var_dump(Json(5));
  var_dump_release(Json(7));
  std::string out = testing::internal::GetCapturedStdout();
  // The release dump is the sole output to pass the closed switch; echoInfo and var_dump print
  // nothing.
  EXPECT_EQ(out, "7  (number)\n");
  // The file takes the echoed line despite the switch, but neither of the dumps.
  EXPECT_EQ(fileLines(superLogFile), (std::vector<std::string>{"1700000000:[INFO] quiet"}));

  applyPrintSwitch(1);
  testing::internal::CaptureStdout();
  echoInfo("loud");
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[INFO] loud\n");
}

TEST(UtilVarDump, Lines) {
  EXPECT_EQ(varDumpLines(Json(5)), (std::vector<std::string>{"5  (number)"}));
  EXPECT_EQ(varDumpLines(Json("hi")), (std::vector<std::string>{"hi  (string)"}));
  EXPECT_EQ(varDumpLines(Json()), (std::vector<std::string>{"nil  (nil)"}));
  // The depth limits how many levels are opened: 0 gives a bare {}, 1 opens the outer record and 2
  // the nested one as well.
  EXPECT_EQ(varDumpLines(Json{{"a", 1}}, 0), (std::vector<std::string>{"{}"}));
  Json rec = {{"a", 1}, {"b", {{"c", true}}}};
  // The third argument goes in front of every line, and each level adds four blanks, so a starts
  // after 6 and c after 10.
  auto lines = varDumpLines(rec, 2, "  ");
  EXPECT_EQ(lines, (std::vector<std::string>{"  {", "      a = 1  (number)", "      b = ", "      {",
                                             "          c = true  (boolean)", "      },", "  },"}));
  // List entries are numbered from 1.
  EXPECT_EQ(varDumpLines(Json{"x"}), (std::vector<std::string>{"{", "    1 = x  (string)", "},"}));
  // Below the depth a nested record is its identity text.
  auto shallow = varDumpLines(rec, 1);
  ASSERT_EQ(shallow.size(), 4u);
  // The identity text after "table: " is not predictable, so the start of the line and its type
  // label are checked separately.
  EXPECT_EQ(shallow[2].rfind("    b = table: ", 0), 0u);
  EXPECT_NE(shallow[2].find("  (table)"), std::string::npos);
}

TEST(UtilPrintx, LinesAndTables) {
  ConsoleCapture cap;
  printx("a", 1, true);
  printxTable(Json{{"k", "v"}, {"sub", {{"n", 2}}}});
  // Arguments are joined by tabs. A blank line precedes the table, and the nested record follows
  // its "sub" line without any indentation.
  EXPECT_EQ(cap.lines, (std::vector<std::string>{"a\t1\ttrue", "", "k=v", "sub\t=", "n=2"}));
}

}  // namespace
