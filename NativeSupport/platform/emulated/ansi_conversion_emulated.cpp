#include "platform/emulated/ansi_conversion_emulated.h"

#include "platform/emulated/code_page_conversion.h"
#include "platform/emulated/code_page_tables.h"

namespace orv {

void EmulatedAnsiConversion::ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const {
  // The count written is not needed: the caller reads up to the first zero byte.
  if (snapshot_.ansiCodePage == kCodePageUtf8) {
    static_cast<void>(ConvertToUtf8(text, out));
  } else if (const CodePageTable* table = FindCodePageTable(snapshot_.ansiCodePage)) {
    static_cast<void>(ConvertToCodePage(*table, text, out));
  }
}

}  // namespace orv
