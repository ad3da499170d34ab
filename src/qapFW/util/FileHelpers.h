#pragma once
// File and folder helpers of the framework over the platform's file
// utilities, with the log lines the client writes for them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace qap {

// False for a name beginning with "http"; otherwise whether the name is
// found through the resource search paths.
bool isLocalFile(std::string_view name);
// True when the folder exists or could be made (one level: its parent must exist).
bool checkDirOK(std::string_view path);
bool checkDirExists(std::string_view path);
// Deletes the folder with everything in it, depth first; nothing when absent.
// An entry that cannot be deleted is left (logged) and the rest goes on.
void rmDir(std::string_view path);
// Empties the file, then deletes it.
void removeFile(std::string_view path);
// Moves the file, replacing one already at `to`.
bool renameFile(std::string_view from, std::string_view to);
// The whole content as bytes; no value when it cannot be read.
std::optional<std::string> readFile(std::string_view path);
// Letters and digits after the last point, when the name ends with them and
// the point is not the first character; no value otherwise.
std::optional<std::string> getFileExtension(std::string_view name);
// "jpg", "png" or "zip" (lower case only) after the last point of the
// address's path (the query and fragment left out) that is followed by a
// letter or digit; "unknown" otherwise.
std::string getUrlExtension(std::string_view url);
// A property-list dictionary of lists of dictionaries -> {key: [record of
// texts, ...]}; an empty record for a missing or empty file.
Json trans_plist_to_table(std::string_view path);
// Writes the record as nested text: "name={", one "key=value," line per
// field, "}" and "return name". True when written.
bool tableWriteToFile(std::string_view path, std::string_view name, const Json& record);
// The nested text tableWriteToFile writes.
std::string tableToText(std::string_view name, const Json& record);

// Returns the path unchanged.
std::string pathTransform(std::string_view path);

}  // namespace qap
