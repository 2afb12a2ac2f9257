#pragma once
// Opening a web address in the user's default browser (xdg-open).

#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

// Starts the desktop's opener with the address as its one argument (never
// through a shell) and does not wait for it. An empty address, or one that
// would read as an option of the opener, is refused.
tl::expected<void, std::error_code> open_url_in_browser(std::string_view address);

}  // namespace platform
