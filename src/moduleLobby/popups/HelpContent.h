#pragma once
// The help page's built-in texts (helpContent): "help" (the classic and
// wild-card rules), "vip" (the VIP privileges) and "xieYi" (the user service
// agreement), read once from res/tables/help_content.json (each text a list
// of lines). An unknown key, or a file that cannot be read (logged), gives "".
#include <string>

std::string helpContent(const std::string& key);
