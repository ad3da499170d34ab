#pragma once
// Files and folders of the client: the writable folder, the resource search
// paths, and plain file operations over std::filesystem. Every operation
// reports failure through its result (false / no value), never by throwing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Writable folder -------------------------------------------------------
// Set by `--data-dir`; otherwise $XDG_DATA_HOME/ddz-client, else
// ~/.local/share/ddz-client. A relative folder is taken from the working
// folder at the time it is set. The folder is made when missing. The returned
// path always ends in '/'.
void setWritablePath(std::string_view dir);
std::string writablePath();
// Forgets a path set by setWritablePath (tests); the default applies again.
void resetWritablePath();

// ---- Search paths ----------------------------------------------------------
// Folders searched, in order, for relative resource names. Entries are kept
// with a trailing '/'; adding an entry that is there already does nothing.
void addSearchPath(std::string_view folder, bool front = false);
void removeSearchPath(std::string_view folder);
void setSearchPaths(const std::vector<std::string>& folders);
std::vector<std::string> searchPaths();
// Full path of a resource: an absolute name is returned as it is; a relative
// name is looked up through the search paths (first match wins). Empty when
// nothing is found or the name would leave its search folder ("../").
std::string fullPathForFilename(std::string_view name);
// Adds the resource folder at start-up: res/ next to the running binary when
// it exists, else $DDZ_SOURCE_DIR/res, else `sourceDirHint`/res. Returns the
// folder added, or empty when none was found (logged).
std::string addDefaultResourcePath(std::string_view sourceDirHint = "");

// ---- Queries ---------------------------------------------------------------
bool fileExists(std::string_view path);    // a regular file (links followed)
bool folderExists(std::string_view path);  // a folder (links followed)
bool pathExists(std::string_view path);    // anything
std::optional<uint64_t> fileSize(std::string_view path);

struct FolderEntry {
  std::string name;  // the entry's own name, not a path
  bool isFolder = false;
};
// Entries of a folder (without "." and ".."), sorted by name; no value when
// the folder cannot be read.
std::optional<std::vector<FolderEntry>> listFolder(std::string_view path);

// ---- Changes ---------------------------------------------------------------
// Makes the folder and any missing parents; true when it exists afterwards.
bool makeFolder(std::string_view path);
// Deletes one file (not a folder); false when it is not there or cannot go.
bool removeFile(std::string_view path);
// Deletes a folder with everything in it; true when it is gone afterwards
// (also when it never existed).
bool removeFolder(std::string_view path);
// Moves a file or folder, replacing a file already at `to`.
bool renameFile(std::string_view from, std::string_view to);
// Copies a file, replacing `to`; the copy is written atomically.
bool copyFile(std::string_view from, std::string_view to);

// ---- Contents --------------------------------------------------------------
std::optional<std::string> readAll(std::string_view path);  // bytes as they are
std::optional<std::vector<uint8_t>> readAllBytes(std::string_view path);
// Replaces the file atomically: a temporary file beside it is written, synced
// and renamed over it, so a crash leaves either the old or the new contents.
bool writeAll(std::string_view path, std::string_view data);
// Appends to the file, making it when missing.
bool appendToFile(std::string_view path, std::string_view data);

// ---- Low-level writes ------------------------------------------------------
// Writes every byte to an open descriptor, retrying short and interrupted
// writes; false on an error (errno tells which).
bool writeFully(int fd, std::string_view data);
// Writes a file (made or truncated) and syncs it to the disk; not atomic on
// its own: callers write a temporary file with it and rename that.
bool writeSynced(std::string_view path, std::string_view data);
// Syncs the folder holding `file`, so that a rename into it lasts.
void syncFolderOf(std::string_view file);


// Kind of image a file holds, judged by its first bytes.
enum class ImageType { None = 0, Png = 1, Jpeg = 2, Gif = 3 };
ImageType detectImageType(std::string_view path);

}  // namespace platform
