// The fundamentals files of the sample market: the file writer, related companies and audit opinions of the A shares.
#include "tools/sim/http/SampleF10Files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "common/InnerCode.h"
#include "common/PackedStream.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleTextF10Files.h"

namespace sim {
namespace {

// Related companies: class 6, a date list (kind 0) and one report per date (kind 13).
constexpr std::uint8_t kRelatedClass = 6;
constexpr std::uint8_t kRelatedKind = 13;
// Audit opinions: class 7, one file (kind 14).
constexpr std::uint8_t kAuditClass = 7;
constexpr std::uint8_t kAuditKind = 14;


std::vector<std::uint32_t> ReportDates(std::int32_t tradeDate) {
    std::vector<std::uint32_t> dates;
    for (int year = tradeDate / 10000; dates.size() < 4; --year)
        for (int mmdd : {1231, 930, 630, 331}) {
            const std::int32_t date = year * 10000 + mmdd;
            if (date < tradeDate && dates.size() < 4) dates.push_back(static_cast<std::uint32_t>(date));
        }
    return dates;
}

std::filesystem::path ModulePath(const std::filesystem::path& folder, std::string_view module, const std::string& code,
                                 const std::string& name) {
    return folder / "Stock" / std::string(module) / code / name;
}

void WriteRelated(const SampleSecurity& share, const std::vector<std::uint32_t>& dates, std::uint32_t emptyDate,
                  const std::filesystem::path& folder) {
    F10FileWriter list(kRelatedClass, 0);
    list.Body().U32(dates.front());
    list.Body().U16(static_cast<std::uint16_t>(dates.size()));
    for (std::uint32_t date : dates) list.Body().U32(date);
    list.Save(ModulePath(folder, "GLGS", share.code, share.code + "_DateList.F10"));

    const int seed = std::stoi(share.code) % 97;
    const char* relations[] = {"控股子公司", "参股公司", "合营企业"};
    for (std::uint32_t date : dates) {
        F10FileWriter report(kRelatedClass, kRelatedKind);
        report.Body().I32(static_cast<std::int32_t>(date));
        report.Body().I32(0);
        // Its related holders with their part of the company (as its holder list shows it), then
        // the companies it holds a part of.
        const std::vector<SampleHolder> holders = date == emptyDate ? std::vector<SampleHolder>{} : SampleRelatedParties(share, date);
        const int companies = date == emptyDate ? 0 : 1 + (seed + static_cast<int>(date % 7)) % 3;
        report.Body().U16(static_cast<std::uint16_t>(holders.size() + static_cast<std::size_t>(companies)));
        for (const SampleHolder& h : holders) {
            report.Text(platform::Utf8ToGb(h.name), 104);
            report.Body().F64(0);
            report.Body().F64(std::round(h.shares / SampleHolderBase(share, SampleHolderList::All) * 10000) / 100);
            // The first party is the controlling holder (SampleRelatedParties).
            report.Text(platform::Utf8ToGb(&h == &holders.front() ? "控股股东" : "参股股东"), 104);
        }
        for (int r = 0; r < companies; ++r) {
            report.Text(platform::Utf8ToGb(share.name + "关联公司" + std::to_string(r + 1)), 104);
            report.Body().F64(10.0 + (seed + r * 13) % 80 + 0.25);
            report.Body().F64(0);
            report.Text(platform::Utf8ToGb(relations[(seed + r) % 3]), 104);
        }
        report.Save(ModulePath(folder, "GLGS", share.code, share.code + "_" + std::to_string(date) + ".F10"));
    }
}

void WriteAudit(const SampleSecurity& share, std::int32_t tradeDate, const std::filesystem::path& folder) {
    F10FileWriter audit(kAuditClass, kAuditKind);
    audit.Body().I32(tradeDate);
    audit.Text(platform::Utf8ToGb(share.name + "审计意见"), 101);
    const int years = 3;
    audit.Body().U16(years);
    for (int i = 0; i < years; ++i) {
        audit.Body().I32((tradeDate / 10000 - 1 - i) * 10000 + 1231);
        audit.Text(platform::Utf8ToGb(SampleCompanyOf(share).accountant), 111);
        audit.Text(platform::Utf8ToGb("标准无保留意见"), 41);
        audit.Text(platform::Utf8ToGb("张三、李四"), 101);
        audit.CountedText16(i == 0 ? platform::Utf8ToGb("财务报表在所有重大方面公允反映了公司的财务状况。") : std::string());
    }
    audit.Save(ModulePath(folder, "SJYJ", share.code, share.code + "_Audit.F10"));
}

}  // namespace

F10FileWriter::F10FileWriter(std::uint8_t fileClass, std::uint8_t kind, std::uint8_t version, std::uint8_t minor) {
    // Bytes 0-6 are the server's own; no reader examines them.
    for (std::uint8_t b : {0x46, 0x31, 0x30, 0x00, 0x00, 0x00, 0x00}) out_.U8(b);
    out_.U8(version);
    out_.U8(minor);
    out_.U8(fileClass);
    out_.U8(kind);
}

namespace {

// Market-wide figures fill the name of a company, a fund or a branch to the full length of the
// shortest field that holds it; codes, kinds, industries and other texts of a fixed
// vocabulary stay as they are. A long name is a real one's kind: the name's own words, "环球",
// qualifiers each used once, then its form ("有限公司", "基金" ...).
constexpr const char* kEntityForms[] = {"股份有限公司", "有限责任公司", "有限公司", "公司", "基金", "营业部", "组合", "集团"};
constexpr const char* kQualifiers[] = {
    "国际", "控股", "实业", "投资", "发展", "科技", "产业", "资源", "能源", "装备", "工程", "技术", "环保", "材料", "贸易", "物流",
    "文化", "健康", "数字", "智能", "海洋", "城市", "建设", "运营", "管理", "咨询", "服务", "信息", "电子", "医药", "农业", "金融",
    "创新", "综合", "新兴", "现代", "先进", "绿色", "生态", "航运", "港口", "交通", "旅游", "置业", "精密", "仪器", "通讯", "网络",
    "软件", "动力", "化学", "冶金", "机电", "汽车", "电气", "光电", "传媒", "食品", "纺织", "商业", "酒店", "矿业", "电力", "燃气",
};
// An entity's long name is picked once for the tree, to fit the shortest field that holds it:
// every page shows it whole and the same. A first pass over the tree notes each name's shortest
// field; its files are left empty.
struct NameRooms {
    bool noting = true;
    std::map<std::string, std::size_t, std::less<>> rooms;  // GB name -> bytes of its shortest field
};
thread_local NameRooms* nameRooms = nullptr;

std::string Widened(std::string_view gb, std::size_t n) {
    std::string text(gb);
    if (CurrentSampleFigures() != SampleFigures::MarketWide) return text;
    static const std::vector<std::string> forms = [] {
        std::vector<std::string> gbForms;
        for (const char* form : kEntityForms) gbForms.push_back(platform::Utf8ToGb(form));
        return gbForms;
    }();
    static const std::vector<std::string> qualifiers = [] {
        std::vector<std::string> gbWords;
        for (const char* word : kQualifiers) gbWords.push_back(platform::Utf8ToGb(word));
        return gbWords;
    }();
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const std::string& f) { return gb.ends_with(f); });
    if (form == forms.end()) return text;
    std::size_t room = std::min<std::size_t>(n - 1, 255);
    if (nameRooms) {
        const auto [at, added] = nameRooms->rooms.emplace(text, room);
        if (!added) at->second = std::min(at->second, room);
        if (nameRooms->noting) return text;
        room = at->second;
    }
    static const std::string global = platform::Utf8ToGb("环球");
    std::string stem(gb.substr(0, gb.size() - form->size()));
    if (stem.size() + global.size() + form->size() <= room) stem += global;
    // Each name its own run of qualifiers: they start at a place of the name's.
    std::size_t start = 0;
    for (unsigned char c : gb) start = (start * 31 + c) % qualifiers.size();
    for (std::size_t i = 0; i < qualifiers.size(); ++i) {
        const std::string& word = qualifiers[(start + i) % qualifiers.size()];
        if (stem.size() + word.size() + form->size() <= room && stem.find(word) == std::string::npos) stem += word;
    }
    return stem + *form;
}

}  // namespace

