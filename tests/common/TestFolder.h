// A temporary folder for tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TestFolder {
public:
    TestFolder() {
        std::random_device seed;
        // A death test's child runs the test again from its start and dies without removing its
        // folder: it makes it inside one named after its parent, which removes that.
        const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
        const std::filesystem::path base = deathTestChild ? ChildrenOf(getppid()) : std::filesystem::temp_directory_path();
        path_ = base / ("common_tests_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove_all(ChildrenOf(getpid()), ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

private:
    static std::filesystem::path ChildrenOf(pid_t parent) {
        return std::filesystem::temp_directory_path() / ("common_tests_children_of_" + std::to_string(parent));
    }

    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
