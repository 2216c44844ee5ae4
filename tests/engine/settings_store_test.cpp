/*
 * Runs the settings store against real files in a temporary folder that each test gets for itself.
 * The usual pattern is to change one store, open a second one on the same path and compare, so
 * what is tested is the file and not the first store's memory. Error log lines are caught by a
 * sink, which lets the tests count how often a problem is reported. The later tests cover how the
 * data folder is chosen and how it replaces files atomically. The log sink, the default store and
 * the folder override are shared by the whole process, so the fixture puts them back after each
 * test.
 */
#include "engine/storage/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"

namespace aero {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// in the caller's comparison. Binary mode keeps the bytes as they are.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old contents. The stream closes on return, so a store opened next sees all the
// bytes.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Apply runs, because the pointer from getenv may stop
        // being valid once the variable is changed.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }

  private:
    void Apply(const std::optional<std::string>& value) {
        // No value and an empty value differ: the first removes the variable, the second sets it
        // to an empty text. The folder tests need both.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Stays empty when the variable was not set before, and the destructor then removes it again.
    std::optional<std::string> old_;
};

// Gives each test its own folder and collects the error lines logged meanwhile. A test that loops
// over several cases has to clear errors_ itself.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "aero-settings-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real folder
        // name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The sink holds a pointer to this fixture, so it must be removed before the fixture goes
        // away. Lower log levels are ignored, as the tests count errors only.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) {
                errors_.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        SettingsStore::ResetDefault();
        DataFolder::SetOverride({});
        // With an error code the removal does not throw, so a failed cleanup cannot fail a test
        // that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "settings.json"; }
    // Where the store moves or copies a file that it could not load in full.
    fs::path Corrupt() const { return dir_ / "settings.json.corrupt"; }

    fs::path dir_;
    std::vector<std::string> errors_;
};

// Stores the extremes of each type and reads them back through a second store.
TEST_F(SettingsStoreTest, ValuesSurviveAReloadBitForBit) {
    const std::vector<std::pair<std::string, float>> floats = {
        {"Tenth", 0.1f},
        {"One", 1.0f},
        {"Third", 1.0f / 3.0f},
        {"NegZero", -0.0f},
        {"Max", std::numeric_limits<float>::max()},
        {"Lowest", std::numeric_limits<float>::lowest()},
        {"MinNormal", std::numeric_limits<float>::min()},
        {"Denormal", std::numeric_limits<float>::denorm_min()},
        {"Inf", std::numeric_limits<float>::infinity()},
        {"NegInf", -std::numeric_limits<float>::infinity()},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"Zero", 0}, {"MinusOne", -1}, {"IntMax", INT_MAX}, {"IntMin", INT_MIN}};
    // The entry with a NUL needs its explicit length of 3, otherwise the text would end after the
    // first letter.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Empty", ""},
        {"Name", "Ace Pilot"},
        {"Escapes", "quote\" backslash\\ newline\n tab\t"},
        {"Unicode", "\xc3\xa9\xe2\x9c\x88\xf0\x9f\x9a\x80"},
        {"Nul", std::string("a\0b", 3)},
        {"key with \"quotes\" and \xc3\xa9", "odd key"},
    };
    {
        // The first store lives in its own block, so it is gone before the file is loaded again.
        SettingsStore store(File());
        for (const auto& [key, value] : floats) {
            store.SetFloat(key, value);
        }
        for (const auto& [key, value] : ints) {
            store.SetInt(key, value);
        }
        for (const auto& [key, value] : strings) {
            store.SetString(key, value);
        }
        store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    }

    SettingsStore reloaded(File());
    EXPECT_EQ(reloaded.LoadError(), "");
    for (const auto& [key, value] : floats) {
        // Comparing bits tells -0.0 from 0.0, which == does not. The default 42 is not among the
        // stored values, so a lost key cannot pass as a match.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, 42.f)),
                  std::bit_cast<std::uint32_t>(value))
            << "key: " << key << " value: " << value;
    }
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(reloaded.GetInt(key, 42), value) << "key: " << key;
    }
    for (const auto& [key, value] : strings) {
        EXPECT_EQ(reloaded.GetString(key, "default"), value) << "key: " << key;
    }
    // NaN is unequal to itself and is kept out of the table; it only has to come back as some NaN,
    // not with the same bits.
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("NaN")));
    EXPECT_TRUE(errors_.empty());
}

