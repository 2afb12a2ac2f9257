#include "cli/usage.h"

#include <string>

namespace cli {
namespace {

// Every "orvane-cli" stands for the program name when printed.
constexpr const char* kUsageTemplate = R"USAGE(
orvane-cli info   <file.pdf> [--password PW]            document summary as JSON
orvane-cli render <file.pdf> --page N [--dpi 96] --out x.png   (.png, .jpg, .tif or .pam)
orvane-cli text   <file.pdf> [--page N] [--password PW]                  extracted text (pages separated by form feeds)
orvane-cli export <in.pdf> --format md --out out.md [--images] [--page-breaks] [--root DIR]
orvane-cli convert <in.pdf> --format md --out out.md    alias of export
orvane-cli ocr    <in.pdf> --out out.pdf [--lang ara+eng] [--quality best|fast] [--dpi 300] [--pages 1,3] [--all-pages]
orvane-cli ocr    --list-languages [--quality best|fast]  available languages, variants and sources
orvane-cli ocr    --download-language CODE [--quality best|fast]  verified language and companion downloads
orvane-cli ocr    --list-repos  ordered OCR download repositories and trust settings
orvane-cli ocr    --add-repo URL  add an HTTPS or LAN HTTP OCR repository (untrusted by default)
orvane-cli lineart <in.pdf> -o <out.pdf> [--detail 50] [--no-solid-text] [--pages 1-3] [--json]
orvane-cli edit   <in.pdf> --out out.pdf [--rotate 1,3:90] [--delete 2,4] [--move 5:1]
                      [--insert-blank 1] [--title T] [--author A] [--full]
                      (options run in order; page numbers refer to the document after the earlier options)
orvane-cli combine <a.pdf> <b.pdf> … --out combined.pdf
orvane-cli extract <in.pdf> --pages 1,3,5 --out out.pdf [--password PW]
orvane-cli split   <in.pdf> (--every N | --before 3,7) [--out-dir DIR] [--password PW]
orvane-cli check  <files or dirs…> [--timeout 20] [--dpi 36] [--json out.json]
orvane-cli audit  <file.pdf> [--password PW]            find faux redactions (fails when found)
orvane-cli compress <in.pdf> --profile print|digital [-o out.pdf] [--estimate-only] [--json] [--root DIR]
orvane-cli batch <files or dirs...> --steps convert,ocr,optimize --out-dir DIR
                      [--recursive] [--root DIR] [--stop-on-error]
                      [--ppi 150] [--quality 60] [--dpi 300] [--language ara+eng] [--ocr-all-pages]
orvane-cli tools                                       automation tools and their JSON Schemas
orvane-cli run    <tool> [key=value …] [--root DIR] [--out image.png]
orvane-cli run    --script steps.json [--root DIR]      [{"tool": "doc_open", "args": {…}}, …]
orvane-cli mcp    [--root DIR] [--compact]              MCP server on stdin/stdout (opt-in)
                                                           --compact lists a core set of tools plus tool_search and tool_call
orvane-cli ui     --control FILE <method> [key=value …] [--out shot.png]
                                                           drive a running app started with --control FILE
help and feedback: )USAGE" KV_COMMUNITY_ADDRESS;

constexpr const char* kVersion = "0.8.0 r10";
constexpr const char* kFallbackVersion = "0.8.0";

}  // namespace

std::string usage_text(std::string_view program) {
    std::string text(kUsageTemplate + 1);  // drop the raw string's leading line break
    const std::string_view placeholder = "orvane-cli";
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = text.find(placeholder, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out.append(program);
        pos = hit + placeholder.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string version_text() {
    std::string_view v = kVersion;
    while (!v.empty() &&
           (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
        v.remove_prefix(1);
    while (!v.empty() &&
           (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
        v.remove_suffix(1);
    return v.empty() ? std::string(kFallbackVersion) : std::string(v);
}

}  // namespace cli
