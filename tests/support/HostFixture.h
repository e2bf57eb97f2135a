// Shared fixture: a private registry file and the package folders of the build.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TTempFolder {
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvrhost-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::filesystem::path Path;
};

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Points KVR_REGISTRY at a file of a fresh folder for the test's lifetime.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("KVR_REGISTRY");
        FHadRegistry = old != nullptr;
        if (old) FOldRegistry = old;
        RegistryFile = (Temp.Path / "registry.reg").string();
        setenv("KVR_REGISTRY", RegistryFile.c_str(), 1);
    }
    void TearDown() override {
        if (FHadRegistry)
            setenv("KVR_REGISTRY", FOldRegistry.c_str(), 1);
        else
            unsetenv("KVR_REGISTRY");
    }
    static std::string BinFolder() {
        const char* dir = std::getenv("KVR_PACKAGES_DIR");
        return dir ? dir : std::filesystem::path(KVR_KVRIDE).parent_path().string();
    }
    static std::string TestPackagesFolder() { return KVR_TEST_PACKAGES_DIR; }

    TTempFolder Temp;
    std::string RegistryFile;

private:
    bool FHadRegistry = false;
    std::string FOldRegistry;
};

// A registry file that cannot be parsed: line 3 is no key, value or comment.
inline const char* BrokenRegistry() {
    return "REGEDIT4\n"
           "\n"
           "this line is broken\n";
}
