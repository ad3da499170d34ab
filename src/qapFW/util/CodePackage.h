#pragma once
// Code packages. The client cannot run downloaded code: only modules
// compiled into the program ever run. A code package is therefore data,
// verified and versioned like a resource package, and it may carry only
// what packageEntryProblem admits. Loading one unpacks it beside its zip ("<zip>.d/") and puts that
// folder first on the search paths, so its files take the place of the
// installed ones; a package with any other entry is refused whole.
#include <string>

#include "platform/Zip.h"

namespace qap {

// The one content rule of downloaded packages, code and resource alike: a
// file lies inside one of the package's folders (never at its root, so no
// settings file such as config.plist) and is a layout, table, image or sound
// (.json, .plist, .txt, .png, .jpg, .jpeg, .mp3, .ogg, .wav). The settings
// folder, with the keys and accounts, comes only with the installed client.
// "" when the entry (a relative name) is admitted, else why it is not.
std::string packageEntryProblem(const std::string& relativeName, bool folder);

// Extraction options of a downloaded package: the content rule and the size
// limits.
platform::ZipOptions packageZipOptions();

// True when the file's MD5 is the given digest (lower-case hex); false for a
// missing file or an empty digest.
bool codePackageMatches(const std::string& zipPath, const std::string& md5);

// Unpacks the package and searches its folder first; false (logged, nothing
// searched) when it cannot be unpacked or carries a file of another kind.
bool loadCodePackage(const std::string& zipPath);

// The folder loadCodePackage unpacks the zip into.
std::string codePackageFolder(const std::string& zipPath);

}  // namespace qap
