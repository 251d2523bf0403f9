// Reading and writing a 1024 x 1024 RGBA PNG through our stream callbacks
// against libpng's simplified API (png_image, memory in and out, B, G, R, A
// pixels) on the same image. Before each of our runs the reference's median
// time per call over 11 calls is measured, and our row reports ours / libpng
// as the counter "ratio". Our writer compresses at zlib level 9 where the
// simplified API keeps libpng's default, so the writing row also reports
// "ratioLevel9" against libpng's own writer at level 9 with the same rows.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/images/YBitmap.h"
#include "services/YMemoryStream.h"

namespace
{
constexpr int Side = 1024;

// Smooth gradients with a little texture, so that compression has real work.
const YBitmap& Picture()
{
    static YBitmap picture(YSize{Side, Side});
    static bool painted = [](YBitmap& b)
    {
        uint32_t noise = 12345;
        for (int y = 0; y < Side; ++y)
        {
            for (int x = 0; x < Side; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                uint8_t n = uint8_t(noise >> 29);
                b.GetPixels()[y * Side + x] =
                    YColor{uint8_t(x / 4 + n), uint8_t(y / 4 + n), uint8_t((x + y) / 8),
                           uint8_t(255 - (x ^ y) / 16)};
            }
        }
        return true;
    }(picture);
    (void)painted;
    return picture;
}

std::vector<uint8_t> OurFile()
{
    YMemoryStream stream;
    Picture().SavePNG(stream);
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    const uint8_t* data = static_cast<const uint8_t*>(block.GetData());
    return std::vector<uint8_t>(data, data + stream.GetSize());
}

png_image NewImage()
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

void LibpngRead(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels)
{
    png_image image = NewImage();
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

size_t LibpngWrite(std::vector<uint8_t>& out)
{
    png_image image = NewImage();
    image.width = Side;
    image.height = Side;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = out.size();
    png_image_write_to_memory(&image, out.data(), &size, 0, Picture().GetPixels(), 0, nullptr);
    return size;
}

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp)
{
}

// libpng's writer as ours drives it, into a vector that keeps its capacity.
bool LibpngWriteLevel9(std::vector<uint8_t>& out)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const uint8_t* rows = reinterpret_cast<const uint8_t*>(Picture().GetPixels());
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < Side; ++y)
        png_write_row(png, rows + size_t(y) * Side * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void Report(benchmark::State& state, std::chrono::steady_clock::time_point start, double reference)
{
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] = elapsed.count() / double(state.iterations()) / reference;
    state.SetBytesProcessed(state.iterations() * int64_t(Side) * Side * 4);
}

void BM_ReadPNG(benchmark::State& state)
{
    std::vector<uint8_t> file = OurFile();
    std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
    double reference = MedianSeconds([&] { LibpngRead(file, pixels); });
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        YMemoryStream stream;
        stream.Attach(file.data(), int32_t(file.size()));
        YBitmap bitmap;
        bitmap.LoadPNG(stream);
        benchmark::DoNotOptimize(bitmap.GetPixels());
    }
    Report(state, start, reference);
}

void BM_ReadPNGLibpng(benchmark::State& state)
{
    std::vector<uint8_t> file = OurFile();
    std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
    for (auto _ : state)
    {
        LibpngRead(file, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Side) * Side * 4);
}

void BM_WritePNG(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(Side) * Side * 5);
    double reference = MedianSeconds([&] { LibpngWrite(out); });
    out.reserve(size_t(Side) * Side * 5);
    double level9 = MedianSeconds([&] { LibpngWriteLevel9(out); });
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        YMemoryStream stream;
        stream.Reserve(int32_t(out.capacity()));
        Picture().SavePNG(stream);
        benchmark::DoNotOptimize(stream.GetSize());
    }
    Report(state, start, reference);
    state.counters["ratioLevel9"] = state.counters["ratio"] * reference / level9;
}

void BM_WritePNGLibpng(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(Side) * Side * 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(LibpngWrite(out));
    state.SetBytesProcessed(state.iterations() * int64_t(Side) * Side * 4);
}

BENCHMARK(BM_ReadPNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPNGLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePNGLibpng)->Unit(benchmark::kMillisecond);
} // namespace
