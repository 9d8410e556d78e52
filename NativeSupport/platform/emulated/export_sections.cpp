#include "platform/emulated/export_sections.h"

#include <algorithm>
#include <array>

namespace orv {
namespace {

using S = SnapshotSection;

struct ExportSectionsRow {
  std::string_view exportName;
  SnapshotSections sections;
};

// WMI texts are converted to the ANSI code page, so the code page is one of their facts; the
// hard drive source looks at the Windows version before it opens a drive. The last row is the
// replay library's own export that gives the code page: it reads no section, since without the
// recorded one the emulated machine converts its texts with the format's default, which is then
// the code page a host must decode them with.
constexpr std::array<ExportSectionsRow, 13> kExportSections = {{
    {"GetBindingBios", {S::Wmi, S::AnsiCodePage}},
    {"GetBindingHardDrive", {S::Os, S::Drives}},
    {"GetBindingMacAddress", {S::Adapters}},
    {"GetBindingMotherBoard", {S::Wmi, S::AnsiCodePage}},
    {"GetBindingProcessor", {S::Cpuid}},
    {"GetBindingUserName", {S::UserName}},
    {"GetBindingVideo", {S::Display}},
    {"GetBindingWindows", {S::Os, S::Registry}},
    {"GetDisplayComputerName", {S::ComputerName}},
    {"GetDisplayLocalIpV4", {S::Sockets}},
    {"GetDisplayUserName", {S::UserName}},
    {"IsVirtualMachine", {S::Cpuid}},
    {"OrvReplayAnsiCodePage", {}},
}};

}  // namespace

SnapshotSections ExportSections(std::string_view exportName) {
  const auto row = std::find_if(kExportSections.begin(), kExportSections.end(),
                                [&](const ExportSectionsRow& r) { return r.exportName == exportName; });
  return row == kExportSections.end() ? SnapshotSections{} : row->sections;
}

std::vector<std::string_view> SectionsNotRecorded(const Snapshot& snapshot, std::string_view exportName) {
  const SnapshotSections needed = ExportSections(exportName);
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    if (needed.Has(section) && !snapshot.IsRecorded(section)) missing.push_back(SnapshotSectionName(section));
  }
  return missing;
}

}  // namespace orv
