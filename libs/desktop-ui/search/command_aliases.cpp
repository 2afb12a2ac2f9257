#include "desktop-ui/search/command_aliases.h"

namespace desktop_ui::search {

const std::string_view kCommandAliasTable =
    "# Product-local command IDs<TAB>English and logical Arabic aliases, separated by |.\n"
    "tool:combine|page.combine\tmerge|combine|دمج|دمج ملفات|دمج الملفات\n"
    "tool:fill_sign|sign.digital\tsign|signature|توقيع|التوقيع|إمضاء\n"
    "tool:redact|redact.mark\tredact|redaction|تنقيح|حجب|طمس\n"
    "panel:bookmarks|bookmark.add\tbookmark|bookmarks|إشارة مرجعية|إشارات مرجعية|علامة مرجعية\n"
    "tool:scan|ocr.recognize\tOCR|recognize text|التعرف الضوئي|التعرف الضوئي على الحروف|تعرف "
    "ضوئي\n"
    "tool:compress|optimize.reduce|optimize.advanced\tcompress|compression|ضغط|ضغط الملفات|تقليل "
    "الحجم\n"
    "page.rotate\trotate|rotation|تدوير|دوران\n"
    "tool:export\texport|تصدير|إخراج\n"
    "tool:protect|protect.password\tprotect|protection|حماية|تشفير\n"
    "edit.watermark\twatermark|علامة مائية|علامات مائية\n";

namespace {

template <class F>
void for_each_piece(std::string_view text, char sep, F&& f) {
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (f(text.substr(start,
                          at == std::string_view::npos ? std::string_view::npos : at - start))) {
            return;
        }
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

std::vector<std::string> entry_aliases(std::string_view id, std::string_view table) {
    std::vector<std::string> aliases{std::string(id)};
    for_each_piece(table, '\n', [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') return false;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return false;
        bool named = false;
        for_each_piece(line.substr(0, tab), '|', [&](std::string_view piece) {
            named = piece == id;
            return named;
        });
        if (named) {
            for_each_piece(line.substr(tab + 1), '|', [&](std::string_view alias) {
                aliases.emplace_back(alias);
                return false;
            });
        }
        return false;
    });
    return aliases;
}

}  // namespace desktop_ui::search
