/*
 * With no blank, find gives npos and substr keeps it all.
 */
#include "shell/player_names.h"

std::string first_name_of(std::string_view name)
{
    return std::string(name.substr(0, name.find(' ')));
}
