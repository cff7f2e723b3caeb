// The row tables of the financial statements.
#include "fundamentals/core/statements/StatementRows.h"

namespace f10 {
namespace {

// Pre-2007 income items: a value pair (current, prior = current + 8) or a noted item (its note at
// current + 24). The value number is the item's offset.
TRowOffsets PreItem(const TStatementRow& row) {
    // The value number is already a byte offset and is taken as it stands. A plain pair fills 16
    // bytes: the income at 16 gives {16, 24}, and the cost follows at 32. A noted item is longer:
    // the taxes at 48 give {48, 56} with the note at 72, and the next item starts 1032 bytes on,
    // at 1080. Only the two pre-2007 income lists use this rule, and each of their rows has a
    // value. The function does not test for kNoValue, which matters if a heading without a value
    // is ever added to them.
    const auto at = static_cast<std::uint32_t>(row.Value);
    return {at, at + 8};
}
// A run of current-year Doubles at `current`, the prior-year run at `prior`, by value number.
template <std::uint32_t current, std::uint32_t prior>
TRowOffsets Run(const TStatementRow& row) {
    // Here the value number counts Doubles and not bytes, hence the factor 8. Net profit is number
    // 26 of the general list, so Run<16, 1056> gives 16 + 208 = 224 and 1056 + 208 = 1264. Total
    // profit is number 63 of the financial list, so Run<360, 1400> gives 864 and 1904. The four
    // runs lie end to end: 43 general Doubles fill 16 to 360, 87 financial ones 360 to 1056, and
    // the prior year repeats both blocks from 1056 and 1400. A number added to either list would
    // therefore move the bases that follow it.
    const auto n = static_cast<std::uint32_t>(row.Value);
    return {current + 8 * n, prior + 8 * n};
}

// A Double of the period only, at the value number itself (balance sheet, pre-2007 cash flow).
TRowOffsets Item(const TStatementRow& row) { return {static_cast<std::uint32_t>(row.Value), kNoOffset}; }
// A Double at the value number itself and its prior-year twin `shift` bytes behind it.
template <std::uint32_t shift>
TRowOffsets ItemAndPrior(const TStatementRow& row) {
    // The shift is the length of one whole year in the record, not of one list. The two cash-flow
    // lists from 2007 on name 59 and 238 values, together 297 Doubles or 2376 bytes. The first
    // value at 16 thus has its twin at 2392, right behind the last current value at 2384, and the
    // twin of that last one is at 4760. Because both lists share the shift, a value added to one
    // of them changes it for the other as well. A heading with kNoValue is not tested for here.
    const auto at = static_cast<std::uint32_t>(row.Value);
    return {at, at + shift};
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
// This list reads the same pre-2007 record as the general one. Items common to both keep their
// offsets, such as the main profit at 5288 and the net profit at 17704, while 1080 to 5272 and
// 18968 to 23192 appear only here. One place can carry another label: 7352 is the operating
// expense in the general list and the loss on stock prices in this one. Rows follow the printed
// order and not the record, so 18912 stands before 18896 near the end. Each note offset is its
// value plus 24, for example 1096 and 1120.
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
// Value numbers run from 0 to 42 over 44 rows, because the per-share heading in row 32 has none.
// Up to row 31 the number equals the row; after the heading it is one less, so basic earnings per
// share in row 33 have number 32 and lie at 16 + 256 = 272, with the prior year at 1312. Taking
// the row position for the number would shift every figure below the heading by one. The two
// per-share rows set the additional last member, which the other rows leave at its default. The
// first label starts with a blank and still becomes a heading in the content tree.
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
// The value number equals the row position throughout, 0 to 86. The per-share heading in row 84
// has a number of its own, unlike the one in the general list, and it sets the additional last
// member just as the two rows below it do. So the list needs no correction after that heading: row
// 86 lies at 360 + 688 = 1048, the last Double before the prior-year block, and its twin at 2088.
// Only six labels start without a blank, and these form the headings of the content tree; lines
// such as the interest income hang below the first one.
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

// The position in this array is the slot that StatementLayout indexes with: first the general and
// the financial list before 2007, then the same pair from 2007 on. A changed order would show a
// report under foreign labels and read it at foreign offsets. The row list and the offset rule
// belong together, since PreItem takes the numbers as bytes and Run takes them as counts; number
// 26 means offset 224 under Run<16, 1056> but byte 26 under PreItem. The right half is empty
// because an income statement has one column of rows, which ContentTree then passes over.
const TStatementLayout kIncome[kLayoutSlots] = {
    {"TLInfoFJR", TGeneration::Pre2007, kIncomeOldGeneral, {}, &PreItem},
    {"TLInfoJR", TGeneration::Pre2007, kIncomeOldFinancial, {}, &PreItem},
    {"lstFJRNewRpt", TGeneration::From2007, kIncomeNewGeneral, {}, &Run<16, 1056>},
    {"lstJRNewRpt", TGeneration::From2007, kIncomeNewFinancial, {}, &Run<360, 1400>},
};

// --- Balance sheet ------------------------------------------------------------------------------
// Two halves per row: assets on the left, liabilities and equity on the right. Value numbers are
// record offsets; a pre-2007 note lies 8 bytes behind its value, except the heading "长期负债",
// whose note (62400) belongs to the unshown value before it.

constexpr TStatementRow kBalanceOldGeneralLeft[] = {
    {"流动资产", kNoValue, kNoOffset, true},  // 0
    {"  货币资金", 6232, 6240, false},  // 1
    {"  短期投资", 7248, 7256, false},  // 2
    {"  短期投资净额", 8264, kNoOffset, false},  // 3
    {"  应收票据", 8272, 8280, false},  // 4
    {"  应收股利", 9288, 9296, false},  // 5
    {"  应收利息", 10304, 10312, false},  // 6
    {"  应收账款", 11320, 11328, false},  // 7
    {"  坏账准备", 24600, 24608, false},  // 8
    {"  其他应收款", 12336, 12344, false},  // 9
    {"  预付账款", 13352, 13360, false},  // 10
    {"  应收补贴款", 14368, 14376, false},  // 11
    {"  存货", 15384, 15392, false},  // 12
    {"  待摊费用", 16400, 16408, false},  // 13
    {"  待处理流动资产净损失", 17416, 17424, false},  // 14
    {"  一年内到期的长期债权投资", 18432, kNoOffset, false},  // 15
    {"  其他流动资产", 18440, kNoOffset, false},  // 16
    {" 流动资产合计", 18448, kNoOffset, true},  // 17
    {"长期投资", kNoValue, kNoOffset, true},  // 18
    {"  长期股权投资", 24, kNoOffset, false},  // 19
    {"  长期债权投资", 32, kNoOffset, false},  // 20
    {"  长期投资合计", 40, 48, false},  // 21
    {"  长期投资减值准备", 1056, kNoOffset, false},  // 22
    {" 长期投资净额", 1064, kNoOffset, true},  // 23
    {"固定资产", kNoValue, kNoOffset, true},  // 24
    {"  固定资产原价", 1088, kNoOffset, false},  // 25
    {"    减：累计折旧", 1096, kNoOffset, false},  // 26
    {"  固定资产净值", 1104, kNoOffset, false},  // 27
    {"    减：固定资产减值准备", 1112, kNoOffset, false},  // 28
    {"  固定资产净额", 1120, 1128, false},  // 29
    {"  工程物资", 2136, 2144, false},  // 30
    {"  在建工程", 3152, 3160, false},  // 31
    {"  固定资产清理", 4168, 4176, false},  // 32
    {"  待处理固定资产净损失", 5184, 5192, false},  // 33
    {" 固定资产合计", 6200, kNoOffset, true},  // 34
    {"无形资产及其他资产", kNoValue, kNoOffset, true},  // 35
    {"  无形资产", 37880, 37888, false},  // 36
    {"  长期待摊费用", 39912, kNoOffset, false},  // 37
    {"  其他长期资产", 39920, 39928, false},  // 38
    {" 无形资产及其他资产合计", 40936, kNoOffset, true},  // 39
    {"递延税项", kNoValue, kNoOffset, true},  // 40
    {"  递延税项借项", 40952, 40960, true},  // 41
    {"资产总计", 44000, kNoOffset, true},  // 42
};
// The half has 43 rows like its left partner, so that both grand totals, 44000 and 72688, stand in
// row 42. The blank rows 3, 13, 17, 21 and 30 hold it to that length and spread the sections;
// removing one would lift all rows below it against the assets. The offsets continue where the
// left half stops, from 44016 on. The note at 62400 in row 19 ends where the long-term loans
// begin, at 63408, which is the 1008 bytes that other notes of this record also take. In the
// content tree the blank rows leave no entry.
constexpr TStatementRow kBalanceOldGeneralRight[] = {
    {"流动负债", kNoValue, kNoOffset, true},  // 0
    {"  短期借款", 44016, 44024, false},  // 1
    {"  应付票据", 45032, 45040, false},  // 2
    {"", kNoValue, kNoOffset, false},  // 3
    {"  应付账款", 46048, 46056, false},  // 4
    {"  预收账款", 47064, 47072, false},  // 5
    {"  应付工资", 48080, 48088, false},  // 6
    {"  应付福利费", 49096, 49104, false},  // 7
    {"  应付股利", 50112, kNoOffset, false},  // 8
    {"  应交税金", 50120, 50128, false},  // 9
    {"  其他应交款", 51136, 51144, false},  // 10
    {"  其他应付款", 52152, 52160, false},  // 11
    {"  预提费用", 53168, 53176, false},  // 12
    {"", kNoValue, kNoOffset, false},  // 13
    {"  预计负债", 54184, kNoOffset, false},  // 14
    {"  一年内到期的长期负债", 54192, 54200, false},  // 15
    {"  其他流动负债合计", 55208, 55216, false},  // 16
    {"", kNoValue, kNoOffset, false},  // 17
    {" 流动负债合计", 56224, kNoOffset, true},  // 18
    {"长期负债", kNoValue, 62400, true},  // 19
    {"  长期借款", 63408, 63416, false},  // 20
    {"", kNoValue, kNoOffset, false},  // 21
    {"  应付债券", 64424, 64432, false},  // 22
    {"  长期应付款", 65440, 65448, false},  // 23
    {"  专项应付款", 66456, kNoOffset, false},  // 24
    {"  其他长期负债", 66464, 66472, false},  // 25
    {" 长期负债合计", 67480, kNoOffset, true},  // 26
    {"递延税项", kNoValue, kNoOffset, true},  // 27
    {"  递延税项贷项", 67496, kNoOffset, false},  // 28
    {"负债合计", 69568, kNoOffset, true},  // 29
    {"", kNoValue, kNoOffset, false},  // 30
    {"少数股东权益", 69576, kNoOffset, true},  // 31
    {"股东权益", kNoValue, kNoOffset, true},  // 32
    {"  股本", 69592, kNoOffset, false},  // 33
    {"    减：已归还投资", 69600, kNoOffset, false},  // 34
    {"  股本净额", 69608, kNoOffset, false},  // 35
    {"  资本公积", 69616, 69624, false},  // 36
    {"  盈余公积", 70632, 70640, false},  // 37
    {"    其中：法定公益金", 71648, kNoOffset, false},  // 38
    {"  未分配利润", 71656, 71664, false},  // 39
    {"  外币报表折算差额", 72672, kNoOffset, false},  // 40
    {" 所有者权益", 72680, kNoOffset, true},  // 41
    {"负债和股东权益合计", 72688, kNoOffset, true},  // 42
};
// The financial list draws on the same record as the general one, so shared items repeat its
// offsets: cash at 6232, stock at 15384, total assets at 44000. The items of banks and brokers
// fill 18456 to 37864 and a few places beyond. The printed order jumps about in the record: row 1
// reads 6232, row 2 reads 18456, row 13 goes back to 12336 and row 48 to 24. Rows must therefore
// not be renumbered by position. Where an item has a note, it begins 8 bytes on, and the next item
// 1016 bytes after the value, as with 41968, 41976 and 42984.
constexpr TStatementRow kBalanceOldFinancialLeft[] = {
    {"流动资产", kNoValue, kNoOffset, true},  // 0
    {"  货币资金", 6232, 6240, false},  // 1
    {"  贵金属", 18456, kNoOffset, false},  // 2
    {"  存放中央银行存款", 18464, 18472, false},  // 3
    {"  存放同业款项", 19480, 19488, false},  // 4
    {"  存放联行款项", 20496, kNoOffset, false},  // 5
    {"  拆放同业", 20504, 20512, false},  // 6
    {"  拆放金融性公司", 21520, 21528, false},  // 7
    {"  短期贷款", 22536, 22544, false},  // 8
    {"  抵押贷款", 23552, kNoOffset, false},  // 9
    {"  应收进出口押汇", 23560, 23568, false},  // 10
    {"  应收账款原值", 24576, kNoOffset, false},  // 11
    {"  应收账款净值", 24584, kNoOffset, false},  // 12
    {"  其他应收款", 12336, 12344, false},  // 13
    {"  其他应收款净值", 24592, kNoOffset, false},  // 14
    {"  减：坏账准备", 24600, 24608, false},  // 15
    {"  应收款项净额", 25616, kNoOffset, false},  // 16
    {"  预付账款", 13352, 13360, false},  // 17
    {"  贴现", 25624, 25632, false},  // 18
    {"  短期投资", 7248, 7256, false},  // 19
    {"  短期投资跌价准备", 26640, kNoOffset, false},  // 20
    {"  短期投资净额", 8264, kNoOffset, false},  // 21
    {"  应收利息", 10304, 10312, false},  // 22
    {"  委托贷款及委托投资", 26648, 26656, false},  // 23
    {"  自营证券", 27664, 27672, false},  // 24
    {"  减：自营证券跌价准备", 28680, 28688, false},  // 25
    {"  拆出资金", 29696, 29704, false},  // 26
    {"  代理证券", 30712, 30720, false},  // 27
    {"  买入返售证券", 31728, 31736, false},  // 28
    {"  存货", 15384, 15392, false},  // 29
    {"  减：存货跌价准备", 32744, kNoOffset, false},  // 30
    {"  存货净额", 32752, kNoOffset, false},  // 31
    {"  待摊费用", 16400, 16408, false},  // 32
    {"  待处理流动资产净损失", 17416, 17424, false},  // 33
    {"  一年内到期的长期债权投资", 18432, kNoOffset, false},  // 34
    {"  其它流动资产", 18440, kNoOffset, false},  // 35
    {" 流动资产合计", 18448, kNoOffset, true},  // 36
    {"长期资产", kNoValue, kNoOffset, true},  // 37
    {"  中长期贷款", 32760, 32768, false},  // 38
    {"  逾期贷款", 33776, 33784, false},  // 39
    {"  减：贷款呆账准备金", 34792, 34800, false},  // 40
    {"  应收租赁款", 35808, 35816, false},  // 41
    {"  应收转租赁款", 36824, kNoOffset, false},  // 42
    {"  租赁资产", 36832, 36840, false},  // 43
    {"  减：待转租赁资产", 37848, kNoOffset, false},  // 44
    {"  其他长期资产", 37856, kNoOffset, false},  // 45
    {" 长期资产合计", 37864, kNoOffset, true},  // 46
    {"长期投资", kNoValue, kNoOffset, true},  // 47
    {"  长期股权投资", 24, kNoOffset, false},  // 48
    {"  长期债权投资", 32, kNoOffset, false},  // 49
    {"  其他长期投资", 1072, kNoOffset, false},  // 50
    {"  长期投资合计", 40, 48, false},  // 51
    {"  减：长期投资减值准备", 1056, kNoOffset, false},  // 52
    {" 长期投资净额", 1064, kNoOffset, true},  // 53
    {"固定资产", kNoValue, kNoOffset, true},  // 54
    {"  固定资产原价", 1088, kNoOffset, false},  // 55
    {"  减：累计折旧", 1096, kNoOffset, false},  // 56
    {"  固定资产净值", 1104, kNoOffset, false},  // 57
    {"  减：固定资产减值准备", 1112, kNoOffset, false},  // 58
    {"  固定资产净额", 1120, 1128, false},  // 59
    {"  固定资产清理", 4168, 4176, false},  // 60
    {"  在建工程", 3152, 3160, false},  // 61
    {"  在建工程减值准备", 6208, kNoOffset, false},  // 62
    {"  在建工程净额", 6216, kNoOffset, false},  // 63
    {" 固定资产合计", 6200, kNoOffset, true},  // 64
    {"无形资产及其他资产", kNoValue, kNoOffset, true},  // 65
    {"  无形资产", 37880, 37888, false},  // 66
    {"  递延资产", 41968, 41976, false},  // 67
    {"  交易席位费", 42984, 42992, false},  // 68
    {"  开办费", 38896, 38904, false},  // 69
    {"  长期待摊费用", 39912, kNoOffset, false},  // 70
    {" 无形资产及其他资产合计", 40936, kNoOffset, true},  // 71
    {"资产总计", 44000, kNoOffset, true},  // 72
};
// Twenty-two blank rows stretch this half to the 73 rows of the assets. They do more than fill the
// end: the seven blanks in rows 28 to 34 and the next sections put the long-term liabilities total
// in row 46, opposite the long-term assets total, and rows 64 to 71 bring the grand total down to
// row 72. A row added above needs a blank taken out below it. Items shared with the general list
// keep their offsets, for instance accounts payable at 46048, while 56232 to 62384 and 67504 to
// 69560 are read only here. The heading in row 35 again has a note but no value.
constexpr TStatementRow kBalanceOldFinancialRight[] = {
    {"流动负债", kNoValue, kNoOffset, true},  // 0
    {"  短期存款", 56232, 56240, false},  // 1
    {"  短期储蓄存款", 57248, kNoOffset, false},  // 2
    {"  财政性存款", 57256, kNoOffset, false},  // 3
    {"  向中央银行借款", 57264, kNoOffset, false},  // 4
    {"  同业存放款项", 57272, kNoOffset, false},  // 5
    {"  联行存放款项", 57280, kNoOffset, false},  // 6
    {"  同业拆入", 57288, 57296, false},  // 7
    {"  金融性公司拆入", 58304, 58312, false},  // 8
    {"  应解汇款", 59320, kNoOffset, false},  // 9
    {"  汇出汇款", 59328, kNoOffset, false},  // 10
    {"  委托存款", 59336, 59344, false},  // 11
    {"  应付代理证券款", 60352, 60360, false},  // 12
    {"  卖出回购证券款", 61368, 61376, false},  // 13
    {"  应付账款", 46048, 46056, false},  // 14
    {"  预收账款", 47064, 47072, false},  // 15
    {"  其他应付款", 52152, 52160, false},  // 16
    {"  应付工资", 48080, 48088, false},  // 17
    {"  应付福利费", 49096, 49104, false},  // 18
    {"  应付股利", 50112, kNoOffset, false},  // 19
    {"  应交税金", 50120, 50128, false},  // 20
    {"  其他应交款", 51136, 51144, false},  // 21
    {"  预提费用", 53168, 53176, false},  // 22
    {"  发行短期债券", 62384, kNoOffset, false},  // 23
    {"  一年内到期的长期负债", 54192, 54200, false},  // 24
    {"  其他流动负债", 55208, 55216, false},  // 25
    {"  预计负债", 54184, kNoOffset, false},  // 26
    {" 流动负债合计", 56224, kNoOffset, true},  // 27
    {"", kNoValue, kNoOffset, false},  // 28
    {"", kNoValue, kNoOffset, false},  // 29
    {"", kNoValue, kNoOffset, false},  // 30
    {"", kNoValue, kNoOffset, false},  // 31
    {"", kNoValue, kNoOffset, false},  // 32
    {"", kNoValue, kNoOffset, false},  // 33
    {"", kNoValue, kNoOffset, false},  // 34
    {"长期负债", kNoValue, 62400, true},  // 35
    {"  长期存款", 67504, 67512, false},  // 36
    {"  长期储蓄存款", 68520, kNoOffset, false},  // 37
    {"  保证金", 68528, kNoOffset, false},  // 38
    {"  应付转租赁租金", 68536, kNoOffset, false},  // 39
    {"  发行长期债券", 68544, 68552, false},  // 40
    {"  长期借款", 63408, 63416, false},  // 41
    {"  应付债券", 64424, 64432, false},  // 42
    {"  长期应付款", 65440, 65448, false},  // 43
    {"  住房周转金", 69560, kNoOffset, false},  // 44
    {"  其他长期负债", 66464, 66472, false},  // 45
    {" 长期负债合计", 67480, kNoOffset, true},  // 46
    {"", kNoValue, kNoOffset, false},  // 47
    {"", kNoValue, kNoOffset, false},  // 48
    {"", kNoValue, kNoOffset, false},  // 49
    {"", kNoValue, kNoOffset, false},  // 50
    {"负债合计", 69568, kNoOffset, true},  // 51
    {"", kNoValue, kNoOffset, false},  // 52
    {"", kNoValue, kNoOffset, false},  // 53
    {"少数股东权益", 69576, kNoOffset, true},  // 54
    {"", kNoValue, kNoOffset, false},  // 55
    {"股东权益", kNoValue, kNoOffset, true},  // 56
    {"  股本", 69592, kNoOffset, false},  // 57
    {"  资本公积金", 69616, 69624, false},  // 58
    {"  盈余公积金", 70632, 70640, false},  // 59
    {"  其中：公益金", 71648, kNoOffset, false},  // 60
    {"  未分配利润", 71656, 71664, false},  // 61
    {"  外币报表折算差额", 72672, kNoOffset, false},  // 62
    {" 股东权益合计", 72680, kNoOffset, true},  // 63
    {"", kNoValue, kNoOffset, false},  // 64
    {"", kNoValue, kNoOffset, false},  // 65
    {"", kNoValue, kNoOffset, false},  // 66
    {"", kNoValue, kNoOffset, false},  // 67
    {"", kNoValue, kNoOffset, false},  // 68
    {"", kNoValue, kNoOffset, false},  // 69
    {"", kNoValue, kNoOffset, false},  // 70
    {"", kNoValue, kNoOffset, false},  // 71
    {"负债及股东权益合计", 72688, kNoOffset, true},  // 72
};
// From 2007 on the record has no notes, so values lie 8 bytes apart without gaps. Forty-four
// values run from 16 to 360 in the order of the rows; the headings in rows 0 and 20 and the blanks
// in rows 45 and 46 take no place in the record. Total current assets in row 19 are the nineteenth
// value, hence 16 + 18 * 8 = 160. The two blanks near the end bring total assets to row 47, level
// with the total of the right half. Several bold subtotals are indented, and the content tree
// keeps them as children, since it looks at the indent and not at the bold mark.
constexpr TStatementRow kBalanceNewGeneralLeft[] = {
    {"流动资产", kNoValue, kNoOffset, true},  // 0
    {"  货币资金", 16, kNoOffset, false},  // 1
    {"  交易性金融资产", 24, kNoOffset, false},  // 2
    {"  应收票据", 32, kNoOffset, false},  // 3
    {"  应收账款净额", 40, kNoOffset, false},  // 4
    {"  预付帐款", 48, kNoOffset, false},  // 5
    {"  应收利息", 56, kNoOffset, false},  // 6
    {"  应收股利", 64, kNoOffset, false},  // 7
    {"  其他应收款", 72, kNoOffset, false},  // 8
    {"  应收帐款", 80, kNoOffset, false},  // 9
    {"  坏帐准备", 88, kNoOffset, false},  // 10
    {"  短期投资", 96, kNoOffset, false},  // 11
    {"  存货", 104, kNoOffset, false},  // 12
    {"  准备存货变动损失准备", 112, kNoOffset, false},  // 13
    {"  存货净额", 120, kNoOffset, false},  // 14
    {"  待摊费用", 128, kNoOffset, false},  // 15
    {"  待转其他业务支出", 136, kNoOffset, false},  // 16
    {"  一年内到期的非流动资产", 144, kNoOffset, false},  // 17
    {"  其他流动资产", 152, kNoOffset, false},  // 18
    {"  流动资产合计", 160, kNoOffset, true},  // 19
    {"非流动资产", kNoValue, kNoOffset, true},  // 20
    {"  可供出售金融资产", 168, kNoOffset, false},  // 21
    {"  持有至到期投资 ", 176, kNoOffset, false},  // 22
    {"  长期股权投资", 184, kNoOffset, false},  // 23
    {"  投资性房地产", 192, kNoOffset, false},  // 24
    {"  固定资产", 200, kNoOffset, false},  // 25
    {"  工程物资", 208, kNoOffset, false},  // 26
    {"  在建工程", 216, kNoOffset, false},  // 27
    {"  固定资产清理", 224, kNoOffset, false},  // 28
    {"  生产性生物资产", 232, kNoOffset, false},  // 29
    {"  油气资产", 240, kNoOffset, false},  // 30
    {"  待处理固定资产净损失", 248, kNoOffset, false},  // 31
    {"  固定资产合计", 256, kNoOffset, true},  // 32
    {"  无形资产", 264, kNoOffset, false},  // 33
    {"  开发支出", 272, kNoOffset, false},  // 34
    {"  商誉", 280, kNoOffset, false},  // 35
    {"  开办费", 288, kNoOffset, false},  // 36
    {"  递延资产", 296, kNoOffset, false},  // 37
    {"  长期待摊费用", 304, kNoOffset, false},  // 38
    {"  其它长期资产", 312, kNoOffset, false},  // 39
    {"  无形资产及其他资产合计", 320, kNoOffset, true},  // 40
    {"  递延所得税资产", 328, kNoOffset, false},  // 41
    {"  其他非流动资产", 336, kNoOffset, false},  // 42
    {"  影响非流动资产其他科目", 344, kNoOffset, false},  // 43
    {"  非流动资产合计", 352, kNoOffset, true},  // 44
    {"", kNoValue, kNoOffset, false},  // 45
    {"", kNoValue, kNoOffset, false},  // 46
    {"资产总计", 360, kNoOffset, true},  // 47
};
// This half carries on directly after the assets: 43 values from 368 to 704, again 8 bytes apart.
// With its five headings it comes to 48 rows and so needs no blank ones to match the left half.
// Rows 19 and 20 are two headings in a row, so in the content tree the first has no children and
// the loans and bonds hang on the second. Long-term borrowings in row 21 follow those headings yet
// lie at 512, only 8 bytes after the current total at 504, because a heading uses up no offset.
constexpr TStatementRow kBalanceNewGeneralRight[] = {
    {"流动负债", kNoValue, kNoOffset, true},  // 0
    {"  短期借款", 368, kNoOffset, false},  // 1
    {"  交易性金融负债", 376, kNoOffset, false},  // 2
    {"  应付票据 ", 384, kNoOffset, false},  // 3
    {"  应付帐款", 392, kNoOffset, false},  // 4
    {"  预收帐款", 400, kNoOffset, false},  // 5
    {"  应付职工薪酬", 408, kNoOffset, false},  // 6
    {"  应付福利费", 416, kNoOffset, false},  // 7
    {"  应付股利", 424, kNoOffset, false},  // 8
    {"  应付利息", 432, kNoOffset, false},  // 9
    {"  应交税费", 440, kNoOffset, false},  // 10
    {"  其他应交款", 448, kNoOffset, false},  // 11
    {"  其他应付款", 456, kNoOffset, false},  // 12
    {"  预提费用", 464, kNoOffset, false},  // 13
    {"  一年内到期的长期负债", 472, kNoOffset, false},  // 14
    {"  其它流动负债", 480, kNoOffset, false},  // 15
    {"  职工奖励及福利基金", 488, kNoOffset, false},  // 16
    {"  一年内到期的非流动负债", 496, kNoOffset, false},  // 17
    {"  流动负债合计", 504, kNoOffset, true},  // 18
    {"非流动负债", kNoValue, kNoOffset, true},  // 19
    {"长期负债", kNoValue, kNoOffset, true},  // 20
    {"  长期借款", 512, kNoOffset, false},  // 21
    {"  应付债券", 520, kNoOffset, false},  // 22
    {"  长期应付款", 528, kNoOffset, false},  // 23
    {"  专项应付款", 536, kNoOffset, false},  // 24
    {"  预计负债", 544, kNoOffset, false},  // 25
    {"  长期负债合计", 552, kNoOffset, true},  // 26
    {"递延税项", kNoValue, kNoOffset, true},  // 27
    {"  递延所得税负债", 560, kNoOffset, false},  // 28
    {"  其他非流动负债", 568, kNoOffset, false},  // 29
    {"  影响流动负债其他科目", 576, kNoOffset, false},  // 30
    {"  非流动负债合计", 584, kNoOffset, true},  // 31
    {"  负债合计", 592, kNoOffset, true},  // 32
    {"所有者权益（或股东权益）", kNoValue, kNoOffset, true},  // 33
    {"  实收资本（或股本）", 600, kNoOffset, false},  // 34
    {"  减：已归还投资", 608, kNoOffset, false},  // 35
    {"  股本净额", 616, kNoOffset, false},  // 36
    {"  资本公积", 624, kNoOffset, false},  // 37
    {"  库存股", 632, kNoOffset, false},  // 38
    {"  盈余公积", 640, kNoOffset, false},  // 39
    {"  其中：法定公益金", 648, kNoOffset, false},  // 40
    {"  未确认的投资损失", 656, kNoOffset, false},  // 41
    {"  未分配利润", 664, kNoOffset, false},  // 42
    {"  其中：现金股利", 672, kNoOffset, false},  // 43
    {"  少数股东权益", 680, kNoOffset, false},  // 44
    {"  影响所有者权益其他科目", 688, kNoOffset, false},  // 45
    {"  所有者权益（或股东权益）合计", 696, kNoOffset, true},  // 46
    {"负债和所有者权益（或股东权益）总计", 704, kNoOffset, true},  // 47
};
// All 139 rows but the first carry a value, so row r lies at 712 + 8 * (r - 1): total current
// assets in row 80 at 1344, total assets in row 138 at 1808. The block starts right behind the
// last value of the general list, 704; the record has separate places for the two kinds of
// company, unlike the pre-2007 one, where shared items have one offset. Cash is thus read at 16 in
// the general list and at 736 here. Only the first and the last label start without a blank, so
// the content tree has two entries for this half, with all the other rows under the first.
constexpr TStatementRow kBalanceNewFinancialLeft[] = {
    {"资产", kNoValue, kNoOffset, true},  // 0
    {"  现金及存放中央银行款项", 712, kNoOffset, false},  // 1
    {"  存放同业款项", 720, kNoOffset, false},  // 2
    {"  现金及存放同业款项", 728, kNoOffset, false},  // 3
    {"  货币资金", 736, kNoOffset, false},  // 4
    {"  其中：客户资金存款", 744, kNoOffset, false},  // 5
    {"  现金及银行存款", 752, kNoOffset, false},  // 6
    {"  现金", 760, kNoOffset, false},  // 7
    {"  银行存款", 768, kNoOffset, false},  // 8
    {"  经济业务客户资金存款", 776, kNoOffset, false},  // 9
    {"  受托管理客户资金存款", 784, kNoOffset, false},  // 10
    {"  保户质押贷款", 792, kNoOffset, false},  // 11
    {"  清算备付金", 800, kNoOffset, false},  // 12
    {"  经济业务客户备付金", 808, kNoOffset, false},  // 13
    {"  受托管理客户备付金", 816, kNoOffset, false},  // 14
    {"  交易保证金", 824, kNoOffset, false},  // 15
    {"  贵金属", 832, kNoOffset, false},  // 16
    {"  拆出资金", 840, kNoOffset, false},  // 17
    {"  交易性金融资产", 848, kNoOffset, false},  // 18
    {"  存出保证金", 856, kNoOffset, false},  // 19
    {"  衍生金融资产", 864, kNoOffset, false},  // 20
    {"  买入返售金融资产", 872, kNoOffset, false},  // 21
    {"  应收保费", 880, kNoOffset, false},  // 22
    {"  应收代位追偿款", 888, kNoOffset, false},  // 23
    {"  应收分保帐款", 896, kNoOffset, false},  // 24
    {"  应收分保合同准备金", 904, kNoOffset, false},  // 25
    {"  应收分保未到期责任准备金", 912, kNoOffset, false},  // 26
    {"  应收分保未决赔款准备金", 920, kNoOffset, false},  // 27
    {"  应收分保寿险责任准备金", 928, kNoOffset, false},  // 28
    {"  应收分保长期健康险责任准备金", 936, kNoOffset, false},  // 29
    {"  定期存款", 944, kNoOffset, false},  // 30
    {"  代理业务资产", 952, kNoOffset, false},  // 31
    {"  金融担保物", 960, kNoOffset, false},  // 32
    {"  存放联行款项", 968, kNoOffset, false},  // 33
    {"  拆放同业", 976, kNoOffset, false},  // 34
    {"  拆放金融性公司", 984, kNoOffset, false},  // 35
    {"  短期贷款", 992, kNoOffset, false},  // 36
    {"  抵押贷款", 1000, kNoOffset, false},  // 37
    {"  应收进出口押汇", 1008, kNoOffset, false},  // 38
    {"  短期投资", 1016, kNoOffset, false},  // 39
    {"  短期投资跌价准备", 1024, kNoOffset, false},  // 40
    {"  短期投资净额", 1032, kNoOffset, false},  // 41
    {"  应收票据", 1040, kNoOffset, false},  // 42
    {"  应收帐款", 1048, kNoOffset, false},  // 43
    {"  预付赔款", 1056, kNoOffset, false},  // 44
    {"  其它应收款", 1064, kNoOffset, false},  // 45
    {"  低值易耗品", 1072, kNoOffset, false},  // 46
    {"  坏帐准备", 1080, kNoOffset, false},  // 47
    {"  其它应收款净额", 1088, kNoOffset, false},  // 48
    {"  应收帐款净额", 1096, kNoOffset, false},  // 49
    {"  应收利息", 1104, kNoOffset, false},  // 50
    {"  应收股利", 1112, kNoOffset, false},  // 51
    {"  预付帐款", 1120, kNoOffset, false},  // 52
    {"  贴现", 1128, kNoOffset, false},  // 53
    {"  委托贷款及委托投资", 1136, kNoOffset, false},  // 54
    {"  委托贷款及委托投资减值准备", 1144, kNoOffset, false},  // 55
    {"  委托贷款及委托投资净额", 1152, kNoOffset, false},  // 56
    {"  自营证券", 1160, kNoOffset, false},  // 57
    {"  自营证券跌价准备", 1168, kNoOffset, false},  // 58
    {"  自营证券净额", 1176, kNoOffset, false},  // 59
    {"  代发行证券", 1184, kNoOffset, false},  // 60
    {"  代兑付债券", 1192, kNoOffset, false},  // 61
    {"  代理证券", 1200, kNoOffset, false},  // 62
    {"  买入返售证券", 1208, kNoOffset, false},  // 63
    {"  存货", 1216, kNoOffset, false},  // 64
    {"  存货跌价准备", 1224, kNoOffset, false},  // 65
    {"  存货净额", 1232, kNoOffset, false},  // 66
    {"  受托资产", 1240, kNoOffset, false},  // 67
    {"  待转发行费用", 1248, kNoOffset, false},  // 68
    {"  待摊费用", 1256, kNoOffset, false},  // 69
    {"  待处理流动资产净损失", 1264, kNoOffset, false},  // 70
    {"  一年内到期的长期债权投资", 1272, kNoOffset, false},  // 71
    {"  一年内到期的其他长期投资", 1280, kNoOffset, false},  // 72
    {"  一年内到期的非流动资产", 1288, kNoOffset, false},  // 73
    {"  证券投资", 1296, kNoOffset, false},  // 74
    {"  应收投资款项", 1304, kNoOffset, false},  // 75
    {"  交易性及其他公允价值变动计入损益的金融资产", 1312, kNoOffset, false},  // 76
    {"  交易式证券", 1320, kNoOffset, false},  // 77
    {"  其他流动资产", 1328, kNoOffset, false},  // 78
    {"  股权投资", 1336, kNoOffset, false},  // 79
    {" 流动资产合计", 1344, kNoOffset, true},  // 80
    {"  中长期贷款", 1352, kNoOffset, false},  // 81
    {"  中期贷款", 1360, kNoOffset, false},  // 82
    {"  长期贷款", 1368, kNoOffset, false},  // 83
    {"  逾期贷款", 1376, kNoOffset, false},  // 84
    {"  非应计贷款", 1384, kNoOffset, false},  // 85
    {"  贷款损失准备", 1392, kNoOffset, false},  // 86
    {"  应收租赁款", 1400, kNoOffset, false},  // 87
    {"  未收租赁收益", 1408, kNoOffset, false},  // 88
    {"  租赁资产", 1416, kNoOffset, false},  // 89
    {"  待转租赁资产", 1424, kNoOffset, false},  // 90
    {"  可供出售金融资产", 1432, kNoOffset, false},  // 91
    {"  持有至到期投资", 1440, kNoOffset, false},  // 92
    {"  长期股权投资（原值）", 1448, kNoOffset, false},  // 93
    {"  长期债券投资原值", 1456, kNoOffset, false},  // 94
    {"  其它长期投资原值", 1464, kNoOffset, false},  // 95
    {" 长期投资原值合计", 1472, kNoOffset, true},  // 96
    {"  投资风险准备", 1480, kNoOffset, false},  // 97
    {"  发放贷款及垫款", 1488, kNoOffset, false},  // 98
    {"  长期应收款", 1496, kNoOffset, false},  // 99
    {"  投资性房地产", 1504, kNoOffset, false},  // 100
    {"  长期股权投资净额", 1512, kNoOffset, false},  // 101
    {"  长期债券投资净额", 1520, kNoOffset, false},  // 102
    {"  长期基金投资净额", 1528, kNoOffset, false},  // 103
    {"  其它长期投资净额", 1536, kNoOffset, false},  // 104
    {" 长期投资净额合计", 1544, kNoOffset, true},  // 105
    {"  股权投资差额", 1552, kNoOffset, false},  // 106
    {"  合并价差", 1560, kNoOffset, false},  // 107
    {"  固定资产（原值) ", 1568, kNoOffset, false},  // 108
    {"  累计折旧", 1576, kNoOffset, false},  // 109
    {"  固定资产净值", 1584, kNoOffset, false},  // 110
    {"  固定资产减值准备", 1592, kNoOffset, false},  // 111
    {"  固定资产净额", 1600, kNoOffset, false},  // 112
    {"  在建工程", 1608, kNoOffset, false},  // 113
    {"  在建工程减值准备", 1616, kNoOffset, false},  // 114
    {"  在建工程净额", 1624, kNoOffset, false},  // 115
    {"  工程物资", 1632, kNoOffset, false},  // 116
    {"  固定资产清理", 1640, kNoOffset, false},  // 117
    {"  待处理固定资产净损失", 1648, kNoOffset, false},  // 118
    {" 长期资产合计", 1656, kNoOffset, true},  // 119
    {"  无形资产", 1664, kNoOffset, false},  // 120
    {"  无形资产减值准备", 1672, kNoOffset, false},  // 121
    {"  无形资产净额", 1680, kNoOffset, false},  // 122
    {"  交易席位费", 1688, kNoOffset, false},  // 123
    {"  开办费", 1696, kNoOffset, false},  // 124
    {"  开发支出", 1704, kNoOffset, false},  // 125
    {"  商誉", 1712, kNoOffset, false},  // 126
    {"  长期待摊费用", 1720, kNoOffset, false},  // 127
    {"  存出资本保证金", 1728, kNoOffset, false},  // 128
    {"  待处理抵债资产", 1736, kNoOffset, false},  // 129
    {"  独立帐户资产", 1744, kNoOffset, false},  // 130
    {"  递延资产", 1752, kNoOffset, false},  // 131
    {"  递延所得税资产", 1760, kNoOffset, false},  // 132
    {"  其他(长期）资产", 1768, kNoOffset, false},  // 133
    {" 无形资产及其他资产合计", 1776, kNoOffset, true},  // 134
    {"  递延税款借项", 1784, kNoOffset, false},  // 135
    {"  其他非流动资产", 1792, kNoOffset, false},  // 136
    {" 非流动资产合计", 1800, kNoOffset, true},  // 137
    {"资产总计", 1808, kNoOffset, true},  // 138
};
// The real rows end at 69, and 68 blank rows from 70 to 137 push the grand total down to row 138,
// opposite total assets. Anyone who adds a row above has to remove one of the blanks, or the two
// totals part. The 69 values run from 1816 to 2360, 8 bytes apart, and the equity heading in row
// 57 takes no offset: total liabilities in row 56 lie at 2256 and paid-in capital in row 58 at
// 2264. The blank rows have neither value nor note, and the content tree skips them, so this half
// gives three entries there.
constexpr TStatementRow kBalanceNewFinancialRight[] = {
    {"负债", kNoValue, kNoOffset, true},  // 0
    {"  同业及其他金融机构存放款项", 1816, kNoOffset, false},  // 1
    {"  短期借款", 1824, kNoOffset, false},  // 2
    {"  拆入资金", 1832, kNoOffset, false},  // 3
    {"  质押借款", 1840, kNoOffset, false},  // 4
    {"  交易性金融负债", 1848, kNoOffset, false},  // 5
    {"  衍生金融负债", 1856, kNoOffset, false},  // 6
    {"  卖出回购金融资产款", 1864, kNoOffset, false},  // 7
    {"  短期存款", 1872, kNoOffset, false},  // 8
    {"  短期储蓄存款", 1880, kNoOffset, false},  // 9
    {"  信托存款", 1888, kNoOffset, false},  // 10
    {"  保证金存款", 1896, kNoOffset, false},  // 11
    {"  财政性存款", 1904, kNoOffset, false},  // 12
    {"  向中央银行借款", 1912, kNoOffset, false},  // 13
    {"  票据融资", 1920, kNoOffset, false},  // 14
    {"  吸收存款及同业存放", 1928, kNoOffset, false},  // 15
    {"  吸收存款", 1936, kNoOffset, false},  // 16
    {"  同业存款", 1944, kNoOffset, false},  // 17
    {"  联行存放款项", 1952, kNoOffset, false},  // 18
    {"  同业拆入", 1960, kNoOffset, false},  // 19
    {"  金融性公司拆入", 1968, kNoOffset, false},  // 20
    {"  应付利息", 1976, kNoOffset, false},  // 21
    {"  应付股利", 1984, kNoOffset, false},  // 22
    {"  应解汇款", 1992, kNoOffset, false},  // 23
    {"  汇出汇款", 2000, kNoOffset, false},  // 24
    {"  委托存款", 2008, kNoOffset, false},  // 25
    {"  代理买卖证券款", 2016, kNoOffset, false},  // 26
    {"  代理承销证券款", 2024, kNoOffset, false},  // 27
    {"  代兑付债券款", 2032, kNoOffset, false},  // 28
    {"  受托资金", 2040, kNoOffset, false},  // 29
    {"  应付代理证券款", 2048, kNoOffset, false},  // 30
    {"  卖出回购证券款", 2056, kNoOffset, false},  // 31
    {"  应付票据", 2064, kNoOffset, false},  // 32
    {"  应付帐款", 2072, kNoOffset, false},  // 33
    {"  代理业务负债", 2080, kNoOffset, false},  // 34
    {"  预收帐款", 2088, kNoOffset, false},  // 35
    {"  预收保费", 2096, kNoOffset, false},  // 36
    {"  应付手续费及佣金", 2104, kNoOffset, false},  // 37
    {"  应付分保帐款", 2112, kNoOffset, false},  // 38
    {"  保险合同准备金", 2120, kNoOffset, false},  // 39
    {"  应付职工薪酬", 2128, kNoOffset, false},  // 40
    {"  应交税费", 2136, kNoOffset, false},  // 41
    {"  预计负债", 2144, kNoOffset, false},  // 42
    {"  应付债券", 2152, kNoOffset, false},  // 43
    {"  递延所得税负债", 2160, kNoOffset, false},  // 44
    {"  一年内到期的非流动负债", 2168, kNoOffset, false},  // 45
    {"  衍生金融产品及公允价值变动计入损益的负债", 2176, kNoOffset, false},  // 46
    {"  发行货币债务", 2184, kNoOffset, false},  // 47
    {"  客户存款", 2192, kNoOffset, false},  // 48
    {"  其他流动负债", 2200, kNoOffset, false},  // 49
    {"  递延税款贷项", 2208, kNoOffset, false},  // 50
    {"  发行债券", 2216, kNoOffset, false},  // 51
    {"  递延收益", 2224, kNoOffset, false},  // 52
    {"  其他非流动负债", 2232, kNoOffset, false},  // 53
    {" 非流动负债合计", 2240, kNoOffset, true},  // 54
    {"  其他负债", 2248, kNoOffset, false},  // 55
    {" 负债合计", 2256, kNoOffset, true},  // 56
    {"所有者权益（或股东权益）", kNoValue, kNoOffset, true},  // 57
    {"  实收资本（或股本)", 2264, kNoOffset, false},  // 58
    {"  资本公积", 2272, kNoOffset, false},  // 59
    {"  减：库存股", 2280, kNoOffset, false},  // 60
    {"  盈余公积", 2288, kNoOffset, false},  // 61
    {"  一般风险准备", 2296, kNoOffset, false},  // 62
    {"  未分配利润", 2304, kNoOffset, false},  // 63
    {"  少数股东权益", 2312, kNoOffset, false},  // 64
    {"  其他股东权益合计", 2320, kNoOffset, true},  // 65
    {"  信托赔偿准备金", 2328, kNoOffset, false},  // 66
    {"  可供出售金融资产公允价值变动储备", 2336, kNoOffset, false},  // 67
    {"  归属于母公司所有者权益合计", 2344, kNoOffset, true},  // 68
    {" 所有者权益合计", 2352, kNoOffset, true},  // 69
    {"", kNoValue, kNoOffset, false},  // 70
    {"", kNoValue, kNoOffset, false},  // 71
    {"", kNoValue, kNoOffset, false},  // 72
    {"", kNoValue, kNoOffset, false},  // 73
    {"", kNoValue, kNoOffset, false},  // 74
    {"", kNoValue, kNoOffset, false},  // 75
    {"", kNoValue, kNoOffset, false},  // 76
    {"", kNoValue, kNoOffset, false},  // 77
    {"", kNoValue, kNoOffset, false},  // 78
    {"", kNoValue, kNoOffset, false},  // 79
    {"", kNoValue, kNoOffset, false},  // 80
    {"", kNoValue, kNoOffset, false},  // 81
    {"", kNoValue, kNoOffset, false},  // 82
    {"", kNoValue, kNoOffset, false},  // 83
    {"", kNoValue, kNoOffset, false},  // 84
    {"", kNoValue, kNoOffset, false},  // 85
    {"", kNoValue, kNoOffset, false},  // 86
    {"", kNoValue, kNoOffset, false},  // 87
    {"", kNoValue, kNoOffset, false},  // 88
    {"", kNoValue, kNoOffset, false},  // 89
    {"", kNoValue, kNoOffset, false},  // 90
    {"", kNoValue, kNoOffset, false},  // 91
    {"", kNoValue, kNoOffset, false},  // 92
    {"", kNoValue, kNoOffset, false},  // 93
    {"", kNoValue, kNoOffset, false},  // 94
    {"", kNoValue, kNoOffset, false},  // 95
    {"", kNoValue, kNoOffset, false},  // 96
    {"", kNoValue, kNoOffset, false},  // 97
    {"", kNoValue, kNoOffset, false},  // 98
    {"", kNoValue, kNoOffset, false},  // 99
    {"", kNoValue, kNoOffset, false},  // 100
    {"", kNoValue, kNoOffset, false},  // 101
    {"", kNoValue, kNoOffset, false},  // 102
    {"", kNoValue, kNoOffset, false},  // 103
    {"", kNoValue, kNoOffset, false},  // 104
    {"", kNoValue, kNoOffset, false},  // 105
    {"", kNoValue, kNoOffset, false},  // 106
    {"", kNoValue, kNoOffset, false},  // 107
    {"", kNoValue, kNoOffset, false},  // 108
    {"", kNoValue, kNoOffset, false},  // 109
    {"", kNoValue, kNoOffset, false},  // 110
    {"", kNoValue, kNoOffset, false},  // 111
    {"", kNoValue, kNoOffset, false},  // 112
    {"", kNoValue, kNoOffset, false},  // 113
    {"", kNoValue, kNoOffset, false},  // 114
    {"", kNoValue, kNoOffset, false},  // 115
    {"", kNoValue, kNoOffset, false},  // 116
    {"", kNoValue, kNoOffset, false},  // 117
    {"", kNoValue, kNoOffset, false},  // 118
    {"", kNoValue, kNoOffset, false},  // 119
    {"", kNoValue, kNoOffset, false},  // 120
    {"", kNoValue, kNoOffset, false},  // 121
    {"", kNoValue, kNoOffset, false},  // 122
    {"", kNoValue, kNoOffset, false},  // 123
    {"", kNoValue, kNoOffset, false},  // 124
    {"", kNoValue, kNoOffset, false},  // 125
    {"", kNoValue, kNoOffset, false},  // 126
    {"", kNoValue, kNoOffset, false},  // 127
    {"", kNoValue, kNoOffset, false},  // 128
    {"", kNoValue, kNoOffset, false},  // 129
    {"", kNoValue, kNoOffset, false},  // 130
    {"", kNoValue, kNoOffset, false},  // 131
    {"", kNoValue, kNoOffset, false},  // 132
    {"", kNoValue, kNoOffset, false},  // 133
    {"", kNoValue, kNoOffset, false},  // 134
    {"", kNoValue, kNoOffset, false},  // 135
    {"", kNoValue, kNoOffset, false},  // 136
    {"", kNoValue, kNoOffset, false},  // 137
    {"负债和所有者权益总计", 2360, kNoOffset, true},  // 138
};

// Here both halves are given, and in each slot they have the same number of rows: 43, 73, 48 and
// 139. That equality keeps the totals of assets and of liabilities with equity in one line, so a
// change to one half calls for a matching change to the other. All four slots use Item, which
// takes the value number as the offset and returns kNoOffset for the prior year; total assets of
// the general 2007 list give {360, kNoOffset}. The slots stand in the same order as in the income
// table, since one slot index serves all three statements.
const TStatementLayout kBalance[kLayoutSlots] = {
    {"TLInfoFJR", TGeneration::Pre2007, kBalanceOldGeneralLeft, kBalanceOldGeneralRight, &Item},
    {"TLInfoJR", TGeneration::Pre2007, kBalanceOldFinancialLeft, kBalanceOldFinancialRight, &Item},
    {"lstFJRNewRpt", TGeneration::From2007, kBalanceNewGeneralLeft, kBalanceNewGeneralRight, &Item},
    {"lstJRNewRpt", TGeneration::From2007, kBalanceNewFinancialLeft, kBalanceNewFinancialRight, &Item},
};

// --- Cash-flow statement ------------------------------------------------------------------------
// Value numbers are record offsets; from 2007 on the prior year lies 2376 bytes behind the period.
// Only the pre-2007 general list has notes; bold marks the headings the page draws bold (none
// below row 64, 136, 64 and 192 of the four lists).

constexpr TStatementRow kCashFlowOldGeneral[] = {
    {"一、经营活动产生的现金流量", kNoValue, kNoOffset, true},  // 0
    {"  销售商品、提供劳务收到的现金", 32, 40, false},  // 1
    {"  收到的税费返还", 1048, kNoOffset, false},  // 2
    {"  收到的其他与经营活动有关的现金", 1056, 1064, false},  // 3
    {" 经营活动现金流入小计", 2072, kNoOffset, true},  // 4
    {"  购买商品接受劳务支付的现金", 2080, 2088, false},  // 5
    {"  支付给职工以及为职工支付的现金", 3096, 3104, false},  // 6
    {"  支付的各项税费", 5376, kNoOffset, false},  // 7
    {"  支付的其他与经营活动有关的现金", 4112, 4120, false},  // 8
    {" 经营活动现金流出小计", 5128, kNoOffset, true},  // 9
    {" 经营活动产生的现金流量净额", 5136, kNoOffset, true},  // 10
    {"二、投资活动产生的现金流量", kNoValue, kNoOffset, true},  // 11
    {"  收回投资所收到的现金", 5392, 5400, false},  // 12
    {"  取得投资收益所收到的现金", 12544, kNoOffset, false},  // 13
    {"  处置固定无形和长期资产收回的现金", 6424, 6432, false},  // 14
    {"  收到的其他与投资活动有关的现金", 7440, 7448, false},  // 15
    {" 投资活动现金流入小计", 8456, kNoOffset, true},  // 16
    {"  购建固定无形和长期资产支付的现金", 8464, 8472, false},  // 17
    {"  投资所支付的现金", 12552, kNoOffset, false},  // 18
    {"  支付的其他与投资活动有关的现金", 9496, 9504, false},  // 19
    {" 投资活动现金流出小计", 10512, 10520, true},  // 20
    {" 投资活动产生的现金流量净额", 11528, 11536, true},  // 21
    {"三、筹资活动产生的现金流量", kNoValue, kNoOffset, true},  // 22
    {"  吸收权益性投资所收到的现金", 12568, 12576, false},  // 23
    {"  借款所收到的现金", 13584, 13592, false},  // 24
    {"  收到的其他与筹资活动有关的现金", 14600, 14608, false},  // 25
    {" 筹资活动现金流入小计", 15616, 15632, true},  // 26
    {"  偿还债务所支付的现金", 15624, kNoOffset, false},  // 27
    {"  分配股利或利润所支付的现金", 16640, 16648, false},  // 28
    {"  支付的其他与筹资活动有关的现金", 17656, 17664, false},  // 29
    {" 筹资活动现金流出小计", 18672, kNoOffset, true},  // 30
    {" 筹资活动产生的现金流量净额", 18680, kNoOffset, true},  // 31
    {"四、汇率变动对现金的影响", 16, kNoOffset, true},  // 32
    {"五、现金及现金等价物净增加额", 18728, kNoOffset, true},  // 33
    {"1、将净利润调节为经营活动现金流量", kNoValue, 18744, true},  // 34
    {" 净利润", 19752, 19760, true},  // 35
    {"  加：计提的坏账准备或转销的坏账", 20768, kNoOffset, false},  // 36
    {"      固定资产折旧", 20776, kNoOffset, false},  // 37
    {"      无形资产摊销", 20784, kNoOffset, false},  // 38
    {"      递延资产摊销", 20792, kNoOffset, false},  // 39
    {"      待摊费用的减少(减增加)", 20800, kNoOffset, false},  // 40
    {"      预提费用的增加(减减少)", 20808, kNoOffset, false},  // 41
    {"      处置固定无形和其他长期资产的损失", 20816, kNoOffset, false},  // 42
    {"      固定资产报废损失", 20824, kNoOffset, false},  // 43
    {"      财务费用", 20832, kNoOffset, false},  // 44
    {"      投资损失(减收益)", 20840, kNoOffset, false},  // 45
    {"      递延税款贷项(减借项)", 20848, kNoOffset, false},  // 46
    {"      存货的减少(减增加)", 20856, kNoOffset, false},  // 47
    {"      经营性应收项目的减少(减增加)", 20864, kNoOffset, false},  // 48
    {"      经营性应付项目的增加(减减少)", 20872, kNoOffset, false},  // 49
    {"      其他", 20880, kNoOffset, false},  // 50
    {" 经营活动产生之现金流量净额", 20888, kNoOffset, true},  // 51
    {"2、不涉及现金收支的投资和筹资活动", kNoValue, 20904, true},  // 52
    {"  债务转化为资本", 21912, kNoOffset, false},  // 53
    {"  一年内到期的可转换公司债券", 21920, kNoOffset, false},  // 54
    {"  融资租入的固定资产", 21928, kNoOffset, false},  // 55
    {"3、现金及现金等价物净增加情况：", kNoValue, kNoOffset, true},  // 56
    {" 货币资金的期末余额", 21944, 21952, true},  // 57
    {"  减：货币资金的期初余额", 22960, 22968, false},  // 58
    {"  现金等价物的期末余额", 23976, kNoOffset, false},  // 59
    {"  减：现金等价物的期初余额", 23984, kNoOffset, false},  // 60
    {" 现金及现金等价物净增加额", 23992, kNoOffset, true},  // 61
};
// This list has no note offsets, even for items that have a note in the general list: purchases at
// 2080 carry the note 2088 there and none here. The offsets follow the printed order only in
// stretches. Row 17 reads 5368 between 5264 and 5272, and the exchange-rate effect in row 88 goes
// back to 16, the lowest offset of the list. The special items in rows 129 to 162 are regular
// again, 34 values from 24096 to 24360. The bare heading in row 90 has no entry in the content
// tree; the numbered headings after it stand there on their own.
constexpr TStatementRow kCashFlowOldFinancial[] = {
    {"一、经营活动产生的现金流量", kNoValue, kNoOffset, true},  // 0
    {"  贷款利息收入收到的现金", 5144, kNoOffset, false},  // 1
    {"  金融机构往来收入", 5152, kNoOffset, false},  // 2
    {"  其他营业收入收到的现金", 5160, kNoOffset, false},  // 3
    {"  活期存款吸收与支付净额", 5168, kNoOffset, false},  // 4
    {"  吸收的定期存款", 5176, kNoOffset, false},  // 5
    {"  收回的中长期贷款", 5184, kNoOffset, false},  // 6
    {"  中长期贷款收回与发放净额", 5192, kNoOffset, false},  // 7
    {"  同业存放和系统内存放款项吸收与支付净额", 5200, kNoOffset, false},  // 8
    {"  与其他金融机构拆借资金净额", 5208, kNoOffset, false},  // 9
    {"  金融机构其他往来收到的现金净额", 5216, kNoOffset, false},  // 10
    {"  租赁收入", 5224, kNoOffset, false},  // 11
    {"  证券及租赁业务现金增加净额", 5232, kNoOffset, false},  // 12
    {"  收到的其他与经营活动有关的现金", 5240, kNoOffset, false},  // 13
    {"  手续费收入收到的现金", 5248, kNoOffset, false},  // 14
    {"  汇兑净收益收到的现金", 5256, kNoOffset, false},  // 15
    {"  债券投资净收益收到的现金", 5264, kNoOffset, false},  // 16
    {"  收回的委托资金净额", 5368, kNoOffset, false},  // 17
    {"  其他业务收到的现金", 5272, kNoOffset, false},  // 18
    {" 经营活动现金流入小计", 5280, kNoOffset, true},  // 19
    {"  存款利息支出支付的现金", 5288, kNoOffset, false},  // 20
    {"  金融企业往来支出支付的现金", 5296, kNoOffset, false},  // 21
    {"  手续费支出支付的现金", 5304, kNoOffset, false},  // 22
    {"  营业费用支付的现金", 5312, kNoOffset, false},  // 23
    {"  其他营业支出支付的现金", 5320, kNoOffset, false},  // 24
    {"  支付给职工以及为职工支付的现金", 3096, kNoOffset, false},  // 25
    {"  支付的定期存款", 5328, kNoOffset, false},  // 26
    {"  短期贷款发放与收回净额", 5336, kNoOffset, false},  // 27
    {"  发放的中长期贷款", 5344, kNoOffset, false},  // 28
    {"  支付营业税及附加", 5352, kNoOffset, false},  // 29
    {"  支付的所得税款项", 5360, kNoOffset, false},  // 30
    {"  购买商品接受劳务支付的现金", 2080, kNoOffset, false},  // 31
    {"  支付的各项税费", 5376, kNoOffset, false},  // 32
    {"  支付的其他与经营活动有关的现金", 4112, kNoOffset, false},  // 33
    {" 经营活动现金流出小计", 5128, kNoOffset, true},  // 34
    {" 经营活动产生的现金流量净额", 5136, kNoOffset, true},  // 35
    {"二、流动资金变动产生的现金流量净额", kNoValue, kNoOffset, true},  // 36
    {"  存款增加收到的现金", 24384, kNoOffset, false},  // 37
    {"  中央银行准备金减少收回的现金", 24392, kNoOffset, false},  // 38
    {"  同业间及金融性公司间拆放减少收回的现金", 24400, kNoOffset, false},  // 39
    {"  贴现减少收回的现金", 24408, kNoOffset, false},  // 40
    {"  租赁业务收回的现金", 24416, kNoOffset, false},  // 41
    {"  再贴现收到的现金", 24424, kNoOffset, false},  // 42
    {"  已核销逾期贷款收回收到的现金", 24432, kNoOffset, false},  // 43
    {"  其他业务收到的现金", 24440, kNoOffset, false},  // 44
    {" 因流动资金变动产生的现金流入小计", 24448, kNoOffset, true},  // 45
    {"  进出口押汇增加支付的现金", 24456, kNoOffset, false},  // 46
    {"  同业间存放减少支付的现金", 24464, kNoOffset, false},  // 47
    {"  保证金减少支付的现金", 24472, kNoOffset, false},  // 48
    {"  其他负债减少支付的现金", 24480, kNoOffset, false},  // 49
    {"  贷款增加支付的现金", 24488, kNoOffset, false},  // 50
    {"  债券投资净增加支付的现金", 24496, kNoOffset, false},  // 51
    {"  其他应收暂付款增加支付的现金", 24504, kNoOffset, false},  // 52
    {"  其他应付暂收款减少支付的现金", 24512, kNoOffset, false},  // 53
    {"  委托存款减少支付的现金", 24520, kNoOffset, false},  // 54
    {"  递延资产、无形资产增加支付的现金", 24528, kNoOffset, false},  // 55
    {"  其他资产增加支付的现金", 24536, kNoOffset, false},  // 56
    {" 因流动资金变动产生的现金流出小计", 24544, kNoOffset, true},  // 57
    {" 因流动资金变动产生的现金流量净额", 24552, kNoOffset, true},  // 58
    {" 营业活动产生的现金流量净额", 24560, kNoOffset, true},  // 59
    {"三、投资活动产生的现金流量", kNoValue, kNoOffset, true},  // 60
    {"  收回投资所收到的现金", 5392, kNoOffset, false},  // 61
    {"  分得股利或利润所收到的现金", 6408, kNoOffset, false},  // 62
    {"  取得债券利息收入所收到的现金", 6416, kNoOffset, false},  // 63
    {"  处置固定无形和长期资产收回的现金", 6424, kNoOffset, false},  // 64
    {"  收到的其他与投资活动有关的现金", 7440, kNoOffset, false},  // 65
    {" 投资活动现金流入小计", 8456, kNoOffset, true},  // 66
    {"  购建固定无形和长期资产支付的现金", 8464, kNoOffset, false},  // 67
    {"  权益性投资所支付的现金", 9480, kNoOffset, false},  // 68
    {"  债权性投资所支付的现金", 9488, kNoOffset, false},  // 69
    {"  支付的其他与投资活动有关的现金", 9496, kNoOffset, false},  // 70
    {" 投资活动现金流出小计", 10512, kNoOffset, true},  // 71
    {" 投资活动产生的现金流量净额", 11528, kNoOffset, true},  // 72
    {"四、筹资活动产生的现金流量", kNoValue, kNoOffset, true},  // 73
    {"  吸收权益性投资所收到的现金", 12568, kNoOffset, false},  // 74
    {"  发行债券所收到的现金", 18688, kNoOffset, false},  // 75
    {"  借款所收到的现金", 13584, kNoOffset, false},  // 76
    {"  收到的其他与筹资活动有关的现金", 14600, kNoOffset, false},  // 77
    {" 筹资活动现金流入小计", 15616, kNoOffset, true},  // 78
    {"  偿还债务所支付的现金", 15624, kNoOffset, false},  // 79
    {"  发生筹资费用所支付的现金", 18696, kNoOffset, false},  // 80
    {"  分配股利或利润所支付的现金", 16640, kNoOffset, false},  // 81
    {"  偿付利息所支付的现金", 18704, kNoOffset, false},  // 82
    {"  融资租赁所支付的现金", 18712, kNoOffset, false},  // 83
    {"  减少注册资本所支付的现金", 18720, kNoOffset, false},  // 84
    {"  支付的其他与筹资活动有关的现金", 17656, kNoOffset, false},  // 85
    {" 筹资活动现金流出小计", 18672, kNoOffset, true},  // 86
    {" 筹资活动产生的现金流量净额", 18680, kNoOffset, true},  // 87
    {"五、汇率变动对现金的影响", 16, kNoOffset, true},  // 88
    {"六、现金及现金等价物净增加额", 18728, kNoOffset, true},  // 89
    {"附注", kNoValue, kNoOffset, true},  // 90
    {"1、不涉及现金收支的投资和筹资活动", kNoValue, kNoOffset, true},  // 91
    {"  以固定资产偿还债务", 24008, kNoOffset, false},  // 92
    {"  以投资偿还债务", 24016, kNoOffset, false},  // 93
    {"  以固定资产进行长期投资", 24024, kNoOffset, false},  // 94
    {"  以存货偿还债务", 24032, kNoOffset, false},  // 95
    {"  融资租赁固定资产", 21928, kNoOffset, false},  // 96
    {"2、将净利润调节为经营活动的现金流量", kNoValue, kNoOffset, true},  // 97
    {"  净利润", 19752, kNoOffset, false},  // 98
    {"  加：计提的资产减值准备", 24368, kNoOffset, false},  // 99
    {"  加：少数股东权益", 24040, kNoOffset, false},  // 100
    {"  加：计提的坏账准备或转销的坏账", 20768, kNoOffset, false},  // 101
    {"      计提的贷款呆款准备或转销的坏账", 24048, kNoOffset, false},  // 102
    {"      计提的长期投资风险准备", 24056, kNoOffset, false},  // 103
    {"      固定资产折旧", 20776, kNoOffset, false},  // 104
    {"      无形资产摊销", 20784, kNoOffset, false},  // 105
    {"      递延资产摊销", 20792, kNoOffset, false},  // 106
    {"      待摊费用的减少（减增加）", 20800, kNoOffset, false},  // 107
    {"      预提费用的增加（减减少）", 20808, kNoOffset, false},  // 108
    {"      处置固定无形和其他长期资产的损失", 20816, kNoOffset, false},  // 109
    {"      固定资产报废损失", 20824, kNoOffset, false},  // 110
    {"      财务费用", 20832, kNoOffset, false},  // 111
    {"      应付债券利息支出", 24064, kNoOffset, false},  // 112
    {"      投资、筹资活动产生的汇兑损益", 24072, kNoOffset, false},  // 113
    {"      投资损失（减收益）", 20840, kNoOffset, false},  // 114
    {"      递延税项贷项（减借项）", 20848, kNoOffset, false},  // 115
    {"      存货的减少（减增加）", 20856, kNoOffset, false},  // 116
    {"      经营性应收项目的减少（减增加）", 20864, kNoOffset, false},  // 117
    {"      经营性应付项目的增加（减减少）", 20872, kNoOffset, false},  // 118
    {"      增值税增加净额（减减少）", 24080, kNoOffset, false},  // 119
    {"      其他", 20880, kNoOffset, false},  // 120
    {" 经营活动产生之现金流量净额", 20888, kNoOffset, true},  // 121
    {"3、现金及现金等价物增加情况", kNoValue, kNoOffset, true},  // 122
    {"  货币资金的期末余额", 21944, kNoOffset, false},  // 123
    {"  减：货币资金的期初余额", 22960, kNoOffset, false},  // 124
    {"  现金等价物的期末余额", 23976, kNoOffset, false},  // 125
    {"  减：现金等价物的期初余额", 23984, kNoOffset, false},  // 126
    {" 现金及现金等价物净增加额", 23992, kNoOffset, true},  // 127
    {"特殊项目", kNoValue, kNoOffset, true},  // 128
    {"  自营证券的减少（减：增加）", 24096, kNoOffset, false},  // 129
    {"  信托及委托贷款的减少（减：增加）", 24104, kNoOffset, false},  // 130
    {"  信托及委托贷款的增加（减：减少）", 24112, kNoOffset, false},  // 131
    {"  拆出资金的减少（减：增加）", 24120, kNoOffset, false},  // 132
    {"  代兑付证券支付的现金净额", 24128, kNoOffset, false},  // 133
    {"  支付的长期存款本金", 24136, kNoOffset, false},  // 134
    {"  支付的除所得税以外的其他税费", 24144, kNoOffset, false},  // 135
    {"  支付的除增值税所得税以外的税费", 24152, kNoOffset, false},  // 136
    {"  买入返售证券到期返售收到的现金", 24160, kNoOffset, false},  // 137
    {"  长期待摊费用摊销", 24168, kNoOffset, false},  // 138
    {"  销售商品、提供劳务收到的现金", 24176, kNoOffset, false},  // 139
    {"  自营证券增减净额", 24184, kNoOffset, false},  // 140
    {"  卖出回购证券款增减净额", 24192, kNoOffset, false},  // 141
    {"  证券销售差价收入收到的现金", 24200, kNoOffset, false},  // 142
    {"  分得股利或利润所收到的现金", 24208, kNoOffset, false},  // 143
    {"  证券发行差价收入收到的现金", 24216, kNoOffset, false},  // 144
    {"  收回长期贷款本金", 24224, kNoOffset, false},  // 145
    {"  计提的自营证券跌价准备", 24232, kNoOffset, false},  // 146
    {"  各种证券资产的减少（减：增加）", 24240, kNoOffset, false},  // 147
    {"  各种证券负债的增加（减：减少）", 24248, kNoOffset, false},  // 148
    {"  同业往来利息支出", 24256, kNoOffset, false},  // 149
    {"  卖出回购证券到期回购支付的现金", 24264, kNoOffset, false},  // 150
    {"  经营租赁所支付的现金", 24272, kNoOffset, false},  // 151
    {"  收到的税费返还", 24280, kNoOffset, false},  // 152
    {"  计提的长期投资减值准备", 24288, kNoOffset, false},  // 153
    {"  同业拆入与同业拆出净额", 24296, kNoOffset, false},  // 154
    {"  长期债权投资的减少（减：增加）", 24304, kNoOffset, false},  // 155
    {"  拆入资金的增加（减：减少）", 24312, kNoOffset, false},  // 156
    {"  收到的除增值税以外的其他税费返还", 24320, kNoOffset, false},  // 157
    {"  收到的增值税销项税额和退回的税款", 24328, kNoOffset, false},  // 158
    {"  短期贷款收回与发放净额", 24336, kNoOffset, false},  // 159
    {"  委托存款与委托贷款净额", 24344, kNoOffset, false},  // 160
    {"  代理证券增减净额", 24352, kNoOffset, false},  // 161
    {"  收回投资所收到的现金", 24360, kNoOffset, false},  // 162
};
// Fifty-nine values run from 16 to 480 in row order, and the headings in rows 0, 16 and 33 take no
// offset. Net operating cash in row 15 lies at 128, its prior year at 128 + 2376 = 2504. The net
// amounts in rows 15, 32 and 47 have no indent, so in the content tree they are entries of their
// own without children. Rows 50 to 60 are indented and hang on the net increase in row 49,
// although several of them, such as depreciation, are not parts of that sum. The indent of a label
// therefore decides its place in the tree.
constexpr TStatementRow kCashFlowNewGeneral[] = {
    {"一、经营活动产生的现金流量：", kNoValue, kNoOffset, true},  // 0
    {"    销售商品、提供劳务收到的现金", 16, kNoOffset, false},  // 1
    {"    收到的租金", 24, kNoOffset, false},  // 2
    {"    收到的税费返还", 32, kNoOffset, false},  // 3
    {"    收到的其他与经营活动有关的现金", 40, kNoOffset, false},  // 4
    {"  经营活动现金流入小计", 48, kNoOffset, true},  // 5
    {"    购买商品、接受劳务支付的现金", 56, kNoOffset, false},  // 6
    {"    经营租赁所支付的现金", 64, kNoOffset, false},  // 7
    {"    支付给职工以及为职工支付的现金", 72, kNoOffset, false},  // 8
    {"    支付的增值税款", 80, kNoOffset, false},  // 9
    {"    支付的所得税款", 88, kNoOffset, false},  // 10
    {"    支付的除增值税、所得税以外的其他税费", 96, kNoOffset, false},  // 11
    {"    支付的各项税费", 104, kNoOffset, false},  // 12
    {"    支付的其他与经营活动有关的现金", 112, kNoOffset, false},  // 13
    {"  经营活动现金流出小计", 120, kNoOffset, true},  // 14
    {"经营活动产生的现金流量净额", 128, kNoOffset, true},  // 15
    {"二、投资活动产生的现金流量：", kNoValue, kNoOffset, true},  // 16
    {"    收回投资所收到的现金", 136, kNoOffset, false},  // 17
    {"    分得股利或利润所收到的现金", 144, kNoOffset, false},  // 18
    {"    取得债券利息收入所收到的现金", 152, kNoOffset, false},  // 19
    {"    取得投资收益所收到的现金", 160, kNoOffset, false},  // 20
    {"    处置固定资产、无形资产和其他长期资产所收回的现金净额", 168, kNoOffset, false},  // 21
    {"    处置子公司及其他营业单位收到的现金净额", 176, kNoOffset, false},  // 22
    {"    收到的其他与投资活动有关的现金", 184, kNoOffset, false},  // 23
    {"  投资活动现金流入小计", 192, kNoOffset, true},  // 24
    {"    购建固定资产、无形资产和其他长期资产所支付的现金", 200, kNoOffset, false},  // 25
    {"    权益性投资所支付的现金", 208, kNoOffset, false},  // 26
    {"    债权性投资所支付的现金", 216, kNoOffset, false},  // 27
    {"    投资所支付的现金", 224, kNoOffset, false},  // 28
    {"    取得子公司及其他营业单位支付的现金净额", 232, kNoOffset, false},  // 29
    {"    支付的其他与投资活动有关的现金", 240, kNoOffset, false},  // 30
    {"  投资活动现金流出小计", 248, kNoOffset, true},  // 31
    {"投资活动产生的现金流量净额", 256, kNoOffset, true},  // 32
    {"三、筹资活动产生的现金流量：", kNoValue, kNoOffset, true},  // 33
    {"    吸收投资收到的现金", 264, kNoOffset, false},  // 34
    {"    发行债券所收到的现金", 272, kNoOffset, false},  // 35
    {"    取得借款收到的现金", 280, kNoOffset, false},  // 36
    {"    收到其他与筹资活动有关的现金", 288, kNoOffset, false},  // 37
    {"  筹资活动现金流入小计", 296, kNoOffset, true},  // 38
    {"    偿还债务支付的现金", 304, kNoOffset, false},  // 39
    {"    发生筹资费用所支付的现金", 312, kNoOffset, false},  // 40
    {"    分配股利、利润或偿付利息所支付的现金", 320, kNoOffset, false},  // 41
    {"    偿付利息所支付的现金", 328, kNoOffset, false},  // 42
    {"    融资租赁所支付的现金", 336, kNoOffset, false},  // 43
    {"    减少注册资本所支付的现金", 344, kNoOffset, false},  // 44
    {"    支付其他与筹资活动有关的现金", 352, kNoOffset, false},  // 45
    {"  筹资活动现金流出小计", 360, kNoOffset, true},  // 46
    {"筹资活动产生的现金流量净额", 368, kNoOffset, true},  // 47
    {"四、汇率变动对现金及现金等价物的影响", 376, kNoOffset, true},  // 48
    {"五、现金及现金等价物净增加额", 384, kNoOffset, true},  // 49
    {"    加:期初现金及现金等价物余额", 392, kNoOffset, false},  // 50
    {"    以固定资产偿还债务", 400, kNoOffset, false},  // 51
    {"    以投资偿还债务", 408, kNoOffset, false},  // 52
    {"    以固定资产进行长期投资", 416, kNoOffset, false},  // 53
    {"    以存货偿还债务", 424, kNoOffset, false},  // 54
    {"    少数股东权益", 432, kNoOffset, false},  // 55
    {"    计提的坏帐准备或转销的坏帐", 440, kNoOffset, false},  // 56
    {"    固定资产折旧", 448, kNoOffset, false},  // 57
    {"    待摊费用的减少", 456, kNoOffset, false},  // 58
    {"    预提费用的增加", 464, kNoOffset, false},  // 59
    {"    增值税增加净额", 472, kNoOffset, false},  // 60
    {"六、期末现金及现金等价物余额", 480, kNoOffset, true},  // 61
};
// The list goes on where the general one ends: 238 values from 488 to 2384, with the headings in
// rows 0, 115, 137 and 157 taking no offset. Row 114 lies at 1392 and row 116 at 1400, so the
// heading between them leaves no gap. Labels are not unique: the exchange gains and losses of
// investing and financing stand in rows 197 and 228, at 2032 and 2280, so a row can be told apart
// by its position or offset but not by its text. In the content tree the 81 rows after row 160 all
// hang on that row, the last one without an indent.
constexpr TStatementRow kCashFlowNewFinancial[] = {
    {"一、经营活动产生的现金流量", kNoValue, kNoOffset, true},  // 0
    {"  客户存款和同业存放款项净增加额", 488, kNoOffset, false},  // 1
    {"  向中央银行借款净增加额", 496, kNoOffset, false},  // 2
    {"  向其他金融机构拆入资金净增加额", 504, kNoOffset, false},  // 3
    {"  收回的中长期贷款", 512, kNoOffset, false},  // 4
    {"  短期贷款收回与发放净额", 520, kNoOffset, false},  // 5
    {"  收取的利息", 528, kNoOffset, false},  // 6
    {"  中间业务收入收到的现金", 536, kNoOffset, false},  // 7
    {"  吸收长期存款所收到的现金", 544, kNoOffset, false},  // 8
    {"  吸收的活期存款净额", 552, kNoOffset, false},  // 9
    {"  存款增加净额", 560, kNoOffset, false},  // 10
    {"  吸收的活期存款以外的其他存款", 568, kNoOffset, false},  // 11
    {"  同业存款净额", 576, kNoOffset, false},  // 12
    {"  向中央银行借款及其他金融企业拆入资金净额", 584, kNoOffset, false},  // 13
    {"  同业拆入和同业拆出净额", 592, kNoOffset, false},  // 14
    {"  金融企业往来收入收到的现金", 600, kNoOffset, false},  // 15
    {"  拆放金融机构资产净额", 608, kNoOffset, false},  // 16
    {"  拆入金融机构资金净额", 616, kNoOffset, false},  // 17
    {"  再贴现收到的现金", 624, kNoOffset, false},  // 18
    {"  经营性债券投资减少收回的现金", 632, kNoOffset, false},  // 19
    {"  经营性债券投资收益收到的现金", 640, kNoOffset, false},  // 20
    {"  汇兑净收益收到的现金", 648, kNoOffset, false},  // 21
    {"  收到原保险合同保费取得的现金", 656, kNoOffset, false},  // 22
    {"  收到再保业务现金净额", 664, kNoOffset, false},  // 23
    {"  保户储金及投资款净增加额", 672, kNoOffset, false},  // 24
    {"  处置交易性金融资产净增加额", 680, kNoOffset, false},  // 25
    {"  收取利息、手续费及佣金的现金", 688, kNoOffset, false},  // 26
    {"  处置可供出售金融资产净增加额", 696, kNoOffset, false},  // 27
    {"  拆入资金净增加额", 704, kNoOffset, false},  // 28
    {"  回购业务资金净增加额", 712, kNoOffset, false},  // 29
    {"  自营证券增减净额", 720, kNoOffset, false},  // 30
    {"  代买卖证券收到的现金净额", 728, kNoOffset, false},  // 31
    {"  证券销售差价收入收到的现金", 736, kNoOffset, false},  // 32
    {"  代发行证券收到的现金净额", 744, kNoOffset, false},  // 33
    {"  代兑付债券收到的现金净额", 752, kNoOffset, false},  // 34
    {"  卖出回购证券收到的现金", 760, kNoOffset, false},  // 35
    {"  买入返售证券到期返售收到的现金", 768, kNoOffset, false},  // 36
    {"  受托资产管理收到的现金净额", 776, kNoOffset, false},  // 37
    {"  收回的委托资金净额", 784, kNoOffset, false},  // 38
    {"  收到的客户保证金现金净额", 792, kNoOffset, false},  // 39
    {"  手续费收入收到的现金", 800, kNoOffset, false},  // 40
    {"  租赁收入", 808, kNoOffset, false},  // 41
    {"  销售商品、提供劳务收到的现金", 816, kNoOffset, false},  // 42
    {"  收到的其他经营收入", 824, kNoOffset, false},  // 43
    {"  营业外净收入收到的现金", 832, kNoOffset, false},  // 44
    {"  收到的税费返还", 840, kNoOffset, false},  // 45
    {"  收回的已于前期核销的贷款", 848, kNoOffset, false},  // 46
    {"  收到其他与经营活动有关的现金", 856, kNoOffset, false},  // 47
    {" 经营活动现金流入小计", 864, kNoOffset, true},  // 48
    {"  客户保证金减少支付的现金", 872, kNoOffset, false},  // 49
    {"  手续费支出支付的现金", 880, kNoOffset, false},  // 50
    {"  营业费用支付的现金", 888, kNoOffset, false},  // 51
    {"  出口押汇增加支付的现金", 896, kNoOffset, false},  // 52
    {"  经营性债券投资增加流出的现金", 904, kNoOffset, false},  // 53
    {"  自营证券支付的现金净额", 912, kNoOffset, false},  // 54
    {"  代买卖证券支付的现金净额", 920, kNoOffset, false},  // 55
    {"  代发行证券支付的现金净额", 928, kNoOffset, false},  // 56
    {"  代兑付债券支付的现金净额", 936, kNoOffset, false},  // 57
    {"  买入返售证券支付的现金", 944, kNoOffset, false},  // 58
    {"  卖出回购证券到期回购支付的现金", 952, kNoOffset, false},  // 59
    {"  受托资产管理支付的现金净额", 960, kNoOffset, false},  // 60
    {"  委托存贷款业务现金收支净额", 968, kNoOffset, false},  // 61
    {"  一般存款准备金净额", 976, kNoOffset, false},  // 62
    {"  支付的长期存款本金", 984, kNoOffset, false},  // 63
    {"  支付的活期存款以外的其他存款", 992, kNoOffset, false},  // 64
    {"  利息支出", 1000, kNoOffset, false},  // 65
    {"  对外发放的中长期贷款", 1008, kNoOffset, false},  // 66
    {"  对外发放的短期贷款净额", 1016, kNoOffset, false},  // 67
    {"  对外发放的委托贷款净额", 1024, kNoOffset, false},  // 68
    {"  客户贷款及垫款净增加额", 1032, kNoOffset, false},  // 69
    {"  存放中央银行和同业款项净增加额", 1040, kNoOffset, false},  // 70
    {"  同业拆出与拆入资金净额", 1048, kNoOffset, false},  // 71
    {"  存放同业款项静额", 1056, kNoOffset, false},  // 72
    {"  存放系统内款项净额", 1064, kNoOffset, false},  // 73
    {"  金融企业往来支付的现金", 1072, kNoOffset, false},  // 74
    {"  支付原保险合同赔付款项的现金", 1080, kNoOffset, false},  // 75
    {"  支付保单红利的现金", 1088, kNoOffset, false},  // 76
    {"  支付（利息）手续费及佣金的现金", 1096, kNoOffset, false},  // 77
    {"  支付给职工以及为职工支付的现金", 1104, kNoOffset, false},  // 78
    {"  拆出资金支付的现金", 1112, kNoOffset, false},  // 79
    {"  偿还拆入资金支付的现金", 1120, kNoOffset, false},  // 80
    {"  拆放其他金融企业资金净额", 1128, kNoOffset, false},  // 81
    {"  支付营业税及附加", 1136, kNoOffset, false},  // 82
    {"  支付的所得税", 1144, kNoOffset, false},  // 83
    {"  支付的除所得税以外的其他税款", 1152, kNoOffset, false},  // 84
    {"  购买商品、接受劳务支付的现金", 1160, kNoOffset, false},  // 85
    {"  经营租赁所支付的现金", 1168, kNoOffset, false},  // 86
    {"  支付的各项税费", 1176, kNoOffset, false},  // 87
    {"  其他营业支出支付的现金", 1184, kNoOffset, false},  // 88
    {"  支付其他与经营活动有关的现金", 1192, kNoOffset, false},  // 89
    {" 经营活动现金流出小计", 1200, kNoOffset, true},  // 90
    {"  经营活动产生的现金流量净额", 1208, kNoOffset, false},  // 91
    {"  缴存中央银行准备金的减少（减:增加）", 1216, kNoOffset, false},  // 92
    {"  存放同业款项的减少（减:增加）", 1224, kNoOffset, false},  // 93
    {"  拆放同业及金融性公司的减少（减:增加）", 1232, kNoOffset, false},  // 94
    {"  贷款的减少（减:增加）", 1240, kNoOffset, false},  // 95
    {"  贴现的减少（减:增加）", 1248, kNoOffset, false},  // 96
    {"  经营性债券投资的减少（减:增加）", 1256, kNoOffset, false},  // 97
    {"  买入返售证券的减少（减:增加）", 1264, kNoOffset, false},  // 98
    {"  长期待滩费用的减少（减:增加）", 1272, kNoOffset, false},  // 99
    {"  其他经营性资产的减少（减:增加）", 1280, kNoOffset, false},  // 100
    {"  其他应收暂付款减少收回的现金（减:增加）", 1288, kNoOffset, false},  // 101
    {" 经营性资产的减少（增加）小计", 1296, kNoOffset, true},  // 102
    {"  向央行借款的增加（减:减少）", 1304, kNoOffset, false},  // 103
    {"  同业间存款的增加（减:减少）", 1312, kNoOffset, false},  // 104
    {"  同业及金融性公司拆入的增加（减:减少）", 1320, kNoOffset, false},  // 105
    {"  卖出回购证券的增加（减:减少）", 1328, kNoOffset, false},  // 106
    {"  存款的增加（减:减少）", 1336, kNoOffset, false},  // 107
    {"  保证金的增加（减:减少）", 1344, kNoOffset, false},  // 108
    {"  委托存款的增加（减:减少）", 1352, kNoOffset, false},  // 109
    {"  其他经营性负债的增加（减:减少）", 1360, kNoOffset, false},  // 110
    {"  其他应付暂收款减少流出的现金", 1368, kNoOffset, false},  // 111
    {"  经营性负债的增加（减少）小计", 1376, kNoOffset, true},  // 112
    {"  流动资金变动产生的现金流量净额", 1384, kNoOffset, false},  // 113
    {"  营业活动产生的现金流量净额", 1392, kNoOffset, false},  // 114
    {"二、投资活动产生的现金流量：", kNoValue, kNoOffset, true},  // 115
    {"  收回投资收到的现金", 1400, kNoOffset, false},  // 116
    {"  融资租赁收回的本金", 1408, kNoOffset, false},  // 117
    {"  融资租赁所收回的租金", 1416, kNoOffset, false},  // 118
    {"  分得股利或利润所收到的现金 ", 1424, kNoOffset, false},  // 119
    {"  取得长期债券投资利息收入收到的现金", 1432, kNoOffset, false},  // 120
    {"  投资性债券投资减少收到的现金", 1440, kNoOffset, false},  // 121
    {"  取得投资收益收到的现金", 1448, kNoOffset, false},  // 122
    {"  处置固定资产、无形资产和其他长期资产而收回的现金", 1456, kNoOffset, false},  // 123
    {"  处置子公司及其他营业单位收到的现金净额", 1464, kNoOffset, false},  // 124
    {"  收到其他与投资活动有关的现金", 1472, kNoOffset, false},  // 125
    {" 投资活动现金流入小计", 1480, kNoOffset, true},  // 126
    {"  投资支付的现金", 1488, kNoOffset, false},  // 127
    {"  质押贷款净增加额", 1496, kNoOffset, false},  // 128
    {"  构建固定资产、无形资产和其他长期资产支付的现金", 1504, kNoOffset, false},  // 129
    {"  取得子公司及其他营业单位支付的现金净额", 1512, kNoOffset, false},  // 130
    {"  处置固定资产、无形资产和其他长期资产所支付的现金", 1520, kNoOffset, false},  // 131
    {"  权益性投资所支付的现金", 1528, kNoOffset, false},  // 132
    {"  债权性投资所支付的现金", 1536, kNoOffset, false},  // 133
    {"  支付其他与投资活动有关的现金", 1544, kNoOffset, false},  // 134
    {" 投资活动现金流出小计", 1552, kNoOffset, true},  // 135
    {"  投资活动产生的现金流量净额", 1560, kNoOffset, false},  // 136
    {"三、筹资活动产生的现金流量：", kNoValue, kNoOffset, true},  // 137
    {"  吸收权益性投资收到的现金", 1568, kNoOffset, false},  // 138
    {"  其中:发行股票收到的现金", 1576, kNoOffset, false},  // 139
    {"  吸收投资收到的现金", 1584, kNoOffset, false},  // 140
    {"  其中：子公司吸收少数股东投资收到的现金", 1592, kNoOffset, false},  // 141
    {"  取得借款收到的现金 ", 1600, kNoOffset, false},  // 142
    {"  发行债券收到的现金", 1608, kNoOffset, false},  // 143
    {"  收到其他与筹资活动有关的现金", 1616, kNoOffset, false},  // 144
    {"  筹资活动现金流入小计", 1624, kNoOffset, true},  // 145
    {"  偿还债务支付的现金", 1632, kNoOffset, false},  // 146
    {"  发生筹资费用所支付的现金", 1640, kNoOffset, false},  // 147
    {"  偿付利息所支付的现金", 1648, kNoOffset, false},  // 148
    {"  分配股利或利润所支付的现金", 1656, kNoOffset, false},  // 149
    {"  分配股利、利润或偿付利息支付的现金", 1664, kNoOffset, false},  // 150
    {"  其中：子公司支付给少数股东的股利、利润", 1672, kNoOffset, false},  // 151
    {"  融资租赁所支付的现金", 1680, kNoOffset, false},  // 152
    {"  减少注册资本所支付的现金", 1688, kNoOffset, false},  // 153
    {"  支付其他与筹资活动有关的现金", 1696, kNoOffset, false},  // 154
    {"  筹资活动现金流出小计", 1704, kNoOffset, true},  // 155
    {"  筹资活动产生的现金流量净额", 1712, kNoOffset, false},  // 156
    {"四、汇率变动对现金及现金等价物的影响", kNoValue, kNoOffset, true},  // 157
    {"  汇率变动对现金的影响", 1720, kNoOffset, false},  // 158
    {"  其他原因对现金的影响", 1728, kNoOffset, false},  // 159
    {"五、现金及现金等价物净增加额", 1736, kNoOffset, true},  // 160
    {"  加：期初现金及现金等价物余额", 1744, kNoOffset, false},  // 161
    {"  期末现金及现金等价物余额", 1752, kNoOffset, false},  // 162
    {"  以固定资产偿还债务", 1760, kNoOffset, false},  // 163
    {"  以投资偿还债务", 1768, kNoOffset, false},  // 164
    {"  以非现金资产偿还债务", 1776, kNoOffset, false},  // 165
    {"  以固定资产进行长期投资", 1784, kNoOffset, false},  // 166
    {"  融资租赁固定资产", 1792, kNoOffset, false},  // 167
    {"  接受捐赠非现金资产", 1800, kNoOffset, false},  // 168
    {"  债务转为资本", 1808, kNoOffset, false},  // 169
    {"  一年内到期的可转换公司债券", 1816, kNoOffset, false},  // 170
    {"  不涉及现金流量的投资和融资活动金额", 1824, kNoOffset, false},  // 171
    {"  净利润", 1832, kNoOffset, false},  // 172
    {"  加:少数股东权益", 1840, kNoOffset, false},  // 173
    {"  资产减值准备", 1848, kNoOffset, false},  // 174
    {"  计提的存货跌价准备", 1856, kNoOffset, false},  // 175
    {"  计提的坏帐准备或转销的坏帐", 1864, kNoOffset, false},  // 176
    {"  计提存放拆放同业及金融性公司呆账准备", 1872, kNoOffset, false},  // 177
    {"  计提的贷款呆帐准备或转销的呆帐", 1880, kNoOffset, false},  // 178
    {"  计提的长期投资减值准备", 1888, kNoOffset, false},  // 179
    {"  计提的抵债资产减值准备", 1896, kNoOffset, false},  // 180
    {"  计提的自营证券跌价准备", 1904, kNoOffset, false},  // 181
    {"  计提的自营证券损失准备、贷款呆帐准备和长期投资减值准备", 1912, kNoOffset, false},  // 182
    {"  固定资产折旧", 1920, kNoOffset, false},  // 183
    {"  固定资产折旧、油气资产折耗、生产性生物资产折旧", 1928, kNoOffset, false},  // 184
    {"  无形资产、递延资产及其他资产摊销合计", 1936, kNoOffset, true},  // 185
    {"  无形资产摊销", 1944, kNoOffset, false},  // 186
    {"  长期待摊费用摊销", 1952, kNoOffset, false},  // 187
    {"  开办费摊销", 1960, kNoOffset, false},  // 188
    {"  交易席位费摊销", 1968, kNoOffset, false},  // 189
    {"  待摊费用的减少（减:增加）", 1976, kNoOffset, false},  // 190
    {"  预提费用的增加（减:减少）", 1984, kNoOffset, false},  // 191
    {"  处置固定资产、无形资产和其他长期资产的损失", 1992, kNoOffset, false},  // 192
    {"  固定资产报废损失", 2000, kNoOffset, false},  // 193
    {"  公允价值变动损失（收益以“-”号填列）", 2008, kNoOffset, false},  // 194
    {"  财务费用", 2016, kNoOffset, false},  // 195
    {"  投资损失(减:收益)", 2024, kNoOffset, false},  // 196
    {"  投资、筹资活动产生的汇兑损益", 2032, kNoOffset, false},  // 197
    {"  存货的减少(减:增加)", 2040, kNoOffset, false},  // 198
    {"  贷款及委托贷款的减少（减:增加）", 2048, kNoOffset, false},  // 199
    {"  各种证券资产的减少（减:增加）", 2056, kNoOffset, false},  // 200
    {"  各种证券负债的增加（减:减少）", 2064, kNoOffset, false},  // 201
    {"  自营证券的减少(减:增加)", 2072, kNoOffset, false},  // 202
    {"  拆出资金的减少(减:增加)", 2080, kNoOffset, false},  // 203
    {"  短期及委托存款的增加（减:减少）", 2088, kNoOffset, false},  // 204
    {"  短期贷款、短期投资的减少(减:增加", 2096, kNoOffset, false},  // 205
    {"  受托资产的减少（减:增加）", 2104, kNoOffset, false},  // 206
    {"  买入返售证券款的减少(减:增加)", 2112, kNoOffset, false},  // 207
    {"  卖出回购证券款的增加（减:减少）", 2120, kNoOffset, false},  // 208
    {"  经营性应收项目的减少(减:增加)", 2128, kNoOffset, false},  // 209
    {"  交易保证金的减少(减:增加)", 2136, kNoOffset, false},  // 210
    {"  应收款项的减少(减:增加)", 2144, kNoOffset, false},  // 211
    {"  代发行证券的减少（减增加）", 2152, kNoOffset, false},  // 212
    {"  待转发行费用的减少（减增加）", 2160, kNoOffset, false},  // 213
    {"  其他经营性应收项目的减少（减:增加）", 2168, kNoOffset, false},  // 214
    {"  经营性应付项目的增加（减:减少）", 2176, kNoOffset, false},  // 215
    {"  质押借款的增加（减:减少）", 2184, kNoOffset, false},  // 216
    {"  受托资金的增加（减:减少）", 2192, kNoOffset, false},  // 217
    {"  代发行证券款受托资金的增加（减:减少）", 2200, kNoOffset, false},  // 218
    {"  代兑付证券款受托资金的增加（减:减少）", 2208, kNoOffset, false},  // 219
    {"  代买卖证券款项受托资金的增加（减:减少）", 2216, kNoOffset, false},  // 220
    {"  应付款项的增加（减:减少）", 2224, kNoOffset, false},  // 221
    {"  应付工资的增加（减:减少）", 2232, kNoOffset, false},  // 222
    {"  应付福利费的增加（减:减少）", 2240, kNoOffset, false},  // 223
    {"  应交税金及附加的增加（减:减少）", 2248, kNoOffset, false},  // 224
    {"  其他经营性应付项目的增加（减:减少）", 2256, kNoOffset, false},  // 225
    {"  拆入资金的增加（减:减少）", 2264, kNoOffset, false},  // 226
    {"  短期存款、保证金存款、委托存款的增加(减:减少)", 2272, kNoOffset, false},  // 227
    {"  投资、筹资活动产生的汇兑损益", 2280, kNoOffset, false},  // 228
    {"  递延所得税资产减少（增加以“-”号填列）", 2288, kNoOffset, false},  // 229
    {"  递延所得税负债增加（减少以“-”号填列）", 2296, kNoOffset, false},  // 230
    {"  递延税项贷项（减:借项）", 2304, kNoOffset, false},  // 231
    {"  其他", 2312, kNoOffset, false},  // 232
    {"  经营活动产生的现金流量净额", 2320, kNoOffset, false},  // 233
    {"  现金及现金等价物净变动情况", 2328, kNoOffset, false},  // 234
    {"  现金的期末余额", 2336, kNoOffset, false},  // 235
    {"  现金的期初余额", 2344, kNoOffset, false},  // 236
    {"  现金等价物的期末余额", 2352, kNoOffset, false},  // 237
    {"  现金等价物的期初余额", 2360, kNoOffset, false},  // 238
    {"  现金及现金等价物的期未余额", 2368, kNoOffset, false},  // 239
    {"  现金及现金等价物的期初余额", 2376, kNoOffset, false},  // 240
    {"  现金及现金等价物净增加额", 2384, kNoOffset, false},  // 241
};

// The offset rule changes with the generation. Before 2007 Item gives the period alone, so net
// operating cash comes out as {5136, kNoOffset}; from 2007 on ItemAndPrior adds the prior year,
// and the same line of the general list gives {128, 2504}. Both later lists take the same shift,
// because the two of them together make up one year of the record. Putting Item in their place
// would lose the prior-year figures, and the shift in the older slots would point into unrelated
// items. The right half is empty, as the statement has a single column.
const TStatementLayout kCashFlow[kLayoutSlots] = {
    {"TLInfoFJR", TGeneration::Pre2007, kCashFlowOldGeneral, {}, &Item},
    {"TLInfoJR", TGeneration::Pre2007, kCashFlowOldFinancial, {}, &Item},
    {"lstFJRNewRpt", TGeneration::From2007, kCashFlowNewGeneral, {}, &ItemAndPrior<2376>},
    {"lstJRNewRpt", TGeneration::From2007, kCashFlowNewFinancial, {}, &ItemAndPrior<2376>},
};

// Cuts the blanks that indent a label or trail it, so the tree shows the bare text. Only the plain
// space counts; tabs and the full-width blanks of Chinese text would stay. The result is an own
// string, so it does not depend on the label's storage. AddEntries also uses it to find the filler
// rows, which come out empty.
std::string Trimmed(std::string_view text) {
    // Searching by byte is enough in UTF-8, because the value of a space does not occur inside a
    // longer character.
    const auto first = text.find_first_not_of(' ');
    // A label that is empty or all blanks has no first character. Without this return, substr
    // would get npos as its start and throw std::out_of_range.
    if (first == std::string_view::npos) return {};
    // This search cannot fail, since a character other than a blank was found above; for a text of
    // one character it gives the same position as the first search.
    const auto last = text.find_last_not_of(' ');
    // Both ends are included, hence the + 1. In "  a b " the first hit is 2 and the last 4, so 3
    // characters are kept: "a b", with the inner blank untouched.
    return std::string(text.substr(first, last - first + 1));
}

// A child hangs on the tree's last entry, which carries over from the left half into the right.
void AddEntries(std::span<const TStatementRow> rows, std::vector<TContentEntry>& tree) {
    // The rows are taken in printed order, and that order carries the meaning: a row does not name
    // its parent, so it belongs to the last heading seen above it. Values, notes and the bold mark
    // are not looked at; a bold subtotal with an indent, such as total current assets, still
    // becomes a child.
    for (const TStatementRow& row : rows) {
        // The trimmed copy serves for the test and for the tree, while the indent is later read
        // from the untouched label. Testing the trimmed text for a leading blank would turn every
        // row into a heading.
        const std::string text = Trimmed(row.Label);
        // The filler rows of the balance sheet and the bare notes heading of the old financial
        // cash flow are left out. A skipped row leaves the last entry as it is, so indented rows
        // after a filler still go to the heading above it, as the payables after blank row 3 of
        // the old general list do. The test also keeps an empty label from reaching front() below,
        // which needs at least one character.
        if (text.empty() || text == "附注") continue;
        // A label indented before any heading is a heading itself (the 2007 general income
        // statement's first section begins with a blank).
        if (row.Label.front() != ' ' || tree.empty())
            tree.push_back({text, {}});
        else
            tree.back().Children.push_back(text);
    }
}

}  // namespace

// Picks the table by statement and the entry by slot. The result refers to a constant of this file
// that lasts as long as the program, so the caller may keep the reference and has nothing to free.
// The slot is used as an index without a range check and must therefore be below kLayoutSlots.
// Slot 1 of the balance sheet, for example, is the pre-2007 financial layout with its two halves
// of 73 rows.
const TStatementLayout& StatementLayout(TStatement statement, TLayoutSlot slot) {
    // The numeric value of the slot is the array position, so the enumerators and the three tables
    // have to keep the same order: the general list before the financial one, the older generation
    // before the later.
    const int index = static_cast<int>(slot);
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a statement is added.
    switch (statement) {
    // Slots 0 and 1 take their offsets from PreItem, slots 2 and 3 from Run; the caller gets the
    // rule along with the rows and need not know which one applies.
    case TStatement::Income: return kIncome[index];
    // The only table whose layouts fill the right half as well, so code that walks Rows alone
    // would miss the liabilities and the equity.
    case TStatement::BalanceSheet: return kBalance[index];
    // Slots 2 and 3 give a prior-year offset here, slots 0 and 1 do not, so whether there is a
    // second figure depends on the slot and not on the statement alone.
    case TStatement::CashFlow: return kCashFlow[index];
    }
    // Reached only by a statement value outside the three cases. The income layout then stands in,
    // so the function still returns a valid reference instead of running off its end, which would
    // be undefined.
    return kIncome[index];
}

// Turns the flat rows of a layout into headings with their children, going by the indent of the
// labels. The tree is built anew on each call from copied strings, so the caller owns it and may
// change it without touching the tables. For the financial balance sheet from 2007 on it has five
// entries: two from the asset half, with 137 children under the first, and three from the other
// half. For the general income statement of that generation it has eight, the first with 14
// children.
std::vector<TContentEntry> ContentTree(const TStatementLayout& layout) {
    // It has to start empty: AddEntries takes an empty tree as the sign that no heading has come
    // yet, which is how the indented first row of the 2007 general income list becomes one.
    std::vector<TContentEntry> tree;
    // The left half comes first, so the assets precede the liabilities in the tree. For the income
    // and cash-flow statements this half is the whole list.
    AddEntries(layout.Rows, tree);
    // Income and cash-flow layouts have no right rows, so for them this call adds nothing. The
    // balance sheets continue in the same tree. Each of their right halves opens with a label
    // without an indent, so it starts its own entry and no liability ends up as a child of total
    // assets.
    AddEntries(layout.RightRows, tree);
    return tree;
}

}  // namespace f10
