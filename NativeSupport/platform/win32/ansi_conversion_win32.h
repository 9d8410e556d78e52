#pragma once

#include "platform/ansi_conversion.h"

namespace orv::win32 {

class Win32AnsiConversion final : public AnsiConversion {
 public:
  void ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const override;
  std::uint32_t CodePage() const override;
};

}  // namespace orv::win32
