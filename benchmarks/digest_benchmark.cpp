// The binding digest beside OpenSSL's SHA-256 at lengths where the two give the same bytes (none
// leaves 55 mod 64). OpenSSL is called through SHA256_Init/Update/Final, its cheapest path: the
// one-shot SHA256() of OpenSSL 3 looks the algorithm up on every call.

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <vector>

#include "digest/binding_digest.h"
#include "digest/block_compression.h"
#include "digest/digest_context.h"

namespace orv::bench {
namespace {

std::vector<std::uint8_t> Message(std::int64_t length) {
  std::vector<std::uint8_t> m(static_cast<std::size_t>(length));
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return m;
}

void BindingDigestChosen(benchmark::State& state) {
  const auto message = Message(state.range(0));
  BindingDigest out{};
  for (auto _ : state) {
    ComputeBindingDigest(message.data(), message.size(), out.data());
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// What a processor without SHA instructions runs.
void BindingDigestScalar(benchmark::State& state) {
  const auto message = Message(state.range(0));
  BindingDigest out{};
  for (auto _ : state) {
    DigestContext ctx;
    AbsorbMessage(ctx, message.data(), message.size(), CompressBlocksScalar);
    FinishDigest(ctx, out.data(), CompressBlocksScalar);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void OpenSslSha256(benchmark::State& state) {
  const auto message = Message(state.range(0));
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> out{};
  for (auto _ : state) {
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, message.data(), message.size());
    SHA256_Final(out.data(), &ctx);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void DigestLengths(benchmark::internal::Benchmark* b) {
  for (const std::int64_t length : {16, 88, 1024, 1 << 20}) b->Arg(length);
}

BENCHMARK(BindingDigestChosen)->Name("Digest/Binding")->Apply(DigestLengths);
BENCHMARK(OpenSslSha256)->Name("Digest/OpenSSL")->Apply(DigestLengths);
BENCHMARK(BindingDigestScalar)->Name("Digest/BindingScalar")->Apply(DigestLengths);

}  // namespace
}  // namespace orv::bench
