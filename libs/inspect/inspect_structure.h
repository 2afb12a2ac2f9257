#pragma once
// The structure record of a document (information, page labels, bookmarks,
// comments, links, fields, layers, fonts, attachments) and the run that
// fills it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "inspect/inspect_destinations.h"

namespace kv::render {

// --- Attachments ---

struct EmbeddedFileSource {
  std::string key;
  bool operator==(const EmbeddedFileSource&) const = default;
};
struct AnnotationFileSource {
  std::uint64_t page = 0;
  std::uint64_t annotation = 0;
  bool operator==(const AnnotationFileSource&) const = default;
};
using AttachmentSource = std::variant<EmbeddedFileSource, AnnotationFileSource>;

struct AttachmentEntry {
  bool embedded = false;
  std::uint64_t size = 0;
  std::string name;
  std::optional<std::string> description;
  AttachmentSource source;
};

// --- Actions ---

struct RemoteNamedDestination {
  std::string name;
  bool operator==(const RemoteNamedDestination&) const = default;
};
struct RemoteExplicitDestination {
  std::uint64_t page = 0;
  DestinationView view = ViewNone{};
  bool operator==(const RemoteExplicitDestination&) const = default;
};
using RemoteDestination = std::variant<std::monostate, RemoteNamedDestination, RemoteExplicitDestination>;

struct RemoteGoTo {
  std::string file;
  RemoteDestination destination;
  std::optional<bool> new_window;
};

enum class LayerState : std::uint8_t { On = 0, Off = 1, Toggle = 2 };

struct LayerStateChange {
  LayerState state = LayerState::On;
  ObjectId layer;
  bool operator==(const LayerStateChange&) const = default;
};

struct LayerStateAction {
  std::vector<LayerStateChange> changes;
  bool preserve_rb = true;
};

// --- Fields ---

enum class FieldKind : std::uint8_t {
  Text = 0, CheckBox = 1, RadioButton = 2, PushButton = 3, ComboBox = 4, ListBox = 5, Signature = 6, Other = 7
};

struct FieldEntry {
  std::string name;
  FieldKind kind = FieldKind::Other;
  std::optional<std::string> value;
  std::optional<std::uint64_t> page;
  std::optional<Rect> rect;
  std::optional<std::string> tooltip;
  bool has_actions = false;
};

// --- Bookmarks, comments, links, layers, fonts ---

struct OutlineItem {
  std::string title;
  std::optional<Destination> destination;
  bool open = false;
  std::vector<OutlineItem> children;
};

using Colour = std::array<float, 3>;
using Quad = std::array<float, 8>;

// One comment as every list of comments in the system holds it.
struct CommentEntry {
  std::string subtype;
  std::vector<Quad> quad_points;
  std::optional<std::string> author;
  std::optional<std::string> contents;
  std::optional<std::string> modified;
  std::optional<std::string> name;
  std::optional<std::string> in_reply_to;
  std::optional<std::string> state;
  std::optional<std::string> intent;
  std::optional<Colour> colour;
  std::uint64_t page = 0;
  Rect rect{0, 0, 0, 0};
  std::uint64_t annotation_index = 0;
  bool locked = false;
  bool signature_mark = false;
};

struct LinkOther {
  std::string action;
};
using LinkTarget = std::variant<Destination, std::string /* uri */, LayerStateAction, RemoteGoTo, LinkOther>;

struct LinkEntry {
  LinkTarget target;
  std::uint64_t page = 0;
  std::uint64_t annotation_index = 0;
  Rect rect{0, 0, 0, 0};
};

struct LayerEntry {
  std::string name;
  ObjectId id;
  bool on = true;
};

struct FontEntry {
  std::string name;
  std::string subtype;
  std::optional<std::string> encoding;
  std::optional<std::string> substitute;
  std::optional<std::string> explanation;
  bool embedded = false;
  bool subset = false;
};

// --- The record ---

struct StructurePage {
  std::string label;
  Rect box{0, 0, 0, 0};
  std::array<float, 2> size{0, 0};
  std::uint16_t rotation = 0;
};

struct DocumentStructure {
  std::string version;
  std::vector<StructurePage> pages;
  std::vector<OutlineItem> outline;
  std::vector<CommentEntry> comments;
  std::vector<FieldEntry> fields;
  std::vector<LinkEntry> links;
  std::vector<LayerEntry> layers;
  std::vector<std::vector<ObjectId>> layer_groups;
  std::vector<FontEntry> fonts;
  std::vector<AttachmentEntry> attachments;
  std::vector<std::string> warnings;
  std::optional<std::string> title, author, subject, keywords, creator, producer;
  std::uint64_t file_size = 0;
  bool encrypted = false;
  bool marked = false;
  bool has_javascript = false;
  bool outline_truncated = false;
  std::optional<bool> xfa_dynamic;
};

// What an inspection reads besides the document's structure.
struct InspectOptions {
  // The font report (`fonts`): every page's fonts and their substitutes. It
  // adds no warnings, so callers that never show it may skip it.
  bool fonts = true;
};

// Fills `record` (version, pages and file size already set) from the document.
void inspect_structure(const DestinationIndex& index, DocumentStructure& record, const InspectOptions& options = {});

// The sections of the run, in their order.
void read_page_labels(const DocumentAccess& doc, const ObjDict& catalog, DocumentStructure& record);
void read_outline(const DestinationIndex& index, const ObjDict& catalog, DocumentStructure& record);
void read_annotations(const DestinationIndex& index, DocumentStructure& record);
void read_form_fields(const DestinationIndex& index, const ObjDict& catalog, DocumentStructure& record);
void read_layers(const DocumentAccess& doc, const ObjDict& catalog, DocumentStructure& record);
void read_fonts(const DestinationIndex& index, DocumentStructure& record);

// The comment order of every comment list: page ascending, then the top edge
// descending (IEEE total order); stable.
bool comment_page_top_less(const CommentEntry& a, const CommentEntry& b);
void sort_comments(std::vector<CommentEntry>& comments);
void sort_fonts(std::vector<FontEntry>& fonts);

}  // namespace kv::render
