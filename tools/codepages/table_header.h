#pragma once
// The C++ header of one code page's tables: each direction a sorted list of runs of consecutive
// keys (a code unit, or a code: the byte, or lead byte * 256 + trail byte). A linear run maps its
// keys to consecutive values, a listed run takes its values from a list, and a key in no run maps
// to the direction's default (the code page's default character one way, its Unicode default
// character the other).

#include <string>

#include "platform_code_page.h"

namespace orv::codepages {

std::string TableHeader(const Info& info);

}  // namespace orv::codepages
