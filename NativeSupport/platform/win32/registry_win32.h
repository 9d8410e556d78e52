#pragma once

#include "platform/registry.h"

namespace orv::win32 {

class Win32Registry final : public Registry {
 public:
  std::unique_ptr<RegistryKey> OpenLocalMachineKey(std::string_view subkey) const override;
};

}  // namespace orv::win32
