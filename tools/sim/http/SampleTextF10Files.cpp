// Generated titles and section texts of the sample securities.
#include "tools/sim/http/SampleTextF10Files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "common/PackedStream.h"
#include "platform/GbText.h"

namespace sim {
namespace {

constexpr const char* kShareTitles[] = {"最新提示", "公司概况", "财务分析", "股东研究", "股本结构",
                                        "分红扩股", "高管介绍", "行业地位", "经营分析"};
constexpr const char* kIndexTitles[] = {"指数简介", "编制方法", "成份股"};

std::string SectionOf(const SampleSecurity& security, const std::string& title) {
    return "【" + title + "】\n" + security.name + "（" + security.code + "）的" + title + "。\n" +
           "本资料由模拟服务器生成，仅供测试使用。\n\n";
}

void PutLe(platform::Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SampleTextF10FilesWritePacked(const platform::Bytes& plain, const std::filesystem::path& file) {
    platform::MemoryStream source(plain), packed;
    if (!common::PackStreamTo(source, packed, common::PackLevel::Default))
        throw std::runtime_error("cannot pack " + file.string());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.Data().data()), static_cast<std::streamsize>(packed.Size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SampleTextF10 SampleTextF10Of(const SampleSecurity& security) {
    SampleTextF10 out;
    if (security.kind == common::kKindIndex) {
        out.titles.assign(std::begin(kIndexTitles), std::end(kIndexTitles));
    } else {
        out.titles.assign(std::begin(kShareTitles), std::end(kShareTitles));
    }
    out.titleFile.assign(16 + 16 * 256, 0);
    PutLe(out.titleFile, 10, static_cast<std::uint32_t>(out.titles.size()), 2);
    for (std::size_t i = 0; i < out.titles.size(); ++i) {
        const std::string gbTitle = platform::Utf8ToGb(out.titles[i]);
        const std::string gbText = platform::Utf8ToGb(SectionOf(security, out.titles[i]));
        const std::size_t entry = 16 + 256 * i;
        std::copy_n(gbTitle.begin(), std::min<std::size_t>(gbTitle.size(), 64), out.titleFile.begin() + entry + 11);
        PutLe(out.titleFile, entry + 155, static_cast<std::uint32_t>(out.textFile.size()), 4);
        PutLe(out.titleFile, entry + 159, static_cast<std::uint32_t>(gbText.size()), 4);
        out.textFile.insert(out.textFile.end(), gbText.begin(), gbText.end());
    }
    return out;
}

void WriteSampleTextF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                             const std::vector<std::string>& onlyCodes) {
    for (const SampleSecurity& security : market.Securities()) {
        if (security.kind != common::kKindAShare && security.kind != common::kKindIndex) continue;
        if (!onlyCodes.empty() && std::find(onlyCodes.begin(), onlyCodes.end(), security.code) == onlyCodes.end())
            continue;
        const std::string source = security.market == common::kMarketShanghai ? "sourceSHa" : "sourceSZa";
        const SampleTextF10 files = SampleTextF10Of(security);
        SampleTextF10FilesWritePacked(files.titleFile, folder / source / (security.code + ".F10"));
        SampleTextF10FilesWritePacked(files.textFile, folder / source / (security.code + ".TXT"));
    }
}

}  // namespace sim
