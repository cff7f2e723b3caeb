// The drawings file read back from disk: anchors and prices a chart cannot hold are refused, and
// what loads paints and answers the pointer without leaving the integers of the pane's pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quote/charts/kline/DrawObjects.h"
#include "quote/panels/Canvas.h"

using namespace velmora;
using namespace velmora::charts;

namespace {

constexpr std::int64_t kCode = 600000;

// Little-endian bytes of the file, written by hand: magic "VKDW", version 1, then per kind (lines,
// golden sections, channels, Gann fans, text notes) a record count and each record's code, item
// count and items.
struct FileBytes {
    std::string bytes;
    FileBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    FileBytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    FileBytes& I64(std::int64_t v) { return U32(std::uint32_t(v & 0xFFFFFFFF)).U32(std::uint32_t(std::uint64_t(v) >> 32)); }
    FileBytes& F32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
};

// A file of one straight line (kind 0) of the security, from (date, beyond1, price1) to
// (date, beyond2, price2), and the four other kinds empty.
std::string OneLine(std::int32_t beyond1, float price1, std::int32_t beyond2, float price2) {
    FileBytes f;
    f.U32(0x5744'4B56).U32(1);
    f.U32(1).I64(kCode).U32(1);
    f.U32(20260105).I32(beyond1).U32(20260105).I32(beyond2).F32(price1).F32(price2);
    for (int kind = 1; kind < 5; ++kind) f.U32(0);
    return f.bytes;
}

// A pane of 60 daily bars between 9 and 21 yuan, 480 x 240 pixels.
void SetPane(TKLineDrawInfoObj& info) {
    info.Left = 0, info.Top = 0, info.Right = 480, info.Bottom = 240;
    info.FirstBar = 0, info.LastBar = 59;
    info.Lowest = 9, info.Highest = 21;
    for (std::uint32_t day = 0; day < 60; ++day) info.Dates.push_back(20260105 + day);
}

class DrawingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("velmora-drawings-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SetPane(info_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& bytes) {
        const auto file = folder_ / "drawings.dat";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

    std::filesystem::path folder_;
    TCanvas canvas_;
    TKLineDrawInfoObj info_;
};

TEST_F(DrawingsFile, AnchorsAndPricesNoChartHoldsAreRefusedWhole) {
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"a line inside the pane", OneLine(0, 10.0f, 0, 20.0f), true},
        {"ends a million bars away", OneLine(-1'000'000, 10.0f, 1'000'000, 20.0f), true},
        {"end past the bars any chart holds", OneLine(0, 10.0f, 0x7fffffff, 20.0f), false},
        {"start before them", OneLine(-0x7fffffff, 10.0f, 0, 20.0f), false},
        {"price past any market's", OneLine(0, 10.0f, 0, 3e38f), false},
        {"negative price past any market's", OneLine(0, -2e7f, 0, 20.0f), false},
    };
    for (const auto& c : cases) {
        TDrawCenter centre(canvas_, info_);
        centre.SetStoreFile(Write(c.bytes));
        EXPECT_EQ(centre.Load(), c.loads) << c.name;
        EXPECT_EQ(centre.Object(0).GetRecordCount(), c.loads ? 1 : 0) << c.name;
    }
}

// Ends far off the pane, at a price far from its range: painting and pointing stay inside int.
TEST_F(DrawingsFile, FarEndsPaintAndAnswerThePointer) {
    for (const float price : {1e7f, -1e7f, 9.5f}) {
        info_.Lowest = 10.0f, info_.Highest = 10.001f;  // a flat day: a tiny price span
        TDrawCenter centre(canvas_, info_);
        centre.SetStoreFile(Write(OneLine(-1'000'000, price, 1'000'000, -price)));
        ASSERT_TRUE(centre.Load()) << price;
        info_.Security = kCode;
        centre.SecurityChanged(info_);
        QImage image(info_.Right, info_.Bottom, QImage::Format_RGB32);
        {
            TCanvasScope scope(canvas_, image);
            centre.DrawAll();
        }
        std::string text;
        for (const auto& [x, y] : {std::pair{10, 10}, std::pair{240, 120}, std::pair{479, 239}})
            centre.HitTest(x, y, text);
        for (int kind = 0; kind < 5; ++kind) centre.Object(kind).HitTest(240, 120, text);
    }
}

// A file that cannot be read is kept aside whole before the next change saves over it, each later
// failure beside the copies already kept, and the user is told once each time.
TEST_F(DrawingsFile, AnUnreadableFileIsKeptAsideBeforeAnythingSavesOverIt) {
    std::string newer = OneLine(0, 10.0f, 0, 20.0f);
    newer[4] = 2;
    std::string damaged = OneLine(0, 10.0f, 0, 20.0f);
    damaged.resize(damaged.size() - 3);
    const struct {
        const char* name;
        std::string bytes;
        std::uintmax_t size;  // the file's, when larger than its bytes (a sparse tail)
    } cases[] = {
        {"cut short", damaged, 0},
        {"a newer version", newer, 0},
        {"too large to be drawings (before, read whole before its first bytes were looked at)", OneLine(0, 10.0f, 0, 20.0f),
         std::uintmax_t{400} << 20},
    };
    std::vector<std::string> warnings;
    TDrawCenter::SetWarningSink([&](const std::string& text) { warnings.push_back(text); });
    const struct SinkReset {
        ~SinkReset() { TDrawCenter::SetWarningSink({}); }
    } sinkReset;
    const auto file = folder_ / "drawings.dat";
    std::vector<std::filesystem::path> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        if (c.size) std::filesystem::resize_file(file, c.size);
        warnings.clear();
        TDrawCenter centre(canvas_, info_);
        centre.SetStoreFile(file);
        EXPECT_EQ(centre.Object(0).GetRecordCount(), 0);
        kept.push_back(kept.empty() ? folder_ / "drawings.dat.bad"
                                    : folder_ / ("drawings.dat.bad" + std::to_string(kept.size() + 1)));
        ASSERT_TRUE(std::filesystem::exists(kept.back()));
        EXPECT_EQ(std::filesystem::file_size(kept.back()), c.size ? c.size : c.bytes.size());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(kept.back().filename().string()), std::string::npos) << warnings[0];
        // The next change writes a new file; every copy kept before stays as it was.
        centre.ClearAll();
        EXPECT_TRUE(centre.Load());
        std::ifstream first(kept.front(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), damaged);
        EXPECT_EQ(warnings.size(), 1u);
    }

    // No name left to keep it under: it stays where it is, and nothing of this run replaces it.
    for (int n = 4; n <= 99; ++n) Write(""), std::filesystem::rename(file, folder_ / ("drawings.dat.bad" + std::to_string(n)));
    Write(damaged);
    warnings.clear();
    TDrawCenter centre(canvas_, info_);
    centre.SetStoreFile(file);
    EXPECT_EQ(warnings.size(), 1u);
    centre.ClearAll();
    std::ifstream still(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), damaged);
}

}  // namespace
