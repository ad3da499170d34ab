/*
 * Wraps the platform's file calls with checks and log lines, deletes folder trees, reads
 * extensions out of names and addresses, and turns records into nested text. Failures come back as
 * false, no value or an empty record, or are logged and passed over. Text output runs from
 * tableWriteToFile through tableToText into writeFields and writeValue, which call each other once
 * per nesting level. Nothing is remembered between calls.
 */
#include "qapFW/util/FileHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "qapFW/util/Log.h"

namespace qap {

namespace fs = std::filesystem;

namespace {

std::string currentFolder() {
  std::error_code ec;
  auto p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool isAlnum(char c) { return std::isalnum((unsigned char)c) != 0; }

// Works depth first because fs::remove deletes a folder only when it is empty. Expects a path
// without a trailing slash, which rmDir provides, since entry names are joined on with "/".
void rmDirInner(const std::string& path) {
  auto entries = platform::listFolder(path);
  if (entries) {
    for (const auto& e : *entries) {
      echoInfo("do rm for %s", e.name);
      // Following these two entries would recurse into the folder itself or climb into its parent.
      if (e.name == "." || e.name == "..") continue;
      std::string full = path + "/" + e.name;
      // A link to a folder is removed as a link: what it points to lies
      // outside the folder being deleted and stays.
      std::error_code lec;
      bool isLink = fs::is_symlink(fs::symlink_status(full, lec));
      if (e.isFolder && !isLink) {
        echoInfo("old path------> %s", currentFolder());
        rmDirInner(full);
        continue;
      }
      // fs::remove returns false without an error code when the entry is already gone; the "not
      // removed" text covers that case.
      std::error_code ec;
      if (fs::remove(full, ec) && !ec) echoVerb("%s removed", e.name);
      else echoError("%s", "Error removing file: " + e.name + ":" + (ec ? ec.message() : std::string("not removed")));
    }
  }
  // If an entry inside could not be deleted, this fails as well and is logged, and so do the
  // folders above it.
  std::error_code ec;
  if (fs::remove(path, ec) && !ec) echoInfo("%s", path + " dir removed");
  else echoError("%s", "Error removing file: " + path + ":" + (ec ? ec.message() : std::string("not removed")));
}

void writeValue(std::string& out, const Json& v, int depth);

void writeFields(std::string& out, const Json& rec, int depth) {
  std::string pad(size_t(depth) * 4, ' ');
  auto line = [&](const std::string& key, const Json& v) {
    out += pad + key + "=";
    writeValue(out, v, depth);
    out += ",\n";
  };
  if (rec.is_array()) {
    // List positions are written from 1, so the first element gets the key "[1]".
    for (size_t i = 0; i < rec.size(); ++i) line("[" + std::to_string(i + 1) + "]", rec[i]);
  } else if (rec.is_object()) {
    for (auto it = rec.begin(); it != rec.end(); ++it) {
      const std::string& k = it.key();
      // A key made of digits alone is written as an index: "12" becomes "[12]", while "a12" stays
      // bare.
      bool numeric = !k.empty() && k.find_first_not_of("0123456789") == std::string::npos;
      line(numeric ? "[" + k + "]" : k, *it);
    }
  }
}

void writeValue(std::string& out, const Json& v, int depth) {
  char buf[64];
  if (v.is_structured()) {
    out += "{\n";
    // Fields go one level deeper than the value that holds them, and the closing brace returns to
    // the holder's own indent of four spaces per level.
    writeFields(out, v, depth + 1);
    out += std::string(size_t(depth) * 4, ' ') + "}";
  } else if (v.is_boolean()) {
    out += v.get<bool>() ? "true" : "false";
  } else if (v.is_number_integer() || v.is_number_unsigned()) {
    out += asString(v);
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // A whole double is written without decimals, so 3.0 gives "3" and 2.5 gives "2.50". The bound
    // keeps the cast inside the int64 range.
    if (d == std::trunc(d) && std::fabs(d) < 9e18) out += std::to_string(int64_t(d));
    else {
      std::snprintf(buf, sizeof buf, "%0.2f", d);
      out += buf;
    }
  } else if (v.is_string()) {
    // Quotes and backslashes are escaped so the text reads back whole.
    out += '"';
    for (char c : v.get_ref<const std::string&>()) {
      if (c == '"' || c == '\\') out += '\\';
      if (c == '\n' || c == '\r') {
        out += c == '\n' ? "\\n" : "\\r";
        continue;
      }
      out += c;
    }
    out += '"';
  } else {
    // Null, and whatever else matched no branch above, is written as nil.
    out += "nil";
  }
}

}  // namespace

bool isLocalFile(std::string_view name) {
  if (name.substr(0, 4) == "http") return false;
  std::string full = platform::fullPathForFilename(name);
  return !full.empty() && platform::pathExists(full);
}

bool checkDirOK(std::string_view path) {
  if (checkDirExists(path)) return true;
  // One level only: the parent must exist.
  fs::path p(std::string{path});
  // With a trailing slash the path has no file name, and the first parent_path() only strips the
  // slash: "a/b/" gives "a/b", then "a". A bare name such as "b" has an empty parent, so the check
  // below is skipped and the folder is made in the current one.
  fs::path parent = p.has_filename() ? p.parent_path() : p.parent_path().parent_path();
  if (!parent.empty() && !platform::folderExists(parent.string())) return false;
  std::error_code ec;
  fs::create_directory(p, ec);
  // create_directory reports no error for a folder that already exists, so one that appeared since
  // the first check also counts as success.
  if (!ec && platform::folderExists(path)) {
    echoInfo("path make OK------> %s", path);
    return true;
  }
  return false;
}

bool checkDirExists(std::string_view path) {
  echoInfo("old path------> %s", currentFolder());
  if (platform::folderExists(path)) {
    echoInfo("path check OK------> %s", path);
    return true;
  }
  return false;
}

void rmDir(std::string_view path) {
  echoInfo("old path------> %s", currentFolder());
  if (!platform::folderExists(path)) return;
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  rmDirInner(p);
}

void removeFile(std::string_view path) {
  // Emptied first so that nothing of the contents stays if the delete fails.
  FILE* f = std::fopen(std::string(path).c_str(), "wb");
  if (f) std::fclose(f);
  platform::removeFile(path);
}

bool renameFile(std::string_view from, std::string_view to) { return platform::renameFile(from, to); }

std::optional<std::string> readFile(std::string_view path) { return platform::readAll(path); }

std::optional<std::string> getFileExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  // Refuses a name without a point, one such as ".profile" whose only point comes first, and one
  // ending in a point.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= name.size()) return std::nullopt;
  std::string_view ext = name.substr(dot + 1);
  for (char c : ext) {
    // One other character rejects the whole ending: "a.tar.gz" gives "gz", but "a.b_c" gives no
    // value.
    if (!isAlnum(c)) return std::nullopt;
  }
  return std::string(ext);
}

std::string getUrlExtension(std::string_view url) {
  // Only the path counts: a query or a fragment names no file type.
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  // The last point (not at the very start) that a letter or digit follows.
  for (size_t i = url.size(); i-- > 1;) {
    if (url[i] != '.' || i + 1 >= url.size() || !isAlnum(url[i + 1])) continue;
    size_t e = i + 1;
    while (e < url.size() && isAlnum(url[e])) ++e;
    // The run of letters and digits ends the extension, so "a.png_big" gives "png". The first
    // point accepted from the right decides: "a.jpg.bak" is "unknown", with no further search to
    // the left.
    std::string_view ext = url.substr(i + 1, e - i - 1);
    if (ext == "jpg" || ext == "png" || ext == "zip") return std::string(ext);
    return "unknown";
  }
  return "unknown";
}

Json trans_plist_to_table(std::string_view path) {
  Json out = Json::object();
  // A missing or empty file never reaches the property-list reader.
  if (!platform::fileExists(path) || platform::fileSize(path).value_or(0) == 0) return out;
  auto plist = platform::readPlist(path);
  if (!plist || !plist->is_object()) return out;
  for (auto it = plist->begin(); it != plist->end(); ++it) {
    // A value that is not a list still gets its key, with an empty list; list entries that are not
    // dictionaries are dropped.
    Json list = Json::array();
    if (it->is_array()) {
      for (const auto& dict : *it) {
        if (!dict.is_object()) continue;
        Json rec = Json::object();
        // Field values are turned into texts, so callers must convert numbers back themselves.
        for (auto f = dict.begin(); f != dict.end(); ++f) rec[f.key()] = asString(*f);
        list.push_back(rec);
      }
    }
    out[it.key()] = list;
  }
  return out;
}

// For the name "t" and the record {"a": 1} the lines are "t={", "    a=1,", "}" and "return t".
// The name is written as given, so it must be usable as a variable name where the text is read.
std::string tableToText(std::string_view name, const Json& record) {
  std::string out(name);
  out += "={\n";
  writeFields(out, record, 1);
  out += "}\nreturn ";
  out += name;
  out += "\n";
  return out;
}

bool tableWriteToFile(std::string_view path, std::string_view name, const Json& record) {
  return platform::writeAll(path, tableToText(name, record));
}

std::string pathTransform(std::string_view path) { return std::string(path); }

}  // namespace qap
