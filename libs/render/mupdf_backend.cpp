// The render back end on MuPDF. The object layer walks the page tree and
// reads the boxes, so pages are sized exactly as the rest of the system sees
// them; MuPDF interprets and rasterises. Each drawer owns an independent
// MuPDF context and its own MuPDF document over the shared bytes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "cos/document.h"
#include "cos/page_tree.h"
#include "cos/rectangle.h"
#include "render/backend.h"
#include "render/filter_device.h"
#include "render/mupdf_context.h"
#include "render/page_job.h"
#include "render/text/text_extract.h"

extern "C" {
#include <mupdf/pdf.h>
}

namespace kv::render {
namespace {

// The object layer's decode limit for render parses.
constexpr std::uint64_t kRenderDecodeLimit = cos::kMaxDecodeLimit;

// Warnings MuPDF gives when it stopped decoding data at a limit ("compression
// bomb detected", "RLE bomb defused"). MuPDF only reports text, so these are
// recognised by their wording.
bool is_decode_limit_warning(const char* message) {
    static constexpr const char* kMarkers[] = {"bomb"};
    for (const char* marker : kMarkers) {
        if (std::strstr(message, marker)) return true;
    }
    return false;
}

// Tiles whose place fits this bound keep the full page's device coordinates
// (the pixmap sits at the tile's place), so a tile's pixels equal the same
// pixels of the whole page; farther tiles are shifted by the matrix instead.
constexpr std::uint32_t kMaxPixmapOrigin = 1u << 24;

bool origin_in_pixmap(const DrawParams& params) {
    return params.origin_x <= kMaxPixmapOrigin && params.origin_y <= kMaxPixmapOrigin;
}

// The transform from the page's user space to device pixels: the same
// placement text extraction uses (visible box, user unit, rotation), then the
// scale, and the tile's offset unless the pixmap carries it.
fz_matrix page_to_pixels(const PageGeometry& page, const DrawParams& params) {
    const fz_matrix m = fz_concat(page_text_transform(page), fz_scale(params.scale, params.scale));
    if (origin_in_pixmap(params)) return m;
    return fz_concat(m, fz_translate(-static_cast<float>(params.origin_x),
                                     -static_cast<float>(params.origin_y)));
}

class MupdfDrawer final : public PageDrawer {
  public:
    MupdfDrawer(fz_context* ctx, pdf_document* doc, SharedBytes bytes)
        : ctx_(ctx), doc_(doc), bytes_(std::move(bytes)) {
        fz_set_warning_callback(ctx_, &MupdfDrawer::on_warning, this);
    }
    ~MupdfDrawer() override {
        pdf_drop_document(ctx_, doc_);
        fz_drop_context(ctx_);
    }
    MupdfDrawer(const MupdfDrawer&) = delete;
    MupdfDrawer& operator=(const MupdfDrawer&) = delete;

    tl::expected<void, BackendFailure> draw(std::size_t page, const PageGeometry& geometry,
                                            const DrawParams& params,
                                            const InterpreterSettings& settings,
                                            CancelToken* cancel, std::uint8_t* out) override {
        const std::size_t count = static_cast<std::size_t>(params.width) * params.height;
        std::uint8_t bg[4];
        for (int i = 0; i < 3; ++i) {
            bg[i] = static_cast<std::uint8_t>(
                std::lround(params.background[i] * params.background[3] * 255.0f));
        }
        bg[3] = static_cast<std::uint8_t>(std::lround(params.background[3] * 255.0f));
        for (std::size_t i = 0; i < count; ++i) std::memcpy(out + 4 * i, bg, 4);

        mupdf::FilterSettings filter;
        filter.reading = unpack_colour_setting(params.colour_setting);
        filter.cancel = cancel;
        filter.image_budget = mupdf::image_budget(params.width, params.height);
        filter.notes = settings.notes.get();
        const int index = page_number(page, geometry);
        const fz_matrix ours = page_to_pixels(geometry, params);

        notes_ = settings.notes.get();
        fz_cookie cookie{};
        filter.cookie = &cookie;
        if (cancel) cancel->attach(&cookie.abort);
        const char* failure =
            run_draw(index, ours, params, settings.hide_comments, filter, &cookie, out);
        // MuPDF holds back repeated warnings; hand them over while the job's
        // notes are still attached.
        fz_flush_warnings(ctx_);
        if (cancel) cancel->detach();
        notes_ = nullptr;
        if (failure) return tl::unexpected(BackendFailure{failure, true});
        return {};
    }