// An entry remembers which Set call made it, even across a reload. A whole float such as 1.0 must
// not come back as an int, and the one conversion allowed is reading an int as a float.
TEST_F(SettingsStoreTest, EntriesKeepTheirType) {
    {
        SettingsStore store(File());
        store.SetFloat("Float", 1.0f);
        store.SetInt("Int", 1);
        store.SetString("String", "7");
        store.SetInt("Retyped", 5);
        store.SetString("Retyped", "now a string");
    }
    SettingsStore store(File());
    struct Case {
        const char* what;
        bool equal;
    };
    // Each default differs from the value stored under its key, so getting the default proves that
    // the entry was refused. The exception is the int read as a float, which must give 1 and not
    // -5.
    const Case cases[] = {
        {"GetInt of a float key gives the default", store.GetInt("Float", -5) == -5},
        {"GetString of a float key gives the default", store.GetString("Float", "d") == "d"},
        {"GetFloat of an int key converts", store.GetFloat("Int", -5.f) == 1.0f},
        {"GetString of an int key gives the default", store.GetString("Int", "d") == "d"},
        {"GetInt of a string key gives the default", store.GetInt("String", -5) == -5},
        {"GetFloat of a string key gives the default", store.GetFloat("String", -5.f) == -5.f},
        {"a Set of another type replaces the type",
         store.GetInt("Retyped", -5) == -5 && store.GetString("Retyped") == "now a string"},
        {"a missing key gives the default", store.GetInt("Missing", -5) == -5 &&
                                                store.GetFloat("Missing", -5.f) == -5.f &&
                                                store.GetString("Missing", "d") == "d"},
        {"HasKey sees every type", store.HasKey("Float") && store.HasKey("Int") &&
                                       store.HasKey("String") && !store.HasKey("Missing")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.equal) << c.what;
    }
}

