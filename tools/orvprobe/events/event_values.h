#pragma once
// The small text rules the events share: a deterministic "another one of these" for a value the
// user did not give, and the checks of a value given on the command line.

#include <optional>
#include <string>
#include <string_view>

#include "bytes.h"
#include "events/machine_events.h"

namespace orv::probe {

// The same text with every digit and ASCII letter moved on by one (9 to 0, z to a, Z to A): it
// keeps the length and the look of a serial number or product key, and differs from it wherever
// it has a letter or a digit.
[[nodiscard]] std::string AnotherText(std::string_view text);

[[nodiscard]] std::string TextOf(const Bytes& bytes);   // bytes up to the first zero
[[nodiscard]] Bytes BytesOf(std::string_view text);       // without a terminating zero

[[nodiscard]] EventOutcome Refused(std::string why);
[[nodiscard]] EventOutcome Applied(std::string note);

// A value given by the user: printable ASCII, 1 to `maxLength` characters, none of them a space.
[[nodiscard]] bool IsPlainValue(std::string_view value, std::size_t maxLength);

}  // namespace orv::probe
