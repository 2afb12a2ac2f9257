#include "desktop-ui/dialogs/page_choices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "cos/page_labels.h"
#include "cos/page_tree.h"
#include "cos/rectangle.h"

namespace desktop_ui::dialogs {
namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr std::string_view kPdfSuffix = ".pdf";
constexpr const char* kBoxKeys[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

std::uint64_t clamp_page(std::uint64_t value, std::uint64_t high) {
    return std::clamp<std::uint64_t>(value, 1, std::max<std::uint64_t>(high, 1));
}

double two_decimals(double v) {
    return std::round(v * 100.0) / 100.0;
}

}  // namespace

std::vector<std::pair<std::uint64_t, std::uint64_t>> split_ranges(
    std::uint64_t n, const std::vector<std::uint64_t>& starts) {
    std::set<std::uint64_t> cuts;
    for (const auto s : starts)
        if (s > 0 && s < n) cuts.insert(s);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    if (n == 0) return ranges;
    std::uint64_t first = 0;
    for (const auto cut : cuts) {
        ranges.emplace_back(first, cut);
        first = cut;
    }
    ranges.emplace_back(first, n);
    return ranges;
}

std::uint64_t megabytes_to_bytes(double megabytes) {
    const double bytes = megabytes * kBytesPerMegabyte;
    if (!(bytes > 0)) return 0;
    if (bytes >= static_cast<double>(std::numeric_limits<std::uint64_t>::max()))
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(bytes);
}

SplitSummary split_summary(SplitDialogState& state, std::uint64_t n,
                           const std::set<std::uint64_t>& selected,
                           const std::vector<std::uint64_t>& bookmark_pages) {
    n = std::max<std::uint64_t>(n, 1);
    if (selected.empty() && state.split_mode == SplitMode::Selection)
        state.split_mode = SplitMode::PageCount;
    SplitSummary summary;
    if (state.split_mode == SplitMode::FileSize) {
        summary.plan = SplitPlan{SplitByteLimit{megabytes_to_bytes(state.max_megabytes)}};
        summary.text = "Each file holds as many of the {n} pages as fit.";
        return summary;
    }
    std::vector<std::uint64_t> starts;
    SplitPlan plan;
    switch (state.split_mode) {
        case SplitMode::PageCount: {
            const std::uint64_t every = std::clamp<std::uint64_t>(state.pages_per_file, 1, n);
            for (std::uint64_t p = every; p < n; p += every) starts.push_back(p);
            plan.form = SplitEveryN{every};
            break;
        }
        case SplitMode::Selection:
            starts.assign(selected.begin(), selected.end());
            plan.form = SplitStartPages{starts};
            break;
        default:
            starts = bookmark_pages;
            plan.form = SplitTopBookmarks{};
            break;
    }
    const std::uint64_t files = split_ranges(n, starts).size();
    summary.files = files;
    summary.text =
        files == 1 ? "Creates 1 file from {n} pages." : "Creates {f} files from {n} pages.";
    if (files >= 2) summary.plan = std::move(plan);
    return summary;
}

const std::array<LabelStyleEntry, 6>& label_style_list() {
    static const std::array<LabelStyleEntry, 6> kList = {{
        {LabelStyle::Decimal, "1, 2, 3"},
        {LabelStyle::LowerRoman, "i, ii, iii"},
        {LabelStyle::UpperRoman, "I, II, III"},
        {LabelStyle::LowerLetters, "a, b, c"},
        {LabelStyle::UpperLetters, "A, B, C"},
        {LabelStyle::PrefixOnly, "None (prefix only)"},
    }};
    return kList;
}

std::string page_label_text(LabelStyle style, std::string_view prefix, std::int64_t number) {
    const std::string decimal = std::to_string(number);
    const std::uint64_t positive = number < 1 ? 0 : static_cast<std::uint64_t>(number);
    std::optional<std::string> text;
    switch (style) {
        case LabelStyle::Decimal:
            text = decimal;
            break;
        case LabelStyle::LowerRoman:
        case LabelStyle::UpperRoman:
            text = kv::cos::format_roman(positive, kv::cos::kMaxPageLabelChars);
            break;
        case LabelStyle::LowerLetters:
        case LabelStyle::UpperLetters:
            text = kv::cos::format_letters(positive, kv::cos::kMaxPageLabelChars);
            break;
        case LabelStyle::PrefixOnly:
            text = std::string();
            break;
    }
    if (!text) text = decimal;
    if (style == LabelStyle::UpperRoman || style == LabelStyle::UpperLetters) {
        std::transform(text->begin(), text->end(), text->begin(), [](char c) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        });
    }
    return std::string(prefix) + *text;
}

