#include "platform/device_control.h"

namespace orv {

void DevicePath::Append(char c) {
  if (size_ + 1 < text_.size()) text_[size_++] = c;
}

DevicePath DevicePath::Numbered(std::string_view prefix, std::uint32_t number, std::string_view suffix) {
  DevicePath path;
  for (const char c : prefix) path.Append(c);
  std::array<char, 10> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) path.Append(digits[--count]);
  for (const char c : suffix) path.Append(c);
  return path;
}

}  // namespace orv
