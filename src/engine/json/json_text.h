#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace aero {

/// Text that is not a usable JSON document. The message starts with the line and column and
/// quotes at most a short piece of the text, so that it can be shown as it stands.
class JsonTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads JSON that comes from outside the program (data files, settings, scripts, descriptions).
class JsonText {
  public:
    /// Deeper than any document the game reads, shallow enough that walking, copying or printing a
    /// value can never exhaust the stack.
    static constexpr int kMaxDepth = 64;
    /// How much of a value or a token a message quotes.
    static constexpr std::size_t kQuoteChars = 40;

    /// The document, or JsonTextError for a NUL byte (which would end the text early), nesting
    /// deeper than `maxDepth`, a syntax error or a number that does not fit a double.
    static nlohmann::json Parse(std::string_view text, int maxDepth = kMaxDepth);
    /// `value` as JSON text, cut to about kQuoteChars characters, for quoting in a message.
    static std::string Excerpt(const nlohmann::json& value);
    /// `text` cut to about kQuoteChars characters, marking the cut.
    static std::string Cut(std::string_view text);
    /// Reads a whole file into `text`; why it cannot ("is a folder, not a file", "cannot be
    /// opened", "is larger than …"), or an empty string. Never throws for a bad file.
    static std::string ReadFile(const std::filesystem::path& file, std::string& text);

    /// Larger than any file the game reads, small enough to read whole.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
};

}  // namespace aero
