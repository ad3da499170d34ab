/*
 * Defines the shared media tables, both starting as empty JSON objects.
 */
#include "qapFW/logic/MediaTables.h"

Json pic_table_animation = Json::object();
Json anipaytable = Json::object();