    tl::expected<SharedPageText, BackendFailure> extract_text(std::size_t page,
                                                              const PageGeometry& geometry,
                                                              const InterpreterSettings& settings,
                                                              CancelToken* cancel) override {
        const int index = page_number(page, geometry);
        notes_ = settings.notes.get();
        fz_cookie cookie{};
        if (cancel) cancel->attach(&cookie.abort);
        auto text = extract_page_text(ctx_, doc_, index, geometry, settings.hide_comments, &cookie);
        fz_flush_warnings(ctx_);
        if (cancel) cancel->detach();
        notes_ = nullptr;
        if (!text) return tl::unexpected(BackendFailure{std::move(text.error()), true});
        return SharedPageText(std::move(*text));
    }

    // The number of pages MuPDF finds; none when it cannot count them.
    std::optional<std::size_t> count_pages() {
        int count = -1;
        fz_var(count);
        fz_try(ctx_) {
            count = pdf_count_pages(ctx_, doc_);
        }
        fz_catch(ctx_) {
            count = -1;
        }
        if (count < 0) return std::nullopt;
        return static_cast<std::size_t>(count);
    }

    // The object number and generation of page `index` of MuPDF's page tree.
    std::optional<cos::ObjectId> page_object(std::size_t index) {
        int number = 0;
        int generation = 0;
        fz_var(number);
        fz_var(generation);
        fz_try(ctx_) {
            pdf_obj* page = pdf_lookup_page_obj(ctx_, doc_, static_cast<int>(index));
            number = pdf_to_num(ctx_, page);
            generation = pdf_to_gen(ctx_, page);
        }
        fz_catch(ctx_) {
            number = 0;
        }
        if (number <= 0 || generation < 0 || generation > 0xFFFF) return std::nullopt;
        return cos::ObjectId{static_cast<std::uint32_t>(number),
                             static_cast<std::uint16_t>(generation)};
    }

    static tl::expected<std::unique_ptr<MupdfDrawer>, std::string> open_mupdf(
        const SharedBytes& bytes, const std::string& password, const LayerVisibility* layers) {
        fz_context* ctx = mupdf::new_thread_context();
        if (!ctx) return tl::unexpected(std::string("the PDF interpreter could not start"));
        pdf_document* doc = open_document(ctx, *bytes, password, layers);
        if (!doc) {
            fz_drop_context(ctx);
            return tl::unexpected(std::string(kNotParsedMessage));
        }
        return std::unique_ptr<MupdfDrawer>(new MupdfDrawer(ctx, doc, bytes));
    }

    static tl::expected<std::unique_ptr<PageDrawer>, std::string> open(
        const SharedBytes& bytes, const std::string& password,
        const InterpreterSettings& settings) {
        auto drawer = open_mupdf(bytes, password, settings.layer_visibility.get());
        if (!drawer) return tl::unexpected(std::move(drawer.error()));
        return std::unique_ptr<PageDrawer>(std::move(*drawer));
    }

  private:
    static void on_warning(void* user, const char* message) {
        auto* self = static_cast<MupdfDrawer*>(user);
        if (!self->notes_ || !message) return;
        try {
            if (is_decode_limit_warning(message)) self->notes_->report(JobNotes::kDecodeLimitKind);
        } catch (...) {
        }
    }

