#pragma once
// Finds faux redactions: text still in a page's content under an opaque
// cover drawn after it (a filled box, an image, an annotation's appearance),
// and text under a redaction mark that was never applied. Read-only; it fails
// closed: what it cannot fully read ends the audit with an error.

#include <array>
#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"

namespace automation {

enum class FindingKind : std::uint8_t { CoveredText, UnappliedMark };

// "covered-text" or "unapplied-mark".
const char* finding_kind_name(FindingKind kind);

struct AuditFinding {
    // Zero-based page index in page-tree order.
    std::uint64_t page = 0;
    FindingKind kind = FindingKind::CoveredText;
    // x0, y0, x1, y1 in the page's default user space.
    std::array<double, 4> rect{0, 0, 0, 0};
    // The covered runs' texts joined by single blanks; never empty.
    std::string covered_text;
};

struct AuditError {
    enum class Kind : std::uint8_t { TextScan, OperatorBound, FormDepth, MalformedAnnots, Object };
    Kind kind = Kind::Object;
    // TextScan: the one-based page number.
    std::uint64_t page = 0;
    // TextScan and Object: the carried text.
    std::string text;
    std::string message() const;
};

// Operations one page may run, counted across the forms and appearances it
// paints: a bound on the work one hostile page can demand.
inline constexpr std::uint64_t kMaxAuditOperations = 2'000'000;
// Form XObjects are followed through this many levels of nesting.
inline constexpr int kMaxAuditFormDepth = 31;
// A cover must hide at least this share of a text run's box.
inline constexpr double kMinCoveredShare = 0.4;
// Cover and text colours closer than this contrast ratio hide the text.
inline constexpr double kMaxHidingContrast = 3.0;

tl::expected<std::vector<AuditFinding>, AuditError> faux_redaction_audit(
    const kv::cos::Document& document);

}  // namespace automation
