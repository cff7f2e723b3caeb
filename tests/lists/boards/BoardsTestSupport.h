// Fixtures of the board tests: a small code table and a small board catalogue written as the
// market server delivers them, in a temporary root folder.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string_view>

#include "common/InnerCode.h"
#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "quote/hub/store/CatalogFiles.h"
#include "quote/hub/store/CustomStockFile.h"

namespace boardstest {

using velmora::TCustomStock;
using velmora::TCustomStockData;
using velmora::TCustomStockFile;
using velmora::GroupFileStatus;

// The digits are packed one per hex nibble, so 600000 is passed as 0x600000. The second number
// holds the kind in bits 16 to 23 and the market in the low byte: kind 2 in market 1 gives
// 0x01020101.
inline std::int64_t Code(std::uint32_t digits, std::uint8_t market, std::uint8_t kind) {
    return common::MakeInnerCode(static_cast<std::int32_t>(digits),
                                 static_cast<std::int32_t>(0x01000100u | (std::uint32_t(kind) << 16) | market));
}

// Shanghai: index 000001, A shares 600000/600001/600004, fund 510050, bond 010107; Shenzhen: A share
// 000002, B share 200002, index 399001.
struct TSecurityRow {
    const char* code;
    std::uint32_t digits;
    std::uint8_t market, kind;
    const char* name;
};
// Six of the nine rows are of kinds 2 to 6, and the editor tests expect exactly these in their
// lists, so a changed row changes the expected results there.
inline constexpr TSecurityRow kSecurities[] = {
    {"000001", 0x000001, 1, 1, "上证指数"}, {"600000", 0x600000, 1, 2, "东泰银行"}, {"600001", 0x600001, 1, 2, "邯郸钢铁"},
    {"600004", 0x600004, 1, 2, "白云机场"}, {"510050", 0x510050, 1, 6, "50ETF"},    {"010107", 0x010107, 1, 7, "21国债"},
    {"000002", 0x000002, 2, 2, "万科A"},    {"200002", 0x200002, 2, 4, "万科B"},    {"399001", 0x399001, 2, 1, "深证成指"},
};

// The market plays no part in the lookup, so a text may stand in one row only. A text outside the
// table gives 0, not a test failure.
inline std::int64_t CodeOf(std::string_view text) {
    for (const TSecurityRow& row : kSecurities)
        if (text == row.code) return Code(row.digits, row.market, row.kind);
    return 0;
}

class BoardsTest : public testing::Test {
protected:
    // Takes the table through encoding, packing and loading from disk. A derived fixture with its
    // own SetUp must call this one before it uses root_ or codeTable_.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = std::filesystem::path(dir_.path().toStdString());
        common::CodeTableFile table;
        table.tradeDate = 20261214;
        table.secondDate = 20261211;
        for (const TSecurityRow& row : kSecurities) {
            common::TTickerbookItem item;
            item.innerCode = Code(row.digits, row.market, row.kind);
            item.name = platform::Utf8ToGb(row.name);
            item.code = row.code;
            item.kind = row.kind;
            item.market = row.market;
            table.items.push_back(item);
        }
        // The rows above are grouped by market, not sorted by code; the editor tests count on the
        // sorted order, with 000002 before 600000.
        std::sort(table.items.begin(), table.items.end(),
                  [](const auto& a, const auto& b) { return common::InnerCodeLess(a.innerCode, b.innerCode); });
        platform::Bytes plain;
        ASSERT_TRUE(table.Encode(plain));
        ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(plain), root_ / "CodeTable.dat",
                                             common::PackLevel::Default));
        ASSERT_TRUE(codeTable_->LoadFromFile(root_ / "CodeTable.dat"));
        ASSERT_EQ(codeTable_->GetCount(), static_cast<int>(std::size(kSecurities)));
    }

    // SetUp does not create this folder, so a test starts without group files.
    std::filesystem::path GroupFolder() const { return root_ / "Data" / "Group"; }
    // Both counts come from the sizes, so callers can write 0: a group with two keys gets count 2.
    static TCustomStockData Groups(std::vector<TCustomStock> groups) {
        TCustomStockData data;
        for (TCustomStock& group : groups) group.count = static_cast<std::int32_t>(group.keys.size());
        data.groups = std::move(groups);
        data.count = static_cast<std::int32_t>(data.groups.size());
        return data;
    }
    // This uses EXPECT because ASSERT needs a function that returns void. The test goes on after a
    // failed load, so a caller must check the number of groups before indexing.
    static TCustomStockData Load(const std::filesystem::path& file) {
        TCustomStockData data;
        EXPECT_EQ(TCustomStockFile::LoadFromFile(file, data), GroupFileStatus::Loaded) << file;
        return data;
    }

    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::shared_ptr<common::ITickerbook> codeTable_ = common::CreateTickerbookObject();
};

}  // namespace boardstest
