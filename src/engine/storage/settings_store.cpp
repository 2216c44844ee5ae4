/*
 * Keeps typed settings in a map and mirrors that map to one JSON file. Loading runs through
 * ReadFile, JsonText::Parse and ReadDocument, which turns each entry into a variant; damage of any
 * extent gets the file renamed aside, and the entries that survive are saved again. Changes go
 * through Set, DeleteKey or DeleteAll into the map and then to Save, which writes the whole
 * document. Two flags link these steps: dirty_ marks a map the file lags behind, so that even a
 * change without effect retries the save, and saveFailing_ limits logging to the first failure in
 * a row.
 */
#include "engine/storage/settings_store.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/json/json_text.h"

namespace aero {

namespace detail {

using Json = nlohmann::json;
using SettingsValue = std::variant<int, float, std::string>;

// ReadDocument accepts exactly this number, so raising it alone makes existing files count as
// damaged and moves them aside. The message there spells out the 1 and has to change with it.
constexpr int kSettingsVersion = 1;
// The game stores a handful of keys; anything this big is not a settings file.
constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;

// Returns the owning pointer by reference so that Default() can fill it and ResetDefault() can
// empty it. Being local to the function, it is constructed on the first call.
std::unique_ptr<SettingsStore>& DefaultSettingsStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// JSON numbers cannot hold NaN or infinities, so those are written as words.
Json FloatJson(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // Widening to double is exact, so the number read back narrows to the same float: 0.1f is held
    // as 0.10000000149011612 and returns as 0.1f.
    return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const Json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        // The range is checked before the cast, because converting a double beyond the float range
        // is undefined. For example 1e39 is a finite double but exceeds FLT_MAX, so the entry is
        // rejected.
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
            return static_cast<float>(d);
        }
        return std::nullopt;
    }
    if (v.is_string()) {
        const auto& word = v.get_ref<const std::string&>();
        if (word == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (word == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (word == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    return std::nullopt;
}

// Accepts whole numbers that fit an int; 3.0 is a floating-point number in JSON and gives none.
// Unsigned values are tested first because is_number_integer() is also true for them, and reading
// a huge one as int64 could wrap into range. 2147483648 is one past INT_MAX and gives none.
std::optional<int> IntFromJson(const Json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) {
            return static_cast<int>(u);
        }
    } else if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// An entry is an object with exactly one member naming its type: {"int": 3}.
std::optional<SettingsValue> EntryFromJson(const Json& entry) {
    // The size check comes before begin() is dereferenced, so an empty object never reaches it.
    // Two members, such as both "int" and "float", would leave the type ambiguous.
    if (!entry.is_object() || entry.size() != 1) {
        return std::nullopt;
    }
    auto it = entry.begin();
    const std::string& type = it.key();
    const Json& v = it.value();
    if (type == "int") {
        if (auto i = IntFromJson(v)) {
            return SettingsValue(*i);
        }
    } else if (type == "float") {
        if (auto f = FloatFromJson(v)) {
            return SettingsValue(*f);
        }
    } else if (type == "string") {
        if (v.is_string()) {
            return SettingsValue(v.get<std::string>());
        }
    }
    return std::nullopt;
}

// Must mirror EntryFromJson: a type added to the variant needs a branch in both. The last branch
// takes whatever is neither int nor float, and std::get throws if that is not a string.
Json EntryJson(const SettingsValue& value) {
    Json entry = Json::object();
    if (const int* i = std::get_if<int>(&value)) {
        entry["int"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        entry["float"] = FloatJson(*f);
    } else {
        entry["string"] = std::get<std::string>(value);
    }
    return entry;
}

// Returns why the document as a whole is unusable, or an empty string; bad entries are skipped.
std::string ReadDocument(const Json& doc, std::map<std::string, SettingsValue, std::less<>>& out,
                         std::vector<std::string>& badKeys) {
    if (!doc.is_object()) {
        return "the top level is not an object";
    }
    auto version = doc.find("version");
    // Short-circuiting matters here: the iterator is dereferenced only once it is known not to be
    // end(). The integer test also turns away 1.0, which would compare equal to 1.
    if (version == doc.end() || !version->is_number_integer() || *version != kSettingsVersion) {
        return "it lacks \"version\": 1";
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        return "\"values\" is missing or not an object";
    }
    // The document checks above return before anything is added to `out`, so a non-empty result
    // means `out` is untouched. From here on a bad entry costs only itself and is named in
    // `badKeys`.
    for (const auto& [key, entry] : values->items()) {
        if (auto value = EntryFromJson(entry)) {
            out.emplace(key, std::move(*value));
        } else {
            badKeys.push_back(key);
        }
    }
    return {};
}

// Returns the reason for a failure, or an empty string with the contents in `text`. Type and size
// are checked before opening, so a folder or an oversized file is turned away without being read.
std::string ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec) {
        return "its status cannot be read (" + ec.message() + ")";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "it is not a regular file";
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return "its size cannot be read (" + ec.message() + ")";
    }
    if (size > kMaxSettingsBytes) {
        return "it is larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        return "it cannot be read";
    }
    return {};
}

// Moves the damaged file out of the way, replacing an older damaged copy of any kind.
bool SetAside(const std::filesystem::path& file, const std::filesystem::path& aside,
              std::string& error) {
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // A rename replaces an existing file but cannot replace a folder with a file, so whatever
    // occupies the name is removed and the rename tried once more. symlink_status looks at the
    // link itself, so a dangling link counts as occupying the name too.
    if (ec && std::filesystem::exists(std::filesystem::symlink_status(aside))) {
        std::error_code removeEc;
        std::filesystem::remove_all(aside, removeEc);
        ec.clear();
        std::filesystem::rename(file, aside, ec);
    }
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

// Keeps the log message short: seven bad keys give the first five, each cut to 40 bytes, followed
// by ", ...".
std::string QuotedKeys(const std::vector<std::string>& keys) {
    constexpr std::size_t kShown = 5;
    constexpr std::size_t kKeyChars = 40;
    std::string text;
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) {
        text += i ? ", \"" : "\"";
        text += keys[i].substr(0, kKeyChars);
        text += '"';
    }
    if (keys.size() > kShown) {
        text += ", ...";
    }
    return text;
}

bool SameValue(const SettingsValue& a, const SettingsValue& b) {
    // Comparing the index first makes int 1 and float 1.0 different, and guarantees that
    // std::get<float>(b) below cannot throw.
    if (a.index() != b.index()) {
        return false;
    }
    // Bitwise, so that 0 and -0 differ and NaN equals itself.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace detail

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    // Load() handles the damage it expects by itself; this catches other standard exceptions, so
    // constructing a store does not fail because of them. The map may be half filled by then and
    // is emptied to give plain defaults.
    try {
        Load();
    } catch (const std::exception& e) {
        values_.clear();
        loadError_ = file_.string() + " could not be loaded (" + e.what() + ")";
        Log::Error("settings: " + loadError_ + "; starting from defaults");
    }
}

SettingsStore& SettingsStore::Default() {
    auto& store = detail::DefaultSettingsStore();
    if (!store) {
        store = std::make_unique<SettingsStore>(DataFolder::Path() / "settings.json");
    }
    return *store;
}

// Destroying the store writes nothing, so values whose last save failed are lost with it.
void SettingsStore::ResetDefault() {
    detail::DefaultSettingsStore().reset();
}

void SettingsStore::Load() {
    // Left by writers that crashed between creating and renaming them.
    if (const int removed = DataFolder::RemoveStaleTempFiles(file_); removed > 0) {
        Log::Info("settings: removed " + std::to_string(removed) + " temp file" +
                  (removed == 1 ? "" : "s") + " left by a crashed save");
    }
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link goes on to ReadFile and is
    // reported as a problem instead of passing for a first launch.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
        return;
    }
    std::string text;
    std::string problem = detail::ReadFile(file_, text);
    std::vector<std::string> badKeys;
    if (problem.empty()) {
        try {
            problem = detail::ReadDocument(JsonText::Parse(text), values_, badKeys);
        } catch (const JsonTextError& error) {
            problem = std::string("it is not valid JSON (") + error.what() + ")";
        }
    }
    if (problem.empty() && badKeys.empty()) {
        return;
    }

    std::filesystem::path aside = file_;
    // += appends without a separator, where / would make a subpath: settings.json becomes
    // settings.json.corrupt.
    aside += ".corrupt";
    std::string message = file_.string();
    if (!problem.empty()) {
        values_.clear();
        message += " is damaged: " + problem + "; starting from defaults";
    } else {
        message += ": skipped " + std::to_string(badKeys.size()) + " bad entr" +
                   (badKeys.size() == 1 ? "y " : "ies ") + detail::QuotedKeys(badKeys) +
                   "; kept the other " + std::to_string(values_.size());
    }
    std::string asideError;
    if (detail::SetAside(file_, aside, asideError)) {
        message += "; the original is kept as " + aside.string();
    } else {
        message += "; it could not be moved to " + aside.string() + " (" + asideError + ")";
    }
    loadError_ = message;
    Log::Error("settings: " + message);
    // The move took the good entries out of file_, so they are written back now rather than at the
    // next change. With none left no file is written, and defaults apply.
    if (!values_.empty()) {
        dirty_ = true;
        Save();
    }
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// A float is not rounded to an int: a key holding 2.0f gives `defaultValue`. FindInt serves
// callers who must tell a stored value from a missing one.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::optional<int> SettingsStore::FindInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? std::optional<int>(*value) : std::nullopt;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const float* value = std::get_if<float>(&it->second)) {
        return *value;
    }
    // Whole numbers set through SetInt can be read as floats, though not the reverse. 16777217
    // comes back as 16777216.0, the nearest float.
    if (const int* value = std::get_if<int>(&it->second)) {
        return static_cast<float>(*value);
    }
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// All three setters end here. A new key is inserted, a changed one replaced, and an unchanged one
// returns without a save unless dirty_ is set.
void SettingsStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (dirty_ || !detail::SameValue(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    Save();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    } else if (!dirty_) {
        return;
    }
    Save();
}

void SettingsStore::DeleteAll() {
    if (values_.empty() && !dirty_) {
        return;
    }
    values_.clear();
    Save();
}

bool SettingsStore::Save() {
    std::string error;
    try {
        detail::Json values = detail::Json::object();
        for (const auto& [key, value] : values_) {
            values[key] = detail::EntryJson(value);
        }
        detail::Json doc = detail::Json::object();
        doc["version"] = detail::kSettingsVersion;
        doc["values"] = std::move(values);
        // By default dump() throws on invalid UTF-8; the replace handler substitutes the bad
        // bytes, so one odd string cannot block saving every other setting.
        std::string text = doc.dump(2, ' ', false, detail::Json::error_handler_t::replace) + "\n";
        if (std::filesystem::path dir = file_.parent_path(); !dir.empty()) {
            std::error_code ec;
            // The error code is dropped on purpose: the write below decides whether the save
            // worked and supplies the reason.
            std::filesystem::create_directories(dir, ec);
        }
        if (DataFolder::WriteTextFileAtomic(file_, text, &error)) {
            dirty_ = false;
            saveFailing_ = false;
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Reached both when the write returns false and when something throws. After fail, fail,
    // success, fail, the first and the last failure are logged, since success clears saveFailing_.
    dirty_ = true;
    if (!saveFailing_) {
        saveFailing_ = true;
        Log::Error("settings: cannot save " + file_.string() + ": " + error +
                   "; further failures are not reported until a save succeeds");
    }
    return false;
}

}  // namespace aero
