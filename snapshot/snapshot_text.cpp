#include "snapshot_text.h"

#include <array>

namespace orv {
namespace {

enum class Surrogates { Refused, Allowed };

// One code point from a UTF-8 text at `at`, strictly (no overlong forms, nothing above U+10FFFF,
// and unless `surrogates` allows them, no surrogates); advances `at`. nullopt on a malformed
// sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at, Surrogates surrogates = Surrogates::Refused) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at <= extra) return std::nullopt;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF) return std::nullopt;
  if (cp >= 0xD800 && cp <= 0xDFFF && surrogates == Surrogates::Refused) return std::nullopt;
  at += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::optional<std::u16string> DecodeUtf8(std::string_view utf8, Surrogates surrogates) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto cp = NextCodePoint(utf8, at, surrogates);
    if (!cp) return std::nullopt;
    if (*cp < 0x10000) {
      out += static_cast<char16_t>(*cp);
    } else {
      const char32_t v = *cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

// A lone surrogate becomes `loneSurrogate`, or when that is 0 its own code point, in the form
// UTF-8 would give it were it a character (U+D800 as ED A0 80).
std::string EncodeUtf8(std::u16string_view utf16, char32_t loneSurrogate) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, loneSurrogate == 0 ? unit : loneSurrogate);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::optional<Bytes> DecodeByteText(std::string_view utf8, TextFault& fault) {
  Bytes bytes;
  bytes.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto cp = NextCodePoint(utf8, at);
    if (!cp || *cp > 0xFF) {
      fault = TextFault{bytes.size(), cp.value_or(0xFFFD)};
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*cp));
  }
  return bytes;
}

std::string EncodeByteText(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const std::uint8_t b : bytes) AppendUtf8(out, b);
  return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) { return DecodeUtf8(utf8, Surrogates::Refused); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return EncodeUtf8(utf16, 0xFFFD); }

std::optional<std::u16string> GeneralizedUtf8ToUtf16(std::string_view text) { return DecodeUtf8(text, Surrogates::Allowed); }

std::string Utf16ToGeneralizedUtf8(std::u16string_view utf16) { return EncodeUtf8(utf16, 0); }

std::string EscapedNonUtf8(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t from = at;
    if (NextCodePoint(text, at)) {
      shown.append(text.substr(from, at - from));
    } else {
      shown += "\\x";
      AppendHexByte(shown, static_cast<std::uint8_t>(text[from]), HexCase::Upper);
      at = from + 1;
    }
  }
  return shown;
}

bool HasLoneSurrogate(std::u16string_view utf16) {
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

std::optional<std::u16string> DecodeUtf16Hex(std::string_view text, HexFault& fault, std::size_t& index) {
  const auto bytes = DecodeHex(text, fault, index);
  if (!bytes) return std::nullopt;
  if (bytes->size() % 2 != 0) {
    fault = HexFault::OddLength;
    index = text.size();
    return std::nullopt;
  }
  std::u16string units;
  units.reserve(bytes->size() / 2);
  for (std::size_t i = 0; i < bytes->size(); i += 2) {
    units += static_cast<char16_t>(((*bytes)[i] << 8) | (*bytes)[i + 1]);
  }
  return units;
}

std::string EncodeUtf16Hex(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 4);
  for (const char16_t unit : units) {
    AppendHexByte(out, static_cast<std::uint8_t>(unit >> 8), HexCase::Upper);
    AppendHexByte(out, static_cast<std::uint8_t>(unit & 0xFF), HexCase::Upper);
  }
  return out;
}

std::optional<std::uint32_t> DecodeRegister(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const auto digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    value = (value << 4) | *digit;
  }
  return value;
}

std::string EncodeRegister(std::uint32_t value) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = HexDigit(static_cast<std::uint8_t>(value), HexCase::Upper);
  return out;
}

std::optional<std::array<std::uint8_t, 4>> DecodeDottedAddress(std::string_view text) {
  std::array<std::uint8_t, 4> address{};
  std::size_t at = 0;
  for (std::size_t part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const std::size_t start = at;
    std::uint32_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
      value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
      ++at;
    }
    const std::size_t digits = at - start;
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
    address[part] = static_cast<std::uint8_t>(value);
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

std::string EncodeDottedAddress(const std::array<std::uint8_t, 4>& address) {
  std::string out;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i > 0) out += '.';
    out += std::to_string(address[i]);
  }
  return out;
}

}  // namespace orv
