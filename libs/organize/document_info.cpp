#include "organize/document_info.h"

#include "cos/utf8.h"
#include "organize/copy_objects.h"
#include "organize/stored_entry.h"
#include "organize/xmp_packet.h"

namespace kv::organize {
namespace {

// The information dictionary: its value resolved, or none.
std::optional<cos::Dictionary> info_dictionary(const cos::Document& document) {
    const cos::Object* entry = document.trailer().get("Info");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject info = document.resolve(*entry);
    if (const cos::Dictionary* dict = info->dict_of()) return *dict;
    return std::nullopt;
}

std::optional<std::pair<cos::ObjectId, cos::Dictionary>> catalog_of(const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root->number);
    if (const cos::Dictionary* dict = catalog->dict_of()) return std::make_pair(*root, *dict);
    return std::nullopt;
}

std::string bytes_text(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> trimmed_nonempty(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    std::string trimmed = trim_white_space(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<std::string> trapping_word(std::string_view word) {
    if (word == "True" || word == "False" || word == "Unknown") return std::string(word);
    return std::nullopt;
}

// Applies the property change to the document's packet; every problem on
// the packet's side leaves it as it was.
void update_packet(cos::Document& document, const XmpProperty& property, std::string_view value) {
    const auto catalog = catalog_of(document);
    if (!catalog) return;
    const auto metadata = catalog->second.get_reference("Metadata");
    if (!metadata) return;
    const cos::SharedObject object = document.get_object(metadata->number);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr) return;
    auto data = stream->decoded_data(kMaxEditedPacket + 1);
    if (!data || data->size() > kMaxEditedPacket || !cos::utf8::is_valid(*data)) return;
    const std::string packet = bytes_text(*data);
    const auto changed =
        set_xmp_property(packet, property.name, property.namespace_uri, property.kind, value);
    if (!changed) return;
    cos::Dictionary dict = stream->dict;
    for (const char* key : {"Filter", "DecodeParms", "DL", "Length"}) dict.remove(key);
    document.set_object(metadata->number, metadata->generation,
                        cos::Object::stream(cos::Stream::make(
                            std::move(dict), cos::Bytes(changed->begin(), changed->end()))));
}

}  // namespace

std::optional<std::string> info_string(const cos::Document& document, std::string_view key) {
    const auto info = info_dictionary(document);
    const cos::Object* value = info ? info->get(key) : nullptr;
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::PdfString* s = resolved->as_string()) return cos::decode_text_string(*s);
    return std::nullopt;
}

tl::expected<void, OrganizeError> set_info_entry(cos::Document& document, std::string_view key,
                                                 std::optional<cos::Object> value) {
    const cos::Object* entry = document.trailer().get("Info");
    if (entry != nullptr) {
        if (const auto ref = entry->as_reference();
            ref && document.get_object(ref->number)->dict_of() != nullptr) {
            cos::Object info = *document.get_object(ref->number);
            cos::Dictionary* dict = dict_of_mut(info);
            if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*ref));
            if (value) {
                dict->set(key, std::move(*value));
            } else {
                dict->remove(key);
            }
            document.set_object(ref->number, ref->generation, std::move(info));
            return {};
        }
    }
    if (!value) return {};
    cos::Dictionary info;
    if (entry != nullptr && entry->as_dictionary() != nullptr) info = *entry->as_dictionary();
    info.set(key, std::move(*value));
    const cos::ObjectId id = document.add_object(std::move(info));
    document.set_trailer_entry("Info", cos::Object::reference(id));
    return {};
}

tl::expected<void, OrganizeError> write_document_info(cos::Document& document, std::string_view key,
                                                      std::string_view value) {
    const std::string trimmed = trim_white_space(value);
    std::optional<cos::Object> stored;
    if (!trimmed.empty()) stored = cos::Object::string(cos::encode_text_string(trimmed));
    if (auto done = set_info_entry(document, key, std::move(stored)); !done) return done;
    if (const auto property = xmp_property_for(key)) update_packet(document, *property, trimmed);
    return {};
}

