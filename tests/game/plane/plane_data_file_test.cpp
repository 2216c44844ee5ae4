/*
 * Tests how planes JSON becomes a PlaneDataList and what is refused on the way. The parsing tests
 * mainly take one small valid document, change a detail, dump it to text and hand it to
 * PlaneDataFile::Parse; a refusal has to arrive as PlaneDataFileError with a message that says
 * where the fault is. Another test loads the shipped data and compares its reference record with
 * the best plane for each figure. The OrderPlanes tests run the ranking command on a temporary or
 * the shipped file and check its return code and both output streams.
 */
#include "game/plane/plane_data_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_template.h"
#include "game/plane/plane_data_authoring.h"

namespace aero::test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// The real data file, read by the ShippedPlanes test and the last OrderPlanes test. The other
// tests do not depend on it, so an edit to the shipped data can fail only those two.
const std::filesystem::path kShippedPlanes =
    std::filesystem::path(AERO_SOURCE_DIR) / "data" / "planes.json";

// The reference record. Its cooldowns act as upper limits on rates: 0.4 s gives 60 / 0.4 = 150
// volleys a minute and 10 s gives 6 missiles a minute, the numbers quoted in the refusal messages
// below.
Json Figures() {
    return {{"maxForwardSpeed", 300},    {"yRotationSpeed", 100},     {"accelaration", 8},
            {"decelaration", 4},         {"damageMultiplier", 1.5},   {"maxHealth", 200},
            {"bulletCooldownTime", 0.4}, {"missileCooldownTime", 10}, {"numberOfBulletFired", 3}};
}

// A plane that stays below every figure of the reference, so a test can change one field without
// tripping another rule. Its cooldowns of 0.5 s and 20 s give 120 volleys and 3 missiles a minute,
// against 150 and 6. Name and model are derived from the id, so "b" asks for "model_b".
Json APlane(const std::string& id) {
    return {{"id", id},
            {"planeName", "Plane " + id},
            {"model", "model_" + id},
            {"maxForwardSpeed", 250},
            {"yRotationSpeed", 80},
            {"accelaration", 4},
            {"decelaration", 3},
            {"damageMultiplier", 1},
            {"maxHealth", 100},
            {"bulletCooldownTime", 0.5},
            {"missileCooldownTime", 20},
            {"numberOfBulletFired", 2},
            {"extraInfo", "A plane."}};
}

// The valid document that the tests edit. It is built anew on each call, so a change made in one
// case cannot reach the next.
Json AFile() {
    return {{"maxPlaneData", Figures()}, {"planes", Json::array({APlane("a"), APlane("b")})}};
}

TEST(PlaneDataFile, ReadsEveryFieldInListOrder) {
    Json file = AFile();
    // These two values differ from plane "a", which shows that the second record is read on its
    // own. 199.5 has an exact float form, so the equality check below needs no tolerance.
    file["planes"][1]["maxForwardSpeed"] = 199.5;
    file["planes"][1]["numberOfBulletFired"] = 3;
    const PlaneDataList planes = PlaneDataFile::Parse(file.dump(), "test.json");
    ASSERT_EQ(planes.list.size(), 2u);
    const PlaneData& b = *planes.list[1];
    EXPECT_EQ(planes.list[0]->id, "a");
    EXPECT_EQ(b.id, "b");
    EXPECT_EQ(b.planeName, "Plane b");
    EXPECT_EQ(b.maxForwardSpeed, 199.5f);
    EXPECT_EQ(b.yRotationSpeed, 80.f);
    EXPECT_EQ(b.accelaration, 4.f);
    EXPECT_EQ(b.decelaration, 3.f);
    EXPECT_EQ(b.damageMultiplier, 1.f);
    EXPECT_EQ(b.maxHealth, 100);
    EXPECT_EQ(b.bulletCooldownTime, 0.5f);
    EXPECT_EQ(b.missileCooldownTime, 20.f);
    EXPECT_EQ(b.numberOfBulletFired, 3);
    EXPECT_EQ(b.extraInfo, "A plane.");
    EXPECT_EQ(b.visualModel, nullptr) << "no lookup given";
    EXPECT_EQ(planes.maxPlaneData->maxHealth, 200);
    // The rate is derived from the cooldown: 60 / 0.4 = 150.
    EXPECT_EQ(planes.maxPlaneData->fireRate(), 150);
    EXPECT_TRUE(planes.listOrderByPowers.empty()) << "ranking is an authoring step";
}

