#include "sources/system/windows_identity.h"

namespace orv {

std::string_view ProductIdKeyFor(const OsVersion& version) {
  const bool xpOrLater = version.major > 5 || (version.major == 5 && version.minor >= 1);
  return xpOrLater ? kNtCurrentVersionKey : kLegacyCurrentVersionKey;
}

SourceBytes CollectWindowsIdentity(const VersionQuery& version, const Registry& registry) {
  const auto key = registry.OpenLocalMachineKey(ProductIdKeyFor(version.ReadVersion()));
  if (!key) return SourceBytes{0x00};

  // The first query always goes to a one-byte buffer, never a null one: a one-byte value is
  // taken from it as it stands, anything larger reports its size.
  SourceBytes result{0x00};
  std::uint32_t size = 1;
  if (key->QueryValue(kProductIdValue, result, size) != kErrorMoreData) return result;

  // One extra zero byte past the reported size: it is part of every value issued. The second
  // query's outcome is not examined; a value that changed in between leaves what it wrote.
  const std::uint32_t reported = size;
  result.assign(std::size_t{reported} + 1, 0x00);
  size = reported;
  static_cast<void>(key->QueryValue(kProductIdValue, result, size));
  return result;
}

}  // namespace orv
