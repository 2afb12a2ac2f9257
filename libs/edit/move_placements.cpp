#include "edit/move_placements.h"

#include <cmath>
#include <map>
#include <string_view>

#include "content/splice.h"
#include "edit/page_content.h"
#include "edit/page_objects.h"

namespace kv::edit {

namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;

struct PendingWrap {
    double tx = 0;
    double ty = 0;
    MatrixValues ctm = kIdentity;
};

EditError too_large() {
    return EditError::message("the image move is too large");
}

// Whether operation i (a Do) sits in q, cm..., re, W|W*, n, cm, Do, Q.
bool clipped_shape(const std::vector<content::Operation>& ops, std::size_t i) {
    if (i < 5 || i + 1 >= ops.size()) return false;
    const auto is = [&](std::size_t k, std::string_view name) {
        return ops[k].operator_name == name;
    };
    if (!is(i - 4, "re") || !(is(i - 3, "W") || is(i - 3, "W*")) || !is(i - 2, "n") ||
        !is(i - 1, "cm") || !is(i + 1, "Q"))
        return false;
    std::size_t k = i - 5;
    while (is(k, "cm")) {
        if (k == 0) return false;
        --k;
    }
    return is(k, "q") && matrix_from_operands(ops[i - 1].operands).has_value();
}

// The matrix to put before the clip's re so that clip and artwork move by
// (dx, dy) in page space.
tl::expected<MatrixValues, EditError> clip_shift(const MatrixValues& m, const MatrixValues& c,
                                                 double dx, double dy) {
    const double det_m = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det_m) || std::fabs(det_m) < kMinDeterminant)
        return tl::unexpected(too_large());
    // O = M^-1 x C: the matrix in effect at the re operation.
    const double la = m[3] / det_m, lb = -m[1] / det_m, lc = -m[2] / det_m, ld = m[0] / det_m;
    const double oa = la * c[0] + lb * c[2], ob = la * c[1] + lb * c[3];
    const double oc = lc * c[0] + ld * c[2], od = lc * c[1] + ld * c[3];
    const double px = -(m[4] * la + m[5] * lc), py = -(m[4] * lb + m[5] * ld);
    const double tx = px * c[0] + py * c[2] + c[4];
    const double ty = px * c[1] + py * c[3] + c[5];
    const double det_o = oa * od - ob * oc;
    if (!std::isfinite(det_o) || std::fabs(det_o) < kMinDeterminant)
        return tl::unexpected(too_large());
    const double ia = od / det_o, ib = -ob / det_o, ic = -oc / det_o, id = oa / det_o;
    // Rows of O's linear part times its inverse, and the translation.
    const double na = oa * ia + ob * ic, nb = oa * ib + ob * id;
    const double nc = oc * ia + od * ic, nd = oc * ib + od * id;
    const double sx = tx + dx, sy = ty + dy;
    const double ne = (sx * ia + sy * ic) - (tx * ia + ty * ic);
    const double nf = (sx * ib + sy * id) - (tx * ib + ty * id);
    const MatrixValues n{na, nb, nc, nd, ne, nf};
    if (!all_within(n, kMaxMatrixValue)) return tl::unexpected(too_large());
    return n;
}

cos::Bytes operation_text(const content::Operation& op) {
    cos::Bytes out;
    op.write(out);
    return out;
}

}  // namespace

