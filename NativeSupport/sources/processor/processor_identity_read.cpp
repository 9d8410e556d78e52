#include "sources/processor/processor_identity.h"

#include "platform/processor_pin.h"

namespace orv {
namespace {

// Every leaf read here ignores the sub-leaf; 0 is passed.
CpuidRegisters Execute(const Processor& processor, std::uint32_t leaf) {
  CpuidRegisters regs{.eax = leaf, .ebx = 0, .ecx = 0, .edx = 0};
  processor.ExecuteCpuid(regs);
  return regs;
}

// A register's four bytes into an area, low byte first, as the processor means its texts.
void PutRegister(std::uint32_t value, std::uint8_t* at) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::int32_t Bits(std::uint32_t value, int shift, std::uint32_t mask) {
  return static_cast<std::int32_t>((value >> shift) & mask);
}

void ReadVersion(const CpuidRegisters& leaf1, ProcessorFacts& facts) {
  facts.model = Bits(leaf1.eax, 4, 0xF);
  facts.family = Bits(leaf1.eax, 8, 0xF);
  facts.processorType = Bits(leaf1.eax, 12, 0x3);
  facts.extendedModel = Bits(leaf1.eax, 16, 0xF);
  facts.extendedFamily = Bits(leaf1.eax, 20, 0xFF);
  facts.brandIndex = Bits(leaf1.ebx, 0, 0xFF);
  facts.cacheFlushLineSize = Bits(leaf1.ebx, 8, 0xFF) * 8;
}

void ReadBrand(const Processor& processor, ProcessorFacts& facts) {
  std::uint8_t* at = facts.brand.data();
  for (std::uint32_t leaf = kLeafBrandFirst; leaf <= kLeafBrandLast; ++leaf) {
    const CpuidRegisters regs = Execute(processor, leaf);
    for (const std::uint32_t value : {regs.eax, regs.ebx, regs.ecx, regs.edx}) {
      PutRegister(value, at);
      at += 4;
    }
  }
}

void ReadL2Cache(const CpuidRegisters& leaf, ProcessorFacts& facts) {
  facts.l2LineSize = Bits(leaf.ecx, 0, 0xFF);
  facts.l2AssociativityCode = Bits(leaf.ecx, 12, 0xF);
  facts.l2SizeKilobytes = Bits(leaf.ecx, 16, 0xFFFF);
}

}  // namespace

ProcessorFacts ReadProcessorFacts(const Processor& processor) {
  const ProcessorPin pin(processor);
  ProcessorFacts facts;
  const CpuidRegisters leaf0 = Execute(processor, kLeafVendor);
  facts.maxBasicLeaf = leaf0.eax;
  PutRegister(leaf0.ebx, &facts.vendor[0]);  // "Genu"
  PutRegister(leaf0.edx, &facts.vendor[4]);  // "ineI"
  PutRegister(leaf0.ecx, &facts.vendor[8]);  // "ntel"
  if (facts.maxBasicLeaf >= kLeafVersion) ReadVersion(Execute(processor, kLeafVersion), facts);
  facts.maxExtendedLeaf = Execute(processor, kLeafMaxExtended).eax;
  if (facts.maxExtendedLeaf >= kLeafBrandLast) ReadBrand(processor, facts);
  if (facts.maxExtendedLeaf >= kLeafL2Cache) ReadL2Cache(Execute(processor, kLeafL2Cache), facts);
  return facts;
}

}  // namespace orv
