#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <system_error>

#include "fonts/face.h"
#include "fonts/font_packs.h"
#include "logging/log.h"

namespace fonts {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogTarget = "orvane_fonts::installed";
constexpr std::size_t kMaxPackNameBytes = 80;

void report(InstalledFontPacks& result, std::string_view name, std::string_view reason) {
    std::string message = fmt::format("installed font pack {} skipped: {}", name, reason);
    logging::warn(kLogTarget, "{}", message);
    result.messages.push_back(std::move(message));
}

bool valid_pack_name(std::string_view name) {
    return !name.empty() && name.size() <= kMaxPackNameBytes &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

struct InstalledState {
    std::vector<FontFace> faces;
    std::vector<FaceProvenance> provenance;
    std::vector<FontPackLicence> licences;
};

const InstalledState& installed_state() {
    static const InstalledState state = [] {
        InstalledState s;
        const auto dir = executable_directory();
        if (!dir) {
            logging::warn(kLogTarget,
                          "installed font packs skipped: executable directory is unavailable");
            return s;
        }
        InstalledFontPacks packs = load_installed_font_packs(*dir / "fonts");
        for (InstalledFace& face : packs.faces) {
            s.faces.push_back(FontFace{
                face.family, face.style, face.scripts,
                std::make_shared<const std::vector<std::uint8_t>>(std::move(face.font_data))});
            s.provenance.push_back(
                FaceProvenance{face.font_file, face.attribution_family, face.postscript_name});
        }
        s.licences = std::move(packs.licences);
        return s;
    }();
    return state;
}

}  // namespace

InstalledFontPacks load_installed_font_packs(const fs::path& folder) {
    InstalledFontPacks result;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            logging::debug(kLogTarget,
                           "installed font packs skipped: optional fonts directory is absent");
            return result;
        }
        report(result, "root", std::generic_category().message(errno));
        return result;
    }
    if (!S_ISDIR(st.st_mode)) {
        report(result, "root", "the font directory must be a real directory, not a link");
        return result;
    }
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) {
        report(result, "root", ec.message());
        return result;
    }
    fs::directory_iterator it(root, ec);
    if (ec) {
        report(result, "root", ec.message());
        return result;
    }
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        entries.push_back(it->path());
        if (entries.size() > kMaxPackEntries) break;
    }
    if (ec) {
        report(result, "root", ec.message());
        return result;
    }
    if (entries.size() > kMaxPackEntries) {
        report(result, "root", "more than 32 pack directory entries");
        return result;
    }
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().native() < b.filename().native();
    });
    std::uint64_t budget = kPackScanBudget;
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().native();
        if (!valid_pack_name(name)) {
            report(result, "invalid-name",
                   "pack names must use lowercase ASCII letters, digits or hyphens");
            continue;
        }
        auto pack = validate_font_pack_manifest(entry, name, budget);
        if (!pack) {
            report(result, name, pack.error());
            continue;
        }
        if (result.faces.size() + pack->faces.size() > kMaxInstalledFaces) {
            report(result, name, "more than 512 installed faces");
            continue;
        }
        std::move(pack->faces.begin(), pack->faces.end(), std::back_inserter(result.faces));
        std::move(pack->licences.begin(), pack->licences.end(),
                  std::back_inserter(result.licences));
    }
    return result;
}

const std::vector<FontFace>& installed_faces() {
    return installed_state().faces;
}

const std::vector<FaceProvenance>& installed_face_provenance() {
    return installed_state().provenance;
}

const std::vector<FontPackLicence>& installed_font_licences() {
    return installed_state().licences;
}

}  // namespace fonts