// Nothing is saved explicitly: every change must already be on disk.
TEST_F(SettingsStoreTest, EveryChangeIsWrittenThrough) {
    SettingsStore store(File());
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.SetFloat("Zero", 0.f);
    // The first store is still alive here, so the value cannot have been written by its
    // destructor.
    EXPECT_EQ(SettingsStore(File()).GetInt("A"), 1);

    // Only the sign bit changes; a store comparing with == would skip the write.
    store.SetFloat("Zero", -0.f);
    // The default is positive, so a missing key would fail this check as well.
    EXPECT_TRUE(std::signbit(SettingsStore(File()).GetFloat("Zero", 1.f)));

    store.DeleteKey("A");
    SettingsStore afterDelete(File());
    EXPECT_FALSE(afterDelete.HasKey("A"));
    EXPECT_EQ(afterDelete.GetInt("B"), 2);

    // Must clear both the values in memory and the file, and the two checks below look at one
    // each.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_FALSE(SettingsStore(File()).HasKey("B"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, DamagedFilesAreReportedOnceAndSetAside) {
    const std::string valid =
        R"({"version":1,"values":{"Kept":{"int":3},"Volume":{"float":0.5},"Name":{"string":"x"}}})";
    // 131 is odd, so i * 131 + 7 runs through all 256 byte values before it repeats: 7, 138, 13
    // and so on. The 512 bytes hold each value twice, NUL included.
    std::string garbage;
    for (int i = 0; i < 512; ++i) {
        garbage += static_cast<char>((i * 131 + 7) % 256);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool directory = false;
    };
    // Each row must be refused as a whole, whether the bytes are not JSON at all or are sound JSON
    // of the wrong shape. The nested rows would exhaust the stack of a parser that recurses
    // without a limit, and the oversized one holds a string of 2 MiB.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"missing closing brace", valid.substr(0, valid.size() - 1)},
        {"binary garbage", garbage},
        {"invalid UTF-8 in a string",
         "{\"version\":1,\"values\":{\"Kept\":{\"string\":\"\xff\"}}}"},
        {"trailing junk", valid + "xyz"},
        {"top level is an array", "[" + valid + "]"},
        {"top level is null", "null"},
        {"no version", R"({"values":{"Kept":{"int":3}}})"},
        {"future version", R"({"version":2,"values":{"Kept":{"int":3}}})"},
        {"version as a string", R"({"version":"1","values":{"Kept":{"int":3}}})"},
        {"values is an array", R"({"version":1,"values":[{"Kept":{"int":3}}]})"},
        {"no values", R"({"version":1})"},
        {"deep nesting", std::string(200000, '[')},
        {"deep nesting that closes", R"({"version":1,"values":{"Kept":{"int":)" +
                                         std::string(60000, '[') + "3" + std::string(60000, ']') +
                                         "}}}"},
        // Everything after a NUL would otherwise be ignored.
        {"a NUL byte", valid + std::string(1, '\0') + "{}"},
        {"a number beyond a double", R"({"version":1,"values":{"Kept":{"float":1e400}}})"},
        {"oversized",
         R"({"version":1,"values":{"Kept":{"string":")" + std::string(2 << 20, 'a') + R"("}}})"},
        {"directory in its place", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        fs::remove_all(File());
        // An older damaged copy, of the other kind, must give way to the newer one.
        fs::remove_all(Corrupt());
        // The older copy is given the other kind on purpose: a rename cannot put a folder over a
        // file or a file over a folder, so the store has to clear the old copy away first.
        if (c.directory) {
            WriteBytes(Corrupt(), "older damage");
            fs::create_directory(File());
            WriteBytes(File() / "inside", "contents");
        } else {
            fs::create_directory(Corrupt());
            WriteBytes(File(), c.bytes);
        }

        std::unique_ptr<SettingsStore> store;
        // The pointer is declared outside the macro so that the store outlives the check.
        ASSERT_NO_THROW(store = std::make_unique<SettingsStore>(File()));
        EXPECT_NE(store->LoadError(), "");
        // This one is an ASSERT because the next lines read errors_[0].
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0].find("settings: "), 0u) << errors_[0];
        // The message must stay short even when the damaged file is megabytes long.
        EXPECT_LT(errors_[0].size(), 400u) << errors_[0].substr(0, 600);
        // Many of the damaged texts still contain a readable "Kept" entry; nothing may be salvaged
        // from a file that was refused.
        EXPECT_FALSE(store->HasKey("Kept"));
        // The damaged file is moved, not copied, and its contents must be unchanged at the new
        // place.
        EXPECT_FALSE(fs::exists(File()));
        if (c.directory) {
            EXPECT_EQ(ReadBytes(Corrupt() / "inside"), "contents");
        } else {
            EXPECT_EQ(ReadBytes(Corrupt()), c.bytes);
        }

        // The store has to stay usable after a failed load: it saves, takes new values and leaves
        // a file that loads without a further error.
        EXPECT_TRUE(store->Save());
        store->SetInt("After", 1);
        SettingsStore reloaded(File());
        EXPECT_EQ(reloaded.LoadError(), "");
        EXPECT_EQ(reloaded.GetInt("After"), 1);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// When the file as a whole is sound, one bad entry costs only itself. The original bytes are still
