/*
 * Checks how a device is identified, how its country is read from the locale, and how reachability
 * is asked for. The id lives in a file, so that test works inside temporary folders. The
 * environment variables and the Reachability probe are process-wide state, so the tests that set
 * them clear them again before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/device/device_id.h"
#include "engine/device/device_info.h"
#include "engine/device/reachability.h"
#include "engine/net/health_check.h"
#include "engine/net/loopback_backend.h"

namespace aero {
namespace {

using net::testing::LoopbackBackend;
using net::testing::PumpUntil;
using net::testing::TempFolder;

TEST(DeviceId, IsMadeOnceKeptPrivateAndReplacedWhenDamaged) {
    TempFolder folder;
    const auto file = folder.Path() / DeviceId::kFileName;
    const std::string id = DeviceId::Get(folder.Path());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(DeviceId::Get(folder.Path()), id) << "the id is stable across launches";
    struct stat info {};
    // The mask 0777 drops the file type bits, so what is compared is owner read and write with
    // nothing for group or others.
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    TempFolder other;
    EXPECT_NE(DeviceId::Get(other.Path()), id) << "two devices never share an id";

    // The second text is exactly 32 characters long, so length alone cannot expose it; "abc" is
    // all hex digits but too short.
    for (const char* damaged : {"", "not-hex-at-all-not-hex-at-all-xx", "abc\n"}) {
        // The stream is a temporary, closed at the end of this statement, so the damage is on disk
        // before Get reads the file.
        std::ofstream(file, std::ios::trunc) << damaged;
        const std::string fresh = DeviceId::Get(folder.Path());
        EXPECT_EQ(fresh.size(), 32u) << damaged;
        EXPECT_NE(fresh, damaged);
        EXPECT_EQ(DeviceId::Get(folder.Path()), fresh) << damaged;
    }
}

TEST(DeviceInfo, CountryComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // A country needs a language before the underscore and exactly two capitals after it, ended by
    // a dot, an at sign or the end of the text.
    const Case cases[] = {
        {"en_GB.UTF-8", "GB"},
        {"de_DE@euro", "DE"},
        {"pt_BR", "BR"},
        {"sr_RS.UTF-8@latin", "RS"},
        {"C", ""},
        {"POSIX", ""},
        {"en", ""},
        {"C.UTF-8", ""},
        {"en_gb.UTF-8", ""},
        {"en_GBR", ""},
        {"_GB", ""},
        {"en_G1", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceInfo::CountryOfLocale(c.locale), c.country) << c.locale;
    }
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(DeviceInfo::CountryCode(), "CA")
        << "LC_MESSAGES before LANG; an empty LC_ALL is unset";
    ::setenv("LC_ALL", "ja_JP", 1);
    // LC_MESSAGES still says fr_CA here, so JP shows that a filled LC_ALL wins.
    EXPECT_EQ(DeviceInfo::CountryCode(), "JP");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    EXPECT_EQ(DeviceInfo::CountryCode(), "");
    EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
}

TEST(Reachability, AsksTheBackendUnlessOffline) {
    LoopbackBackend backend;
    net::HttpClient client;
    client.SetBackendUrl(backend.Url());
    Reachability::SetProbe(net::HealthProbe(client));

    // Pumps the client until the callback has stored its answer; an answer that stays away fails
    // the test and counts as false.
    auto check = [&client] {
        std::optional<bool> answer;
        Reachability::Check([&answer](bool reachable) { answer = reachable; });
        EXPECT_TRUE(PumpUntil(client, [&answer] { return answer.has_value(); }));
        return answer.value_or(false);
    };
    EXPECT_TRUE(check());
    Reachability::SetOffline(true);
    EXPECT_FALSE(check());
    EXPECT_EQ(client.Outstanding(), 0) << "offline sends nothing";
    Reachability::SetOffline(false);
    backend.Stop();
    EXPECT_FALSE(check());
    // The probe was made from this test's local client, so it is dropped before that client goes;
    // without a probe the answer is false.
    Reachability::SetProbe(nullptr);
    EXPECT_FALSE(check());
}

}  // namespace
}  // namespace aero