    // The MuPDF page index of the page the object layer found; the walk's index
    // when MuPDF does not know the object as a page.
    int page_number(std::size_t page, const PageGeometry& geometry) {
        int index = -1;
        fz_var(index);
        if (geometry.object_number != 0) {
            pdf_obj* ref = nullptr;
            fz_var(ref);
            fz_try(ctx_) {
                // Usually both walks agree on the index; the reverse search walks
                // the whole tree, so it runs only when they do not.
                pdf_obj* same = page < static_cast<std::size_t>(pdf_count_pages(ctx_, doc_))
                                    ? pdf_lookup_page_obj(ctx_, doc_, static_cast<int>(page))
                                    : nullptr;
                if (same && pdf_to_num(ctx_, same) == static_cast<int>(geometry.object_number)) {
                    index = static_cast<int>(page);
                } else {
                    ref = pdf_new_indirect(ctx_, doc_, static_cast<int>(geometry.object_number),
                                           geometry.generation);
                    index = pdf_lookup_page_number(ctx_, doc_, ref);
                }
            }
            fz_always(ctx_) {
                pdf_drop_obj(ctx_, ref);
            }
            fz_catch(ctx_) {
                index = -1;
            }
        }
        return index >= 0 ? index : static_cast<int>(page);
    }

    // Nothing with a destructor lives in this frame: MuPDF errors unwind it by
    // longjmp. Answers null on success, otherwise MuPDF's message.
    const char* run_draw(int index, fz_matrix ours, const DrawParams& params, bool hide_comments,
                         const mupdf::FilterSettings& filter, fz_cookie* cookie,
                         std::uint8_t* out) {
        pdf_page* page = nullptr;
        fz_pixmap* pix = nullptr;
        fz_device* draw = nullptr;
        fz_device* dev = nullptr;
        const char* failure = nullptr;
        fz_var(page);
        fz_var(pix);
        fz_var(draw);
        fz_var(dev);
        fz_var(failure);
        fz_try(ctx_) {
            page = pdf_load_page(ctx_, doc_, index);
            fz_rect mediabox;
            fz_matrix page_ctm;
            pdf_page_transform(ctx_, page, &mediabox, &page_ctm);
            // MuPDF applies its own page transform first; undo it so ours governs.
            const fz_matrix ctm = fz_concat(fz_invert_matrix(page_ctm), ours);
            const bool placed = origin_in_pixmap(params);
            const int x0 = placed ? static_cast<int>(params.origin_x) : 0;
            const int y0 = placed ? static_cast<int>(params.origin_y) : 0;
            pix = fz_new_pixmap_with_bbox_and_data(
                ctx_, fz_device_rgb(ctx_),
                fz_make_irect(x0, y0, x0 + static_cast<int>(params.width),
                              y0 + static_cast<int>(params.height)),
                nullptr, 1, out);
            draw = fz_new_draw_device(ctx_, fz_identity, pix);
            dev = mupdf::new_filter_device(ctx_, draw, filter);
            pdf_run_page_contents(ctx_, page, dev, ctm, cookie);
            if (!hide_comments) pdf_run_page_annots(ctx_, page, dev, ctm, cookie);
            pdf_run_page_widgets(ctx_, page, dev, ctm, cookie);
            fz_close_device(ctx_, dev);
        }
        fz_always(ctx_) {
            fz_drop_device(ctx_, dev);
            fz_drop_device(ctx_, draw);
            fz_drop_pixmap(ctx_, pix);
            fz_drop_page(ctx_, reinterpret_cast<fz_page*>(page));
        }
        fz_catch(ctx_) {
            failure = fz_caught_message(ctx_);
        }
        if (!failure && cookie->abort) failure = "render job cancelled";
        return failure;
    }

    // Opens the document over the shared bytes (MuPDF keeps no copy: the
    // drawer holds the bytes), unlocks it and applies the layer visibility.
    static pdf_document* open_document(fz_context* ctx, const std::vector<std::uint8_t>& bytes,
                                       const std::string& password, const LayerVisibility* layers) {
        fz_stream* stream = nullptr;
        pdf_document* doc = nullptr;
        fz_var(stream);
        fz_var(doc);
        fz_try(ctx) {
            stream = fz_open_memory(ctx, bytes.data(), bytes.size());
            doc = pdf_open_document_with_stream(ctx, stream);
            if (pdf_needs_password(ctx, doc) &&
                !pdf_authenticate_password(ctx, doc, password.c_str())) {
                fz_throw(ctx, FZ_ERROR_GENERIC, "password rejected");
            }
            if (layers && !layers->empty()) apply_layers(ctx, doc, *layers);
        }
        fz_always(ctx) {
            fz_drop_stream(ctx, stream);
        }
        fz_catch(ctx) {
            pdf_drop_document(ctx, doc);
            doc = nullptr;
        }
        return doc;
    }

