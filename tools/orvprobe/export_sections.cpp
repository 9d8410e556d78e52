#include "export_sections.h"

#include <algorithm>
#include <array>

namespace orv::probe {
namespace {

using S = SnapshotSection;

struct ExportSectionsRow {
  std::string_view exportName;
  SnapshotSections sections;
};

// WMI texts are converted to the ANSI code page, so the code page is one of their facts; the
// hard drive source looks at the Windows version before it opens a drive.
constexpr std::array<ExportSectionsRow, 12> kExportSections = {{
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
}};

}  // namespace

SnapshotSections ExportSections(std::string_view exportName) {
  const auto row = std::find_if(kExportSections.begin(), kExportSections.end(),
                                [&](const ExportSectionsRow& r) { return r.exportName == exportName; });
  return row == kExportSections.end() ? SnapshotSections{} : row->sections;
}

}  // namespace orv::probe
