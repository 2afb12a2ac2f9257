#include <algorithm>
#include <string>

#include "crypt/keys.h"
#include "crypt/password.h"
#include "crypt/primitives.h"
#include "crypt/records.h"

namespace kv::crypt {
namespace {

constexpr std::string_view kStandardFilter = "Standard";

// Bytes shown as text for a message: UTF-8 kept, invalid sequences replaced.
std::string display_name(ByteView name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::uint8_t b = name[i];
        std::size_t len = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
        bool ok = len != 0 && i + len <= name.size();
        std::uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (name[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (name[i + k] & 0x3F);
        }
        if (ok) {
            static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(name.data() + i), len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// The user password recovered from /O, without its padding: the shortest
// prefix whose remainder is the start of the padding.
Bytes strip_padding(const Bytes& recovered) {
    if (recovered.size() < kPaddedPasswordSize) return recovered;
    for (std::size_t k = 0; k <= kPaddedPasswordSize; ++k) {
        if (std::equal(recovered.begin() + static_cast<std::ptrdiff_t>(k),
                       recovered.begin() + static_cast<std::ptrdiff_t>(kPaddedPasswordSize),
                       kPasswordPadding.begin())) {
            return Bytes(recovered.begin(), recovered.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    return recovered;
}

tl::expected<SecurityHandler, CryptError> open_r2_to_r4(const EncryptionDictionary& dict,
                                                        ByteView first_id,
                                                        std::string_view password) {
    std::vector<Bytes> candidates{to_pdfdoc_password(password)};
    if (!fits_pdfdoc(password)) {
        Bytes raw = to_bytes(password);
        if (raw.size() > kPaddedPasswordSize) raw.resize(kPaddedPasswordSize);
        candidates.push_back(std::move(raw));
    }
    const ByteView o = ByteView(dict.o).first(std::min<std::size_t>(dict.o.size(), 32));
    for (const Bytes& candidate : candidates) {
        const Bytes key = owner_rc4_key(dict, candidate);
        const Bytes user =
            dict.r == 2 ? rc4(key, o) : rc4_twenty_rounds(key, o, Direction::Decrypt);
        if (auto file_key = check_user_password_lenient(dict, first_id, user)) {
            return SecurityHandler{dict, std::move(*file_key), strip_padding(user), false};
        }
        if (auto file_key = check_user_password_lenient(dict, first_id, candidate)) {
            return SecurityHandler{dict, std::move(*file_key), std::nullopt, true};
        }
    }
    return tl::make_unexpected(CryptError::wrong_password());
}

tl::expected<SecurityHandler, CryptError> open_r5_r6(const EncryptionDictionary& dict,
                                                     std::string_view password) {
    const Bytes prepared = saslprep_password(password);
    auto owner = check_password_r6(dict, prepared, PasswordRole::Owner);
    if (!owner) return tl::make_unexpected(owner.error());
    if (*owner) return SecurityHandler{dict, std::move(**owner), std::nullopt, false};
    auto user = check_password_r6(dict, prepared, PasswordRole::User);
    if (!user) return tl::make_unexpected(user.error());
    if (*user) return SecurityHandler{dict, std::move(**user), std::nullopt, true};
    return tl::make_unexpected(CryptError::wrong_password());
}

}  // namespace

CryptMethod crypt_method_from_cfm(std::string_view cfm) {
    if (cfm == "V2") return CryptMethod::Rc4;
    if (cfm == "AESV2") return CryptMethod::AesV2;
    if (cfm == "AESV3") return CryptMethod::AesV3;
    return CryptMethod::Identity;
}

tl::expected<SecurityHandler, CryptError> SecurityHandler::open(
    const EncryptionDictionary& dictionary, ByteView first_id,
    std::optional<std::string_view> password) {
    if (!dictionary.filter.empty() && dictionary.filter != to_bytes(kStandardFilter)) {
        return tl::make_unexpected(
            CryptError::unsupported("/Filter /" + display_name(dictionary.filter)));
    }
    const std::string_view pw = password.value_or(std::string_view());
    switch (dictionary.r) {
        case 2:
        case 3:
        case 4:
            return open_r2_to_r4(dictionary, first_id, pw);
        case 5:
        case 6:
            return open_r5_r6(dictionary, pw);
        default:
            return tl::make_unexpected(
                CryptError::unsupported("revision " + std::to_string(dictionary.r)));
    }
}

tl::expected<SecurityHandler, CryptError> SecurityHandler::unlock_owner(
    ByteView first_id, std::string_view password) const {
    auto opened = open(dictionary, first_id, password);
    if (!opened) return opened;
    if (opened->restricted || opened->file_key != file_key) {
        return tl::make_unexpected(CryptError::wrong_password());
    }
    return opened;
}

CryptMethod SecurityHandler::method_for(const CryptTarget& target) const {
    if (dictionary.v < 4) return CryptMethod::Rc4;
    const Bytes* name = nullptr;
    switch (target.kind) {
        case CryptTarget::Kind::StreamData:
            name = &dictionary.stm_f;
            break;
        case CryptTarget::Kind::EmbeddedFile:
            name = dictionary.eff.empty() ? &dictionary.stm_f : &dictionary.eff;
            break;
        case CryptTarget::Kind::Named:
            name = &target.name;
            break;
        case CryptTarget::Kind::StringData:
            name = &dictionary.str_f;
            break;
    }
    if (name->empty() || *name == to_bytes(kIdentityFilter)) return CryptMethod::Identity;
    for (const CryptFilterEntry& entry : dictionary.crypt_filters) {
        if (entry.name == *name) return entry.method;
    }
    return CryptMethod::Identity;
}

}  // namespace kv::crypt
