#include <string_view>

#include "content/content.h"
#include "cos/writer.h"

namespace kv::content {

namespace {

void append(cos::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

Operation Operation::make(std::string operator_name, std::vector<cos::Object> operands) {
    Operation op;
    op.operator_name = std::move(operator_name);
    op.operands = std::move(operands);
    return op;
}

void Operation::write(cos::Bytes& out) const {
    if (inline_image) {
        append(out, "BI");
        for (const auto& [key, value] : inline_image->dictionary) {
            out.push_back(' ');
            cos::write_name(key, out);
            out.push_back(' ');
            cos::write_object(value, out);
        }
        append(out, " ID ");
        out.insert(out.end(), inline_image->data.begin(), inline_image->data.end());
        append(out, "\nEI\n");
        return;
    }
    for (const cos::Object& operand : operands) {
        cos::write_object(operand, out);
        out.push_back(' ');
    }
    append(out, operator_name);
    out.push_back('\n');
}

cos::Bytes write_operations(std::span<const Operation> operations) {
    cos::Bytes out;
    for (const Operation& op : operations) op.write(out);
    return out;
}

std::optional<MatrixValues> operands_to_matrix(std::span<const cos::Object> operands) {
    if (operands.size() != 6) return std::nullopt;
    MatrixValues m{};
    for (std::size_t k = 0; k < 6; ++k) {
        const auto value = operands[k].as_number();
        if (!value) return std::nullopt;
        m[k] = *value;
    }
    return m;
}

}  // namespace kv::content
