#include "annot/appearance/standard_stamps.h"

#include <algorithm>
#include <cmath>

#include "annot/appearance/text_width.h"

namespace kv::annot {

namespace {

struct StampRow {
    std::string_view name;
    std::string_view label;
};

constexpr StampRow kStamps[kStandardStampCount] = {
    {"Approved", "APPROVED"},
    {"OVCompleted", "COMPLETED"},
    {"Confidential", "CONFIDENTIAL"},
    {"Draft", "DRAFT"},
    {"Final", "FINAL"},
    {"ForComment", "FOR COMMENT"},
    {"ForPublicRelease", "FOR PUBLIC RELEASE"},
    {"OVInformationOnly", "INFORMATION ONLY"},
    {"NotApproved", "NOT APPROVED"},
    {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE"},
    {"OVPreliminaryResults", "PRELIMINARY RESULTS"},
    {"OVVoid", "VOID"},
    {"OVAccepted", "ACCEPTED"},
    {"OVInitialHere", "INITIAL HERE"},
    {"OVRejected", "REJECTED"},
    {"OVSignHere", "SIGN HERE"},
    {"OVWitness", "WITNESS"},
    {"OVDynApproved", "APPROVED"},
    {"OVDynConfidential", "CONFIDENTIAL"},
    {"OVDynReceived", "RECEIVED"},
    {"OVDynReviewed", "REVIEWED"},
    {"OVDynRevised", "REVISED"},
};

constexpr double kLabelMeasureSize = 16;
constexpr double kMinStampWidth = 80;

const StampRow& row(StandardStamp stamp) {
    return kStamps[std::min(stamp_index(stamp), kStandardStampCount - 1)];
}

}  // namespace

std::optional<StandardStamp> standard_stamp(std::size_t index) {
    if (index >= kStandardStampCount) return std::nullopt;
    return static_cast<StandardStamp>(index);
}

std::string_view standard_stamp_name(StandardStamp stamp) {
    return row(stamp).name;
}

std::optional<StandardStamp> standard_stamp_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kStandardStampCount; ++i) {
        if (kStamps[i].name == name) return static_cast<StandardStamp>(i);
    }
    return std::nullopt;
}

std::string_view standard_stamp_label(StandardStamp stamp) {
    return row(stamp).label;
}

bool is_sign_here_stamp(StandardStamp stamp) {
    return stamp_index(stamp) >= 12 && stamp_index(stamp) <= 16;
}

bool is_dynamic_stamp(StandardStamp stamp) {
    return stamp_index(stamp) >= 17 && stamp_index(stamp) <= 21;
}

std::pair<double, double> standard_stamp_size(StandardStamp stamp) {
    double width = text_width(standard_stamp_label(stamp), kLabelMeasureSize) * 1.12 + 24;
    if (is_sign_here_stamp(stamp)) width += 14;
    width = std::isnan(width) ? kMinStampWidth : std::max(width, kMinStampWidth);
    return {width, is_dynamic_stamp(stamp) ? 42.0 : 30.0};
}

}  // namespace kv::annot
