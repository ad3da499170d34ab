/*
 * Exercises the path lookup and file helpers on real folders under a temporary directory. The
 * writable path and the search path list are global to the process and also depend on environment
 * variables, so tests that touch them hold a guard and put the variables back by hand. The
 * remaining tests need only their own temporary folder and check results by reading the files or
 * listing the folder again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "platform/FileUtils.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Restores the global paths a test changes.
struct PathsGuard {
  // Copied when the guard is constructed, so the guard must be declared before the first change.
  // The writable path is not saved: the destructor puts it back to its default.
  std::vector<std::string> saved = searchPaths();
  ~PathsGuard() {
    setSearchPaths(saved);
    resetWritablePath();
  }
};

}  // namespace

TEST(FileUtils, WritablePathFollowsDataDirThenXdg) {
  PathsGuard guard;
  testutil::TempDir dir;
  setWritablePath(dir.file("data/sub"));
  EXPECT_EQ(writablePath(), dir.file("data/sub") + "/");
  EXPECT_TRUE(folderExists(dir.file("data/sub")));  // made when missing

  resetWritablePath();
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv; later, old is only
  // compared with null.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
  EXPECT_EQ(writablePath(), dir.file("xdg/ddz-client/"));
  EXPECT_TRUE(folderExists(dir.file("xdg/ddz-client")));
  ::setenv("XDG_DATA_HOME", "", 1);
  // An empty XDG_DATA_HOME counts as unset, so the path falls back to the home folder.
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(writablePath(), fs::path(home).lexically_normal().string() + "/.local/share/ddz-client/");
  }
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST(FileUtils, SearchPathsResolveInOrderAndStayInside) {
  PathsGuard guard;
  testutil::TempDir dir;
  ASSERT_TRUE(makeFolder(dir.file("a/img")));
  ASSERT_TRUE(makeFolder(dir.file("b/img")));
  ASSERT_TRUE(writeAll(dir.file("a/img/x.png"), "A"));
  ASSERT_TRUE(writeAll(dir.file("b/img/x.png"), "B"));
  ASSERT_TRUE(writeAll(dir.file("b/only.txt"), "B"));
  ASSERT_TRUE(writeAll(dir.file("secret"), "S"));

  setSearchPaths({dir.file("b"), dir.file("a")});
  addSearchPath(dir.file("a"));  // there already: no change
  // Entries are stored with a closing slash, which is how "a" is recognised as the "a/" already in
  // the list.
  EXPECT_EQ(searchPaths(), (std::vector<std::string>{dir.file("b/"), dir.file("a/")}));
  EXPECT_EQ(fullPathForFilename("img/x.png"), dir.file("b/img/x.png"));
  addSearchPath(dir.file("a"), true);  // moves nothing: already present
  removeSearchPath(dir.file("b/"));
  EXPECT_EQ(fullPathForFilename("img/x.png"), dir.file("a/img/x.png"));
  EXPECT_EQ(fullPathForFilename("only.txt"), "");
  addSearchPath(dir.file("b"), true);
  // The name is normalised before the lookup: "./img/../only.txt" becomes "only.txt", which stays
  // inside the folder, while "../secret" still climbs out and finds nothing.
  EXPECT_EQ(fullPathForFilename("./img/../only.txt"), dir.file("b/only.txt"));
  EXPECT_EQ(fullPathForFilename("../secret"), "");       // would leave the search folder
  EXPECT_EQ(fullPathForFilename("img/../../secret"), "");
  EXPECT_EQ(fullPathForFilename(dir.file("secret")), dir.file("secret"));  // absolute as is
  EXPECT_EQ(fullPathForFilename(""), "");
}

TEST(FileUtils, DefaultResourcePathFallsBackToTheSourceTree) {
  PathsGuard guard;
  testutil::TempDir src, other;
  ASSERT_TRUE(makeFolder(src.file("res")));
  ASSERT_TRUE(makeFolder(other.file("res")));
  const char* old = std::getenv("DDZ_SOURCE_DIR");
  std::string saved = old ? old : "";

  // The environment's source folder comes before the built-in hint.
  ::setenv("DDZ_SOURCE_DIR", other.path().c_str(), 1);
  // The list is emptied before each call so that it afterwards shows just what that call added.
  setSearchPaths({});
  EXPECT_EQ(addDefaultResourcePath(src.path()), other.file("res/"));
  EXPECT_EQ(searchPaths(), std::vector<std::string>{other.file("res/")});

  ::unsetenv("DDZ_SOURCE_DIR");
  setSearchPaths({});
  EXPECT_EQ(addDefaultResourcePath(src.path()), src.file("res/"));
  setSearchPaths({});
  // A hint without a "res" folder gives an empty string and leaves the list as it was.
  EXPECT_EQ(addDefaultResourcePath(other.file("nothing")), "");
  EXPECT_TRUE(searchPaths().empty());

  // No else branch is needed: the variable was unset above, which is already the right state if it
  // did not exist before.
  if (old) ::setenv("DDZ_SOURCE_DIR", saved.c_str(), 1);
}

TEST(FileUtils, FileOperations) {
  testutil::TempDir dir;
  const std::string f = dir.file("deep/er/f.txt");
  EXPECT_FALSE(readAll(f));
  EXPECT_FALSE(writeAll(f, "x"));  // no parent folder
  ASSERT_TRUE(makeFolder(dir.file("deep/er")));
  EXPECT_TRUE(makeFolder(dir.file("deep/er")));  // exists already: fine
  ASSERT_TRUE(writeAll(f, std::string("a\0b", 3)));
  EXPECT_EQ(readAll(f), std::string("a\0b", 3));
  EXPECT_EQ(fileSize(f), 3u);
  // Appending goes on after the three bytes that hold the inner NUL, giving five bytes in all.
  ASSERT_TRUE(appendToFile(f, "cd"));
  EXPECT_EQ(readAllBytes(f), (std::vector<uint8_t>{'a', 0, 'b', 'c', 'd'}));
  // Unlike a missing parent folder, a missing file is no error: appending creates it.
  EXPECT_TRUE(appendToFile(dir.file("new.log"), "line\n"));
  EXPECT_EQ(readAll(dir.file("new.log")), "line\n");

  EXPECT_TRUE(fileExists(f));
  EXPECT_FALSE(folderExists(f));
  EXPECT_TRUE(folderExists(dir.file("deep")));
  EXPECT_FALSE(fileExists(dir.file("deep")));
  EXPECT_TRUE(pathExists(dir.file("deep")));

  ASSERT_TRUE(copyFile(f, dir.file("copy")));
  EXPECT_EQ(readAll(dir.file("copy")), readAll(f));
  EXPECT_FALSE(copyFile(dir.file("missing"), dir.file("copy2")));

  ASSERT_TRUE(writeAll(dir.file("target"), "old"));
  ASSERT_TRUE(renameFile(dir.file("copy"), dir.file("target")));  // replaces
  EXPECT_EQ(readAll(dir.file("target")), std::string("a\0bcd", 5));
  EXPECT_FALSE(fileExists(dir.file("copy")));
  EXPECT_FALSE(renameFile(dir.file("missing"), dir.file("x")));

  auto list = listFolder(dir.path());
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (auto& e : *list) names.push_back(e.name + (e.isFolder ? "/" : ""));
  // The exact order matters here. "copy" was renamed away and the failed copy must not have left a
  // "copy2" behind.
  EXPECT_EQ(names, (std::vector<std::string>{"deep/", "new.log", "target"}));
  EXPECT_FALSE(listFolder(dir.file("missing")));

  EXPECT_FALSE(removeFile(dir.file("deep")));  // a folder is not a file
  EXPECT_TRUE(removeFile(dir.file("target")));
  EXPECT_FALSE(removeFile(dir.file("target")));
  EXPECT_TRUE(removeFolder(dir.file("deep")));
  EXPECT_FALSE(pathExists(dir.file("deep")));
  // Removing a missing folder succeeds, whereas removing a missing file reports false.
  EXPECT_TRUE(removeFolder(dir.file("deep")));  // gone already
}

TEST(FileUtils, WriteAllLeavesNoTemporaryFile) {
  testutil::TempDir dir;
  ASSERT_TRUE(writeAll(dir.file("f"), "one"));
  ASSERT_TRUE(writeAll(dir.file("f"), "two"));
  EXPECT_EQ(readAll(dir.file("f")), "two");
  // A single entry after two writes shows that the second replaced the first and that no helper
  // file stayed beside it.
  EXPECT_EQ(listFolder(dir.path())->size(), 1u);
}

TEST(FileUtils, DetectsImageTypeByContent) {
  testutil::TempDir dir;
  struct Case {
    std::string bytes;
    ImageType type;
  } cases[] = {
      {std::string("\x89PNG\r\n\x1a\n....", 12), ImageType::Png},
      {std::string("\xFF\xD8\xFF\xE0..", 6), ImageType::Jpeg},
      {"GIF89a....", ImageType::Gif},
      {"GIF87a", ImageType::Gif},
      {"<html>", ImageType::None},
      {"", ImageType::None},
  };
  // Every case reuses the name "img", which has no extension, so only the leading bytes can decide
  // the type.
  for (const auto& c : cases) {
    ASSERT_TRUE(writeAll(dir.file("img"), c.bytes));
    EXPECT_EQ(detectImageType(dir.file("img")), c.type) << c.bytes;
  }
  EXPECT_EQ(detectImageType(dir.file("missing")), ImageType::None);
}
