#pragma once
// The baseboard and firmware sources: the listed string properties of every instance of one WMI
// class, joined without anything between them and converted once to the system ANSI code page.

#include <array>
#include <span>

#include "bytes.h"
#include "platform/ansi_conversion.h"
#include "platform/wmi_query.h"

namespace orv {

inline constexpr char kBaseBoardQuery[] = "SELECT * FROM Win32_BaseBoard";
inline constexpr char kBiosQuery[] = "SELECT * FROM Win32_BIOS";
static_assert(sizeof kBaseBoardQuery - 1 <= kMaxWidenedText && sizeof kBiosQuery - 1 <= kMaxWidenedText);

// Read in this order from each object: alphabetical, ignoring case ("SKU" after "SerialNumber").
inline constexpr std::array<const char16_t*, 16> kBaseBoardPropertyList = {
    u"Caption",      u"CreationClassName",       u"Description",  u"Manufacturer",
    u"Model",        u"Name",                    u"OtherIdentifyingInfo", u"PartNumber",
    u"Product",      u"RequirementsDescription", u"SerialNumber", u"SKU",
    u"SlotLayout",   u"Status",                  u"Tag",          u"Version",
};

inline constexpr std::array<const char16_t*, 12> kBiosPropertyList = {
    u"BuildNumber",       u"Caption",      u"CodeSet",       u"Description",
    u"IdentificationCode", u"LanguageEdition", u"Manufacturer", u"Name",
    u"OtherTargetOS",     u"SerialNumber", u"SoftwareElementID", u"Version",
};

struct WmiClassText {
  bool succeeded = false;  // the query ran; false leaves `text` empty
  Bytes text;              // ANSI bytes, no terminating zero
};

// Runs `query` and appends, for each delivered object and each listed property in list order,
// the text of a string value up to its first NUL. Null values, values of other types and
// properties that cannot be read add nothing. The joined text is converted after every COM
// reference is released.
[[nodiscard]] WmiClassText ReadWmiClassText(const WmiQuery& wmi, const AnsiConversion& ansi, const char* query,
                                            std::span<const char16_t* const> properties);

// The board's and the firmware's bytes; empty when the query failed or nothing was gathered.
[[nodiscard]] SourceBytes CollectBaseBoardProperties(const WmiQuery& wmi, const AnsiConversion& ansi);
[[nodiscard]] SourceBytes CollectBiosProperties(const WmiQuery& wmi, const AnsiConversion& ansi);

}  // namespace orv