    static bool listed(const LayerVisibility& layers, int num, int gen) {
        for (const auto& [id, shown] : layers) {
            if (static_cast<int>(id.number) == num && id.generation == gen) return true;
        }
        return false;
    }

    // MuPDF keeps layer states per document: a configuration holding the
    // default one's states, overridden by our list, becomes the document's
    // only alternative configuration and is selected. Called inside fz_try.
    static void apply_layers(fz_context* ctx, pdf_document* doc, const LayerVisibility& layers) {
        pdf_obj* ocprops = pdf_dict_get(
            ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(OCProperties));
        if (!pdf_is_dict(ctx, ocprops)) return;
        pdf_obj* base = pdf_dict_get(ctx, ocprops, PDF_NAME(D));
        pdf_obj* config =
            pdf_is_dict(ctx, base) ? pdf_copy_dict(ctx, base) : pdf_new_dict(ctx, doc, 4);
        pdf_obj* configs = nullptr;
        fz_var(configs);
        fz_try(ctx) {
            pdf_obj* on = pdf_dict_put_array(ctx, config, PDF_NAME(ON), 8);
            pdf_obj* off = pdf_dict_put_array(ctx, config, PDF_NAME(OFF), 8);
            for (pdf_obj* name : {PDF_NAME(ON), PDF_NAME(OFF)}) {
                pdf_obj* old = pdf_dict_get(ctx, base, name);
                pdf_obj* target = name == PDF_NAME(ON) ? on : off;
                for (int i = 0, n = pdf_array_len(ctx, old); i < n; ++i) {
                    pdf_obj* item = pdf_array_get(ctx, old, i);
                    if (pdf_is_indirect(ctx, item) &&
                        !listed(layers, pdf_to_num(ctx, item), pdf_to_gen(ctx, item))) {
                        pdf_array_push(ctx, target, item);
                    }
                }
            }
            for (const auto& [id, shown] : layers) {
                pdf_array_push_drop(
                    ctx, shown ? on : off,
                    pdf_new_indirect(ctx, doc, static_cast<int>(id.number), id.generation));
            }
            configs = pdf_new_array(ctx, doc, 1);
            pdf_array_push(ctx, configs, config);
            pdf_dict_put(ctx, ocprops, PDF_NAME(Configs), configs);
            pdf_select_layer_config(ctx, doc, 0);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, configs);
            pdf_drop_obj(ctx, config);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }

    fz_context* ctx_;
    pdf_document* doc_;
    SharedBytes bytes_;
    JobNotes* notes_ = nullptr;
};

class MupdfParse final : public ParsedFile {
  public:
    MupdfParse(SharedBytes bytes, std::string password, std::vector<PageGeometry> pages)
        : bytes_(std::move(bytes)), password_(std::move(password)), pages_(std::move(pages)) {}

    const std::vector<PageGeometry>& pages() const override { return pages_; }

    tl::expected<std::unique_ptr<PageDrawer>, std::string> open_drawer(
        const InterpreterSettings& settings) const override {
        return MupdfDrawer::open(bytes_, password_, settings);
    }

