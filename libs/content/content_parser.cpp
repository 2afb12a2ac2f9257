#include <algorithm>
#include <cstring>
#include <string_view>

#include "content/content.h"
#include "cos/parser.h"

namespace kv::content {

namespace {

// A container left open ("[", "<<") makes its parse run to the end of the data
// before failing, and parsing resumes one byte later: a stream of many open
// brackets would cost a scan to the end for each of them. Once the failed
// scans add up to this much, an operand that fails at the end of the data
// ends the parse instead, keeping hostile input linear.
constexpr std::uint64_t kFailedScanFactor = 4;
constexpr std::uint64_t kFailedScanAllowance = 4u << 20;

bool is_operand_start(std::uint8_t b) {
    return b == '(' || b == '+' || b == '-' || b == '.' || b == '/' || b == '<' || b == '[' ||
           (b >= '0' && b <= '9');
}

bool is_stray_closer(std::uint8_t b) {
    return b == ')' || b == '>' || b == ']' || b == '{' || b == '}';
}

bool ends_token(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos >= bytes.size() || cos::is_whitespace(bytes[pos]) || cos::is_delimiter(bytes[pos]);
}

bool is_ei_at(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return pos + 1 < bytes.size() && bytes[pos] == 'E' && bytes[pos + 1] == 'I';
}

struct DataEnd {
    std::size_t data_end;
    std::size_t resume;
};

// Where inline-image data starting at `start` ends. Binary data may hold
// "EI" anywhere, so only an EI with white space before it and a token end
// after it counts (or one right at the start of the data).
std::optional<DataEnd> find_data_end(std::span<const std::uint8_t> bytes, std::size_t start) {
    if (is_ei_at(bytes, start) && ends_token(bytes, start + 2)) return DataEnd{start, start + 2};
    for (std::size_t p = start + 1; p + 1 < bytes.size(); ++p) {
        const void* e = std::memchr(bytes.data() + p, 'E', bytes.size() - 1 - p);
        if (e == nullptr) return std::nullopt;
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(e) - bytes.data());
        if (bytes[p + 1] == 'I' && cos::is_whitespace(bytes[p - 1]) && ends_token(bytes, p + 2)) {
            return DataEnd{p - 1, p + 2};
        }
    }
    return std::nullopt;
}

struct InlineResult {
    std::optional<InlineImage> image;  // none when reading failed
    std::size_t end;                   // where reading resumes
};

// Reads an inline image from just after "BI".
InlineResult read_inline_image(cos::Lexer& lexer) {
    const std::span<const std::uint8_t> bytes = lexer.bytes();
    InlineImage image;
    std::size_t stop = 0;
    bool stopped = false;
    while (true) {
        lexer.skip_whitespace();
        if (lexer.match_keyword("ID")) break;
        const std::size_t entry_start = lexer.position();
        auto key = cos::parse_object(lexer, 0);
        std::optional<std::string_view> name = key ? key->as_name() : std::nullopt;
        if (!name) {
            stop = entry_start;
            stopped = true;
            break;
        }
        auto value = cos::parse_object(lexer, 0);
        if (!value) {
            stop = entry_start;
            stopped = true;
            break;
        }
        image.dictionary.set(*name, std::move(*value));
    }

    if (stopped) {
        if (stop >= bytes.size()) return {std::move(image), bytes.size()};
        const auto end = find_data_end(bytes, stop);
        return {std::nullopt, end ? end->resume : bytes.size()};
    }

    const std::size_t data_start = std::min(lexer.position() + 1, bytes.size());
    const auto end = find_data_end(bytes, data_start);
    const std::size_t data_end = end ? end->data_end : bytes.size();
    image.data.assign(bytes.begin() + data_start, bytes.begin() + std::max(data_start, data_end));
    return {std::move(image), end ? end->resume : bytes.size()};
}

}  // namespace

Content parse_content(std::span<const std::uint8_t> bytes) {
    Content content;
    cos::Lexer lexer(bytes);
    std::vector<cos::Object> pending;
    std::size_t operation_start = 0;
    std::uint64_t failed_scan = 0;
    const std::uint64_t failed_scan_budget =
        kFailedScanFactor * bytes.size() + kFailedScanAllowance;

    auto add_operand = [&](cos::Object operand, std::size_t start) {
        if (pending.empty()) operation_start = start;
        pending.push_back(std::move(operand));
    };

    while (true) {
        lexer.skip_whitespace();
        if (lexer.at_end()) {
            content.skipped += pending.size();
            return content;
        }
        const std::size_t start = lexer.position();
        const std::uint8_t b = bytes[start];

        if (is_operand_start(b)) {
            auto operand = cos::parse_object(lexer, 0);
            if (operand) {
                add_operand(std::move(*operand), start);
            } else if (b == '(') {
                // An unterminated string swallows the rest of the stream.
                content.skipped += bytes.size() - start;
                lexer.set_position(bytes.size());
            } else {
                const std::uint64_t reached =
                    std::max<std::uint64_t>(operand.error().offset(), start + 1);
                failed_scan += reached - start;
                if (reached >= bytes.size() && failed_scan > failed_scan_budget) {
                    content.skipped += bytes.size() - start;
                    lexer.set_position(bytes.size());
                } else {
                    content.skipped += 1;
                    lexer.set_position(start + 1);
                }
            }
            continue;
        }
        if (is_stray_closer(b)) {
            content.skipped += 1;
            lexer.set_position(start + 1);
            continue;
        }

        const auto token = lexer.regular_token();
        const std::string_view keyword(reinterpret_cast<const char*>(token.data()), token.size());
        if (keyword == "null") {
            add_operand(cos::Object::null(), start);
        } else if (keyword == "true" || keyword == "false") {
            add_operand(cos::Object::boolean(keyword == "true"), start);
        } else if (keyword == "BI") {
            InlineResult result = read_inline_image(lexer);
            if (result.image) {
                Operation op;
                op.operator_name = "BI";
                op.inline_image = std::move(result.image);
                op.span = {pending.empty() ? start : operation_start, result.end};
                content.operations.push_back(std::move(op));
            } else {
                content.skipped += result.end - start;
            }
            lexer.set_position(result.end);
            pending.clear();
        } else {
            Operation op;
            op.operator_name = std::string(keyword);
            op.operands = std::move(pending);
            op.span = {op.operands.empty() ? start : operation_start, lexer.position()};
            content.operations.push_back(std::move(op));
            pending.clear();
        }
    }
}

}  // namespace kv::content
