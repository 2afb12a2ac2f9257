#pragma once
// The dialogs' own settings, kept in the application state: some for the
// whole run (split and numbering options), some reset on every opening, and
// the working copies that live only while their dialog is open.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "organize/viewer_preferences.h"

namespace desktop_ui::dialogs {

// One chosen picture of the create-from-images dialog.
struct ChosenImage {
    std::string path;
    std::string name;
};

enum class ImageDpiMode : std::uint8_t { Embedded = 0, Points = 1, Custom = 2 };

struct CreateImagesState {
    std::optional<std::vector<ChosenImage>> images;
    double custom_dpi = 300.0;
    ImageDpiMode dpi_mode = ImageDpiMode::Embedded;
};

enum class SplitMode : std::uint8_t { PageCount = 0, Selection = 1, FileSize = 2, Bookmarks = 3 };

struct SplitDialogState {
    std::uint64_t pages_per_file = 1;
    double max_megabytes = 2.0;
    SplitMode split_mode = SplitMode::PageCount;
};

// Page-label styles as the page organisation numbers them.
enum class LabelStyle : std::uint8_t {
    Decimal = 0,
    UpperRoman = 1,
    LowerRoman = 2,
    UpperLetters = 3,
    LowerLetters = 4,
    PrefixOnly = 5,
};

struct NumberPagesState {
    std::string prefix;
    std::uint64_t first_page = 1;  // counted from 1
    std::uint64_t last_page = 1;
    std::int32_t start_number = 1;
    LabelStyle label_style = LabelStyle::Decimal;
};

enum class PrintPermission : std::uint8_t { None = 0, LowResolution = 1, HighResolution = 2 };
enum class ProtectCompatibility : std::uint8_t { Rc4_40 = 0, Rc4_128 = 1, Aes128 = 2, Aes256 = 3 };
enum class ChangesPermission : std::uint8_t {
    None = 0,
    PageAssembly = 1,
    FormFillAndSign = 2,
    CommentFormFillAndSign = 3,
    AnyExceptExtract = 4,
};

struct ProtectDialogState {
    std::string password;
    std::string password_again;
    bool copy_allowed = false;
    bool screen_reader_allowed = true;
    bool encrypt_metadata = true;
    PrintPermission print_allowed = PrintPermission::HighResolution;
    ProtectCompatibility compatibility = ProtectCompatibility::Aes256;
    ChangesPermission changes_allowed = ChangesPermission::None;
    bool for_viewing = true;
    bool advanced_open = false;
};

inline constexpr std::uint8_t kNoCachedBox = 255;

struct PageBoxesState {
    std::uint8_t apply_to = 0;  // 0 all pages, 1 the current page, 2 a range
    std::uint64_t first_page = 1;
    std::uint64_t last_page = 1;
    std::uint64_t cached_page = 0;
    std::uint8_t cached_box = kNoCachedBox;
    std::array<double, 4> margins{0, 0, 0, 0};  // left, bottom, right, top
    std::uint8_t units = 0;
    std::uint8_t box_kind = 1;  // 0 MediaBox .. 4 ArtBox
};

struct ReplacePagesState {
    bool document_known = false;
    std::uint64_t document_revision = 0;
    DocId document = 0;
    std::string replacement_name;
    std::string replacement_path;
    // The chosen file as read when it was chosen.
    std::shared_ptr<const std::vector<std::uint8_t>> replacement_bytes;
    std::uint64_t replacement_pages = 0;
    std::uint64_t first = 1;
    std::uint64_t last = 1;
    std::uint64_t start = 1;
};

struct ExtractSettings {
    std::string file_name;
    bool delete_after = false;
    bool separate_files = false;
};

enum class RotateDirection : std::uint8_t { Clockwise = 0, Counterclockwise = 1, HalfTurn = 2 };
enum class PageParity : std::uint8_t { Both = 0, Even = 1, Odd = 2 };
enum class PageOrientation : std::uint8_t { Both = 0, Landscape = 1, Portrait = 2 };

struct RotateSettings {
    RotateDirection direction = RotateDirection::Clockwise;
    std::uint8_t scope = 0;  // 0 all, 1 selected (or current), 2 range
    std::uint64_t first_page = 1;
    std::uint64_t last_page = 1;
    PageParity parity = PageParity::Both;
    PageOrientation orientation = PageOrientation::Both;
};

// The document-information fields the Description tab edits.
struct PropertiesWorkingCopy {
    DocId doc = 0;
    std::string title, author, subject, keywords;
};

// The opening view the Initial View and Advanced tabs edit.
struct InitialViewWorkingCopy {
    DocId doc = 0;
    kv::organize::InitialViewSettings settings;
};

struct DialogStates {
    CreateImagesState create_images;
    SplitDialogState split;
    NumberPagesState number_pages;
    ProtectDialogState protect;
    PageBoxesState page_boxes;
    std::optional<ReplacePagesState> replace_pages;
    ExtractSettings extract;
    RotateSettings rotate;
    std::optional<PropertiesWorkingCopy> properties;
    std::optional<InitialViewWorkingCopy> initial_view;
};

}  // namespace desktop_ui::dialogs
