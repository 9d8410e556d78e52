#pragma once

namespace orv {

// True when the processor can run the SHA-256 instructions and the SSE levels their use needs
// (SSSE3 for the byte shuffle, SSE4.1 for the blend). Asked through ExecuteCpuid, like every
// other question to the processor; a processor that answers no to any part gets the scalar path.
[[nodiscard]] bool ProcessorHasShaExtensions() noexcept;

}  // namespace orv