// kept aside, since the rewritten file no longer holds the bad entry.
TEST_F(SettingsStoreTest, BadEntriesAreDroppedAndGoodOnesKept) {
    // 3000000000 is above the int limit of 2147483647, and 1e300 fits a double but not a float. An
    // entry must have exactly one type, so two types or none are refused too.
    const char* bad[] = {
        R"({"int":1.5})",
        R"({"int":"1"})",
        R"({"int":3000000000})",
        R"({"int":-3000000000})",
        R"({"float":"fast"})",
        R"({"float":1e300})",
        R"({"float":null})",
        R"({"string":3})",
        R"({"bool":true})",
        R"({"int":1,"float":1})",
        R"({})",
        "5",
        "null",
        R"(["int",1])",
    };
    for (const char* entry : bad) {
        SCOPED_TRACE(std::string("bad entry: ") + entry);
        errors_.clear();
        fs::remove_all(Corrupt());
        // "HandEdited" has a float written as 2, without a decimal point, as a person might type
        // it; that is accepted.
        const std::string bytes =
            std::string(R"({"version":1,"values":{"Good":{"int":7},"HandEdited":{"float":2},)") +
            R"("Bad":)" + entry + "}}";
        WriteBytes(File(), bytes);

        SettingsStore store(File());
        EXPECT_EQ(store.GetInt("Good"), 7);
        EXPECT_EQ(store.GetFloat("HandEdited"), 2.f);
        EXPECT_FALSE(store.HasKey("Bad"));
        ASSERT_EQ(errors_.size(), 1u);
        // The report names the key, so that the user can find the entry.
        EXPECT_NE(errors_[0].find("\"Bad\""), std::string::npos) << errors_[0];
        EXPECT_EQ(ReadBytes(Corrupt()), bytes);

        // The good entries were written back, so the next launch loads cleanly.
        SettingsStore reloaded(File());
        EXPECT_EQ(reloaded.LoadError(), "");
        EXPECT_EQ(reloaded.GetInt("Good"), 7);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// A process id that has just ended, so no live writer can own a temp file named after it.
pid_t DeadPid() {
    // The child ends through _exit, which skips the exit handlers and stream flushes copied from
    // the parent. Waiting for it matters: until then the ended child would still occupy its
    // process id.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Temp files are named after the target, the writer's process id and a counter. Opening a store
// clears those whose writer is gone, and must leave alone whatever is in use or merely looks
// similar.
TEST_F(SettingsStoreTest, TempFilesLeftByCrashedWritersAreRemovedAndOthersKept) {
    WriteBytes(File(), R"({"version":1,"values":{"A":{"int":1}}})");
    const std::string dead = std::to_string(DeadPid());
    const fs::path outside = dir_ / "outside.json";
    WriteBytes(outside, "kept");
    struct Case {
        std::string name;
        enum Kind { File, LockedFile, Link, Folder } kind;
        bool removed;
    };
    // A file goes only if its name fits the pattern fully, it is a regular file, nobody holds its
    // lock, and its process has ended or is this one.
    const std::vector<Case> cases = {
        {"settings.json.tmp-" + dead + "-0", Case::File, true},
        {"settings.json.tmp-" + dead + "-17", Case::File, true},
        // Left by a crashed process that had this one's id.
        {"settings.json.tmp-" + std::to_string(::getpid()) + "-1", Case::File, true},
        // A writer that is still running, or one whose file is still locked. The last takes this
        // process's first temp file name (when this test runs in a process of its own), so the
        // save below must pass it by.
        {"settings.json.tmp-" + std::to_string(::getppid()) + "-0", Case::File, false},
        {"settings.json.tmp-" + dead + "-1", Case::LockedFile, false},
        {"settings.json.tmp-" + std::to_string(::getpid()) + "-0", Case::LockedFile, false},
        // Not our temp files.
        {"settings.json.tmp-" + dead, Case::File, false},
        {"settings.json.tmp-x" + dead + "-0", Case::File, false},
        {"other.json.tmp-" + dead + "-0", Case::File, false},
        {"settings.json.tmp-" + dead + "-2", Case::Link, false},
        {"settings.json.tmp-" + dead + "-3", Case::Folder, false},
    };
    // The descriptors stay open until the checks are done, since closing one would release its
    // lock.
    std::vector<int> locks;
    for (const Case& c : cases) {
        const fs::path path = dir_ / c.name;
        if (c.kind == Case::Link) {
            fs::create_symlink(outside, path);
        } else if (c.kind == Case::Folder) {
            fs::create_directory(path);
        } else {
            // The text is cut short and holds A = 2, so a store that loaded a temp file by mistake
            // would fail or give the wrong number.
            WriteBytes(path, R"({"version":1,"values":{"A":{"int":2)");
        }
        if (c.kind == Case::LockedFile) {
            locks.push_back(::open(path.c_str(), O_RDONLY));
            // A flock belongs to the opened file, not to the process, so a second open within this
            // process meets the lock just as another program would.
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
    }

    SettingsStore store(File());
    EXPECT_EQ(store.LoadError(), "");
    EXPECT_EQ(store.GetInt("A"), 1);
    store.SetInt("B", 4);
    EXPECT_EQ(SettingsStore(File()).GetInt("B"), 4);
    for (const Case& c : cases) {
        // symlink_status looks at the link itself, not at its target. The two values must differ:
        // a file that was to be removed must not exist, and the others must.
        EXPECT_NE(fs::exists(fs::symlink_status(dir_ / c.name)), c.removed) << c.name;
    }
    EXPECT_EQ(ReadBytes(outside), "kept");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    for (int fd : locks) {
        ::close(fd);
    }

    // Our own saves leave no temp files behind.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        files += entry.path().filename().string().starts_with("settings.json") ? 1 : 0;
    }
    std::size_t kept = 0;
    for (const Case& c : cases) {
        kept += !c.removed && c.name.starts_with("settings.json") ? 1 : 0;
    }
    // Seven rows that start with the settings name are kept, so with settings.json itself eight
    // files are expected. One more would be a leftover of our own save.
    EXPECT_EQ(files, kept + 1);
}

TEST_F(SettingsStoreTest, FailedSaveIsReportedOnceAndKeepsValues) {
    // A plain file takes the place of the parent folder, so each attempt to save beneath it fails.
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "a file where the folder should be");
    const fs::path file = blocker / "settings.json";

    std::unique_ptr<SettingsStore> store;
    ASSERT_NO_THROW(store = std::make_unique<SettingsStore>(file));
    // A file that does not exist yet is a normal first start, not a load error.
    EXPECT_EQ(store->LoadError(), "");
    store->SetInt("A", 1);
    store->SetInt("B", 2);
    // Starts as true, so the check below proves that Save returned false.
    bool saved = true;
    EXPECT_NO_THROW(saved = store->Save());
    EXPECT_FALSE(saved);
    // Three saves have failed by now, one for each SetInt and one for Save, but just one error is
    // logged.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(store->GetInt("A"), 1);
    EXPECT_EQ(store->GetInt("B"), 2);

    // Once the folder can be made, setting an unchanged value still saves what was pending.
    fs::remove(blocker);
    store->SetInt("A", 1);
    SettingsStore reloaded(file);
    EXPECT_EQ(reloaded.GetInt("A"), 1);
    // B was not set again, so finding it shows that the retry wrote everything pending and not
    // just the key passed in.
    EXPECT_EQ(reloaded.GetInt("B"), 2);
}

// Random damage to a good file: whatever happens, the constructor never throws, each problem is
// reported exactly once, and the file left behind always loads cleanly.
TEST_F(SettingsStoreTest, MutatedFilesNeverLeaveDamageBehind) {
    const std::string valid =
        R"({"version":1,"values":{"Level":{"int":3},"Sfx":{"float":0.5},"Name":{"string":"ace"},)"
        R"("Music":{"float":-0.25},"Seen":{"int":-7}}})";
    // The fixed seed makes each run produce the same 200 files, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int iteration = 0; iteration < 200; ++iteration) {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 3);
        // Deleting or truncating can leave nothing, and rng() % 0 is undefined, so the loop stops
        // on an empty text.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            std::size_t at = rng() % bytes.size();
            // Overwrites, deletes or inserts one character, or cuts the text off at a random
            // place. The inserted ones come from 12 characters that matter to JSON, so the index
            // never reaches the literal's closing NUL.
            switch (rng() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    bytes.erase(at, 1);
                    break;
                case 2:
                    bytes.insert(at, 1, "{}[]\":,01e-\\"[rng() % 12]);
                    break;
                default:
                    bytes.resize(at);
                    break;
            }
        }
        SCOPED_TRACE("iteration " + std::to_string(iteration) + ": " + bytes);
        errors_.clear();
        fs::remove_all(Corrupt());
        WriteBytes(File(), bytes);

        std::unique_ptr<SettingsStore> store;
        ASSERT_NO_THROW(store = std::make_unique<SettingsStore>(File()));
        // Some edits do no harm, such as changing a digit, so no error is a valid outcome. What
        // must hold is that the load error, the single log line and the copy set aside appear
        // together or not at all.
        EXPECT_EQ(errors_.size(), store->LoadError().empty() ? 0u : 1u);
        EXPECT_EQ(fs::exists(Corrupt()), !store->LoadError().empty());
        SettingsStore reloaded(File());
        EXPECT_EQ(reloaded.LoadError(), "");
    }
}

