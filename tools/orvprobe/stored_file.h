#pragma once
// Reading a stored text from a file for --match.

#include <string>

#include "stored/stored_text.h"

namespace orv::probe {

// The file's values, or an error that starts with the path: "PATH: line 3: ...", or
// "PATH: cannot open the file" and the like.
[[nodiscard]] stored::StoredTextParse ReadStoredFile(const std::string& path);

}  // namespace orv::probe
