#pragma once
// The system's opener of web addresses: hands an http or https address to
// the desktop's browser (or store) without a shell. Any other address is
// refused. Tests install a recording opener in its place.
#include <memory>
#include <string>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was handed on; false (logged) when it was refused
  // or the opener could not be started.
  virtual bool open(const std::string& url) = 0;
};

// The desktop's opener: runs xdg-open with the address as its one argument
// (no shell), and does not wait for it.
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// Whether the address may be handed to the opener: http:// or https:// with
// a host, and no control characters.
bool isOpenableUrl(const std::string& url);

// The opener in use: the installed one, else the desktop's.
UrlOpener& urlOpener();
// Installs an opener; null restores the desktop's.
void setUrlOpener(std::shared_ptr<UrlOpener> opener);

}  // namespace platform
