#include "events/event_values.h"

#include <algorithm>

namespace orv::probe {
namespace {

char NextInRange(char c, char first, char last) { return c == last ? first : static_cast<char>(c + 1); }

}  // namespace

std::string AnotherText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= '0' && c <= '9') c = NextInRange(c, '0', '9');
    else if (c >= 'a' && c <= 'z') c = NextInRange(c, 'a', 'z');
    else if (c >= 'A' && c <= 'Z') c = NextInRange(c, 'A', 'Z');
  }
  return out;
}

std::string TextOf(const Bytes& bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return {bytes.begin(), end};
}

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

EventOutcome Refused(std::string why) { return {std::move(why), {}}; }
EventOutcome Applied(std::string note) { return {{}, std::move(note)}; }

bool IsPlainValue(std::string_view value, std::size_t maxLength) {
  return !value.empty() && value.size() <= maxLength &&
         std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace orv::probe
