#pragma once

#include "platform/account_names.h"

namespace orv::win32 {

class Win32AccountNames final : public AccountNames {
 public:
  bool ReadUserName(std::span<std::uint8_t> area, std::uint32_t& size) const override;
  bool ReadComputerName(std::span<std::uint8_t> area, std::uint32_t& size) const override;
};

}  // namespace orv::win32