TEST_F(SettingsStoreTest, DefaultStoreLivesInTheDataFolder) {
    DataFolder::SetOverride(dir_ / "one");
    // The default store is kept once made, so a new override takes effect for it only after a
    // reset.
    SettingsStore::ResetDefault();
    SettingsStore::Default().SetInt("Level", 5);
    EXPECT_EQ(SettingsStore::Default().File(), dir_ / "one" / "settings.json");
    // Reads through a store of its own to show that the value reached the disk.
    EXPECT_EQ(SettingsStore(dir_ / "one" / "settings.json").GetInt("Level"), 5);

    DataFolder::SetOverride(dir_ / "two");
    SettingsStore::ResetDefault();
    EXPECT_FALSE(SettingsStore::Default().HasKey("Level"));
    EXPECT_EQ(SettingsStore::Default().File(), dir_ / "two" / "settings.json");
}

TEST_F(SettingsStoreTest, DataFolderResolution) {
    const std::string home = (dir_ / "home").string();
    const std::string xdg = (dir_ / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    // An override is used as it is, while the other locations get a subfolder of their own.
    // XDG_DATA_HOME counts only when it is an absolute path; otherwise the folder under HOME is
    // used.
    const std::vector<Case> cases = {
        {"override wins", (dir_ / "custom").string(), xdg, dir_ / "custom"},
        {"XDG_DATA_HOME", std::nullopt, xdg, dir_ / "xdg" / "aerolancet"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/data",
         dir_ / "home" / ".local" / "share" / "aerolancet"},
        {"empty XDG_DATA_HOME is ignored", std::nullopt, "",
         dir_ / "home" / ".local" / "share" / "aerolancet"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt,
         dir_ / "home" / ".local" / "share" / "aerolancet"},
    };
    // HOME points into the test folder, so the fallback rows do not touch the real home folder.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        // An empty path clears the override left by the row before.
        DataFolder::SetOverride(c.overrideDir ? fs::path(*c.overrideDir) : fs::path());
        EXPECT_EQ(DataFolder::Path(), c.expected);
        // The test does not create these folders itself, so asking for the path must have done it.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }

    // --data-dir is relative to where the game was started, not to a later working folder.
    const fs::path startFolder = fs::current_path();
    fs::current_path(dir_);
    // The override is set while dir_ is the working folder and read after switching back, so it
    // must be made absolute at once. Resolving it in Path() would give a folder under startFolder.
    DataFolder::SetOverride("relative");
    fs::current_path(startFolder);
    EXPECT_EQ(DataFolder::Path(), dir_ / "relative");
}

TEST_F(SettingsStoreTest, AtomicWriteReplacesOrReportsWithoutTouching) {
    const fs::path file = dir_ / "file.txt";
    std::string error;
    ASSERT_TRUE(DataFolder::WriteTextFileAtomic(file, "old", &error)) << error;
    ASSERT_TRUE(DataFolder::WriteTextFileAtomic(file, "new contents", &error)) << error;
    EXPECT_EQ(ReadBytes(file), "new contents");

    // A folder that is not empty cannot be replaced by a rename, which makes the last step of the
    // write fail.
    fs::create_directory(dir_ / "occupied");
    WriteBytes(dir_ / "occupied" / "inside", "x");
    EXPECT_FALSE(DataFolder::WriteTextFileAtomic(dir_ / "occupied", "text", &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadBytes(dir_ / "occupied" / "inside"), "x");
    // A missing parent folder is not created, and a null error pointer is accepted when the caller
    // wants no message.
    EXPECT_FALSE(DataFolder::WriteTextFileAtomic(dir_ / "missing" / "file.txt", "text", nullptr));
    // Just file.txt and "occupied" may be left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "a failed write left a temp file behind";
}

}  // namespace
}  // namespace aero
