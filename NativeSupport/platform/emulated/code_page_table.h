#pragma once
// The conversion tables of one Windows ANSI code page, in both directions, as the platform's
// WideCharToMultiByte (flags 0) and MultiByteToWideChar (flags 0) convert. They are generated
// (code_pages/, by tools/codepages) and never edited.
//
// A code is what one UTF-16 code unit becomes: a byte, or in a double-byte code page a lead byte
// times 256 plus its trail byte. Each direction is a list of runs of consecutive keys, in
// ascending order of the key; a key in no run maps to the direction's default.

#include <cstdint>
#include <span>

namespace orv {

struct CodeRun {
  std::uint16_t first;  // the first key of the run
  std::uint16_t count;  // how many keys it holds
  // Linear: the value of `first`, each later key's value one more. Listed: where the run's
  // values begin in the direction's list.
  std::uint16_t value;
  bool listed;
};

struct LeadByteRange {
  std::uint8_t first;
  std::uint8_t last;
};

struct CodePageTable {
  std::uint32_t codePage;
  std::uint8_t defaultByte;   // what a code unit without a mapping becomes
  char16_t defaultUnit;       // what a byte sequence that is no character becomes
  std::span<const LeadByteRange> leadBytes;  // none in a single-byte code page
  std::span<const CodeRun> encodeRuns;       // UTF-16 code unit to code
  std::span<const std::uint16_t> encodeListed;
  std::span<const CodeRun> decodeRuns;       // code to UTF-16 code unit
  std::span<const std::uint16_t> decodeListed;
};

}  // namespace orv