TEST(PlaneDataFile, TheLookupGivesEachRecordItsModel) {
    ObjectTemplate modelA("model_a", [](GameObject&) {});
    ObjectTemplate modelB("model_b", [](GameObject&) {});
    std::vector<std::string> asked;
    // The lookup receives the record along with the model name. The id has to be filled in by
    // then, because the strings collected here contain it.
    const PlaneDataList planes = PlaneDataFile::Parse(
        AFile().dump(), "test.json", [&](const std::string& model, const PlaneData& record) {
            asked.push_back(model + " for " + record.id);
            return model == "model_a" ? &modelA : &modelB;
        });
    // One call per plane, in list order; the reference record has no model and must not cause a
    // call.
    EXPECT_THAT(asked, ::testing::ElementsAre("model_a for a", "model_b for b"));
    EXPECT_EQ(planes.list[0]->visualModel, &modelA);
    EXPECT_EQ(planes.list[1]->visualModel, &modelB);
}

TEST(PlaneDataFile, BadFilesAreRefusedNamingTheRecordAndTheField) {
    struct Case {
        const char* what;
        std::string text;
        // Every part must occur somewhere in the message, in any order. Splitting it lets a case
        // check the record and the field without fixing the text between them.
        std::vector<std::string> message;
    };
    // Applies one change to a fresh valid document and returns the text, so the fault under test
    // is the only one the parser can meet.
    const auto edit = [](auto change) {
        Json file = AFile();
        change(file);
        return file.dump();
    };
    // The columns count from 1. The malformed text has 32 characters, so the error is at 33, just
    // past its end; 1e400 starts at column 38. In the nested case the first bracket is at column
    // 32 and two objects are already open, so the 63rd bracket, at column 94, opens level 65. The
    // NUL is appended as a separate char because a plain C string would end there. Rate cases
    // convert first: 60 / 0.3 = 200 is above 150, and 60 / 5 = 12 is above 6.
    const std::vector<Case> cases = {
        {"malformed",
         R"({"maxPlaneData": {}, "planes": [)",
         {"test.json: line 1, column 33: not valid JSON"}},
        {"not an object", "[1, 2]", {"test.json: must be a JSON object"}},
        {"no planes",
         edit([](Json& f) { f["planes"] = Json::array(); }),
         {"\"planes\" must hold at least one plane"}},
        {"no reference",
         edit([](Json& f) { f.erase("maxPlaneData"); }),
         {"\"maxPlaneData\" is missing"}},
        {"stray top-level field",
         edit([](Json& f) { f["plane"] = 1; }),
         {"unknown top-level field \"plane\""}},
        {"missing field",
         edit([](Json& f) { f["planes"][1].erase("maxHealth"); }),
         {"planes[1] (\"b\")", "\"maxHealth\" is missing"}},
        {"spelt right, which the data is not",
         edit([](Json& f) {
             // Copy the value before erasing the old key. The record then lacks one field and has
             // one unknown field, and the message has to name the unknown one, which points at the
             // spelling.
             f["planes"][0]["acceleration"] = f["planes"][0]["accelaration"];
             f["planes"][0].erase("accelaration");
         }),
         {"planes[0] (\"a\")", "\"acceleration\" is not a field of a plane"}},
        {"text for a figure",
         edit([](Json& f) { f["planes"][1]["yRotationSpeed"] = "fast"; }),
         {"planes[1] (\"b\")", "\"yRotationSpeed\" must be a number"}},
        {"fractional health",
         edit([](Json& f) { f["planes"][0]["maxHealth"] = 99.5; }),
         {"planes[0] (\"a\")", "\"maxHealth\" must be a whole number, got 99.5"}},
        {"zero cooldown",
         edit([](Json& f) { f["planes"][0]["bulletCooldownTime"] = 0; }),
         {"planes[0] (\"a\")", "\"bulletCooldownTime\" must be from 0.01 to 3600, got 0"}},
        {"no guns",
         edit([](Json& f) { f["planes"][1]["numberOfBulletFired"] = 0; }),
         {"planes[1] (\"b\")", "\"numberOfBulletFired\" must be from 1 to 32, got 0"}},
        {"a huge volley in the reference",
         edit([](Json& f) { f["maxPlaneData"]["numberOfBulletFired"] = 100000; }),
         {"maxPlaneData", "\"numberOfBulletFired\" must be from 1 to 32, got 100000"}},
        {"a number beyond a double",
         R"({"maxPlaneData": {"maxForwardSpeed": 1e400}, "planes": []})",
         {"test.json: line 1, column 38: the number 1e400 is out of range"}},
        {"a NUL byte ends nothing",
         std::string(R"({"planes": [], "maxPlaneData": {}})") + '\0' + "trailing",
         {"test.json: line 1, column 35: holds a NUL byte"}},
        {"a figure nested 60000 deep",
         R"({"maxPlaneData": {"maxHealth": )" + std::string(60000, '[') + std::string(60000, ']') +
             "}}",
         {"test.json: line 1, column 94: nested deeper than 64 levels"}},
        {"empty id",
         edit([](Json& f) { f["planes"][1]["id"] = ""; }),
         {"planes[1] (\"\")", "\"id\" must not be empty"}},
        {"repeated id",
         edit([](Json& f) { f["planes"][1]["id"] = "a"; }),
         {"planes[1] (\"a\")", "\"id\" repeats an earlier plane's id"}},
        {"faster than the reference",
         edit([](Json& f) { f["planes"][1]["maxForwardSpeed"] = 301; }),
         {"planes[1] (\"b\")", "\"maxForwardSpeed\" 301 is above maxPlaneData's 300"}},
        {"more guns than the reference",
         edit([](Json& f) { f["planes"][0]["numberOfBulletFired"] = 4; }),
         {"planes[0] (\"a\")", "\"numberOfBulletFired\" 4 is above maxPlaneData's 3"}},
        {"fires faster than the reference",
         edit([](Json& f) { f["planes"][1]["bulletCooldownTime"] = 0.3; }),
         {"planes[1] (\"b\")", "\"bulletCooldownTime\" 0.3 gives 200 volleys a minute",
          "above maxPlaneData's 150"}},
        {"launches faster than the reference",
         edit([](Json& f) { f["planes"][0]["missileCooldownTime"] = 5; }),
         {"planes[0] (\"a\")", "\"missileCooldownTime\"", "above maxPlaneData's 6"}},
        {"reference missing a figure",
         edit([](Json& f) { f["maxPlaneData"].erase("yRotationSpeed"); }),
         {"maxPlaneData", "\"yRotationSpeed\" is missing"}},
        {"reference with a model",
         edit([](Json& f) { f["maxPlaneData"]["model"] = "x"; }),
         {"maxPlaneData", "\"model\" is not a figure of the reference record"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            PlaneDataFile::Parse(c.text, "test.json");
            // A non-fatal failure, so the remaining cases still run when one bad text is accepted.
            ADD_FAILURE() << "accepted";
        } catch (const PlaneDataFileError& error) {
            for (const std::string& part : c.message) {
                EXPECT_THAT(error.what(), HasSubstr(part));
            }
        }
    }
}

// Each figure at the ends of its range and just outside them, checked as the float the game keeps.
TEST(PlaneDataFile, EveryFigureHasARangeCheckedOnItsFloat) {
    struct Case {
        const char* field;
        double value;
        // The text that follows the quoted field name in the error; the test adds the record and
        // field itself.
        const char* message;  // empty when accepted
    };
    // The value is judged as a float but reported as written. 1e-300 becomes 0 as a float, so it
    // fails "above 0", yet the message shows 1e-300. In the other direction, 0.01 as a float is
    // slightly less than the double 0.01, so comparing that float with a double limit would
    // wrongly refuse the accepted case.
    const Case cases[] = {
        {"maxForwardSpeed", 10000, ""},
        {"maxForwardSpeed", 10001, "must be above 0 and at most 10000, got 10001"},
        {"maxForwardSpeed", 1e300, "must be above 0 and at most 10000, got 1e+300"},
        {"maxForwardSpeed", 1e-300, "must be above 0 and at most 10000, got 1e-300"},
        {"yRotationSpeed", 3600, ""},
        {"yRotationSpeed", 3601, "must be above 0 and at most 3600, got 3601"},
        {"accelaration", 10000, ""},
        {"accelaration", -1, "must be from 0 to 10000, got -1"},
        {"decelaration", 10001, "must be from 0 to 10000, got 10001"},
        {"damageMultiplier", 100, ""},
        {"damageMultiplier", 101, "must be from 0 to 100, got 101"},
        {"maxHealth", 1000000, ""},
        {"maxHealth", 1000001, "must be from 1 to 1000000, got 1000001"},
        {"bulletCooldownTime", 0.01, ""},
        {"bulletCooldownTime", 0.009, "must be from 0.01 to 3600, got 0.009"},
        {"bulletCooldownTime", 1e-300, "must be from 0.01 to 3600, got 1e-300"},
        {"missileCooldownTime", 0.01, ""},
        {"missileCooldownTime", 3601, "must be from 0.01 to 3600, got 3601"},
        {"numberOfBulletFired", 32, ""},
        {"numberOfBulletFired", 33, "must be from 1 to 32, got 33"},
        {"numberOfBulletFired", 2147483647, "must be from 1 to 32, got 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " " << c.value);
        // In the reference, where no other rule limits it.
        Json file = AFile();
        // One plane keeps the document valid. The accepted values lie at the generous end of their
        // range, so plane "a" stays under the reference and nothing else can cause a refusal.
        file["planes"] = Json::array({APlane("a")});
        // The library dumps a double such as 32 as 32.0. These two fields must be whole numbers,
        // so they are stored as integers to be written without a decimal point.
        if (std::string_view(c.field) == "maxHealth" ||
            std::string_view(c.field) == "numberOfBulletFired") {
            file["maxPlaneData"][c.field] = static_cast<std::int64_t>(c.value);
        } else {
            file["maxPlaneData"][c.field] = c.value;
        }
        try {
            PlaneDataFile::Parse(file.dump(), "test.json");
            // Reached only when Parse returned, so a case that has a message fails here.
            EXPECT_STREQ(c.message, "") << "accepted";
        } catch (const PlaneDataFileError& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr("maxPlaneData: \"" + std::string(c.field) + "\" " + c.message));
            // For an accepted value the substring check above could still match, since its message
            // part is empty. This line is what fails a case that should not have thrown.
            EXPECT_STRNE(c.message, "") << error.what();
        }
    }
}

TEST(PlaneDataFile, AnUnknownModelNamesTheRecord) {
    try {
        // A lookup that returns null is an error, unlike passing no lookup at all, which leaves
        // visualModel null. Both models are unknown here, and the message names the first plane in
        // the list.
        PlaneDataFile::Parse(AFile().dump(), "test.json",
                             [](const std::string&, const PlaneData&) { return nullptr; });
        ADD_FAILURE() << "accepted";
    } catch (const PlaneDataFileError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("planes[0] (\"a\"): \"model\" names no known model: \"model_a\""));
    }
}

