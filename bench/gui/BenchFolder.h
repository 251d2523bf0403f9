#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A fresh temporary folder for a benchmark's files, removed with everything in it when it
// goes.
class BenchFolder
{
public:
    BenchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellumbra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Files of one byte whose names mix case, numbers and four extensions (a quarter
    // "ypresets"), as a user's folder of presets and sounds would.
    void WriteMixedFiles(int32_t count) const
    {
        const char* extensions[] = {"ypresets", "txt", "wav", "FLAC"};
        for (int32_t i = 0; i < count; ++i)
            std::ofstream(path + "/" + (i % 3 == 0 ? "Preset" : "sound") +
                          std::to_string((i * 7919) % count) + "." + extensions[i % 4])
                .put('x');
    }

    std::string path;
};
