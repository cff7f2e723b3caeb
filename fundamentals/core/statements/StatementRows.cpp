// The row tables of the financial statements.
#include "fundamentals/core/statements/StatementRows.h"

namespace f10 {
namespace {

// Pre-2007 income items: a value pair (current, prior = current + 8) or a noted item (its note at
// current + 24). The value number is the item's offset.
TRowOffsets PreItem(const TStatementRow& row) {
    const auto at = static_cast<std::uint32_t>(row.Value);
    return {at, at + 8};
}
// A run of current-year Doubles at `current`, the prior-year run at `prior`, by value number.
template <std::uint32_t current, std::uint32_t prior>
TRowOffsets Run(const TStatementRow& row) {
    const auto n = static_cast<std::uint32_t>(row.Value);
    return {current + 8 * n, prior + 8 * n};
}

// --- Income statement ---------------------------------------------------------------------------

constexpr TStatementRow kIncomeOldGeneral[] = {
    {"一、主营业务收入", 16, kNoOffset, true},  // 0
    {"  减：主营业务成本", 32, kNoOffset, false},  // 1
    {"      主营业务税金及附加", 48, 72, false},  // 2
    {"二、主营业务利润", 5288, 5312, true},  // 3
    {"  加：其他业务利润", 6320, 6344, false},  // 4
    {"  减：营业费用", 7352, 7376, false},  // 5
    {"      管理费用", 8384, 8408, false},  // 6
    {"      财务费用", 9416, 9440, false},  // 7
    {"三、营业利润", 10448, 10472, true},  // 8
    {"  加：投资收益", 11480, 11504, false},  // 9
    {"      补贴收入", 12512, 12536, false},  // 10
    {"      营业外收入", 13544, 13568, false},  // 11
    {"  减：营业外支出", 14576, 14600, false},  // 12
    {"四、利润总额", 15608, 15632, true},  // 13
    {"  减：所得税", 16640, 16664, false},  // 14
    {"      少数股东损益", 17672, kNoOffset, false},  // 15
    {"  加：未确认的投资损失", 17688, kNoOffset, false},  // 16
    {"五、净利润", 17704, 17728, true},  // 17
    {"  加：年初未分配利润", 18736, kNoOffset, false},  // 18
    {"      其他转入", 18752, kNoOffset, false},  // 19
    {"六、可供分配的利润", 18800, kNoOffset, true},  // 20
    {"  减：提取法定盈余公积", 18816, kNoOffset, false},  // 21
    {"      提取法定公益金", 18832, kNoOffset, false},  // 22
    {"      提取职工奖励及福利基金", 18848, kNoOffset, false},  // 23
    {"七、可供投资者分配的利润", 18864, kNoOffset, true},  // 24
    {"  减：应付优先股股利", 18880, kNoOffset, false},  // 25
    {"      提取任意盈余公积", 18896, kNoOffset, false},  // 26
    {"      支付普通股股利", 18912, kNoOffset, false},  // 27
    {"      转作股本的普通股股利", 18928, kNoOffset, false},  // 28
    {"八、未分配利润", 18944, kNoOffset, true},  // 29
};
constexpr TStatementRow kIncomeOldFinancial[] = {
    {"一、主营业务收入", 16, kNoOffset, true},  // 0
    {"    其中：利息收入", 1080, kNoOffset, false},  // 1
    {"          金融企业往来收入", 1096, 1120, false},  // 2
    {"          手续费收入", 2128, 2152, false},  // 3
    {"          证券销售差价收入", 3160, 3184, false},  // 4
    {"          证券发行差价收入", 4192, kNoOffset, false},  // 5
    {"          租赁收益", 4208, kNoOffset, false},  // 6
    {"          汇兑收益", 4224, 4248, false},  // 7
    {"          房地产经营收入", 5256, kNoOffset, false},  // 8
    {"          其他营业收入", 5272, kNoOffset, false},  // 9
    {"二、主营业务支出", 18968, kNoOffset, true},  // 10
    {"    其中：利息支出", 18984, 19008, false},  // 11
    {"          金融企业往来支出", 20016, 20040, false},  // 12
    {"          手续费支出", 21048, 21072, false},  // 13
    {"          营业费用", 22080, kNoOffset, false},  // 14
    {"          汇兑损失", 22096, 22120, false},  // 15
    {"          房地产经营成本", 23128, kNoOffset, false},  // 16
    {"          房地产经营费用", 23144, kNoOffset, false},  // 17
    {"          自营证券跌价损失", 23160, kNoOffset, false},  // 18
    {"          其他营业支出", 23176, kNoOffset, false},  // 19
    {"三、主营业务税金及附加", 23192, kNoOffset, true},  // 20
    {"四、主营业务利润", 5288, 5312, true},  // 21
    {"    加：其他业务利润", 6320, 6344, false},  // 22
    {"    减：存货跌价损失", 7352, 7376, false},  // 23
    {"        管理费用", 8384, 8408, false},  // 24
    {"        财务费用", 9416, 9440, false},  // 25
    {"五、营业利润", 10448, 10472, true},  // 26
    {"    加：投资收益", 11480, 11504, false},  // 27
    {"        营业外收入", 13544, 13568, false},  // 28
    {"    减：营业外支出", 14576, 14600, false},  // 29
    {"六、利润总额", 15608, 15632, true},  // 30
    {"    减：所得税", 16640, 16664, false},  // 31
    {"        少数股东权益", 17672, kNoOffset, false},  // 32
    {"七、净利润", 17704, 17728, true},  // 33
    {"    加：年初未分配利润", 18736, kNoOffset, false},  // 34
    {"        盈余公积转入", 18768, kNoOffset, false},  // 35
    {"    外币未分配利润折算差", 18784, kNoOffset, false},  // 36
    {"八、可分配利润", 18800, kNoOffset, true},  // 37
    {"    减：提取法定盈余公积", 18816, kNoOffset, false},  // 38
    {"        提取法定公益金", 18832, kNoOffset, false},  // 39
    {"九、可供股东分配的利润", 18864, kNoOffset, true},  // 40
    {"    减：应付普通股股利", 18912, kNoOffset, false},  // 41
    {"        提取任意盈余公积金", 18896, kNoOffset, false},  // 42
    {"十、未分配利润", 18944, kNoOffset, true},  // 43
};
constexpr TStatementRow kIncomeNewGeneral[] = {
    {" 一、营业收入 ", 0, kNoOffset, true},  // 0
    {"  减：折扣与折让", 1, kNoOffset, false},  // 1
    {"      主营业务收入净额", 2, kNoOffset, false},  // 2
    {"  减：营业成本 ", 3, kNoOffset, false},  // 3
    {"      营业税金及附加 ", 4, kNoOffset, false},  // 4
    {"      销售费用", 5, kNoOffset, false},  // 5
    {"      营业费用", 6, kNoOffset, false},  // 6
    {"      管理费用", 7, kNoOffset, false},  // 7
    {"      财务费用", 8, kNoOffset, false},  // 8
    {"      勘探费用", 9, kNoOffset, false},  // 9
    {"      资产减值损失", 10, kNoOffset, false},  // 10
    {"  加：公允价值变动净收益（损失以“-”号填列）", 11, kNoOffset, false},  // 11
    {"      投资收益（损失以“-”号填列） ", 12, kNoOffset, false},  // 12
    {"  其中：对联营企业和合营企业的投资收益", 13, kNoOffset, false},  // 13
    {"  加：其他业务利润", 14, kNoOffset, false},  // 14
    {"二、营业利润", 15, kNoOffset, true},  // 15
    {"  加：投资收益", 16, kNoOffset, false},  // 16
    {"      补贴收入", 17, kNoOffset, false},  // 17
    {"      营业外收入", 18, kNoOffset, false},  // 18
    {"  减：营业外支出", 19, kNoOffset, false},  // 19
    {"  其中：非流动资产处置损失", 20, kNoOffset, false},  // 20
    {"      影响营业利润的其他科目", 21, kNoOffset, false},  // 21
    {"三、利润总额", 22, kNoOffset, true},  // 22
    {"  减：所得税", 23, kNoOffset, false},  // 23
    {"  减：少数股东损益", 24, kNoOffset, false},  // 24
    {"      影响利润总额的其他科目", 25, kNoOffset, false},  // 25
    {"四、净利润", 26, kNoOffset, true},  // 26
    {"  加：年初未分配利润", 27, kNoOffset, false},  // 27
    {"      其他转入", 28, kNoOffset, false},  // 28
    {"      （一）、归属于母公司所有者的净利润", 29, kNoOffset, false},  // 29
    {"       （二）、少数股东损益 ", 30, kNoOffset, false},  // 30
    {"      影响净利润的其他科目", 31, kNoOffset, false},  // 31
    {"五、每股收益： ", kNoValue, kNoOffset, true},  // 32
    {"      （一）基本每股收益", 32, kNoOffset, false, true},  // 33
    {"      （二）稀释每股收益", 33, kNoOffset, false, true},  // 34
    {"六、可分配利润", 34, kNoOffset, true},  // 35
    {"  减：提取法定盈余公积金", 35, kNoOffset, false},  // 36
    {"      提取法定公益金", 36, kNoOffset, false},  // 37
    {"七、可供股东分配的利润", 37, kNoOffset, true},  // 38
    {"  减：应付优先股股利", 38, kNoOffset, false},  // 39
    {"      提取任意公积", 39, kNoOffset, false},  // 40
    {"      应付普通股股利", 40, kNoOffset, false},  // 41
    {"      转做股本的普通股股利", 41, kNoOffset, false},  // 42
    {"八、未分配利润", 42, kNoOffset, true},  // 43
};
constexpr TStatementRow kIncomeNewFinancial[] = {
    {"一、营业收入", 0, kNoOffset, true},  // 0
    {"          利息净收入 ", 1, kNoOffset, false},  // 1
    {"          利息收入", 2, kNoOffset, false},  // 2
    {"          利息支出", 3, kNoOffset, false},  // 3
    {"          金融企业往来收入", 4, kNoOffset, false},  // 4
    {"          已赚保费", 5, kNoOffset, false},  // 5
    {"          保险业务收入", 6, kNoOffset, false},  // 6
    {"    其中：分保费收入", 7, kNoOffset, false},  // 7
    {"    减：分出保费", 8, kNoOffset, false},  // 8
    {"          提取未到期责任准备金", 9, kNoOffset, false},  // 9
    {"          手续费收入", 10, kNoOffset, false},  // 10
    {"          手续费及佣金净收入", 11, kNoOffset, false},  // 11
    {"          手续费及佣金收入", 12, kNoOffset, false},  // 12
    {"          手续费及佣金支出", 13, kNoOffset, false},  // 13
    {"    其中：代理买卖证券业务净收入", 14, kNoOffset, false},  // 14
    {"          证券承销业务净收入", 15, kNoOffset, false},  // 15
    {"          委托客户资产管理业务净收入", 16, kNoOffset, false},  // 16
    {"          中间业务收入", 17, kNoOffset, false},  // 17
    {"          自营证券差价收入", 18, kNoOffset, false},  // 18
    {"          受托投资管理收益", 19, kNoOffset, false},  // 19
    {"          证券发行收入", 20, kNoOffset, false},  // 20
    {"          买入返售证券收入", 21, kNoOffset, false},  // 21
    {"          证券销售差价收入", 22, kNoOffset, false},  // 22
    {"          证券发行差价收入", 23, kNoOffset, false},  // 23
    {"          投资收益", 24, kNoOffset, false},  // 24
    {"    其中：对联营企业和合营企业的投资收益", 25, kNoOffset, false},  // 25
    {"          公允价值变动收益", 26, kNoOffset, false},  // 26
    {"          租赁收益", 27, kNoOffset, false},  // 27
    {"          汇兑收益", 28, kNoOffset, false},  // 28
    {"          其他业务收入", 29, kNoOffset, false},  // 29
    {"二、营业支出", 30, kNoOffset, true},  // 30
    {"          金融企业往来支出", 31, kNoOffset, false},  // 31
    {"          手续费支出", 32, kNoOffset, false},  // 32
    {"          赔付总支出", 33, kNoOffset, false},  // 33
    {"     减：摊回赔付支出", 34, kNoOffset, false},  // 34
    {"          提取保险保障基金", 35, kNoOffset, false},  // 35
    {"          提取保险责任准备金", 36, kNoOffset, false},  // 36
    {"    减：摊回保险责任准备金", 37, kNoOffset, false},  // 37
    {"          分保费用", 38, kNoOffset, false},  // 38
    {"          退保金", 39, kNoOffset, false},  // 39
    {"          保单红利支出", 40, kNoOffset, false},  // 40
    {"          营业费用", 41, kNoOffset, false},  // 41
    {"          营业税金及附加（其他业务成本后）", 42, kNoOffset, false},  // 42
    {"          业务及管理费", 43, kNoOffset, false},  // 43
    {"    减：摊回分保费用", 44, kNoOffset, false},  // 44
    {"          折旧费", 45, kNoOffset, false},  // 45
    {"          销售费用", 46, kNoOffset, false},  // 46
    {"          财务费用", 47, kNoOffset, false},  // 47
    {"          自营证券跌价损失", 48, kNoOffset, false},  // 48
    {"          卖出回购证券支出", 49, kNoOffset, false},  // 49
    {"          房地产经营成本", 50, kNoOffset, false},  // 50
    {"          汇兑损失", 51, kNoOffset, false},  // 51
    {"          资产减值损失", 52, kNoOffset, false},  // 52
    {"          其他业务成本", 53, kNoOffset, false},  // 53
    {"          黄金买卖净收益", 54, kNoOffset, false},  // 54
    {"三、营业利润", 55, kNoOffset, true},  // 55
    {"          补贴收入", 56, kNoOffset, false},  // 56
    {"    加：营业外收入", 57, kNoOffset, false},  // 57
    {"          其它业务利润", 58, kNoOffset, false},  // 58
    {"    减：营业外支出", 59, kNoOffset, false},  // 59
    {"          计提资产损失准备前利润总额", 60, kNoOffset, false},  // 60
    {"          资产损失准备", 61, kNoOffset, false},  // 61
    {"          影响利润总额的其他科目", 62, kNoOffset, false},  // 62
    {"四、利润总额", 63, kNoOffset, true},  // 63
    {"    减：所得税费用", 64, kNoOffset, false},  // 64
    {"          影响净利润的其他科目", 65, kNoOffset, false},  // 65
    {"五、净利润", 66, kNoOffset, true},  // 66
    {"          归属于母公司所有者的净利润", 67, kNoOffset, false},  // 67
    {"          少数股东损益", 68, kNoOffset, false},  // 68
    {"          年初未分配利润", 69, kNoOffset, false},  // 69
    {"          盈余公积转入", 70, kNoOffset, false},  // 70
    {"          风险准备金转入", 71, kNoOffset, false},  // 71
    {"          以前年度损益调整", 72, kNoOffset, false},  // 72
    {"          外币未分配利润折算差额", 73, kNoOffset, false},  // 73
    {"          可供分配的利润", 74, kNoOffset, false},  // 74
    {"          提取法定盈余公积金", 75, kNoOffset, false},  // 75
    {"          提取法定公益金", 76, kNoOffset, false},  // 76
    {"          提取风险准备", 77, kNoOffset, false},  // 77
    {"          可供股东分配利润", 78, kNoOffset, false},  // 78
    {"          应付优先股股利", 79, kNoOffset, false},  // 79
    {"          提取任意盈余公积金", 80, kNoOffset, false},  // 80
    {"          应付普通股股利", 81, kNoOffset, false},  // 81
    {"          转作股本的普通股股利", 82, kNoOffset, false},  // 82
    {"          未分配利润", 83, kNoOffset, false},  // 83
    {"六、每股收益：", 84, kNoOffset, true, true},  // 84
    {"          （一）基本每股收益", 85, kNoOffset, false, true},  // 85
    {"          （二）稀释每股收益", 86, kNoOffset, false, true},  // 86
};

const TStatementLayout kIncome[kLayoutSlots] = {
    {"TLInfoFJR", TGeneration::Pre2007, kIncomeOldGeneral, {}, &PreItem},
    {"TLInfoJR", TGeneration::Pre2007, kIncomeOldFinancial, {}, &PreItem},
    {"lstFJRNewRpt", TGeneration::From2007, kIncomeNewGeneral, {}, &Run<16, 1056>},
    {"lstJRNewRpt", TGeneration::From2007, kIncomeNewFinancial, {}, &Run<360, 1400>},
};

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void AddEntries(std::span<const TStatementRow> rows, std::vector<TContentEntry>& tree) {
    for (const TStatementRow& row : rows) {
        const std::string text = Trimmed(row.Label);
        if (text.empty()) continue;
        if (row.Label.front() != ' ' || tree.empty())
            tree.push_back({text, {}});
        else
            tree.back().Children.push_back(text);
    }
}

}  // namespace

const TStatementLayout& StatementLayout(TStatement statement, TLayoutSlot slot) {
    // The balance sheet's and the cash flow's tables are not written yet: their layouts have no rows.
    static const TStatementLayout kNone[kLayoutSlots] = {
        {"TLInfoFJR", TGeneration::Pre2007, {}, {}, &PreItem},
        {"TLInfoJR", TGeneration::Pre2007, {}, {}, &PreItem},
        {"lstFJRNewRpt", TGeneration::From2007, {}, {}, &PreItem},
        {"lstJRNewRpt", TGeneration::From2007, {}, {}, &PreItem},
    };
    const int index = static_cast<int>(slot);
    return statement == TStatement::Income ? kIncome[index] : kNone[index];
}

std::vector<TContentEntry> ContentTree(const TStatementLayout& layout) {
    std::vector<TContentEntry> tree;
    AddEntries(layout.Rows, tree);
    AddEntries(layout.RightRows, tree);
    return tree;
}

}  // namespace f10
