#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace aero {

/// Typed key-value settings (ints, floats, strings) kept in a JSON file between launches. Each
/// entry records its type, so a float 1.0 and an int 1 never read back as each other, and floats
/// round-trip bit for bit (NaN keeps only its NaN-ness).
///
/// Every Set and Delete saves at once, so nothing set is lost to a crash; the file is replaced
/// atomically. A damaged file never stops the game: the problem is logged once as an error, the
/// file is renamed to "<file>.corrupt" (replacing an older one), and the store starts from
/// defaults. When the file is sound but some entries are not, only those entries are dropped and
/// the good ones are written back at once.
///
/// Main thread only.
class SettingsStore {
  public:
    /// Loads `file` at once; a missing file is an empty store, not an error.
    explicit SettingsStore(std::filesystem::path file);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The game's store, DataFolder::Path()/"settings.json", created on first use.
    static SettingsStore& Default();
    /// Drops the default store so the next Default() reloads, e.g. after the data folder changed.
    /// References to the old store dangle afterwards.
    static void ResetDefault();

    bool HasKey(std::string_view key) const;
    /// `defaultValue` when the key is missing or holds a float or a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The int stored under `key`; none when the key is missing or holds a float or a string.
    std::optional<int> FindInt(std::string_view key) const;
    /// An int key converts (to the nearest float beyond 2^24); a string key gives `defaultValue`.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// `defaultValue` when the key is missing or holds a number.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Setting a key of another type replaces its type. Setting the value already stored does not
    /// touch the file. Strings should be UTF-8; invalid bytes are written as U+FFFD.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file atomically. On failure returns false and keeps the values in memory; the
    /// first failure of a run of failures is logged as an error. Never throws.
    bool Save();

    /// Why the file could not be loaded cleanly; empty if it loaded cleanly or did not exist.
    const std::string& LoadError() const { return loadError_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::string loadError_;
    // Memory holds changes the file lacks (a save failed), so an unchanged Set must still save.
    bool dirty_ = false;
    bool saveFailing_ = false;
};

}  // namespace aero