TEST(PlaneDataFile, AMissingFileIsNamed) {
    const auto missing = std::filesystem::temp_directory_path() / "aero-no-such-planes.json";
    try {
        PlaneDataFile::Load(missing);
        ADD_FAILURE() << "loaded";
    } catch (const PlaneDataFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot open planes file"));
        EXPECT_THAT(error.what(), HasSubstr(missing.string()));
    }
}

// Parse already refuses a plane above the reference, so equality with the best plane shows that
// the reference is no higher than needed. Raising a figure in maxPlaneData without a plane that
// reaches it fails this test.
TEST(ShippedPlanes, FiveOrMorePlanesUnderATightReference) {
    const PlaneDataList planes = PlaneDataFile::Load(kShippedPlanes);
    ASSERT_GE(planes.list.size(), 5u);
    const PlaneData& max = *planes.maxPlaneData;
    // The bars reach 100 % for the best plane of each figure.
    const auto best = [&](auto figure) {
        auto top = figure(*planes.list[0]);
        for (const auto& plane : planes.list) {
            top = std::max(top, figure(*plane));
        }
        return top;
    };
    EXPECT_EQ(best([](const PlaneData& p) { return p.maxForwardSpeed; }), max.maxForwardSpeed);
    EXPECT_EQ(best([](const PlaneData& p) { return p.yRotationSpeed; }), max.yRotationSpeed);
    EXPECT_EQ(best([](const PlaneData& p) { return p.accelaration; }), max.accelaration);
    EXPECT_EQ(best([](const PlaneData& p) { return p.decelaration; }), max.decelaration);
    EXPECT_EQ(best([](const PlaneData& p) { return p.damageMultiplier; }), max.damageMultiplier);
    EXPECT_EQ(best([](const PlaneData& p) { return p.maxHealth; }), max.maxHealth);
    EXPECT_EQ(best([](const PlaneData& p) { return p.numberOfBulletFired; }),
              max.numberOfBulletFired);
    // Weapons are compared by rate because a shorter cooldown is the better one; the highest
    // cooldown would pick the slowest gun.
    EXPECT_EQ(best([](const PlaneData& p) { return p.fireRate(); }), max.fireRate());
    EXPECT_EQ(best([](const PlaneData& p) { return p.missileRate(); }), max.missileRate());
    for (const auto& plane : planes.list) {
        SCOPED_TRACE(plane->id);
        EXPECT_FALSE(plane->planeName.empty());
        EXPECT_GE(plane->extraInfo.size(), 60u) << "a description worth reading";
        EXPECT_GE(plane->maxForwardSpeed, 199.f);
        EXPECT_LE(plane->maxForwardSpeed, 300.f);
    }
}

