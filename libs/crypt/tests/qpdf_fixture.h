#pragma once

// Test support: protected files made by qpdf, and the values our handler
// needs read back out of them with a few regular expressions.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "crypt/records.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace crypt_test {

using namespace kv;
using kv::testsupport::command_output;
using kv::testsupport::read_file;
using kv::testsupport::shell_quote;

inline bool have_qpdf() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0;
}

inline crypt::Bytes from_hex(const std::string& hex) {
    crypt::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv_crypt_XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A PDF with a cross-reference table whose offsets are computed.
inline std::string build_pdf(const std::vector<std::string>& objects, const std::string& trailer) {
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

inline constexpr const char* kPlainTitle = "Secret title";
inline constexpr const char* kPlainContent = "BT /F1 12 Tf (Hello world) Tj ET";

// One page, an /Info title and an uncompressed content stream.
inline std::string plain_pdf() {
    const std::string content = kPlainContent;
    return build_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         std::string("<< /Title (") + kPlainTitle + ") >>"},
        "/Root 1 0 R /Info 5 0 R");
}

// What a protected file made by qpdf holds for the handler.
struct ProtectedFile {
    crypt::EncryptionDictionary dict;
    crypt::Bytes first_id;
    std::uint32_t title_object = 0;
    crypt::Bytes encrypted_title;
    std::uint32_t content_object = 0;
    crypt::Bytes encrypted_content;
};

// The text after the first `key` up to the first character not in `allowed`.
inline std::optional<std::string> value_after(const std::string& text, const std::string& key,
                                              const std::string& allowed) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = text.find_first_not_of(allowed, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline constexpr const char* kHexDigits = "0123456789abcdef";
inline constexpr const char* kDecimal = "-0123456789";
inline constexpr const char* kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The number N of the "N 0 obj" header that ends right before `pos`.
inline std::uint32_t object_number_before(const std::string& file, std::size_t pos) {
    const std::size_t header = file.rfind(" 0 obj", pos);
    const std::size_t line = file.rfind('\n', header);
    return static_cast<std::uint32_t>(std::stoul(file.substr(line + 1, header - line - 1)));
}

// The bytes of the literal string whose "(" is at `pos` (qpdf writes an
// encrypted string this way when it is mostly printable).
inline crypt::Bytes literal_string(const std::string& file, std::size_t pos) {
    crypt::Bytes out;
    int depth = 0;
    for (std::size_t i = pos; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\\' && i + 1 < file.size()) {
            const char e = file[++i];
            if (e >= '0' && e <= '7') {
                int v = 0;
                for (int k = 0; k < 3 && i < file.size() && file[i] >= '0' && file[i] <= '7';
                     ++k, ++i) {
                    v = v * 8 + (file[i] - '0');
                }
                --i;
                out.push_back(static_cast<std::uint8_t>(v));
                continue;
            }
            switch (e) {
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case '\n':
                    break;
                case '\r':
                    if (i + 1 < file.size() && file[i + 1] == '\n') ++i;
                    break;
                default:
                    out.push_back(static_cast<std::uint8_t>(e));
                    break;
            }
            continue;
        }
        if (c == '(' && depth++ == 0) continue;
        if (c == ')' && --depth == 0) break;
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

inline ProtectedFile read_protected(const std::string& file) {
    ProtectedFile out;
    // The /Encrypt dictionary, written on one line by qpdf.
    std::string enc;
    if (std::size_t at = file.find("/Filter /Standard"); at != std::string::npos) {
        const std::size_t line = file.rfind('\n', at) + 1;
        enc = file.substr(line, file.find('\n', at) - line);
    }
    crypt::EncryptionDictionary& d = out.dict;
    d.filter = crypt::to_bytes("Standard");
    for (auto [key, field] : {std::pair{"/O <", &d.o},
                              {"/U <", &d.u},
                              {"/OE <", &d.oe},
                              {"/UE <", &d.ue},
                              {"/Perms <", &d.perms}}) {
        if (auto v = value_after(enc, key, kHexDigits)) *field = from_hex(*v);
    }
    d.v = std::stoll(value_after(enc, "/V ", kDecimal).value_or("0"));
    d.r = std::stoll(value_after(enc, "/R ", kDecimal).value_or("0"));
    d.p = static_cast<std::int32_t>(std::stoll(value_after(enc, "/P ", kDecimal).value_or("-1")));
    d.length =
        d.v >= 5 ? 256
        : d.v == 4
            ? 128
            : std::stoll(value_after(enc, "/Filter /Standard /Length ", kDecimal).value_or("40"));
    d.encrypt_metadata = enc.find("/EncryptMetadata false") == std::string::npos;
    if (auto cfm = value_after(enc, "/CFM /", kNameChars)) {
        d.crypt_filters.push_back({crypt::to_bytes("StdCF"), crypt::crypt_method_from_cfm(*cfm)});
    }
    if (auto v = value_after(enc, "/StmF /", kNameChars)) d.stm_f = crypt::to_bytes(*v);
    if (auto v = value_after(enc, "/StrF /", kNameChars)) d.str_f = crypt::to_bytes(*v);

    std::string id = value_after(file, "/ID [ <", kHexDigits).value_or("");
    if (id.empty()) id = value_after(file, "/ID [<", kHexDigits).value_or("");
    out.first_id = from_hex(id);

    if (std::size_t at = file.find("<< /Title "); at != std::string::npos) {
        out.title_object = object_number_before(file, at);
        const std::size_t start = at + std::string("<< /Title ").size();
        out.encrypted_title =
            file[start] == '<'
                ? from_hex(value_after(file.substr(start), "<", kHexDigits).value_or(""))
                : literal_string(file, start);
    }
    if (std::size_t at = file.find("<< /Length "); at != std::string::npos) {
        const std::string len = value_after(file, "<< /Length ", kDecimal).value_or("0");
        const std::string tail = " >>\nstream\n";
        const std::size_t start = at + std::string("<< /Length ").size() + len.size() + tail.size();
        if (file.compare(start - tail.size(), tail.size(), tail) == 0) {
            out.content_object = object_number_before(file, at);
            out.encrypted_content.assign(
                file.begin() + static_cast<std::ptrdiff_t>(start),
                file.begin() + static_cast<std::ptrdiff_t>(start + std::stoul(len)));
        }
    }
    return out;
}

// The file key qpdf reports for a password, as hex.
inline std::string qpdf_file_key(const std::filesystem::path& file, const std::string& password) {
    const std::string out = command_output(
        "qpdf --show-encryption --show-encryption-key --password=" + shell_quote(password) + " " +
        shell_quote(file.string()) + " 2>&1");
    return value_after(out, "Encryption key = ", kHexDigits).value_or("");
}

// Protects a plain file with qpdf; `options` are the --encrypt options after the key size.
inline bool qpdf_encrypt(const std::filesystem::path& dir, const std::string& name,
                         const std::string& user, const std::string& owner, const std::string& bits,
                         const std::string& options, const std::string& global = "") {
    const auto plain = dir / "plain.pdf";
    if (!std::filesystem::exists(plain)) {
        std::ofstream(plain, std::ios::binary) << plain_pdf();
    }
    const std::string cmd = "qpdf --allow-weak-crypto " + global + " --object-streams=disable " +
                            "--compress-streams=n --encrypt " + shell_quote(user) + " " +
                            shell_quote(owner) + " " + bits + " " + options + " -- " +
                            shell_quote(plain.string()) + " " + shell_quote((dir / name).string()) +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace crypt_test