  private:
    SharedBytes bytes_;
    std::string password_;
    std::vector<PageGeometry> pages_;
};

// The geometry of a page whose dictionary holds its inherited attributes.
PageGeometry geometry_of(const cos::Dictionary& page, cos::ObjectId id, const cos::Document& doc) {
    PageGeometry g;
    const auto media =
        cos::read_rectangle(page.get("MediaBox"), doc).value_or(cos::kDefaultMediaBox);
    const auto crop = cos::read_rectangle(page.get("CropBox"), doc).value_or(media);
    g.media_box = {media[0], media[1], media[2], media[3]};
    g.crop_box = {crop[0], crop[1], crop[2], crop[3]};
    g.user_unit = static_cast<float>(cos::page_user_unit(page, doc));
    g.rotation = cos::page_rotation(page, doc);
    g.object_number = id.number;
    g.generation = id.generation;
    return g;
}

// Inherited attributes are looked for this many /Parent links up at most.
constexpr std::size_t kMaxParentLinks = 1024;

// Page `id`'s dictionary with the box and rotation attributes it inherits
// from its ancestors appended; none when the object is not a dictionary.
std::optional<cos::Dictionary> page_with_inherited(cos::ObjectId id, const cos::Document& doc) {
    const cos::SharedObject object = doc.get_object(id.number);
    const cos::Dictionary* own = object->dict_of();
    if (!own) return std::nullopt;
    cos::Dictionary page = *own;
    std::vector<std::string_view> missing;
    for (std::string_view key : {"MediaBox", "CropBox", "Rotate"}) {
        if (!page.contains_key(key)) missing.push_back(key);
    }
    std::vector<std::uint32_t> seen{id.number};
    auto parent = own->get_reference("Parent");
    for (std::size_t links = 0; parent && !missing.empty() && links < kMaxParentLinks; ++links) {
        if (std::find(seen.begin(), seen.end(), parent->number) != seen.end()) break;
        seen.push_back(parent->number);
        const cos::SharedObject node = doc.get_object(parent->number);
        const cos::Dictionary* dict = node->dict_of();
        if (!dict) break;
        for (auto it = missing.begin(); it != missing.end();) {
            if (const cos::Object* value = dict->get(*it)) {
                page.push_back(std::string(*it), *value);
                it = missing.erase(it);
            } else {
                ++it;
            }
        }
        parent = dict->get_reference("Parent");
    }
    return page;
}

// A parse for one page: MuPDF's page count, the geometry of that page alone,
// and the drawing session it was found with, handed to the first drawer
// request so the file is not opened by MuPDF twice.
class MupdfPageParse final : public ParsedFile {
  public:
    MupdfPageParse(SharedBytes bytes, std::string password, std::size_t count, std::size_t index,
                   PageGeometry geometry, std::unique_ptr<MupdfDrawer> drawer)
        : bytes_(std::move(bytes)),
          password_(std::move(password)),
          count_(count),
          index_(index),
          geometry_(geometry),
          drawer_(std::move(drawer)) {}

    const std::vector<PageGeometry>& pages() const override { return none_; }
    std::size_t page_count() const override { return count_; }
    const PageGeometry* page(std::size_t index) const override {
        return index == index_ ? &geometry_ : nullptr;
    }

    tl::expected<std::unique_ptr<PageDrawer>, std::string> open_drawer(
        const InterpreterSettings& settings) const override {
        const bool plain = !settings.layer_visibility || settings.layer_visibility->empty();
        if (plain) {
            std::lock_guard lock(drawer_mutex_);
            if (drawer_) return std::unique_ptr<PageDrawer>(std::move(drawer_));
        }
        return MupdfDrawer::open(bytes_, password_, settings);
    }

