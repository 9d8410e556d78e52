#include "sources/storage/drive_serial_choice.h"

#include <algorithm>

#include "sources/storage/drive_text_classes.h"

namespace orv {

bool OfferDriveSerial(std::span<const std::uint8_t> candidate, HardDriveSerialText& result) {
  if (result[0] != 0 || candidate.size() <= kSecondTestedCharacter) return false;
  if (!IsDriveTextLetterOrDigit(candidate[0]) && !IsDriveTextLetterOrDigit(candidate[kSecondTestedCharacter])) {
    return false;
  }
  // Candidates carry their zero within 1000 bytes; the bound keeps byte 1023 zero regardless.
  const auto limit = candidate.begin() + static_cast<std::ptrdiff_t>(std::min(candidate.size(), result.size() - 1));
  const auto end = std::find(candidate.begin(), limit, std::uint8_t{0});
  const auto copied = std::copy(candidate.begin(), end, result.begin());
  *copied = 0;
  return true;
}

}  // namespace orv
