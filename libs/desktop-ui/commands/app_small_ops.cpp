#include "desktop-ui/commands/app_small_ops.h"

#include <sys/stat.h>

#include "desktop-ui/translate.h"

namespace desktop_ui {

std::uint64_t bump_file_generation(FileWatch& watch, DocId doc) {
    return ++watch.counters[doc];
}

std::uint64_t record_file_state(FileWatch& watch, DocId doc, std::optional<FileStamp> stamp) {
    if (stamp) watch.stamps[doc] = *stamp;
    return bump_file_generation(watch, doc);
}

std::uint64_t record_file_state_from_disk(FileWatch& watch, DocId doc, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        watch.stamps[doc] = FileStamp{
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return bump_file_generation(watch, doc);
}

std::string grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string credits_line(const Contributor& who) {
    const std::string_view templ =
        "@{login}: {prs} PRs, {commits} commits, +{added} / \u2212{deleted} lines (\u0394 "
        "{delta}), "
        "+{bin_added} / \u2212{bin_deleted} binary assets, {first} \u2013 {last}";
    std::string delta;
    if (who.added >= who.deleted) {
        delta = "+" + grouped(who.added - who.deleted);
    } else {
        delta = "\u2212" + grouped(who.deleted - who.added);
    }
    auto or_dash = [](const std::string& s) { return s.empty() ? std::string("\u2014") : s; };
    return fill_placeholders(tr(templ), {{"login", who.login},
                                         {"prs", grouped(who.prs)},
                                         {"commits", grouped(who.commits)},
                                         {"added", grouped(who.added)},
                                         {"deleted", grouped(who.deleted)},
                                         {"delta", delta},
                                         {"bin_added", std::to_string(who.bin_added)},
                                         {"bin_deleted", std::to_string(who.bin_deleted)},
                                         {"first", or_dash(who.first)},
                                         {"last", or_dash(who.last)}});
}

std::string print_pdf_suggested_name(std::string_view title) {
    std::string name(title);
    while (name.ends_with(".pdf")) name.resize(name.size() - 4);
    while (name.ends_with(".PDF")) name.resize(name.size() - 4);
    return name + " (print).pdf";
}

}  // namespace desktop_ui
