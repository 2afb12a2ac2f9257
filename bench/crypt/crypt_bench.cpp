// Costs of opening a protected file (the revision 6 password hash dominates)
// and of decrypting stream data.

#include <benchmark/benchmark.h>

#include "crypt/keys.h"
#include "crypt/object_crypt.h"
#include "crypt/records.h"

namespace {

using namespace kv;

crypt::EncryptionDictionary protection(crypt::EncryptionMethod method) {
    crypt::EncryptionSettings s;
    s.user_password = "user";
    s.owner_password = "owner";
    s.method = method;
    return crypt::SecurityHandler::create(s, {})->dictionary;
}

// Opening with the user password runs the owner test first: two hashes, plus
// the key hash.
void BM_OpenRevision6(benchmark::State& state) {
    const auto dict = protection(crypt::EncryptionMethod::Aes256);
    for (auto _ : state) benchmark::DoNotOptimize(crypt::SecurityHandler::open(dict, {}, "user"));
}
BENCHMARK(BM_OpenRevision6)->Unit(benchmark::kMillisecond);

void BM_OpenRevision4(benchmark::State& state) {
    const auto dict = protection(crypt::EncryptionMethod::Aes128);
    for (auto _ : state) benchmark::DoNotOptimize(crypt::SecurityHandler::open(dict, {}, "user"));
}
BENCHMARK(BM_OpenRevision4)->Unit(benchmark::kMicrosecond);

void BM_DecryptStream(benchmark::State& state) {
    const auto method = static_cast<crypt::CryptMethod>(state.range(0));
    const crypt::Bytes key(method == crypt::CryptMethod::AesV3 ? 32 : 16, 7);
    const crypt::Bytes plain(1 << 20, 0x41);
    const crypt::Bytes data =
        crypt::crypt_bytes(key, method, 5, 0, plain, crypt::Direction::Encrypt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            crypt::crypt_bytes(key, method, 5, 0, data, crypt::Direction::Decrypt));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(BM_DecryptStream)
    ->Arg(static_cast<int>(crypt::CryptMethod::Rc4))
    ->Arg(static_cast<int>(crypt::CryptMethod::AesV2))
    ->Arg(static_cast<int>(crypt::CryptMethod::AesV3));

}  // namespace