  private:
    SharedBytes bytes_;
    std::string password_;
    std::size_t count_;
    std::size_t index_;
    PageGeometry geometry_;
    std::vector<PageGeometry> none_;
    mutable std::mutex drawer_mutex_;
    mutable std::unique_ptr<MupdfDrawer> drawer_;
};

// Pages at each end of a document whose place MuPDF is asked for.
constexpr std::size_t kComparedPages = 256;
// MuPDF gives up on a page whose /Parent chain is longer than this when it
// looks for inherited attributes.
constexpr std::size_t kMaxInterpreterParents = 100;

// Whether the /Parent chain above page `id` is longer than MuPDF follows.
bool parents_too_deep(const cos::Document& doc, cos::ObjectId id) {
    if (id.number == 0) return false;
    const cos::SharedObject page = doc.get_object(id.number);
    std::optional<cos::ObjectId> parent =
        page->dict_of() ? page->dict_of()->get_reference("Parent") : std::nullopt;
    std::vector<std::uint32_t> chain{id.number};
    for (std::size_t links = 0; parent; ++links) {
        if (links >= kMaxInterpreterParents) return true;
        if (std::find(chain.begin(), chain.end(), parent->number) != chain.end()) return false;
        chain.push_back(parent->number);
        const cos::SharedObject node = doc.get_object(parent->number);
        const cos::Dictionary* dict = node->dict_of();
        parent = dict ? dict->get_reference("Parent") : std::nullopt;
    }
    return false;
}

// Whether MuPDF reads `bytes` as the object layer reads `doc`: it opens the
// file, counts as many pages and finds the same page object at each place
// compared (a cycle stops its walk), and no page sits deeper than MuPDF
// follows. Also MuPDF's page count, none when it cannot open or count.
struct InterpreterView {
    std::optional<std::size_t> count;
    bool agrees = false;
};

InterpreterView interpreter_view(const SharedBytes& bytes, const std::string& password,
                                 const cos::Document& doc, const std::vector<cos::ObjectId>& ours) {
    InterpreterView view;
    auto drawer = MupdfDrawer::open_mupdf(bytes, password, nullptr);
    if (!drawer) return view;
    view.count = (*drawer)->count_pages();
    if (!view.count || *view.count != ours.size()) return view;
    // Each lookup walks MuPDF's tree from the top, so long documents are
    // compared at their first and last pages only.
    const std::size_t n = ours.size();
    view.agrees = true;
    for (std::size_t i = 0; i < n && view.agrees; ++i) {
        if (n > 2 * kComparedPages && i == kComparedPages) i = n - kComparedPages;
        const auto found = (*drawer)->page_object(i);
        // A page written inside /Kids has no number of its own on either side.
        view.agrees = ours[i].number == 0 ? !found.has_value()
                                          : found == ours[i] && !parents_too_deep(doc, ours[i]);
    }
    return view;
}

// A copy of the document whose page tree is one /Pages node listing every
// page in order, each page carrying its inherited attributes (a page listed
// twice becomes two page objects), written out in full: what MuPDF reads when
// its own parse of the file disagrees with the object layer's reading. None
// when the rewrite cannot be made or MuPDF reads it no better.
SharedBytes rewrite_for_interpreter(const cos::Document& doc,
                                    const std::vector<cos::PageEntry>& entries,
                                    const std::string& password,
                                    std::optional<std::size_t> original) {
    cos::Document copy = doc;
    copy.set_decode_limit(cos::kMaxDecodeLimit);
    const auto root = copy.trailer_root();
    if (!root) return nullptr;
    const cos::SharedObject catalog_object = copy.get_object(root->number);
    const cos::Dictionary* catalog_dict = catalog_object->dict_of();
    if (catalog_dict == nullptr) return nullptr;
    cos::Dictionary catalog = *catalog_dict;
    const cos::ObjectId node = copy.add_object(cos::Dictionary());
    const cos::Object node_ref = cos::Object::reference(node.number, node.generation);
    cos::Array kids;
    std::unordered_set<std::uint32_t> placed;
    for (const cos::PageEntry& entry : entries) {
        cos::Dictionary page = entry.dictionary;
        page.set("Parent", node_ref);
        cos::ObjectId id = entry.id;
        if (id.number == 0 || !placed.insert(id.number).second) {
            id = copy.add_object(std::move(page));
        } else {
            copy.set_object(id.number, id.generation, cos::Object::dictionary(std::move(page)));
        }
        kids.push_back(cos::Object::reference(id.number, id.generation));
    }
    cos::Dictionary pages;
    pages.set("Type", cos::Object::name("Pages"));
    pages.set("Count", cos::Object::integer(static_cast<std::int64_t>(kids.size())));
    pages.set("Kids", cos::Object::array(std::move(kids)));
    copy.set_object(node.number, node.generation, cos::Object::dictionary(std::move(pages)));
    catalog.set("Pages", node_ref);
    copy.set_object(root->number, root->generation, cos::Object::dictionary(std::move(catalog)));
    auto written = copy.write_full(cos::SaveOptions{});
    if (!written) return nullptr;
    auto rewritten = std::make_shared<const cos::Bytes>(std::move(*written));
    auto drawer = MupdfDrawer::open_mupdf(rewritten, password, nullptr);
    if (!drawer) return nullptr;
    const auto count = (*drawer)->count_pages();
    if (!count || *count != entries.size() || (original && *original > *count)) return nullptr;
    return rewritten;
}

class MupdfBackend final : public RenderBackend {
  public:
    explicit MupdfBackend(std::uint64_t decode_limit) : decode_limit_(decode_limit) {}