void F10FileWriter::Text(std::string_view plain, std::size_t n) {
    if (n == 0) return;
    const std::string widened = Widened(plain, n);
    const std::string_view gb = widened;
    // A text longer than its field ends at the last whole character that fits.
    std::size_t size = 0;
    for (const std::size_t room = std::min<std::size_t>(n - 1, 255); size < gb.size();) {
        const std::size_t next = size + (static_cast<std::uint8_t>(gb[size]) >= 0x80 ? 2 : 1);
        if (next > room || next > gb.size()) break;
        size = next;
    }
    out_.ShortString(gb.substr(0, size), n - 1);
}

void F10FileWriter::CountedText32(std::string_view gb) {
    out_.U32(static_cast<std::uint32_t>(gb.size()));
    out_.Write(gb.data(), gb.size());
}

void F10FileWriter::CountedText16(std::string_view gb) {
    gb = gb.substr(0, std::min<std::size_t>(gb.size(), 0xFFFF));
    out_.U16(static_cast<std::uint16_t>(gb.size()));
    out_.Write(gb.data(), gb.size());
}

platform::Bytes F10FileWriter::Packed() const {
    platform::MemoryStream plain(bytes_), packed;
    if (!common::PackStreamTo(plain, packed, common::PackLevel::Default))
        throw std::runtime_error("F10FileWriter: content too large to pack");
    return packed.TakeData();
}

