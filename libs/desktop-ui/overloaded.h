#pragma once
// One visitor for std::visit made of several lambdas, one per alternative.

namespace desktop_ui {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace desktop_ui