    SharedParse parse(const SharedBytes& bytes, const std::string& password) const override {
        if (!bytes) return nullptr;
        std::optional<cos::Bytes> pw;
        if (!password.empty()) pw = cos::Bytes(password.begin(), password.end());
        auto loaded = cos::Document::load(bytes, pw, decode_limit_);
        if (!loaded) return nullptr;
        const cos::Document& doc = *loaded;
        const std::vector<cos::PageEntry> entries = cos::walk_page_tree(doc);
        std::vector<PageGeometry> pages;
        std::vector<cos::ObjectId> ids;
        for (const cos::PageEntry& entry : entries) {
            pages.push_back(geometry_of(entry.dictionary, entry.id, doc));
            ids.push_back(entry.id);
        }
        // When MuPDF cannot parse the file, or reads its pages otherwise than
        // the object layer (fewer, others, or not at all past a cycle or in
        // too deep a tree), it reads the object layer's rewrite instead, so
        // that what is drawn is what the rest of the system reads. The rewrite
        // numbers objects afresh: its pages are found by their place.
        const InterpreterView view = interpreter_view(bytes, password, doc, ids);
        if (!pages.empty() && !view.agrees) {
            if (SharedBytes rewritten =
                    rewrite_for_interpreter(doc, entries, password, view.count)) {
                for (PageGeometry& page : pages) {
                    page.object_number = 0;
                    page.generation = 0;
                }
                return std::make_shared<MupdfParse>(std::move(rewritten), password,
                                                    std::move(pages));
            }
        }
        return std::make_shared<MupdfParse>(bytes, password, std::move(pages));
    }

    SharedParse parse_page(const SharedBytes& bytes, const std::string& password,
                           std::size_t page) const override {
        if (!bytes) return nullptr;
        std::optional<cos::Bytes> pw;
        if (!password.empty()) pw = cos::Bytes(password.begin(), password.end());
        auto loaded = cos::Document::load(bytes, pw, decode_limit_);
        if (!loaded) return nullptr;
        // A repaired file, and whatever MuPDF cannot answer, take the whole
        // walk, which also compares MuPDF's reading with the object layer's.
        if (!loaded->warnings().empty()) return parse(bytes, password);
        auto drawer = MupdfDrawer::open_mupdf(bytes, password, nullptr);
        if (!drawer) return parse(bytes, password);
        const auto count = (*drawer)->count_pages();
        if (!count || *count == 0) return parse(bytes, password);
        PageGeometry geometry;
        if (page < *count) {
            const auto id = (*drawer)->page_object(page);
            if (!id || parents_too_deep(*loaded, *id)) return parse(bytes, password);
            const auto dict = page_with_inherited(*id, *loaded);
            if (!dict) return parse(bytes, password);
            geometry = geometry_of(*dict, *id, *loaded);
        }
        return std::make_shared<MupdfPageParse>(bytes, password, *count, page, geometry,
                                                std::move(*drawer));
    }

  private:
    std::uint64_t decode_limit_;
};

}  // namespace

SharedBackend mupdf_backend() {
    static const SharedBackend backend = std::make_shared<MupdfBackend>(kRenderDecodeLimit);
    return backend;
}

SharedBackend mupdf_backend(std::uint64_t decode_limit) {
    return std::make_shared<MupdfBackend>(std::min(decode_limit, kRenderDecodeLimit));
}

}  // namespace kv::render
