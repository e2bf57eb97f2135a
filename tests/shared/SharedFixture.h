/*
 * Isolates a test from the user's registry by pointing the KVR_REGISTRY variable at a file in a
 * new temporary folder. SetUp saves the old variable and TearDown restores it, so tests in one
 * process do not affect each other. Between the two, Write and Store prepare the file's content
 * and Read returns what the tested code left there.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Gives the test a registry file of its own in a fresh folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kvrshared-XXXXXX").string();
        // mkdtemp overwrites the six X characters in the string's own buffer, so afterwards
        // pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        RegistryFile = (Folder / "registry.reg").string();
        // The value is copied into a string because the setenv below may invalidate the pointer
        // from getenv. FHadOld tells an empty old value from an unset one.
        if (const char* old = std::getenv("KVR_REGISTRY")) FOld = old, FHadOld = true;
        setenv("KVR_REGISTRY", RegistryFile.c_str(), 1);
    }
    void TearDown() override {
        if (FHadOld)
            setenv("KVR_REGISTRY", FOld.c_str(), 1);
        else
            unsetenv("KVR_REGISTRY");
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw out of TearDown.
        std::filesystem::remove_all(Folder, ec);
    }
    void Write(const std::string& text) {
        std::ofstream out(RegistryFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string Read() {
        std::ifstream in(RegistryFile, std::ios::binary);
        std::stringstream s;
        // A missing file gives an empty string, not an error.
        s << in.rdbuf();
        return s.str();
    }
    // A store holding EditorOptions as the given text.
    void Store(const std::string& text) {
        // The text goes between the quotes as it is, so a caller must supply quotes and
        // backslashes already escaped.
        Write("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
              "\"EditorOptions\"=\"" +
              text + "\"\n");
    }

    std::filesystem::path Folder;
    std::string RegistryFile;

private:
    std::string FOld;
    bool FHadOld = false;
};
