#include "desktop-ui/settings_codec.h"

#include <array>
#include <cstring>
#include <memory>

#include <openssl/x509.h>

namespace desktop_ui {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whether the bytes are exactly one DER certificate OpenSSL can read.
bool is_der_certificate(const Bytes& der) {
    if (der.empty()) return false;
    const unsigned char* p = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())),
                                                     &X509_free);
    return cert != nullptr && p == der.data() + der.size();
}

constexpr std::string_view kPemBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kPemEnd = "-----END CERTIFICATE-----";

}  // namespace

std::string encode_base64_text(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> decode_base64_text(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                ++pad;
                v[k] = 0;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            v[k] = base64_value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

std::string certificate_pem_text(const Bytes& der) {
    const std::string body = encode_base64_text(der);
    std::string out(kPemBegin);
    out += '\n';
    for (std::size_t i = 0; i < body.size(); i += 64) {
        out.append(body, i, 64);
        out += '\n';
    }
    out += kPemEnd;
    out += '\n';
    return out;
}

std::vector<Bytes> certificates_from_text(std::string_view text) {
    const Bytes raw(text.begin(), text.end());
    if (is_der_certificate(raw)) return {raw};

    std::vector<Bytes> found;
    std::size_t pos = 0;
    while ((pos = text.find(kPemBegin, pos)) != std::string_view::npos) {
        const std::size_t body_start = pos + kPemBegin.size();
        const std::size_t end = text.find(kPemEnd, body_start);
        if (end == std::string_view::npos) break;
        std::string body;
        for (char c : text.substr(body_start, end - body_start)) {
            if (c != '\n' && c != '\r' && c != ' ' && c != '\t') body += c;
        }
        if (auto der = decode_base64_text(body); der && is_der_certificate(*der)) found.push_back(std::move(*der));
        pos = end + kPemEnd.size();
    }
    return found;
}

bool looks_like_picture(const Bytes& bytes) {
    auto starts = [&](std::string_view magic, std::size_t at = 0) {
        return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
    };
    return starts("\x89PNG\r\n\x1a\n") || starts("\xff\xd8\xff") || starts("GIF87a") || starts("GIF89a") ||
           (starts("BM") && bytes.size() > 26) || (starts("RIFF") && starts("WEBP", 8));
}

}  // namespace desktop_ui
