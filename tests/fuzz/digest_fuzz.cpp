// The binding digest against OpenSSL's SHA-256 on any message. The two agree except where the
// digest's padding differs on purpose, for lengths that leave 55 modulo 64; those lengths have
// their own published vectors in the unit tests.

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "digest/binding_digest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size % 64 == 55) return 0;
  // Exactly 32 bytes, on the heap: a write past them is an AddressSanitizer report.
  const auto digest = std::make_unique<std::uint8_t[]>(orv::kBindingDigestSize);
  orv::ComputeBindingDigest(data, size, digest.get());

  std::array<std::uint8_t, EVP_MAX_MD_SIZE> reference{};
  unsigned int length = 0;
  if (EVP_Digest(data, size, reference.data(), &length, EVP_sha256(), nullptr) != 1 || length != 32) std::abort();
  for (std::size_t i = 0; i < orv::kBindingDigestSize; ++i)
    if (digest[i] != reference[i]) std::abort();
  return 0;
}
