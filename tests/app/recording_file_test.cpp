/*
 * Checks that a RecordingFile holds its path exclusively from construction to destruction, and
 * empties an older file when it takes it over. One recorder stays open while a second is refused,
 * then gives way to a third, and the file is read back between these steps.
 */
#include "app/recording_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/headless_run.h"
#include "program_runner.h"

namespace aero {
namespace {

// Reads through a separate stream while a recorder may still be open, so the comparisons need
// Write to have passed its text on to the file by the time it returns.
std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(RecordingFile, ASecondRecorderOfTheSameFileIsRefusedAndTheFirstKeepsItsLines) {
    const fs::path dir = ArtifactDir() / "recording_file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "run.jsonl";
    { std::ofstream(path) << "an older recording, longer than the new one\n"; }
    // The optional lets the test end this recorder's life midway with reset(). std::in_place
    // builds it directly inside, with no move.
    std::optional<RecordingFile> first(std::in_place, path.string());
    first->Write("{\"frame\":0.5}\n");
    try {
        RecordingFile second(path.string());
        ADD_FAILURE() << "a second recorder of " << path << " was let in";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.what(),
                  "--record-input: '" + path.string() + "' is being written by another run");
    }
    // Writing again after the refusal shows that the first recorder still works and continues
    // after its earlier line.
    first->Write("{\"frame\":0.6}\n");
    EXPECT_EQ(Contents(path), "{\"frame\":0.5}\n{\"frame\":0.6}\n")
        << "the old file is emptied by its new recorder, untouched by the refused one";

    // Destroying the first recorder releases the path; constructing the next one before this would
    // be refused.
    first.reset();
    RecordingFile next(path.string());
    EXPECT_EQ(Contents(path), "") << "a finished recording is free to be recorded over";
    try {
        RecordingFile nowhere((dir / "missing" / "run.jsonl").string());
        ADD_FAILURE() << "a recording in a missing folder was made";
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot write"), std::string::npos)
            << error.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace aero
