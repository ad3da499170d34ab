#pragma once
// Pictures that the web services name (activity icons, the pushed messages'
// backgrounds, buttons and images): an http or https address is fetched
// through the download cache; any other value is a file of the package,
// taken only when it stays inside the package (a relative path without ".."
// that the search paths find). Anything else is logged and left alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}  // namespace engine

namespace servicepictures {

// Whether the value is an http or https address.
bool isWebAddress(std::string_view value);
// The full path of a package file named by the value; no value when it
// names none, leaves the package or is absolute.
std::optional<std::string> packageFile(std::string_view value);
// Hands the picture's local path to done: at once for a package file, when
// the download ends for an address (never when it fails). what names the
// picture in the log line of a value that is neither.
void fetch(const std::string& value, const std::string& what, std::function<void(const std::string& path)> done);

// How a fetched picture takes its holder's place: stretched to the holder's
// size, or as large as fits inside it.
enum class Fill { Exact, Inside };
// Fetches the picture and, once it is there and the holder still stands,
// shows it centred in the holder in place of the holder's own children, as
// a sprite named `name`. A failed fetch leaves the holder as it is.
void showIn(const std::shared_ptr<engine::Node>& holder, const std::string& value, const std::string& what, Fill fill,
            const std::string& name);

}  // namespace servicepictures
