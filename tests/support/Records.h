#pragma once
// Look-ups over the lists the recording stand-ins keep: entries with a
// `name` field, in the order they came.
#include <algorithm>
#include <cstddef>
#include <string>

namespace testutil {

template <class List>
size_t countNamed(const List& list, const std::string& name) {
  return size_t(std::count_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; }));
}

// The latest entry of that name, or null.
template <class List>
const typename List::value_type* lastNamed(const List& list, const std::string& name) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

}  // namespace testutil
