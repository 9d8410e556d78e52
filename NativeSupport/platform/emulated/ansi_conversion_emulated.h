#pragma once

#include "platform/ansi_conversion.h"
#include "platform/emulated/snapshot.h"

namespace orv {

// The snapshot's `ansiCodePage`: a Windows ANSI code page converted with the tables generated
// from the platform's own conversions, or 65001 (UTF-8) by rule. Another code page, which the
// loader refuses, converts to nothing.
class EmulatedAnsiConversion final : public AnsiConversion {
 public:
  explicit EmulatedAnsiConversion(const Snapshot& snapshot) : snapshot_(snapshot) {}
  void ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const override;
  std::uint32_t CodePage() const override { return snapshot_.ansiCodePage; }

 private:
  const Snapshot& snapshot_;
};

}  // namespace orv
