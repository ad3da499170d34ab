#pragma once
// The two-player module's page registration (the table page and the panels).
namespace ddztwo {
void registerDdzTwoPages();
}