void F10FileWriter::Save(const std::filesystem::path& file) const {
    if (nameRooms && nameRooms->noting) {
        if (!platform::WriteFileAtomic(file, nullptr, 0)) throw std::runtime_error("F10FileWriter: cannot write " + file.string());
        return;
    }
    const platform::Bytes packed = Packed();
    if (!platform::WriteFileAtomic(file, packed.data(), packed.size()))
        throw std::runtime_error("F10FileWriter: cannot write " + file.string());
}

std::vector<std::uint32_t> SampleF10ReportDates(const SampleMarket& market) { return ReportDates(market.TradeDate()); }

std::string SampleShownName(const std::string& name) {
    if (CurrentSampleFigures() != SampleFigures::MarketWide || !nameRooms || nameRooms->noting) return name;
    const std::string gb = platform::Utf8ToGb(name);
    const auto room = nameRooms->rooms.find(gb);
    return room == nameRooms->rooms.end() ? name : platform::GbToUtf8(Widened(gb, room->second + 1));
}

namespace {

// The issuer of the sample convertible bond: the share page families' files in the bond's area
// ("Debt/ZZ/<module>/<code>/"), written as a share's and moved there.
void WriteIssuerFiles(const SampleMarket& market, const SampleSecurity& bond, const SampleF10Files& files,
                      const std::filesystem::path& folder) {
    const std::int32_t tradeDate = market.TradeDate();
    const std::filesystem::path staging = folder / ".issuer";
    // The issuer is the bond's share: its files, named by the bond's code.
    const SampleSecurity* found = market.Find(bond.underlyingCode, bond.underlyingMarket);
    const SampleSecurity& issuer = found ? *found : bond;
    const bool financial = SampleFinancialCompany(issuer);
    WriteAudit(issuer, tradeDate, staging);
    WriteSampleStockPages(market, issuer, staging, financial);
    WriteSampleStatements(market, issuer, files.reportDates, staging, financial);
    for (const char* module : {"GGRY", "FHSP", "YJZK", "SJYJ", "LRFP2", "ZCFZ2", "XJLL2"}) {
        const std::filesystem::path to = folder / "Debt" / "ZZ" / module / bond.code;
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(to)) std::filesystem::remove(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(staging / "Stock" / module / issuer.code)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(issuer.code)) name = bond.code + name.substr(issuer.code.size());
            std::filesystem::rename(entry.path(), to / name);
        }
    }
    std::filesystem::remove_all(staging);
}

SampleF10Files WriteTree(const SampleMarket& market, const std::filesystem::path& folder, const std::vector<std::string>& onlyCodes) {
    SampleF10Files files;
    files.reportDates = ReportDates(market.TradeDate());
    files.emptyReportDate = files.reportDates.back();
    const F10SampleRoles roles = SampleF10Roles(market);
    for (const auto& security : market.Securities()) {
        if (security.kind != common::kKindAShare) continue;
        if (!onlyCodes.empty() && std::find(onlyCodes.begin(), onlyCodes.end(), security.code) == onlyCodes.end())
            continue;
        WriteRelated(security, files.reportDates, files.emptyReportDate, folder);
        WriteAudit(security, market.TradeDate(), folder);
        WriteSampleStockPages(market, security, folder, SampleFinancialCompany(security));
        WriteSampleStatements(market, security, files.reportDates, folder, SampleFinancialCompany(security));
        files.codes.push_back(security.code);
    }
    for (const SampleSecurity* bond : roles.convertibleBonds)
        if (onlyCodes.empty() || std::find(onlyCodes.begin(), onlyCodes.end(), bond->code) != onlyCodes.end())
            WriteIssuerFiles(market, *bond, files, folder);
    WriteSampleF10Modules(market, files.reportDates, folder, onlyCodes);
    // The text pages after the tree, whose fields have given every name its length.
    if (!nameRooms || !nameRooms->noting) WriteSampleTextF10Files(market, folder, onlyCodes);
    return files;
}

}  // namespace

SampleF10Files WriteSampleF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                                   const std::vector<std::string>& onlyCodes, SampleFigures figures) {
    const SampleFiguresScope scope(figures, market.TradeDate());
    if (figures != SampleFigures::MarketWide) return WriteTree(market, folder, onlyCodes);
    NameRooms rooms;
    struct Noting {
        explicit Noting(NameRooms& rooms) { nameRooms = &rooms; }
        ~Noting() { nameRooms = nullptr; }
    } noting(rooms);
    const std::filesystem::path scratch = folder / ".names";
    WriteTree(market, scratch, onlyCodes);
    std::filesystem::remove_all(scratch);
    rooms.noting = false;
    return WriteTree(market, folder, onlyCodes);
}

}  // namespace sim
