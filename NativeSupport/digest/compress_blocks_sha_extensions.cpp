#include "digest/block_compression.h"

#if defined(__x86_64__) || defined(_M_X64)

#include <immintrin.h>

#include "digest/sha256_constants.h"

// Only the functions of this file are built for the SHA instructions; the rest of the library
// stays baseline x86-64, and nothing here runs unless the processor said it has them.
#define ORV_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace orv {
namespace {

// Reverses the bytes of each 32-bit lane: message words are read most significant byte first.
ORV_SHA_TARGET inline __m128i LoadMessageWords(const std::uint8_t* p) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), byteSwap);
}

// Four steps with words w[4g..4g+3]; the instruction does two steps at a time, taking its two
// words from the low half of its third operand.
ORV_SHA_TARGET inline void FourSteps(__m128i& abef, __m128i& cdgh, __m128i words, std::size_t group) {
  const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants.data() + 4 * group));
  const __m128i wk = _mm_add_epi32(words, k);
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(wk, 0x0E));
}

// w[t..t+3] from the four groups before it, oldest first: w[t-16..t-13] to w[t-4..t-1].
ORV_SHA_TARGET inline __m128i NextWords(__m128i w16, __m128i w12, __m128i w8, __m128i w4) {
  const __m128i w7 = _mm_alignr_epi8(w4, w8, 4);  // w[t-7..t-4]
  return _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w16, w12), w7), w4);
}

ORV_SHA_TARGET inline void CompressOneBlock(__m128i& abef, __m128i& cdgh, const std::uint8_t* block) {
  const __m128i abefBefore = abef;
  const __m128i cdghBefore = cdgh;
  __m128i w0 = LoadMessageWords(block);
  __m128i w1 = LoadMessageWords(block + 16);
  __m128i w2 = LoadMessageWords(block + 32);
  __m128i w3 = LoadMessageWords(block + 48);
  FourSteps(abef, cdgh, w0, 0);
  FourSteps(abef, cdgh, w1, 1);
  FourSteps(abef, cdgh, w2, 2);
  FourSteps(abef, cdgh, w3, 3);
  for (std::size_t group = 4; group < 16; group += 4) {
    w0 = NextWords(w0, w1, w2, w3);
    FourSteps(abef, cdgh, w0, group);
    w1 = NextWords(w1, w2, w3, w0);
    FourSteps(abef, cdgh, w1, group + 1);
    w2 = NextWords(w2, w3, w0, w1);
    FourSteps(abef, cdgh, w2, group + 2);
    w3 = NextWords(w3, w0, w1, w2);
    FourSteps(abef, cdgh, w3, group + 3);
  }
  abef = _mm_add_epi32(abef, abefBefore);
  cdgh = _mm_add_epi32(cdgh, cdghBefore);
}

}  // namespace

// The instructions keep the working variables as two registers, a b e f and c d g h, highest
// lane first (the names below read that way too); the state is rearranged into that form once per call, not once per block.
ORV_SHA_TARGET void CompressBlocksWithShaExtensions(DigestState& state, const std::uint8_t* blocks,
                                                    std::size_t count) noexcept {
  const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (std::size_t i = 0; i < count; ++i) CompressOneBlock(abef, cdgh, blocks + 64 * i);
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace orv

#else

namespace orv {

// No such instructions on this architecture; ProcessorHasShaExtensions() never says yes here.
void CompressBlocksWithShaExtensions(DigestState& state, const std::uint8_t* blocks, std::size_t count) noexcept {
  CompressBlocksScalar(state, blocks, count);
}

}  // namespace orv

#endif
