#include "engine/json/json_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace aero {
namespace {

using Json = nlohmann::json;

std::string Where(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// Refuses a NUL byte, which the library takes for the end of the text, and nesting deeper than
/// `maxDepth`, before a value is built that copying or printing would walk by recursion. Brackets
/// inside strings do not count.
void CheckShape(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            throw JsonTextError(Where(text, i) + ": holds a NUL byte");
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                throw JsonTextError(Where(text, i) + ": nested deeper than " +
                                    std::to_string(maxDepth) + " levels");
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

/// Builds the document like the library's own parser, but keeps where and why parsing failed
/// instead of throwing an error that names no position (a number overflow does that).
class PositionedSax {
  public:
    explicit PositionedSax(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return dom_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return dom_.string(value); }
    bool binary(Json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t size) { return dom_.start_object(size); }
    bool key(Json::string_t& value) { return dom_.key(value); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t size) { return dom_.start_array(size); }
    bool end_array() { return dom_.end_array(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        position_ = position;
        token_ = token;
        overflow_ = error.id == 406;
        message_ = error.what();
        return false;
    }

    std::string Message(std::string_view text) const {
        if (overflow_) {
            // The library has read the whole number; point at its first character.
            const std::size_t start = position_ >= token_.size() ? position_ - token_.size() : 0;
            return Where(text, start) + ": the number " + JsonText::Cut(token_) +
                   " is out of range";
        }
        // The library counts the offending character itself; point at it, not past it.
        const std::string where = Where(text, position_ > 0 ? position_ - 1 : 0);
        // The library's text repeats the position before its own detail, which may quote a long
        // token.
        std::string_view detail = message_;
        if (const std::size_t column = detail.find("column "); column != std::string_view::npos) {
            if (const std::size_t colon = detail.find(": ", column);
                colon != std::string_view::npos) {
                detail.remove_prefix(colon + 2);
            }
        }
        constexpr std::size_t kDetailChars = 4 * JsonText::kQuoteChars;
        std::string shown(detail.substr(0, kDetailChars));
        if (detail.size() > kDetailChars) {
            shown += "…";
        }
        return where + ": not valid JSON: " + shown;
    }

  private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t position_ = 0;
    std::string token_;
    std::string message_;
    bool overflow_ = false;
};

}  // namespace

Json JsonText::Parse(std::string_view text, int maxDepth) {
    CheckShape(text, maxDepth);
    Json root;
    PositionedSax sax(root);
    if (!Json::sax_parse(text, &sax)) {
        throw JsonTextError(sax.Message(text));
    }
    return root;
}

std::string JsonText::Cut(std::string_view text) {
    if (text.size() <= kQuoteChars) {
        return std::string(text);
    }
    // Appended in steps: GCC 12 misreads the chained + here as writing past a temporary.
    std::string cut(text.substr(0, kQuoteChars));
    cut += "… (";
    cut += std::to_string(text.size());
    cut += " characters)";
    return cut;
}

std::string JsonText::Excerpt(const Json& value) {
    return Cut(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string JsonText::ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return "is a folder, not a file";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "cannot be opened";
    }
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
        return "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return "cannot be read";
    }
    return {};
}

}  // namespace aero
