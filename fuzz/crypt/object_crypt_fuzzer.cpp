// Decrypts whatever objects arbitrary bytes parse into, under each method, and
// checks that encrypting and decrypting raw bytes gives them back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "cos/object_crypt.h"
#include "cos/parser.h"
#include "crypt/object_crypt.h"

namespace {

using namespace kv;

const crypt::SecurityHandler& handler(std::uint8_t which) {
    static const auto handlers = [] {
        std::array<crypt::SecurityHandler, 4> out;
        for (std::uint8_t m = 0; m < 4; ++m) {
            crypt::EncryptionSettings s;
            s.user_password = "user";
            s.method = static_cast<crypt::EncryptionMethod>(m);
            s.encrypt_metadata = m % 2 == 0;
            out[m] = *crypt::SecurityHandler::create(s, {});
        }
        return out;
    }();
    return handlers[which % 4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const crypt::SecurityHandler& h = handler(data[0]);
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::uint32_t number = static_cast<std::uint32_t>(size * 2654435761u);

    for (crypt::CryptMethod method :
         {crypt::CryptMethod::Rc4, crypt::CryptMethod::AesV2, crypt::CryptMethod::AesV3}) {
        (void)crypt::crypt_bytes(h.file_key, method, number, 0, rest, crypt::Direction::Decrypt);
        const auto enc =
            crypt::crypt_bytes(h.file_key, method, number, 0, rest, crypt::Direction::Encrypt);
        const auto dec =
            crypt::crypt_bytes(h.file_key, method, number, 0, enc, crypt::Direction::Decrypt);
        if (!std::equal(dec.begin(), dec.end(), rest.begin(), rest.end())) std::abort();
    }

    auto file = std::make_shared<const cos::Bytes>(rest.begin(), rest.end());
    const std::span<const std::uint8_t> bytes(*file);
    cos::Lexer lx(bytes);
    for (int i = 0; i < 16 && !lx.at_end(); ++i) {
        const std::size_t before = lx.position();
        if (auto obj = cos::parse_object(lx, 0)) {
            const cos::Object dec =
                cos::crypt_object(*obj, h, number, 0, crypt::Direction::Decrypt);
            (void)cos::crypt_object(dec, h, number, 0, crypt::Direction::Encrypt);
        }
        if (lx.position() == before) lx.advance();
    }
    if (auto ind = cos::parse_indirect_object(file, 0, cos::no_length)) {
        (void)cos::crypt_object(ind->object, h, ind->number, ind->generation,
                                crypt::Direction::Decrypt);
    }
    return 0;
}
