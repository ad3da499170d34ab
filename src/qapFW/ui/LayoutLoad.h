#pragma once
// Loads a layout file for an owner: the file's owner outlets and callbacks
// bind to the owner; with a document-controller name the owner is also
// registered as the file's document controller. Null (logged) when the file
// cannot be loaded.
#include <memory>
#include <string>

#include "engine/Node.h"

class LayoutOwner;

std::shared_ptr<engine::Node> loadLayoutForOwner(const std::string& file, const std::shared_ptr<LayoutOwner>& owner,
                                                 const std::string& docControllerName = "");