void clamp_number_range(NumberPagesState& state, std::uint64_t n) {
    state.last_page = clamp_page(state.last_page, n);
    state.first_page = clamp_page(state.first_page, state.last_page);
}

std::string numbering_preview(const NumberPagesState& state) {
    const auto label = [&](std::int64_t number) {
        return page_label_text(state.label_style, state.prefix, number);
    };
    const std::int64_t start = state.start_number;
    if (state.first_page >= state.last_page) return label(start);
    const auto span = static_cast<std::int64_t>(state.last_page - state.first_page);
    return label(start) + ", " + label(start + 1) + " \u2026 " + label(start + span);
}

kv::engine::DocumentEdit page_labels_edit(const NumberPagesState& state) {
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::NumberPages;
    // The session numbers the pages from the first to the last listed.
    const std::uint64_t first = std::max<std::uint64_t>(state.first_page, 1) - 1;
    const std::uint64_t last = std::max<std::uint64_t>(state.last_page, 1) - 1;
    edit.pages = {first, std::max(first, last)};
    edit.label_prefix = state.prefix;
    edit.label_first = static_cast<std::uint32_t>(std::max<std::int32_t>(state.start_number, 1));
    // The dialog's styles are listed in the order of the document's label styles.
    edit.label_style = static_cast<kv::organize::LabelStyle>(
        std::min<std::size_t>(static_cast<std::size_t>(state.label_style), 5));
    return edit;
}

std::vector<PageBoxes> read_page_boxes(const kv::cos::Document& document) {
    std::vector<PageBoxes> out;
    for (const auto& page : kv::cos::walk_page_tree(document)) {
        PageBoxes boxes{};
        const auto media = kv::cos::read_rectangle(page.dictionary.get("MediaBox"), document)
                               .value_or(kv::cos::kDefaultMediaBox);
        boxes[0] = media;
        const auto crop =
            kv::cos::read_rectangle(page.dictionary.get("CropBox"), document).value_or(media);
        boxes[1] = crop;
        for (std::size_t k = 2; k < 5; ++k)
            boxes[k] =
                kv::cos::read_rectangle(page.dictionary.get(kBoxKeys[k]), document).value_or(crop);
        out.push_back(boxes);
    }
    return out;
}

std::array<double, 4> box_margins(const PageBoxes& boxes, std::uint8_t box_kind) {
    if (box_kind == 0 || box_kind >= 5) return {0, 0, 0, 0};
    const auto& media = boxes[0];
    const auto& box = boxes[box_kind];
    const std::array<double, 4> raw = {box[0] - media[0], box[1] - media[1], media[2] - box[2],
                                       media[3] - box[3]};
    std::array<double, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = two_decimals(std::max(0.0, raw[i]));
    return out;
}

void refresh_box_margins(PageBoxesState& state, std::uint64_t current_page,
                         const std::vector<PageBoxes>& pages) {
    const bool stale = state.cached_box == kNoCachedBox || state.cached_box != state.box_kind ||
                       state.cached_page != current_page;
    if (!stale || current_page >= pages.size()) return;
    state.margins = box_margins(pages[current_page], state.box_kind);
    state.cached_page = current_page;
    state.cached_box = state.box_kind;
}

std::vector<std::uint64_t> page_box_targets(const PageBoxesState& state, std::uint64_t current_page,
                                            std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    if (page_count == 0) return pages;
    switch (state.apply_to) {
        case 0:
            for (std::uint64_t p = 0; p < page_count; ++p) pages.push_back(p);
            break;
        case 1:
            pages.push_back(std::min(current_page, page_count - 1));
            break;
        default: {
            const std::uint64_t first = std::max<std::uint64_t>(state.first_page, 1);
            const std::uint64_t last = std::min(state.last_page, page_count);
            for (std::uint64_t p = first; p <= last; ++p) pages.push_back(p - 1);
            break;
        }
    }
    return pages;
}

