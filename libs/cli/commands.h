#pragma once
// The subcommands and the entry that dispatches to them.

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/outcome.h"

namespace cli {

// The whole program: `argv` holds the program path first. Returns the exit
// status (0 success, 1 failure).
int cli_main(const std::vector<std::string>& argv);

// The file stem of the program path; "orvane-cli" when there is none.
std::string program_name(std::string_view argv0);

CommandResult info_command(Args args);
CommandResult render_command(Args args);
CommandResult text_command(Args args);
CommandResult check_command(Args args);
CommandResult check_one_command(Args args);
CommandResult edit_command(Args args);
CommandResult combine_command(Args args);
CommandResult extract_command(Args args);
CommandResult split_command(Args args);
CommandResult audit_command(Args args);
CommandResult ui_control_client(Args args);

// Replaces every byte sequence that is not UTF-8 with U+FFFD.
std::string to_valid_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

}  // namespace cli
