// The replay driver of the fuzz targets: a main for builds without libFuzzer.
//
//     fuzz_<Target> [--mutations N] [--seed S] [--max-length L] PATH...
//
// Runs LLVMFuzzerTestOneInput over every file given and every file in every
// folder given (in name order), then over N inputs made from them by random
// mutations drawn from a generator started at S, so that a run is the same on
// every machine. An input that makes the target fail (a sanitizer report, an
// abort, a signal) is written to "crash-<Target>-<input>" in the current folder
// and named on stderr; replay it by passing that file alone.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/YOwnTestHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace
{
using Bytes = std::vector<uint8_t>;

struct Seed
{
    std::string name;
    Bytes bytes;
};

// The input being run, for the failure report (written from a signal handler or
// a sanitizer's death callback: no allocation there).
struct Current
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    char label[256] = {};
    char crashFile[512] = {};
};
Current s_current;

void WriteAll(int descriptor, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t done = write(descriptor, bytes, size);
        if (done <= 0)
            return;
        bytes += done;
        size -= static_cast<size_t>(done);
    }
}

void Say(const char* text)
{
    WriteAll(2, text, strlen(text));
}

void ReportCurrent()
{
    static bool reported = false;
    if (reported || s_current.data == nullptr)
        return;
    reported = true;
    Say("fuzz replay: the target failed on ");
    Say(s_current.label);
    int file = open(s_current.crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0)
    {
        WriteAll(file, s_current.data, s_current.size);
        close(file);
        Say("; input written to ");
        Say(s_current.crashFile);
    }
    Say("\n");
}

void OnFatalSignal(int signal)
{
    ReportCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// splitmix64: a small generator whose sequence is fixed by its seed everywhere,
// unlike the distributions of the standard library.
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1; 0 for a bound of 0.
    size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }

private:
    uint64_t m_state;
};

// Bytes that matter to the readers: ends of lines and strings, markup, entity
// and number characters, UTF-8 lead and continuation bytes, extremes.
const uint8_t Interesting[] = {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x20, '"',  '#',  '%',  '&',
                               '+',  '-',  '.',  '/',  '0',  '1',  '9',  ';',  '<',  '=',
                               '>',  '?',  'E',  'e',  'x',  0x7F, 0x80, 0xBF, 0xC0, 0xC2,
                               0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF8, 0xFE, 0xFF};

// One random change of the input: byte, bit, insertion, removal, copy of a piece
// from itself or another seed, repetition, cut.
void Mutate(Bytes& input, const std::vector<Seed>& seeds, Random& random, size_t maxLength)
{
    size_t size = input.size();
    switch (random.Below(9))
    {
    case 0: // flip a bit
        if (size > 0)
            input[random.Below(size)] ^= static_cast<uint8_t>(1u << random.Below(8));
        break;
    case 1: // any byte
        if (size > 0)
            input[random.Below(size)] = static_cast<uint8_t>(random.Next());
        break;
    case 2: // an interesting byte, replacing or inserted
    {
        uint8_t byte = Interesting[random.Below(sizeof Interesting)];
        size_t at = random.Below(size + 1);
        if (at < size && random.Below(2) == 0)
            input[at] = byte;
        else
            input.insert(input.begin() + static_cast<ptrdiff_t>(at), byte);
        break;
    }
    case 3: // insert random bytes
    {
        size_t at = random.Below(size + 1);
        size_t count = 1 + random.Below(8);
        for (size_t i = 0; i < count; ++i)
            input.insert(input.begin() + static_cast<ptrdiff_t>(at),
                         static_cast<uint8_t>(random.Next()));
        break;
    }
    case 4: // remove a piece
        if (size > 0)
        {
            size_t at = random.Below(size);
            size_t count = 1 + random.Below(std::min<size_t>(size - at, 16));
            input.erase(input.begin() + static_cast<ptrdiff_t>(at),
                        input.begin() + static_cast<ptrdiff_t>(at + count));
        }
        break;
    case 5: // copy a piece of the input elsewhere in it
    case 6: // insert a piece of another seed
    {
        const Bytes& from =
            random.Below(2) == 0 || seeds.empty() ? input : seeds[random.Below(seeds.size())].bytes;
        if (from.empty())
            break;
        size_t start = random.Below(from.size());
        size_t count = 1 + random.Below(std::min<size_t>(from.size() - start, 32));
        Bytes piece(from.begin() + static_cast<ptrdiff_t>(start),
                    from.begin() + static_cast<ptrdiff_t>(start + count));
        size_t at = random.Below(size + 1);
        input.insert(input.begin() + static_cast<ptrdiff_t>(at), piece.begin(), piece.end());
        break;
    }
    case 7: // repeat a piece many times (long lines, many attributes, deep nesting)
        if (size > 0)
        {
            size_t start = random.Below(size);
            size_t count = 1 + random.Below(std::min<size_t>(size - start, 16));
            Bytes piece(input.begin() + static_cast<ptrdiff_t>(start),
                        input.begin() + static_cast<ptrdiff_t>(start + count));
            size_t times = 2 + random.Below(64);
            for (size_t i = 0; i < times; ++i)
                input.insert(input.begin() + static_cast<ptrdiff_t>(start), piece.begin(),
                             piece.end());
        }
        break;
    default: // cut
        input.resize(random.Below(size + 1));
        break;
    }
    if (input.size() > maxLength)
        input.resize(maxLength);
}

