#include "sources/processor/processor_identity.h"

#include <array>

namespace orv {
namespace {

// "%d" of a number that is never negative here: no sign, no padding, no leading zeros.
void AppendDecimal(ProcessorText& text, std::int32_t number) {
  std::array<std::uint8_t, 10> digits{};
  std::size_t count = 0;
  auto rest = static_cast<std::uint32_t>(number);
  do {
    digits[count++] = static_cast<std::uint8_t>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count > 0) text.Append(digits[--count]);
}

// A number of the version piece that is 0 contributes nothing at all, not the digit 0.
void AppendUnlessZero(ProcessorText& text, std::int32_t number) {
  if (number != 0) AppendDecimal(text, number);
}

}  // namespace

ProcessorText BuildProcessorText(const ProcessorFacts& facts) {
  ProcessorText text;
  text.Append(TextBeforeFirstZero(facts.vendor));
  if (facts.maxBasicLeaf >= kLeafVersion) {
    for (const std::int32_t number : {facts.model, facts.family, facts.processorType, facts.extendedModel,
                                      facts.extendedFamily, facts.brandIndex, facts.cacheFlushLineSize}) {
      AppendUnlessZero(text, number);
    }
  }
  // Leading and inner spaces stay as the processor reports them.
  if (facts.maxExtendedLeaf >= kLeafBrandLast) text.Append(TextBeforeFirstZero(facts.brand));
  // The cache piece is there whenever its leaf is, even as "000K".
  if (facts.maxExtendedLeaf >= kLeafL2Cache) {
    AppendDecimal(text, facts.l2LineSize);
    AppendDecimal(text, facts.l2AssociativityCode);
    AppendDecimal(text, facts.l2SizeKilobytes);
    text.Append(std::uint8_t{'K'});
  }
  return text;
}

}  // namespace orv