std::optional<kv::engine::DocumentEdit> page_boxes_edit(const PageBoxesState& state,
                                                        const std::vector<PageBoxes>& pages,
                                                        const std::vector<std::uint64_t>& targets) {
    if (targets.empty() || state.box_kind >= 5) return std::nullopt;
    const auto& m = state.margins;
    // Pages sharing a media box share one change.
    std::map<std::array<double, 4>, std::vector<std::uint64_t>> by_rect;
    for (const auto page : targets) {
        if (page >= pages.size()) continue;
        const auto& media = pages[page][0];
        const std::array<double, 4> rect = {media[0] + m[0], media[1] + m[1], media[2] - m[2],
                                            media[3] - m[3]};
        by_rect[rect].push_back(page);
    }
    if (by_rect.empty()) return std::nullopt;
    kv::engine::DocumentEdit batch;
    batch.kind = kv::engine::EditKind::Batch;
    batch.label = "Set page boxes";
    for (auto& [rect, members] : by_rect) {
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::SetPageBoxes;
        edit.box = static_cast<kv::engine::PageBoxKind>(state.box_kind);
        edit.rect = rect;
        edit.pages = std::move(members);
        batch.members.push_back(std::move(edit));
    }
    if (batch.members.size() == 1) return std::move(batch.members.front());
    return batch;
}

ReplaceRun clamp_replace(ReplacePagesState& state, std::uint64_t n) {
    n = std::max<std::uint64_t>(n, 1);
    state.last = clamp_page(state.last, n);
    state.first = clamp_page(state.first, state.last);
    ReplaceRun run;
    run.length = state.last - state.first + 1;
    run.enough_pages = state.replacement_pages >= run.length;
    run.highest_start = run.enough_pages ? state.replacement_pages - run.length + 1 : 1;
    state.start = clamp_page(state.start, run.highest_start);
    return run;
}

std::string extract_file_name(std::string_view document_name) {
    if (document_name.size() >= kPdfSuffix.size()) {
        const auto tail = document_name.substr(document_name.size() - kPdfSuffix.size());
        const bool pdf = std::equal(
            tail.begin(), tail.end(), kPdfSuffix.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (pdf)
            return std::string(document_name.substr(0, document_name.size() - kPdfSuffix.size()));
    }
    return std::string(document_name);
}

std::vector<std::uint64_t> rotation_targets(const RotateSettings& settings,
                                            const std::vector<bool>& landscape,
                                            const std::set<std::uint64_t>& selected,
                                            std::uint64_t current_page) {
    const std::uint64_t n = landscape.size();
    std::vector<std::uint64_t> chosen;
    switch (settings.scope) {
        case 0:
            for (std::uint64_t p = 0; p < n; ++p) chosen.push_back(p);
            break;
        case 1:
            if (selected.empty()) {
                if (current_page < n) chosen.push_back(current_page);
            } else {
                for (const auto p : selected)
                    if (p < n) chosen.push_back(p);
            }
            break;
        default: {
            const std::uint64_t first = std::max<std::uint64_t>(settings.first_page, 1);
            const std::uint64_t last = std::min(settings.last_page, n);
            for (std::uint64_t p = first; p <= last; ++p) chosen.push_back(p - 1);
            break;
        }
    }
    std::vector<std::uint64_t> out;
    for (const auto p : chosen) {
        const bool even = (p + 1) % 2 == 0;  // page numbers as the user counts them
        if (settings.parity == PageParity::Even && !even) continue;
        if (settings.parity == PageParity::Odd && even) continue;
        if (settings.orientation == PageOrientation::Landscape && !landscape[p]) continue;
        if (settings.orientation == PageOrientation::Portrait && landscape[p]) continue;
        out.push_back(p);
    }
    return out;
}

std::int32_t rotation_degrees(RotateDirection direction) {
    switch (direction) {
        case RotateDirection::Counterclockwise:
            return -90;
        case RotateDirection::HalfTurn:
            return 180;
        case RotateDirection::Clockwise:
            break;
    }
    return 90;
}

}  // namespace desktop_ui::dialogs
