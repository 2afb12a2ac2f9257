#pragma once
// How the application names one open document. Drawn from a counter that starts
// at 1 and never hands an id out twice in one run, not even after its document
// closed, so a stale id can never name a newer document.

#include <cstdint>

namespace desktop_ui {

using DocId = std::uint64_t;

}  // namespace desktop_ui