// Gives each test its own file path and two string streams in place of the console. Tests that
// need their own input call Write before OrderPlanes.
class OrderPlanesTest : public ::testing::Test {
  protected:
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before OrderPlanes opens it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // Also runs for the test that writes nothing; remove simply returns false when the file is
    // absent.
    void TearDown() override { std::filesystem::remove(file); }

    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("aero-order-planes-" + std::to_string(::getpid()) + ".json");
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(OrderPlanesTest, PrintsPowerIdAndNameWeakestFirst) {
    Json planes = AFile();
    planes["planes"] = Json::array({APlane("heavy"), APlane("light"), APlane("same")});
    // 200 equals the reference's maxHealth, which is still accepted. The last two terms are 2
    // bullets / 0.5 s = 4 and 60 / 20 s = 3.
    planes["planes"][0]["maxHealth"] = 200;  // 250 + 200 + 80 + 4 + 3 = 537
    planes["planes"][1]["maxHealth"] = 50;   // 387
    planes["planes"][1]["planeName"] = "Light One";
    Write(planes.dump());  // "same" has 437

    EXPECT_EQ(OrderPlanes(file, out, err), 0);
    EXPECT_EQ(out.str(),
              "power     id     name\n"
              "387.00    light  Light One\n"
              "437.00    same   Plane same\n"
              "537.00    heavy  Plane heavy\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(OrderPlanesTest, ABadFileIsReportedAndFails) {
    Write(R"({"maxPlaneData": )");
    // The output stream must stay empty, so the file has to be read completely before the heading
    // is printed.
    EXPECT_EQ(OrderPlanes(file, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("not valid JSON"));
}

TEST_F(OrderPlanesTest, TheShippedFileRanksEveryPlane) {
    EXPECT_EQ(OrderPlanes(kShippedPlanes, out, err), 0) << err.str();
    const PlaneDataList planes = PlaneDataFile::Load(kShippedPlanes);
    const std::string text = out.str();
    // One line per plane plus the heading, each ended by a newline.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              planes.list.size() + 1);
    for (const auto& plane : planes.list) {
        // The spaces around the id keep it from matching inside a longer word, such as a plane's
        // name.
        EXPECT_THAT(text, HasSubstr(" " + plane->id + " ")) << plane->id;
    }
}

}  // namespace
}  // namespace aero::test