OutputIdentity read_output_identity(const cos::Document& document) {
    OutputIdentity identity;
    const auto catalog = catalog_of(document);
    const cos::Dictionary empty;
    const cos::Dictionary& dict = catalog ? catalog->second : empty;
    if (const cos::Object* intents = dict.get("OutputIntents")) {
        identity.output_intents = *intents;
        const cos::SharedObject list = document.resolve(*intents);
        if (const cos::Array* items = list->as_array()) {
            for (const cos::Object& item : *items) {
                OutputIntentEntry entry;
                const cos::SharedObject resolved = document.resolve(item);
                if (const cos::Dictionary* d = resolved->dict_of()) {
                    if (const auto s = d->get_name("S")) entry.subtype = std::string(*s);
                    if (const cos::Object* id = d->get("OutputConditionIdentifier")) {
                        const cos::SharedObject v = document.resolve(*id);
                        if (const cos::PdfString* s = v->as_string())
                            entry.condition_identifier = std::string(s->view());
                    }
                    if (const cos::Object* profile = d->get("DestOutputProfile")) {
                        const cos::SharedObject v = document.resolve(*profile);
                        if (const cos::Stream* s = v->as_stream()) {
                            auto data = s->decoded_data(kMaxIdentityData);
                            entry.profile = data ? bytes_text(*data) : bytes_text(s->bytes.data());
                        }
                    }
                }
                identity.intents.push_back(std::move(entry));
            }
        }
    }
    std::optional<std::string> packet;
    if (const cos::Object* metadata = dict.get("Metadata")) {
        const cos::SharedObject v = document.resolve(*metadata);
        if (const cos::Stream* s = v->as_stream()) {
            if (auto data = s->decoded_data(kMaxIdentityData)) packet = cos::utf8::lossy(*data);
        }
    }
    identity.has_metadata = packet.has_value();
    if (const auto info = info_dictionary(document); info && info->get("Trapped")) {
        const cos::SharedObject v = document.resolve(*info->get("Trapped"));
        if (const auto n = v->as_name()) {
            identity.trapped = trapping_word(*n);
        } else if (const cos::PdfString* s = v->as_string()) {
            identity.trapped = trapping_word(s->view());
        }
    }
    if (!identity.trapped && packet) {
        if (const auto word = read_xmp_property(*packet, "pdf:Trapped"))
            identity.trapped = trapping_word(*word);
    }
    identity.pdfx_version = trimmed_nonempty(info_string(document, "GTS_PDFXVersion"));
    if (!identity.pdfx_version && packet)
        identity.pdfx_version = read_xmp_property(*packet, "pdfxid:GTS_PDFXVersion");
    identity.pdfx_conformance = trimmed_nonempty(info_string(document, "GTS_PDFXConformance"));
    if (!identity.pdfx_conformance && packet)
        identity.pdfx_conformance = read_xmp_property(*packet, "pdfxid:GTS_PDFXConformance");
    return identity;
}

bool same_output_identity(const OutputIdentity& a, const OutputIdentity& b) {
    return a.intents == b.intents && a.pdfx_version == b.pdfx_version &&
           a.pdfx_conformance == b.pdfx_conformance && a.trapped == b.trapped;
}

tl::expected<void, OrganizeError> apply_output_identity(cos::Document& target,
                                                        std::shared_ptr<const cos::Document> source,
                                                        const OutputIdentity& identity,
                                                        ObjectIdMap copied) {
    const auto root = target.trailer().get_reference("Root");
    if (!root) return tl::unexpected(OrganizeError::no_page_tree());
    if (identity.output_intents) {
        if (!source)
            return tl::unexpected(OrganizeError::operation_failed(
                "the output intents' source document was not kept"));
        ImportContext context(std::move(source));
        context.object_map = std::move(copied);
        cos::Object value = copy_object(context, target, *identity.output_intents);
        if (auto done = set_stored_entry(target, *root, "OutputIntents", std::move(value)); !done)
            return done;
    }
    if (!identity.pdfx_version) return {};
    const auto text = [](const std::string& s) {
        return cos::Object::string(cos::encode_text_string(s));
    };
    if (auto done = set_info_entry(target, "GTS_PDFXVersion", text(*identity.pdfx_version)); !done)
        return done;
    if (identity.pdfx_conformance) {
        if (auto done =
                set_info_entry(target, "GTS_PDFXConformance", text(*identity.pdfx_conformance));
            !done)
            return done;
    }
    if (identity.trapped) {
        if (auto done = set_info_entry(target, "Trapped", cos::Object::name(*identity.trapped));
            !done)
            return done;
    }
    if (!identity.has_metadata) return {};
    std::optional<std::string> title = info_string(target, "Title");
    if (title && trim_white_space(*title).empty()) title.reset();
    const std::string packet = build_identity_packet(
        title, identity.trapped, *identity.pdfx_version, identity.pdfx_conformance);
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("Metadata"));
    dict.set("Subtype", cos::Object::name("XML"));
    const cos::ObjectId id = target.add_object(cos::Object::stream(
        cos::Stream::make(std::move(dict), cos::Bytes(packet.begin(), packet.end()))));
    return set_stored_entry(target, *root, "Metadata", cos::Object::reference(id));
}

}  // namespace kv::organize
