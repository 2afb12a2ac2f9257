#include "desktop-ui/settings_codec.h"

#include <openssl/x509.h>

#include <memory>

#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {

namespace {

// Whether the bytes are exactly one DER certificate OpenSSL can read.
bool is_der_certificate(const Bytes& der) {
    if (der.empty()) return false;
    const unsigned char* p = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        d2i_X509(nullptr, &p, static_cast<long>(der.size())), &X509_free);
    return cert != nullptr && p == der.data() + der.size();
}

constexpr std::string_view kPemBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kPemEnd = "-----END CERTIFICATE-----";

}  // namespace

std::string certificate_pem_text(const Bytes& der) {
    const std::string body = base64_encode(der);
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
        if (auto der = base64_decode(body); der && is_der_certificate(*der))
            found.push_back(std::move(*der));
        pos = end + kPemEnd.size();
    }
    return found;
}

}  // namespace desktop_ui
