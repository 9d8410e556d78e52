#pragma once
// The rows of the hosts' decoding table for one code page (reference/decoding/display-texts.json):
// byte sequences chosen from the code page's own structure, each with the text the packages
// promise and, where that differs, the text MultiByteToWideChar gives. The promise is Windows'
// text, except that a sequence that is no character (Windows' default character for it: U+30FB in
// 932, '?' elsewhere) and a private-use character (what Windows gives for a user-defined
// character and for a byte the code page leaves unassigned) read as U+FFFD, which says "not
// decoded" on every runtime alike.

#include <string>

#include "platform_code_page.h"

namespace orv::codepages {

// The rows, as JSON objects separated by commas, one member a line as the table lays them out.
std::string DecodingRows(const Info& info);

}  // namespace orv::codepages
