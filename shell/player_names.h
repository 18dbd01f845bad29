#pragma once

#include <string>
#include <string_view>

// The first name the game greets a player by: the part of the signed-in name
// before its first blank, the whole name when it has none, and nothing when
// the name starts with a blank (the name is used exactly as typed, untrimmed).
std::string first_name_of(std::string_view name);