// Runs one input from memory of exactly its size, so that the sanitizers see a
// read past its end.
void RunInput(const Bytes& input, const std::string& label)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[std::max<size_t>(input.size(), 1)]);
    if (!input.empty())
        memcpy(copy.get(), input.data(), input.size());
    s_current.data = copy.get();
    s_current.size = input.size();
    snprintf(s_current.label, sizeof s_current.label, "%s (%zu bytes)", label.c_str(),
             input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
    s_current.data = nullptr;
}

bool ReadFile(const std::filesystem::path& path, Bytes& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

[[noreturn]] void Usage(const char* program)
{
    fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--max-length L] PATH...\n", program);
    exit(2);
}
} // namespace

int main(int argc, char** argv)
{
    UseOwnTestHome(argv[0]);
    std::string target = std::filesystem::path(argv[0]).filename().string();
    if (target.rfind("fuzz_", 0) == 0)
        target.erase(0, 5);
    size_t mutations = 0;
    uint64_t seedValue = 0x5EEDF00Dull;
    size_t maxLength = 1 << 16;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        auto value = [&]
        {
            if (i + 1 >= argc)
                Usage(argv[0]);
            return std::strtoull(argv[++i], nullptr, 0);
        };
        if (argument == "--mutations")
            mutations = value();
        else if (argument == "--seed")
            seedValue = value();
        else if (argument == "--max-length")
            maxLength = std::max<size_t>(value(), 1);
        else if (argument.rfind("--", 0) == 0)
            Usage(argv[0]);
        else
            paths.emplace_back(argument);
    }
    if (paths.empty())
        Usage(argv[0]);

    std::vector<Seed> seeds;
    for (const std::filesystem::path& path : paths)
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
        }
        else
            files.push_back(path);
        for (const std::filesystem::path& file : files)
        {
            Seed seed{file.string(), {}};
            if (!ReadFile(file, seed.bytes))
            {
                fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
                return 2;
            }
            seeds.push_back(std::move(seed));
        }
    }

    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(ReportCurrent);
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);

    auto started = std::chrono::steady_clock::now();
    size_t index = 0;
    for (const Seed& seed : seeds)
    {
        snprintf(s_current.crashFile, sizeof s_current.crashFile, "crash-%s-seed-%zu",
                 target.c_str(), index++);
        RunInput(seed.bytes, seed.name);
    }
    // Without seeds the mutations grow from nothing.
    if (seeds.empty())
        seeds.push_back({"(empty)", {}});
    Random random(seedValue);
    for (size_t i = 0; i < mutations; ++i)
    {
        Bytes input = seeds[random.Below(seeds.size())].bytes;
        size_t changes = 1 + random.Below(4);
        for (size_t k = 0; k < changes; ++k)
            Mutate(input, seeds, random, maxLength);
        snprintf(s_current.crashFile, sizeof s_current.crashFile, "crash-%s-mutation-%zu",
                 target.c_str(), i);
        RunInput(input,
                 "mutation " + std::to_string(i) + " (seed " + std::to_string(seedValue) + ")");
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printf("%s: %zu seed inputs and %zu mutations passed in %.2f s\n", target.c_str(), index,
           mutations, seconds);
    return 0;
}
