#pragma once
// The one place where the application fills the module registry.

// Adds every module compiled into the client to qap::modules() and
// registers their pages.
void registerModules();