tl::expected<void, EditError> move_placements(cos::Document& document, std::uint64_t page_index,
                                              std::span<const std::uint64_t> placements, double dx,
                                              double dy) {
    if (placements.empty()) return {};
    auto objects = page_objects(document, page_index);
    if (!objects) return tl::unexpected(objects.error());
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const std::vector<ContentStreamData> streams = page_content_data(document, page->dictionary);

    std::map<Key, PendingWrap> wraps;
    for (std::uint64_t index : placements) {
        if (index >= objects->size())
            return tl::unexpected(EditError::message("a selected image no longer exists"));
        const PageObject& object = (*objects)[index];
        const MatrixValues& c = object.ctm;
        const double det = c[0] * c[3] - c[1] * c[2];
        if (!std::isfinite(det) || std::fabs(det) < kMinDeterminant)
            return tl::unexpected(EditError::message("a selected image has no area"));
        const double tx = (c[3] * dx - c[2] * dy) / det;
        const double ty = (c[0] * dy - c[1] * dx) / det;
        if (!all_within(std::array<double, 2>{tx, ty}, kMaxMatrixValue))
            return tl::unexpected(too_large());
        wraps[{object.stream_index, object.operation_index}] = {tx, ty, c};
    }

    std::vector<cos::Bytes> new_bytes;
    bool in_text = false;
    for (std::size_t s = 0; s < streams.size(); ++s) {
        const JoinedContent own = join_content_streams(std::vector<std::span<const std::uint8_t>>{
            std::span<const std::uint8_t>(streams[s].data)});
        const content::Content parsed = content::parse_content(own.content);
        const std::vector<content::Operation>& ops = parsed.operations;

        std::map<Key, MatrixValues> clip_shifts;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (ops[i].operator_name == "BT") in_text = true;
            if (ops[i].operator_name == "ET") in_text = false;
            const auto wrap = wraps.find({s, i});
            if (wrap == wraps.end()) continue;
            if (in_text)
                return tl::unexpected(
                    EditError::message("an image inside a text object cannot be moved in a group"));
            if (!clipped_shape(ops, i)) continue;
            const MatrixValues m = *matrix_from_operands(ops[i - 1].operands);
            auto n = clip_shift(m, wrap->second.ctm, dx, dy);
            if (!n) return tl::unexpected(n.error());
            wraps.erase(wrap);
            clip_shifts[{s, i - 4}] = *n;
        }

        std::vector<content::SpliceEdit> edits;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const std::size_t start = ops[i].span.start;
            content::SpliceEdit edit;
            if (start > 0 && !is_content_space(own.content[start - 1])) edit.replacement = {'\n'};
            if (auto shift = clip_shifts.find({s, i}); shift != clip_shifts.end()) {
                const MatrixValues& n = shift->second;
                const cos::Bytes text = operation_text(content::Operation::make(
                    "cm",
                    {cos::Object::real(n[0]), cos::Object::real(n[1]), cos::Object::real(n[2]),
                     cos::Object::real(n[3]), cos::Object::real(n[4]), cos::Object::real(n[5])}));
                edit.start = edit.end = start;
                edit.replacement.insert(edit.replacement.end(), text.begin(), text.end());
                clip_shifts.erase(shift);
                edits.push_back(std::move(edit));
            } else if (auto wrap = wraps.find({s, i}); wrap != wraps.end()) {
                cos::Bytes text = operation_text(content::Operation::make("q", {}));
                const cos::Bytes cm = operation_text(content::Operation::make(
                    "cm", {cos::Object::real(1), cos::Object::real(0), cos::Object::real(0),
                           cos::Object::real(1), cos::Object::real(wrap->second.tx),
                           cos::Object::real(wrap->second.ty)}));
                text.insert(text.end(), cm.begin(), cm.end());
                ops[i].write(text);
                content::Operation::make("Q", {}).write(text);
                edit.start = start;
                edit.end = ops[i].span.end;
                edit.replacement.insert(edit.replacement.end(), text.begin(), text.end());
                wraps.erase(wrap);
                edits.push_back(std::move(edit));
            }
        }
        new_bytes.push_back(content::splice_content(own.content, own.stream_ends, edits).front());
    }
    if (!wraps.empty())
        return tl::unexpected(EditError::message("a selected image operation is missing"));
    return set_page_contents(document, page->id, write_page_content(document, streams, new_bytes));
}

}  // namespace kv::edit
