#include "sources/processor/processor_identity.h"

namespace orv {

void CollectProcessorIdentity(const Processor& processor, ProcessorText& text) {
  text = BuildProcessorText(ReadProcessorFacts(processor));
}

}  // namespace orv
