// The stored account survives a kill during a login: every write of the user
// defaults holds one account whole (id, nickname and ticket of the same login).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ctrl/CtrlFixture.h"
#include "support/ChildProcess.h"

namespace ctrltest {
namespace {

Json account(const std::string& guid, const std::string& nick, const std::string& ticket) {
  return {{"ply_guid_", guid}, {"ply_nickname_", nick}, {"ply_ticket_", ticket}, {"ply_face", "http://x/" + guid}};
}

// The account a stored file names, or "mixed".
std::string whose(const Json& stored) {
  const std::string id = getString(stored, "ply_guid_");
  const std::string want = id == "1001" ? "甲|ticketA" : id == "2002" ? "乙|ticketB" : "?";
  const std::string got = getString(stored, "ply_nickname_") + "|" + getString(stored, "ply_ticket_");
  return got == want ? id : "mixed: " + id + " with " + got;
}

using StoredAccountTest = RoutedCtrlTest;

TEST_F(StoredAccountTest, AKillDuringTheLoginWriteLeavesOneAccountWhole) {
  auto& ud = platform::UserDefaults::instance();
  c().setDefaultUser(account("1001", "甲", "ticketA"), "SessionGuest", true);
  auto before = parseJson(platform::readAll(ud.filePath()).value_or(""));
  ASSERT_TRUE(before);
  ASSERT_EQ(whose(*before), "1001");

  // The store writes each new file beside the main one before renaming it
  // over; here that temporary file is a pipe, so the test reads what the
  // child's first write of the next login would have made the stored file,
  // and kills the child in the middle of that write.
  const std::string pipePath = ud.filePath() + ".tmp";
  ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
  const Json next = account("2002", "乙", "ticketB");
  testutil::Child child = testutil::spawnWithOutput([&] {
    c().setDefaultUser(next, "SessionGuest", true);
    ::_exit(0);
  });
  ASSERT_GT(child.pid, 0);
  const int fd = ::open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string written;
  while (testutil::readAvailable(fd, written, 5000) > 0) {
  }
  ::close(fd);
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, nullptr, 0);
  ::close(child.out);

  auto firstWrite = parseJson(written);
  ASSERT_TRUE(firstWrite && firstWrite->is_object()) << written;
  EXPECT_EQ(whose(*firstWrite), "2002");
  // What the kill left on disk is one account, old or new.
  ud.loadFrom(ud.filePath());
  Json onDisk = Json::object();
  for (const char* key : {"ply_guid_", "ply_nickname_", "ply_ticket_"}) onDisk[key] = ud.getString(key);
  const std::string left = whose(onDisk);
  EXPECT_TRUE(left == "1001" || left == "2002") << left;
}

}  // namespace
}  // namespace ctrltest
