// The row tables of the statement workbooks.
#include "fundamentals/excel/WorkbookTables.h"

#include <array>

#include "fundamentals/core/statements/StatementRows.h"
#include "platform/GbText.h"

namespace excel {

namespace {

// The pre-2007 general balance sheet's "流动负债" reads value 82, which the page shows as a heading.
static_assert(44008 + 8 <= 72704, "an own offset lies inside the pre-2007 balance-sheet record");

// Labels in sheet order, with no stored place for most amounts: a kPage line takes the next offset
// that Resolve collects from the statement's page layout, so position alone ties a label to its
// value. Moving, adding or dropping a kPage line shifts the amounts of the kPage lines after it.
// The trailing numbers are the sheet rows when the table starts at row 3; as the second block of a
// sheet it sits lower. Here 44 lines fill rows 3 to 46, and all of them ask for a page offset, the
// ten section headings included.
constexpr TWorkbookLine kIncomeOldFinancial[] = {
    {"主营业务收入", kSection, kPage},  // 3
    {"    其中：利息收入", kPlain, kPage},  // 4
    {"          金融企业往来收入", kPlain, kPage},  // 5
    {"          手续费收入", kPlain, kPage},  // 6
    {"          证券销售差价收入", kPlain, kPage},  // 7
    {"          证券发行差价收入", kPlain, kPage},  // 8
    {"          租赁收益", kPlain, kPage},  // 9
    {"          汇兑收益", kPlain, kPage},  // 10
    {"          房地产经营收入", kPlain, kPage},  // 11
    {"          其他营业收入", kPlain, kPage},  // 12
    {"主营业务支出", kSection, kPage},  // 13
    {"    其中：利息支出", kPlain, kPage},  // 14
    {"          金融企业往来支出", kPlain, kPage},  // 15
    {"          手续费支出", kPlain, kPage},  // 16
    {"          营业费用", kPlain, kPage},  // 17
    {"          汇兑损失", kPlain, kPage},  // 18
    {"          房地产经营成本", kPlain, kPage},  // 19
    {"          房地产经营费用", kPlain, kPage},  // 20
    {"          自营证券跌价损失", kPlain, kPage},  // 21
    {"          其他营业支出", kPlain, kPage},  // 22
    {"主营业务税金及附加", kSection, kPage},  // 23
    {"主营业务利润", kSection, kPage},  // 24
    {"    加：其他业务利润", kPlain, kPage},  // 25
    {"    减：存货跌价损失", kPlain, kPage},  // 26
    {"        管理费用", kPlain, kPage},  // 27
    {"        财务费用", kPlain, kPage},  // 28
    {"营业利润", kSection, kPage},  // 29
    {"    加：投资收益", kPlain, kPage},  // 30
    {"        营业外收入", kPlain, kPage},  // 31
    {"    减：营业外支出", kPlain, kPage},  // 32
    {"利润总额", kSection, kPage},  // 33
    {"    减：所得税", kPlain, kPage},  // 34
    {"        少数股东权益", kPlain, kPage},  // 35
    {"净利润", kSection, kPage},  // 36
    {"    加：年初未分配利润", kPlain, kPage},  // 37
    {"        盈余公积转入", kPlain, kPage},  // 38
    {"    外币未分配利润折算差", kPlain, kPage},  // 39
    {"可分配利润", kSection, kPage},  // 40
    {"    减：提取法定盈余公积", kPlain, kPage},  // 41
    {"        提取法定公益金", kPlain, kPage},  // 42
    {"可供股东分配的利润", kSection, kPage},  // 43
    {"    减：应付普通股股利", kPlain, kPage},  // 44
    {"        提取任意盈余公积金", kPlain, kPage},  // 45
    {"未分配利润", kSection, kPage},  // 46
};
// Thirty lines for rows 3 to 32, all kPage, so a label's index in the table is also the index of
// its page offset: "主营业务利润" in row 6 is the fourth line and takes the fourth offset. The eight
// sections therefore show amounts as well as being blue and bold. The leading spaces belong to the
// label and reach the sheet unchanged; they are the only indentation, as StatementSheet sets none.
// They are shallower than in the financial table above, two and six spaces against four and more.
constexpr TWorkbookLine kIncomeOldGeneral[] = {
    {"主营业务收入", kSection, kPage},  // 3
    {"  减：主营业务成本", kPlain, kPage},  // 4
    {"      主营业务税金及附加", kPlain, kPage},  // 5
    {"主营业务利润", kSection, kPage},  // 6
    {"  加：其他业务利润", kPlain, kPage},  // 7
    {"  减：营业费用", kPlain, kPage},  // 8
    {"      管理费用", kPlain, kPage},  // 9
    {"      财务费用", kPlain, kPage},  // 10
    {"营业利润", kSection, kPage},  // 11
    {"  加：投资收益", kPlain, kPage},  // 12
    {"      补贴收入", kPlain, kPage},  // 13
    {"      营业外收入", kPlain, kPage},  // 14
    {"  减：营业外支出", kPlain, kPage},  // 15
    {"利润总额", kSection, kPage},  // 16
    {"  减：所得税", kPlain, kPage},  // 17
    {"      少数股东损益", kPlain, kPage},  // 18
    {"  加：未确认的投资损失", kPlain, kPage},  // 19
    {"净利润", kSection, kPage},  // 20
    {"  加：年初未分配利润", kPlain, kPage},  // 21
    {"      其他转入", kPlain, kPage},  // 22
    {"可供分配的利润", kSection, kPage},  // 23
    {"  减：提取法定盈余公积", kPlain, kPage},  // 24
    {"      提取法定公益金", kPlain, kPage},  // 25
    {"      提取职工奖励及福利基金", kPlain, kPage},  // 26
    {"可供投资者分配的利润", kSection, kPage},  // 27
    {"  减：应付优先股股利", kPlain, kPage},  // 28
    {"      提取任意盈余公积", kPlain, kPage},  // 29
    {"      支付普通股股利", kPlain, kPage},  // 30
    {"      转作股本的普通股股利", kPlain, kPage},  // 31
    {"未分配利润", kSection, kPage},  // 32
};
// Eighty-seven lines for rows 3 to 89, all kPage. That includes the heading "六、每股收益：" in row 87,
// whose counterpart in the general table below is kNone. The two must not be made alike without
// regard to the page: kNone here would hand the offset of row 87 to row 88 and that of row 88 to
// row 89. When the newest report is a general one, that table's 44 lines take rows 3 to 46 and
// this one follows in rows 48 to 134.
constexpr TWorkbookLine kIncomeNewFinancial[] = {
    {"一、营业收入", kSection, kPage},  // 3
    {"利息净收入", kPlain, kPage},  // 4
    {"利息收入", kPlain, kPage},  // 5
    {"利息支出", kPlain, kPage},  // 6
    {"金融企业往来收入", kPlain, kPage},  // 7
    {"已赚保费", kPlain, kPage},  // 8
    {"保险业务收入", kPlain, kPage},  // 9
    {"其中：分保费收入", kPlain, kPage},  // 10
    {"减：分出保费", kPlain, kPage},  // 11
    {"提取未到期责任准备金", kPlain, kPage},  // 12
    {"手续费收入", kPlain, kPage},  // 13
    {"手续费及佣金净收入", kPlain, kPage},  // 14
    {"手续费及佣金收入", kPlain, kPage},  // 15
    {"手续费及佣金支出", kPlain, kPage},  // 16
    {"其中：代理买卖证券业务净收入", kPlain, kPage},  // 17
    {"证券承销业务净收入", kPlain, kPage},  // 18
    {"委托客户资产管理业务净收入", kPlain, kPage},  // 19
    {"中间业务收入", kPlain, kPage},  // 20
    {"自营证券差价收入", kPlain, kPage},  // 21
    {"受托投资管理收益", kPlain, kPage},  // 22
    {"证券发行收入", kPlain, kPage},  // 23
    {"买入返售证券收入", kPlain, kPage},  // 24
    {"证券销售差价收入", kPlain, kPage},  // 25
    {"证券发行差价收入", kPlain, kPage},  // 26
    {"投资收益", kPlain, kPage},  // 27
    {"其中：对联营企业和合营企业的投资收益", kPlain, kPage},  // 28
    {"公允价值变动收益", kPlain, kPage},  // 29
    {"租赁收益", kPlain, kPage},  // 30
    {"汇兑收益", kPlain, kPage},  // 31
    {"其他业务收入", kPlain, kPage},  // 32
    {"二、营业支出", kSection, kPage},  // 33
    {"金融企业往来支出", kPlain, kPage},  // 34
    {"手续费支出", kPlain, kPage},  // 35
    {"赔付总支出", kPlain, kPage},  // 36
    {"减：摊回赔付支出", kPlain, kPage},  // 37
    {"提取保险保障基金", kPlain, kPage},  // 38
    {"提取保险责任准备金", kPlain, kPage},  // 39
    {"减：摊回保险责任准备金", kPlain, kPage},  // 40
    {"分保费用", kPlain, kPage},  // 41
    {"退保金", kPlain, kPage},  // 42
    {"保单红利支出", kPlain, kPage},  // 43
    {"营业费用", kPlain, kPage},  // 44
    {"营业税金及附加（其他业务成本后）", kPlain, kPage},  // 45
    {"业务及管理费", kPlain, kPage},  // 46
    {"减：摊回分保费用", kPlain, kPage},  // 47
    {"折旧费", kPlain, kPage},  // 48
    {"销售费用", kPlain, kPage},  // 49
    {"财务费用", kPlain, kPage},  // 50
    {"自营证券跌价损失", kPlain, kPage},  // 51
    {"卖出回购证券支出", kPlain, kPage},  // 52
    {"房地产经营成本", kPlain, kPage},  // 53
    {"汇兑损失", kPlain, kPage},  // 54
    {"资产减值损失", kPlain, kPage},  // 55
    {"其他业务成本", kPlain, kPage},  // 56
    {"黄金买卖净收益", kPlain, kPage},  // 57
    {"三、营业利润", kSection, kPage},  // 58
    {"补贴收入", kPlain, kPage},  // 59
    {"加：营业外收入", kPlain, kPage},  // 60
    {"其它业务利润", kPlain, kPage},  // 61
    {"减：营业外支出", kPlain, kPage},  // 62
    {"计提资产损失准备前利润总额", kPlain, kPage},  // 63
    {"资产损失准备", kPlain, kPage},  // 64
    {"影响利润总额的其他科目", kPlain, kPage},  // 65
    {"四、利润总额", kSection, kPage},  // 66
    {"减：所得税费用", kPlain, kPage},  // 67
    {"影响净利润的其他科目", kPlain, kPage},  // 68
    {"五、净利润", kSection, kPage},  // 69
    {"归属于母公司所有者的净利润", kPlain, kPage},  // 70
    {"少数股东损益", kPlain, kPage},  // 71
    {"年初未分配利润", kPlain, kPage},  // 72
    {"盈余公积转入", kPlain, kPage},  // 73
    {"风险准备金转入", kPlain, kPage},  // 74
    {"以前年度损益调整", kPlain, kPage},  // 75
    {"外币未分配利润折算差额", kPlain, kPage},  // 76
    {"可供分配的利润", kPlain, kPage},  // 77
    {"提取法定盈余公积金", kPlain, kPage},  // 78
    {"提取法定公益金", kPlain, kPage},  // 79
    {"提取风险准备", kPlain, kPage},  // 80
    {"可供股东分配利润", kPlain, kPage},  // 81
    {"应付优先股股利", kPlain, kPage},  // 82
    {"提取任意盈余公积金", kPlain, kPage},  // 83
    {"应付普通股股利", kPlain, kPage},  // 84
    {"转作股本的普通股股利", kPlain, kPage},  // 85
    {"未分配利润", kPlain, kPage},  // 86
    {"六、每股收益：", kSection, kPage},  // 87
    {"（一）基本每股收益", kPlain, kPage},  // 88
    {"（二）稀释每股收益", kPlain, kPage},  // 89
};
// Forty-four lines, of which 43 take a page offset. The heading in row 35 is kNone, so row 34
// takes the 32nd offset and row 36 the 33rd. The flags combine as bits: twenty plain labels add
// kGbLead, which makes Resolve put the converted lead text in front of them, so the label in the
// sheet is longer than the literal here. Other labels carry their leading space in the literal
// itself, and a label should use one way or the other, or it is indented twice. No section uses
// the lead.
constexpr TWorkbookLine kIncomeNewGeneral[] = {
    {" 一、营业收入", kSection, kPage},  // 3
    {"减：折扣与折让", kPlain | kGbLead, kPage},  // 4
    {"主营业务收入净额", kPlain | kGbLead, kPage},  // 5
    {" 减：营业成本", kPlain, kPage},  // 6
    {" 营业税金及附加", kPlain, kPage},  // 7
    {" 销售费用", kPlain, kPage},  // 8
    {"营业费用", kPlain | kGbLead, kPage},  // 9
    {"管理费用", kPlain | kGbLead, kPage},  // 10
    {"财务费用", kPlain | kGbLead, kPage},  // 11
    {"　勘探费用", kPlain, kPage},  // 12
    {" 资产减值损失", kPlain, kPage},  // 13
    {" 加：公允价值变动收益（损失以“-”号填列）", kPlain, kPage},  // 14
    {" 投资收益（损失以“-”号填列）", kPlain, kPage},  // 15
    {" 其中：对联营企业和合营企业的投资收 ", kPlain, kPage},  // 16
    {"加：其他业务利润", kPlain | kGbLead, kPage},  // 17
    {"二、营业利润", kSection, kPage},  // 18
    {"加：投资收益", kPlain | kGbLead, kPage},  // 19
    {"补贴收入", kPlain | kGbLead, kPage},  // 20
    {"营业外收入", kPlain | kGbLead, kPage},  // 21
    {"减：营业外支出", kPlain | kGbLead, kPage},  // 22
    {" 其中：非流动资产处置损失", kPlain, kPage},  // 23
    {"影响营业利润的其他科目", kPlain, kPage},  // 24
    {"三、利润总额", kSection, kPage},  // 25
    {"减：所得税", kPlain | kGbLead, kPage},  // 26
    {"减：少数股东损益", kPlain | kGbLead, kPage},  // 27
    {"影响利润总额的其他科目", kPlain, kPage},  // 28
    {"四、净利润", kSection, kPage},  // 29
    {"加：年初未分配利润", kPlain | kGbLead, kPage},  // 30
    {"盈余公积转入", kPlain | kGbLead, kPage},  // 31
    {" (一)、归属于母公司所有者的净利润", kPlain, kPage},  // 32
    {" (二)、少数股东损益", kPlain, kPage},  // 33
    {"影响净利润的其他科目", kPlain, kPage},  // 34
    {";五、每股收益：", kSection, kNone},  // 35
    {" （一）基本每股收益", kPlain, kPage},  // 36
    {" （二）稀释每股收益", kPlain, kPage},  // 37
    {"六、可分配利润", kSection, kPage},  // 38
    {"减：提取法定盈余公积金", kPlain | kGbLead, kPage},  // 39
    {"提取法定公益金", kPlain | kGbLead, kPage},  // 40
    {"七、可供股东分配的利润", kSection, kPage},  // 41
    {"减：应付优先股股利", kPlain | kGbLead, kPage},  // 42
    {"提取任意公积", kPlain | kGbLead, kPage},  // 43
    {"应付普通股股利", kPlain | kGbLead, kPage},  // 44
    {"转做股本的普通股股利", kPlain | kGbLead, kPage},  // 45
    {"八、未分配利润", kSection, kPage},  // 46
};
// The 124 lines fill rows 3 to 126. Eight of them are headings marked kNone, which leaves 116 for
// the page's offsets. A heading consumes nothing: row 39 takes the 36th offset, row 40 is empty
// and row 41 takes the 37th. Being a total does not make a line a section here. Subtotals and
// "资产总计" in row 75 are kPlain and so stay unstyled, while "少数股东权益" and the closing total in row
// 126 are sections that also hold amounts.
constexpr TWorkbookLine kBalanceOldFinancial[] = {
    {"流动资产", kSection, kNone},  // 3
    {"  货币资金", kPlain, kPage},  // 4
    {"  贵金属", kPlain, kPage},  // 5
    {"  存放中央银行存款", kPlain, kPage},  // 6
    {"  存放同业款项", kPlain, kPage},  // 7
    {"  存放联行款项", kPlain, kPage},  // 8
    {"  拆放同业", kPlain, kPage},  // 9
    {"  拆放金融性公司", kPlain, kPage},  // 10
    {"  短期贷款", kPlain, kPage},  // 11
    {"  抵押贷款", kPlain, kPage},  // 12
    {"  应收进出口押汇", kPlain, kPage},  // 13
    {"  应收账款原值", kPlain, kPage},  // 14
    {"  应收账款净值", kPlain, kPage},  // 15
    {"  其他应收款", kPlain, kPage},  // 16
    {"  其他应收款净值", kPlain, kPage},  // 17
    {"  减：坏账准备", kPlain, kPage},  // 18
    {"  应收款项净额", kPlain, kPage},  // 19
    {"  预付账款", kPlain, kPage},  // 20
    {"  贴现", kPlain, kPage},  // 21
    {"  短期投资", kPlain, kPage},  // 22
    {"  短期投资跌价准备", kPlain, kPage},  // 23
    {"  短期投资净额", kPlain, kPage},  // 24
    {"  应收利息", kPlain, kPage},  // 25
    {"  委托贷款及委托投资", kPlain, kPage},  // 26
    {"  自营证券", kPlain, kPage},  // 27
    {"  减：自营证券跌价准备", kPlain, kPage},  // 28
    {"  拆出资金", kPlain, kPage},  // 29
    {"  代理证券", kPlain, kPage},  // 30
    {"  买入返售证券", kPlain, kPage},  // 31
    {"  存货", kPlain, kPage},  // 32
    {"  减：存货跌价准备", kPlain, kPage},  // 33
    {"  存货净额", kPlain, kPage},  // 34
    {"  待摊费用", kPlain, kPage},  // 35
    {"  待处理流动资产净损失", kPlain, kPage},  // 36
    {"  一年内到期的长期债权投资", kPlain, kPage},  // 37
    {"  其它流动资产", kPlain, kPage},  // 38
    {" 流动资产合计", kPlain, kPage},  // 39
    {"长期资产", kSection, kNone},  // 40
    {"  中长期贷款", kPlain, kPage},  // 41
    {"  逾期贷款", kPlain, kPage},  // 42
    {"  减：贷款呆账准备金", kPlain, kPage},  // 43
    {"  应收租赁款", kPlain, kPage},  // 44
    {"  应收转租赁款", kPlain, kPage},  // 45
    {"  租赁资产", kPlain, kPage},  // 46
    {"  减：待转租赁资产", kPlain, kPage},  // 47
    {"  其他长期资产", kPlain, kPage},  // 48
    {" 长期资产合计", kPlain, kPage},  // 49
    {"长期投资", kSection, kNone},  // 50
    {"  长期股权投资", kPlain, kPage},  // 51
    {"  长期债权投资", kPlain, kPage},  // 52
    {"  其他长期投资", kPlain, kPage},  // 53
    {"  长期投资合计", kPlain, kPage},  // 54
    {"  减：长期投资减值准备", kPlain, kPage},  // 55
    {" 长期投资净额", kPlain, kPage},  // 56
    {"固定资产", kSection, kNone},  // 57
    {"  固定资产原价", kPlain, kPage},  // 58
    {"  减：累计折旧", kPlain, kPage},  // 59
    {"  固定资产净值", kPlain, kPage},  // 60
    {"  减：固定资产减值准备", kPlain, kPage},  // 61
    {"  固定资产净额", kPlain, kPage},  // 62
    {"  固定资产清理", kPlain, kPage},  // 63
    {"  在建工程", kPlain, kPage},  // 64
    {"  在建工程减值准备", kPlain, kPage},  // 65
    {"  在建工程净额", kPlain, kPage},  // 66
    {" 固定资产合计", kPlain, kPage},  // 67
    {"无形资产及其他资产", kSection, kNone},  // 68
    {"  无形资产", kPlain, kPage},  // 69
    {"  递延资产", kPlain, kPage},  // 70
    {"  交易席位费", kPlain, kPage},  // 71
    {"  开办费", kPlain, kPage},  // 72
    {"  长期待摊费用", kPlain, kPage},  // 73
    {" 无形资产及其他资产合计", kPlain, kPage},  // 74
    {"资产总计", kPlain, kPage},  // 75
    {"流动负债", kSection, kNone},  // 76
    {"  短期存款", kPlain, kPage},  // 77
    {"  短期储蓄存款", kPlain, kPage},  // 78
    {"  财政性存款", kPlain, kPage},  // 79
    {"  向中央银行借款", kPlain, kPage},  // 80
    {"  同业存放款项", kPlain, kPage},  // 81
    {"  联行存放款项", kPlain, kPage},  // 82
    {"  同业拆入", kPlain, kPage},  // 83
    {"  金融性公司拆入", kPlain, kPage},  // 84
    {"  应解汇款", kPlain, kPage},  // 85
    {"  汇出汇款", kPlain, kPage},  // 86
    {"  委托存款", kPlain, kPage},  // 87
    {"  应付代理证券款", kPlain, kPage},  // 88
    {"  卖出回购证券款", kPlain, kPage},  // 89
    {"  应付账款", kPlain, kPage},  // 90
    {"  预收账款", kPlain, kPage},  // 91
    {"  其他应付款", kPlain, kPage},  // 92
    {"  应付工资", kPlain, kPage},  // 93
    {"  应付福利费", kPlain, kPage},  // 94
    {"  应付股利", kPlain, kPage},  // 95
    {"  应交税金", kPlain, kPage},  // 96
    {"  其他应交款", kPlain, kPage},  // 97
    {"  预提费用", kPlain, kPage},  // 98
    {"  发行短期债券", kPlain, kPage},  // 99
    {"  一年内到期的长期负债", kPlain, kPage},  // 100
    {"  其他流动负债", kPlain, kPage},  // 101
    {"  预计负债", kPlain, kPage},  // 102
    {" 流动负债合计", kPlain, kPage},  // 103
    {"长期负债", kSection, kNone},  // 104
    {"  长期存款", kPlain, kPage},  // 105
    {"  长期储蓄存款", kPlain, kPage},  // 106
    {"  保证金", kPlain, kPage},  // 107
    {"  应付转租赁租金", kPlain, kPage},  // 108
    {"  发行长期债券", kPlain, kPage},  // 109
    {"  长期借款", kPlain, kPage},  // 110
    {"  应付债券", kPlain, kPage},  // 111
    {"  长期应付款", kPlain, kPage},  // 112
    {"  住房周转金", kPlain, kPage},  // 113
    {"  其他长期负债", kPlain, kPage},  // 114
    {" 长期负债合计", kPlain, kPage},  // 115
    {" 负债合计", kPlain, kPage},  // 116
    {"少数股东权益", kSection, kPage},  // 117
    {"股东权益", kSection, kNone},  // 118
    {"  股本", kPlain, kPage},  // 119
    {"  资本公积金", kPlain, kPage},  // 120
    {"  盈余公积金", kPlain, kPage},  // 121
    {"  其中：公益金", kPlain, kPage},  // 122
    {"  未分配利润", kPlain, kPage},  // 123
    {"  外币报表折算差额", kPlain, kPage},  // 124
    {" 股东权益合计", kPlain, kPage},  // 125
    {"负债及股东权益合计", kSection, kPage},  // 126
};
// The 81 lines hold 72 page amounts, eight empty headings and one line with an offset of its own.
// That line, "流动负债" in row 46, reads the record at byte 44008 and leaves the page cursor where it
// was: row 45 takes the 38th page offset and row 47 the 39th. Marking it kPage instead would give
// it the offset meant for row 47 and push the liabilities and equity below it one label out of
// step. "递延税项" occurs twice, in rows 43 and 69, as a heading for a different item each time.
constexpr TWorkbookLine kBalanceOldGeneral[] = {
    {"流动资产", kSection, kNone},  // 3
    {"  货币资金", kPlain, kPage},  // 4
    {"  短期投资", kPlain, kPage},  // 5
    {"  短期投资净额", kPlain, kPage},  // 6
    {"  应收票据", kPlain, kPage},  // 7
    {"  应收股利", kPlain, kPage},  // 8
    {"  应收利息", kPlain, kPage},  // 9
    {"  应收账款", kPlain, kPage},  // 10
    {"  坏账准备", kPlain, kPage},  // 11
    {"  其他应收款", kPlain, kPage},  // 12
    {"  预付账款", kPlain, kPage},  // 13
    {"  应收补贴款", kPlain, kPage},  // 14
    {"  存货", kPlain, kPage},  // 15
    {"  待摊费用", kPlain, kPage},  // 16
    {"  待处理流动资产净损失", kPlain, kPage},  // 17
    {"  一年内到期的长期债权投资", kPlain, kPage},  // 18
    {"  其他流动资产", kPlain, kPage},  // 19
    {" 流动资产合计", kPlain, kPage},  // 20
    {"长期投资", kSection, kNone},  // 21
    {"  长期股权投资", kPlain, kPage},  // 22
    {"  长期债权投资", kPlain, kPage},  // 23
    {"  长期投资合计", kPlain, kPage},  // 24
    {"  长期投资减值准备", kPlain, kPage},  // 25
    {" 长期投资净额", kPlain, kPage},  // 26
    {"固定资产", kSection, kNone},  // 27
    {"  固定资产原价", kPlain, kPage},  // 28
    {"    减：累计折旧", kPlain, kPage},  // 29
    {"  固定资产净值", kPlain, kPage},  // 30
    {"    减：固定资产减值准备", kPlain, kPage},  // 31
    {"  固定资产净额", kPlain, kPage},  // 32
    {"  工程物资", kPlain, kPage},  // 33
    {"  在建工程", kPlain, kPage},  // 34
    {"  固定资产清理", kPlain, kPage},  // 35
    {"  待处理固定资产净损失", kPlain, kPage},  // 36
    {" 固定资产合计", kPlain, kPage},  // 37
    {"无形资产及其他资产", kSection, kNone},  // 38
    {"  无形资产", kPlain, kPage},  // 39
    {"  长期待摊费用", kPlain, kPage},  // 40
    {"  其他长期资产", kPlain, kPage},  // 41
    {" 无形资产及其他资产合计", kPlain, kPage},  // 42
    {"递延税项", kSection, kNone},  // 43
    {"  递延税项借项", kPlain, kPage},  // 44
    {"资产总计", kPlain, kPage},  // 45
    {"流动负债", kSection, kOwn, 44008},  // 46
    {"  短期借款", kPlain, kPage},  // 47
    {"  应付票据", kPlain, kPage},  // 48
    {"  应付账款", kPlain, kPage},  // 49
    {"  预收账款", kPlain, kPage},  // 50
    {"  应付工资", kPlain, kPage},  // 51
    {"  应付福利费", kPlain, kPage},  // 52
    {"  应付股利", kPlain, kPage},  // 53
    {"  应交税金", kPlain, kPage},  // 54
    {"  其他应交款", kPlain, kPage},  // 55
    {"  其他应付款", kPlain, kPage},  // 56
    {"  预提费用", kPlain, kPage},  // 57
    {"  预计负债", kPlain, kPage},  // 58
    {"  一年内到期的长期负债", kPlain, kPage},  // 59
    {"  其他流动负债合计", kPlain, kPage},  // 60
    {" 流动负债合计", kPlain, kPage},  // 61
    {"长期负债", kSection, kNone},  // 62
    {"  长期借款", kPlain, kPage},  // 63
    {"  应付债券", kPlain, kPage},  // 64
    {"  长期应付款", kPlain, kPage},  // 65
    {"  专项应付款", kPlain, kPage},  // 66
    {"  其他长期负债", kPlain, kPage},  // 67
    {" 长期负债合计", kPlain, kPage},  // 68
    {"递延税项", kSection, kNone},  // 69
    {"  递延税项贷项", kPlain, kPage},  // 70
    {" 负债合计", kPlain, kPage},  // 71
    {"  少数股东权益", kPlain, kPage},  // 72
    {"股东权益", kSection, kNone},  // 73
    {"  股本", kPlain, kPage},  // 74
    {"    减：已归还投资", kPlain, kPage},  // 75
    {"  股本净额", kPlain, kPage},  // 76
    {"  资本公积", kPlain, kPage},  // 77
    {"  盈余公积", kPlain, kPage},  // 78
    {"    其中：法定公益金", kPlain, kPage},  // 79
    {"  未分配利润", kPlain, kPage},  // 80
    {"  外币报表折算差额", kPlain, kPage},  // 81
    {" 所有者权益", kPlain, kPage},  // 82
    {"负债和股东权益合计", kSection, kPage},  // 83
};
// The 210 lines for rows 3 to 212 include only three empty headings, in rows 3, 142 and 199, so
// 207 lines draw on the page's offsets. That gives fixed points for checking an edit: row 141
// takes the 138th offset, row 143 the 139th, row 198 the 194th and row 200 the 195th. Twelve
// totals are sections with amounts, from "流动资产合计" in row 83 to the grand total in row 212. Unlike
// the older financial table, the labels are mostly unindented; rows 77 to 82 start with one space.
constexpr TWorkbookLine kBalanceNewFinancial[] = {
    {"资产", kSection, kNone},  // 3
    {"现金及存放中央银行款项", kPlain, kPage},  // 4
    {"存放同业款项", kPlain, kPage},  // 5
    {"现金及存放同业款项", kPlain, kPage},  // 6
    {"货币资金", kPlain, kPage},  // 7
    {"其中：客户资金存款", kPlain, kPage},  // 8
    {"现金及银行存款", kPlain, kPage},  // 9
    {"现金", kPlain, kPage},  // 10
    {"银行存款", kPlain, kPage},  // 11
    {"经济业务客户资金存款", kPlain, kPage},  // 12
    {"受托管理客户资金存款", kPlain, kPage},  // 13
    {"保户质押贷款", kPlain, kPage},  // 14
    {"清算备付金", kPlain, kPage},  // 15
    {"经济业务客户备付金", kPlain, kPage},  // 16
    {"受托管理客户备付金", kPlain, kPage},  // 17
    {"交易保证金", kPlain, kPage},  // 18
    {"贵金属", kPlain, kPage},  // 19
    {"拆出资金", kPlain, kPage},  // 20
    {"交易性金融资产", kPlain, kPage},  // 21
    {"存出保证金", kPlain, kPage},  // 22
    {"衍生金融资产", kPlain, kPage},  // 23
    {"买入返售金融资产", kPlain, kPage},  // 24
    {"应收保费", kPlain, kPage},  // 25
    {"应收代位追偿款", kPlain, kPage},  // 26
    {"应收分保帐款", kPlain, kPage},  // 27
    {"应收分保合同准备金", kPlain, kPage},  // 28
    {"应收分保未到期责任准备金", kPlain, kPage},  // 29
    {"应收分保未决赔款准备金", kPlain, kPage},  // 30
    {"应收分保寿险责任准备金", kPlain, kPage},  // 31
    {"应收分保长期健康险责任准备金", kPlain, kPage},  // 32
    {"定期存款", kPlain, kPage},  // 33
    {"代理业务资产", kPlain, kPage},  // 34
    {"金融担保物", kPlain, kPage},  // 35
    {"存放联行款项", kPlain, kPage},  // 36
    {"拆放同业", kPlain, kPage},  // 37
    {"拆放金融性公司", kPlain, kPage},  // 38
    {"短期贷款", kPlain, kPage},  // 39
    {"抵押贷款", kPlain, kPage},  // 40
    {"应收进出口押汇", kPlain, kPage},  // 41
    {"短期投资", kPlain, kPage},  // 42
    {"短期投资跌价准备", kPlain, kPage},  // 43
    {"短期投资净额", kPlain, kPage},  // 44
    {"应收票据", kPlain, kPage},  // 45
    {"应收帐款", kPlain, kPage},  // 46
    {"预付赔款", kPlain, kPage},  // 47
    {"其它应收款", kPlain, kPage},  // 48
    {"低值易耗品", kPlain, kPage},  // 49
    {"坏帐准备", kPlain, kPage},  // 50
    {"其它应收款净额", kPlain, kPage},  // 51
    {"应收帐款净额", kPlain, kPage},  // 52
    {"应收利息", kPlain, kPage},  // 53
    {"应收股利", kPlain, kPage},  // 54
    {"预付帐款", kPlain, kPage},  // 55
    {"贴现", kPlain, kPage},  // 56
    {"委托贷款及委托投资", kPlain, kPage},  // 57
    {"委托贷款及委托投资减值准备", kPlain, kPage},  // 58
    {"委托贷款及委托投资净额", kPlain, kPage},  // 59
    {"自营证券", kPlain, kPage},  // 60
    {"自营证券跌价准备", kPlain, kPage},  // 61
    {"自营证券净额", kPlain, kPage},  // 62
    {"代发行证券", kPlain, kPage},  // 63
    {"代兑付债券", kPlain, kPage},  // 64
    {"代理证券", kPlain, kPage},  // 65
    {"买入返售证券", kPlain, kPage},  // 66
    {"存货", kPlain, kPage},  // 67
    {"存货跌价准备", kPlain, kPage},  // 68
    {"存货净额", kPlain, kPage},  // 69
    {"受托资产", kPlain, kPage},  // 70
    {"待转发行费用", kPlain, kPage},  // 71
    {"待摊费用", kPlain, kPage},  // 72
    {"待处理流动资产净损失", kPlain, kPage},  // 73
    {"一年内到期的长期债权投资", kPlain, kPage},  // 74
    {"一年内到期的其他长期投资", kPlain, kPage},  // 75
    {"一年内到期的非流动资产", kPlain, kPage},  // 76
    {" 证券投资", kPlain, kPage},  // 77
    {" 应收投资款项", kPlain, kPage},  // 78
    {" 交易性及其他公允价值变动计入损益的金融资产", kPlain, kPage},  // 79
    {" 交易式证券", kPlain, kPage},  // 80
    {" 其他流动资产", kPlain, kPage},  // 81
    {" 股权投资", kPlain, kPage},  // 82
    {"流动资产合计", kSection, kPage},  // 83
    {"中长期贷款", kPlain, kPage},  // 84
    {"中期贷款", kPlain, kPage},  // 85
    {"长期贷款", kPlain, kPage},  // 86
    {"逾期贷款", kPlain, kPage},  // 87
    {"非应计贷款", kPlain, kPage},  // 88
    {"贷款损失准备", kPlain, kPage},  // 89
    {"应收租赁款", kPlain, kPage},  // 90
    {"未收租赁收益", kPlain, kPage},  // 91
    {"租赁资产", kPlain, kPage},  // 92
    {"待转租赁资产", kPlain, kPage},  // 93
    {"可供出售金融资产", kPlain, kPage},  // 94
    {"持有至到期投资", kPlain, kPage},  // 95
    {"长期股权投资（原值）", kPlain, kPage},  // 96
    {"长期债券投资原值", kPlain, kPage},  // 97
    {"其它长期投资原值", kPlain, kPage},  // 98
    {"长期投资原值合计", kSection, kPage},  // 99
    {"投资风险准备", kPlain, kPage},  // 100
    {"发放贷款及垫款", kPlain, kPage},  // 101
    {"长期应收款", kPlain, kPage},  // 102
    {"投资性房地产", kPlain, kPage},  // 103
    {"长期股权投资净额", kPlain, kPage},  // 104
    {"长期债券投资净额", kPlain, kPage},  // 105
    {"长期基金投资净额", kPlain, kPage},  // 106
    {"其它长期投资净额", kPlain, kPage},  // 107
    {"长期投资净额合计", kSection, kPage},  // 108
    {"股权投资差额", kPlain, kPage},  // 109
    {"合并价差", kPlain, kPage},  // 110
    {"固定资产（原值)", kPlain, kPage},  // 111
    {"累计折旧", kPlain, kPage},  // 112
    {"固定资产净值", kPlain, kPage},  // 113
    {"固定资产减值准备", kPlain, kPage},  // 114
    {"固定资产净额", kPlain, kPage},  // 115
    {"在建工程", kPlain, kPage},  // 116
    {"在建工程减值准备", kPlain, kPage},  // 117
    {"在建工程净额", kPlain, kPage},  // 118
    {"工程物资", kPlain, kPage},  // 119
    {"固定资产清理", kPlain, kPage},  // 120
    {"待处理固定资产净损失", kPlain, kPage},  // 121
    {"长期资产合计", kSection, kPage},  // 122
    {"无形资产", kPlain, kPage},  // 123
    {"无形资产减值准备", kPlain, kPage},  // 124
    {"无形资产净额", kPlain, kPage},  // 125
    {"交易席位费", kPlain, kPage},  // 126
    {"开办费", kPlain, kPage},  // 127
    {"开发支出", kPlain, kPage},  // 128
    {"商誉", kPlain, kPage},  // 129
    {"长期待摊费用", kPlain, kPage},  // 130
    {"存出资本保证金", kPlain, kPage},  // 131
    {"待处理抵债资产", kPlain, kPage},  // 132
    {"独立帐户资产", kPlain, kPage},  // 133
    {"递延资产", kPlain, kPage},  // 134
    {"递延所得税资产", kPlain, kPage},  // 135
    {"其他(长期）资产", kPlain, kPage},  // 136
    {"无形资产及其他资产合计", kPlain, kPage},  // 137
    {"递延税款借项", kPlain, kPage},  // 138
    {"其他非流动资产", kPlain, kPage},  // 139
    {"非流动资产合计", kSection, kPage},  // 140
    {"资产总计", kSection, kPage},  // 141
    {"负债", kSection, kNone},  // 142
    {"同业及其他金融机构存放款项", kPlain, kPage},  // 143
    {"短期借款", kPlain, kPage},  // 144
    {"拆入资金", kPlain, kPage},  // 145
    {"质押借款", kPlain, kPage},  // 146
    {"交易性金融负债", kPlain, kPage},  // 147
    {"衍生金融负债", kPlain, kPage},  // 148
    {"卖出回购金融资产款", kPlain, kPage},  // 149
    {"短期存款", kPlain, kPage},  // 150
    {"短期储蓄存款", kPlain, kPage},  // 151
    {"信托存款", kPlain, kPage},  // 152
    {"保证金存款", kPlain, kPage},  // 153
    {"财政性存款", kPlain, kPage},  // 154
    {"向中央银行借款", kPlain, kPage},  // 155
    {"票据融资", kPlain, kPage},  // 156
    {"吸收存款及同业存放", kPlain, kPage},  // 157
    {"吸收存款", kPlain, kPage},  // 158
    {"同业存款", kPlain, kPage},  // 159
    {"联行存放款项", kPlain, kPage},  // 160
    {"同业拆入", kPlain, kPage},  // 161
    {"金融性公司拆入", kPlain, kPage},  // 162
    {"应付利息", kPlain, kPage},  // 163
    {"应付股利", kPlain, kPage},  // 164
    {"应解汇款", kPlain, kPage},  // 165
    {"汇出汇款", kPlain, kPage},  // 166
    {"委托存款", kPlain, kPage},  // 167
    {"代理买卖证券款", kPlain, kPage},  // 168
    {"代理承销证券款", kPlain, kPage},  // 169
    {"代兑付债券款", kPlain, kPage},  // 170
    {"受托资金", kPlain, kPage},  // 171
    {"应付代理证券款", kPlain, kPage},  // 172
    {"卖出回购证券款", kPlain, kPage},  // 173
    {"应付票据", kPlain, kPage},  // 174
    {"应付帐款", kPlain, kPage},  // 175
    {"代理业务负债", kPlain, kPage},  // 176
    {"预收帐款", kPlain, kPage},  // 177
    {"预收保费", kPlain, kPage},  // 178
    {"应付手续费及佣金", kPlain, kPage},  // 179
    {"应付分保帐款", kPlain, kPage},  // 180
    {"保险合同准备金", kPlain, kPage},  // 181
    {"应付职工薪酬", kPlain, kPage},  // 182
    {"应交税费", kPlain, kPage},  // 183
    {"预计负债", kPlain, kPage},  // 184
    {"应付债券", kPlain, kPage},  // 185
    {"递延所得税负债", kPlain, kPage},  // 186
    {"一年内到期的非流动负债", kPlain, kPage},  // 187
    {"衍生金融产品及公允价值变动计入损益的负债", kPlain, kPage},  // 188
    {"发行货币债务", kPlain, kPage},  // 189
    {"客户存款", kPlain, kPage},  // 190
    {"其他流动负债", kPlain, kPage},  // 191
    {"递延税款贷项", kPlain, kPage},  // 192
    {"发行债券", kPlain, kPage},  // 193
    {"递延收益", kPlain, kPage},  // 194
    {"其他非流动负债", kPlain, kPage},  // 195
    {"非流动负债合计", kSection, kPage},  // 196
    {"其他负债", kPlain, kPage},  // 197
    {"负债合计", kSection, kPage},  // 198
    {"所有者权益（或股东权益）", kSection, kNone},  // 199
    {"实收资本（或股本)", kPlain, kPage},  // 200
    {"资本公积", kPlain, kPage},  // 201
    {"减：库存股", kPlain, kPage},  // 202
    {"盈余公积", kPlain, kPage},  // 203
    {"一般风险准备", kPlain, kPage},  // 204
    {"未分配利润", kPlain, kPage},  // 205
    {"少数股东权益", kPlain, kPage},  // 206
    {"其他股东权益合计", kSection, kPage},  // 207
    {"信托赔偿准备金", kPlain, kPage},  // 208
    {"可供出售金融资产公允价值变动储备", kPlain, kPage},  // 209
    {"归属于母公司所有者权益合计", kSection, kPage},  // 210
    {"所有者权益合计", kSection, kPage},  // 211
    {"负债和所有者权益总计", kSection, kPage},  // 212
};
// The 94 lines contain seven empty headings and 87 page amounts. Two headings stand directly under
// each other in rows 68 and 69, and neither moves the page cursor, so row 67 takes the 62nd offset
// and row 70 the 63rd. Eleven totals are sections that carry amounts, so kSection says nothing
// about whether a line has a value; only the third field does. Several labels differ by one
// character from those of the older tables, such as "帐" for "账", and are written as they stand.
constexpr TWorkbookLine kBalanceNewGeneral[] = {
    {"流动资产", kSection, kNone},  // 3
    {"货币资金", kPlain, kPage},  // 4
    {"交易性金融资产", kPlain, kPage},  // 5
    {"应收票据", kPlain, kPage},  // 6
    {"应收账款净额", kPlain, kPage},  // 7
    {"预付帐款", kPlain, kPage},  // 8
    {"应收利息", kPlain, kPage},  // 9
    {"应收股利", kPlain, kPage},  // 10
    {"其他应收款", kPlain, kPage},  // 11
    {"应收帐款", kPlain, kPage},  // 12
    {"坏帐准备", kPlain, kPage},  // 13
    {"短期投资", kPlain, kPage},  // 14
    {"存货", kPlain, kPage},  // 15
    {"准备存货变动损失准备", kPlain, kPage},  // 16
    {"存货净额", kPlain, kPage},  // 17
    {"待摊费用", kPlain, kPage},  // 18
    {"待转其他业务支出", kPlain, kPage},  // 19
    {"一年内到期的非流动资产", kPlain, kPage},  // 20
    {"其他流动资产", kPlain, kPage},  // 21
    {"流动资产合计", kSection, kPage},  // 22
    {"非流动资产", kSection, kNone},  // 23
    {"可供出售金融资产", kPlain, kPage},  // 24
    {"持有至到期投资", kPlain, kPage},  // 25
    {"长期股权投资", kPlain, kPage},  // 26
    {"投资性房地产", kPlain, kPage},  // 27
    {"固定资产", kPlain, kPage},  // 28
    {"工程物资", kPlain, kPage},  // 29
    {"在建工程", kPlain, kPage},  // 30
    {"固定资产清理", kPlain, kPage},  // 31
    {"生产性生物资产", kPlain, kPage},  // 32
    {"油气资产", kPlain, kPage},  // 33
    {"待处理固定资产净损失", kPlain, kPage},  // 34
    {"固定资产合计", kSection, kPage},  // 35
    {"无形资产", kPlain, kPage},  // 36
    {"开发支出", kPlain, kPage},  // 37
    {"商誉", kPlain, kPage},  // 38
    {"开办费", kPlain, kPage},  // 39
    {"递延资产", kPlain, kPage},  // 40
    {"长期待摊费用", kPlain, kPage},  // 41
    {"其它长期资产", kPlain, kPage},  // 42
    {"无形资产及其他资产合计", kSection, kPage},  // 43
    {"递延所得税资产", kPlain, kPage},  // 44
    {"其他非流动资产", kPlain, kPage},  // 45
    {"影响非流动资产其他科目", kPlain, kPage},  // 46
    {"非流动资产合计", kSection, kPage},  // 47
    {"资产总计", kSection, kPage},  // 48
    {"流动负债", kSection, kNone},  // 49
    {"短期借款", kPlain, kPage},  // 50
    {"交易性金融负债", kPlain, kPage},  // 51
    {"应付票据", kPlain, kPage},  // 52
    {"应付帐款", kPlain, kPage},  // 53
    {"预收帐款", kPlain, kPage},  // 54
    {"应付职工薪酬", kPlain, kPage},  // 55
    {"应付福利费", kPlain, kPage},  // 56
    {"应付股利", kPlain, kPage},  // 57
    {"应付利息", kPlain, kPage},  // 58
    {"应交税费", kPlain, kPage},  // 59
    {"其他应交款", kPlain, kPage},  // 60
    {"其他应付款", kPlain, kPage},  // 61
    {"预提费用", kPlain, kPage},  // 62
    {"一年内到期的长期负债", kPlain, kPage},  // 63
    {"其它流动负债", kPlain, kPage},  // 64
    {"职工奖励及福利基金", kPlain, kPage},  // 65
    {"一年内到期的非流动负债", kPlain, kPage},  // 66
    {"流动负债合计", kSection, kPage},  // 67
    {"非流动负债", kSection, kNone},  // 68
    {"长期负债", kSection, kNone},  // 69
    {"长期借款", kPlain, kPage},  // 70
    {"应付债券", kPlain, kPage},  // 71
    {"长期应付款", kPlain, kPage},  // 72
    {"专项应付款", kPlain, kPage},  // 73
    {"预计负债", kPlain, kPage},  // 74
    {"长期负债合计", kSection, kPage},  // 75
    {"递延税项", kSection, kNone},  // 76
    {"递延所得税负债", kPlain, kPage},  // 77
    {"其他非流动负债", kPlain, kPage},  // 78
    {"影响流动负债其他科目", kPlain, kPage},  // 79
    {"非流动负债合计", kSection, kPage},  // 80
    {"负债合计", kSection, kPage},  // 81
    {"所有者权益（或股东权益）", kSection, kNone},  // 82
    {"实收资本（或股本）", kPlain, kPage},  // 83
    {"减：已归还投资", kPlain, kPage},  // 84
    {"股本净额", kPlain, kPage},  // 85
    {"资本公积", kPlain, kPage},  // 86
    {"库存股", kPlain, kPage},  // 87
    {"盈余公积", kPlain, kPage},  // 88
    {"其中：法定公益金", kPlain, kPage},  // 89
    {"未确认的投资损失", kPlain, kPage},  // 90
    {"未分配利润", kPlain, kPage},  // 91
    {"其中：现金股利", kPlain, kPage},  // 92
    {"少数股东权益", kPlain, kPage},  // 93
    {"影响所有者权益其他科目", kPlain, kPage},  // 94
    {"所有者权益（或股东权益）合计", kSection, kPage},  // 95
    {"负债和所有者权益（或股东权益）总计", kSection, kPage},  // 96
};
// The 163 lines for rows 3 to 165 hold nine headings without amounts and 154 page amounts. Four of
// those headings are sections; the five in rows 93, 94, 100, 125 and 131 are kPlain, so they look
// like ordinary labels with an empty row. Labels repeat: "其他业务收到的现金" stands in rows 21 and 47 and
// "收回投资所收到的现金" in rows 64 and 165. Each occurrence takes the offset of its own position, so a
// label is no key to a line and repeated ones must not be merged.
constexpr TWorkbookLine kCashOldFinancial[] = {
    {"经营活动产生的现金流量", kSection, kNone},  // 3
    {"  贷款利息收入收到的现金", kPlain, kPage},  // 4
    {"  金融机构往来收入", kPlain, kPage},  // 5
    {"  其他营业收入收到的现金", kPlain, kPage},  // 6
    {"  活期存款吸收与支付净额", kPlain, kPage},  // 7
    {"  吸收的定期存款", kPlain, kPage},  // 8
    {"  收回的中长期贷款", kPlain, kPage},  // 9
    {"  中长期贷款收回与发放净额", kPlain, kPage},  // 10
    {"  同业存放和系统内存放款项吸收与支付净额", kPlain, kPage},  // 11
    {"  与其他金融机构拆借资金净额", kPlain, kPage},  // 12
    {"  金融机构其他往来收到的现金净额", kPlain, kPage},  // 13
    {"  租赁收入", kPlain, kPage},  // 14
    {"  证券及租赁业务现金增加净额", kPlain, kPage},  // 15
    {"  收到的其他与经营活动有关的现金", kPlain, kPage},  // 16
    {"  手续费收入收到的现金", kPlain, kPage},  // 17
    {"  汇兑净收益收到的现金", kPlain, kPage},  // 18
    {"  债券投资净收益收到的现金", kPlain, kPage},  // 19
    {"  收回的委托资金净额", kPlain, kPage},  // 20
    {"  其他业务收到的现金", kPlain, kPage},  // 21
    {"  经营活动现金流入小计", kPlain, kPage},  // 22
    {"  存款利息支出支付的现金", kPlain, kPage},  // 23
    {"  金融企业往来支出支付的现金", kPlain, kPage},  // 24
    {"  手续费支出支付的现金", kPlain, kPage},  // 25
    {"  营业费用支付的现金", kPlain, kPage},  // 26
    {"  其他营业支出支付的现金", kPlain, kPage},  // 27
    {"  支付给职工以及为职工支付的现金", kPlain, kPage},  // 28
    {"  支付的定期存款", kPlain, kPage},  // 29
    {"  短期贷款发放与收回净额", kPlain, kPage},  // 30
    {"  发放的中长期贷款", kPlain, kPage},  // 31
    {"  支付营业税及附加", kPlain, kPage},  // 32
    {"  支付的所得税款项", kPlain, kPage},  // 33
    {"  购买商品接受劳务支付的现金", kPlain, kPage},  // 34
    {"  支付的各项税费", kPlain, kPage},  // 35
    {"  支付的其他与经营活动有关的现金", kPlain, kPage},  // 36
    {"  经营活动现金流出小计", kPlain, kPage},  // 37
    {"  经营活动产生的现金流量净额", kPlain, kPage},  // 38
    {"流动资金变动产生的现金流量净额", kSection, kNone},  // 39
    {"  存款增加收到的现金", kPlain, kPage},  // 40
    {"  中央银行准备金减少收回的现金", kPlain, kPage},  // 41
    {"  同业间及金融性公司间拆放减少收回的现金", kPlain, kPage},  // 42
    {"  贴现减少收回的现金", kPlain, kPage},  // 43
    {"  租赁业务收回的现金", kPlain, kPage},  // 44
    {"  再贴现收到的现金", kPlain, kPage},  // 45
    {"  已核销逾期贷款收回收到的现金", kPlain, kPage},  // 46
    {"  其他业务收到的现金", kPlain, kPage},  // 47
    {" 因流动资金变动产生的现金流入小计", kPlain, kPage},  // 48
    {"  进出口押汇增加支付的现金", kPlain, kPage},  // 49
    {"  同业间存放减少支付的现金", kPlain, kPage},  // 50
    {"  保证金减少支付的现金", kPlain, kPage},  // 51
    {"  其他负债减少支付的现金", kPlain, kPage},  // 52
    {"  贷款增加支付的现金", kPlain, kPage},  // 53
    {"  债券投资净增加支付的现金", kPlain, kPage},  // 54
    {"  其他应收暂付款增加支付的现金", kPlain, kPage},  // 55
    {"  其他应付暂收款减少支付的现金", kPlain, kPage},  // 56
    {"  委托存款减少支付的现金", kPlain, kPage},  // 57
    {"  递延资产无形资产增加支付的现金", kPlain, kPage},  // 58
    {"  其他资产增加支付的现金", kPlain, kPage},  // 59
    {" 因流动资金变动产生的现金流出小计", kPlain, kPage},  // 60
    {" 因流动资金变动产生的现金流量净额", kPlain, kPage},  // 61
    {" 营业活动产生的现金流量净额", kPlain, kPage},  // 62
    {"投资活动产生的现金流量", kSection, kNone},  // 63
    {"  收回投资所收到的现金", kPlain, kPage},  // 64
    {"  分得股利或利润所收到的现金", kPlain, kPage},  // 65
    {"  取得债券利息收入所收到的现金", kPlain, kPage},  // 66
    {"  处置固定无形和长期资产收回的现金", kPlain, kPage},  // 67
    {"  收到的其他与投资活动有关的现金", kPlain, kPage},  // 68
    {" 投资活动现金流入小计", kPlain, kPage},  // 69
    {"  购建固定无形和长期资产支付的现金", kPlain, kPage},  // 70
    {"  权益性投资所支付的现金", kPlain, kPage},  // 71
    {"  债权性投资所支付的现金", kPlain, kPage},  // 72
    {"  支付的其他与投资活动有关的现金", kPlain, kPage},  // 73
    {" 投资活动现金流出小计", kPlain, kPage},  // 74
    {" 投资活动产生的现金流量净额", kPlain, kPage},  // 75
    {"筹资活动产生的现金流量", kSection, kNone},  // 76
    {"  吸收权益性投资所收到的现金", kPlain, kPage},  // 77
    {"  发行债券所收到的现金", kPlain, kPage},  // 78
    {"  借款所收到的现金", kPlain, kPage},  // 79
    {"  收到的其他与筹资活动有关的现金", kPlain, kPage},  // 80
    {" 筹资活动现金流入小计", kPlain, kPage},  // 81
    {"  偿还债务所支付的现金", kPlain, kPage},  // 82
    {"  发生筹资费用所支付的现金", kPlain, kPage},  // 83
    {"  分配股利或利润所支付的现金", kPlain, kPage},  // 84
    {"  偿付利息所支付的现金", kPlain, kPage},  // 85
    {"  融资租赁所支付的现金", kPlain, kPage},  // 86
    {"  减少注册资本所支付的现金", kPlain, kPage},  // 87
    {"  支付的其他与筹资活动有关的现金", kPlain, kPage},  // 88
    {" 筹资活动现金流出小计", kPlain, kPage},  // 89
    {" 筹资活动产生的现金流量净额", kPlain, kPage},  // 90
    {"汇率变动对现金的影响", kSection, kPage},  // 91
    {"现金及现金等价物净增加额", kSection, kPage},  // 92
    {"附注", kPlain, kNone},  // 93
    {"不涉及现金收支的投资和筹资活动", kPlain, kNone},  // 94
    {"  以固定资产偿还债务", kPlain, kPage},  // 95
    {"  以投资偿还债务", kPlain, kPage},  // 96
    {"  以固定资产进行长期投资", kPlain, kPage},  // 97
    {"  以存货偿还债务", kPlain, kPage},  // 98
    {"  融资租赁固定资产", kPlain, kPage},  // 99
    {"将净利润调节为经营活动的现金流量", kPlain, kNone},  // 100
    {"  净利润", kPlain, kPage},  // 101
    {"  加：计提的资产减值准备", kPlain, kPage},  // 102
    {"  加：少数股东权益", kPlain, kPage},  // 103
    {"  加：计提的坏账准备或转销的坏账", kPlain, kPage},  // 104
    {"      计提的贷款呆款准备或转销的坏账", kPlain, kPage},  // 105
    {"      计提的长期投资风险准备", kPlain, kPage},  // 106
    {"      固定资产折旧", kPlain, kPage},  // 107
    {"      无形资产摊销", kPlain, kPage},  // 108
    {"      递延资产摊销", kPlain, kPage},  // 109
    {"      待摊费用的减少（减增加）", kPlain, kPage},  // 110
    {"      预提费用的增加（减减少）", kPlain, kPage},  // 111
    {"      处置固定无形和其他长期资产的损失", kPlain, kPage},  // 112
    {"      固定资产报废损失", kPlain, kPage},  // 113
    {"      财务费用", kPlain, kPage},  // 114
    {"      应付债券利息支出", kPlain, kPage},  // 115
    {"      投资筹资活动产生的汇兑损益", kPlain, kPage},  // 116
    {"      投资损失（减收益）", kPlain, kPage},  // 117
    {"      递延税项贷项（减借项）", kPlain, kPage},  // 118
    {"      存货的减少（减增加）", kPlain, kPage},  // 119
    {"      经营性应收项目的减少（减增加）", kPlain, kPage},  // 120
    {"      经营性应付项目的增加（减减少）", kPlain, kPage},  // 121
    {"      增值税增加净额（减减少）", kPlain, kPage},  // 122
    {"      其他", kPlain, kPage},  // 123
    {" 经营活动产生之现金流量净额", kPlain, kPage},  // 124
    {"现金及现金等价物增加情况", kPlain, kNone},  // 125
    {"  货币资金的期末余额", kPlain, kPage},  // 126
    {"  减：货币资金的期初余额", kPlain, kPage},  // 127
    {"  现金等价物的期末余额", kPlain, kPage},  // 128
    {"  减：现金等价物的期初余额", kPlain, kPage},  // 129
    {" 现金及现金等价物净增加额", kPlain, kPage},  // 130
    {"特殊项目", kPlain, kNone},  // 131
    {"  自营证券的减少（减：增加）", kPlain, kPage},  // 132
    {"  信托及委托贷款的减少（减：增加）", kPlain, kPage},  // 133
    {"  信托及委托贷款的增加（减：减少）", kPlain, kPage},  // 134
    {"  拆出资金的减少（减：增加）", kPlain, kPage},  // 135
    {"  代兑付证券支付的现金净额", kPlain, kPage},  // 136
    {"  支付的长期存款本金", kPlain, kPage},  // 137
    {"  支付的除所得税以外的其他税费", kPlain, kPage},  // 138
    {"  支付的除增值税所得税以外的税费", kPlain, kPage},  // 139
    {"  买入返售证券到期返售收到的现金", kPlain, kPage},  // 140
    {"  长期待摊费用摊销", kPlain, kPage},  // 141
    {"  销售商品提供劳务收到的现金", kPlain, kPage},  // 142
    {"  自营证券增减净额", kPlain, kPage},  // 143
    {"  卖出回购证券款增减净额", kPlain, kPage},  // 144
    {"  证券销售差价收入收到的现金", kPlain, kPage},  // 145
    {"  分得股利或利润所收到的现金", kPlain, kPage},  // 146
    {"  证券发行差价收入收到的现金", kPlain, kPage},  // 147
    {"  收回长期贷款本金", kPlain, kPage},  // 148
    {"  计提的自营证券跌价准备", kPlain, kPage},  // 149
    {"  各种证券资产的减少（减：增加）", kPlain, kPage},  // 150
    {"  各种证券负债的增加（减：减少）", kPlain, kPage},  // 151
    {"  同业往来利息支出", kPlain, kPage},  // 152
    {"  卖出回购证券到期回购支付的现金", kPlain, kPage},  // 153
    {"  经营租赁所支付的现金", kPlain, kPage},  // 154
    {"  收到的税费返还", kPlain, kPage},  // 155
    {"  计提的长期投资减值准备", kPlain, kPage},  // 156
    {"  同业拆入与同业拆出净额", kPlain, kPage},  // 157
    {"  长期债权投资的减少（减：增加）", kPlain, kPage},  // 158
    {"  拆入资金的增加（减：减少）", kPlain, kPage},  // 159
    {"  收到的除增值税以外的其他税费返还", kPlain, kPage},  // 160
    {"  收到的增值税销项税额和退回的税款", kPlain, kPage},  // 161
    {"  短期贷款收回与发放净额", kPlain, kPage},  // 162
    {"  委托存款与委托贷款净额", kPlain, kPage},  // 163
    {"  代理证券增减净额", kPlain, kPage},  // 164
    {"  收回投资所收到的现金", kPlain, kPage},  // 165
};
// The 62 lines hold six headings without amounts and 56 page amounts. The main statement ends in
// row 36 with the 31st offset; row 37 is a plain heading, and the reconciliation starts in row 38
// with the 32nd. The net operating cash flow and the net increase in cash each appear in the main
// part and again further down, in rows 13 and 54 and rows 36 and 64. They are separate lines with
// separate offsets, so the sheet shows both figures as the report holds them and computes neither
// from the other.
constexpr TWorkbookLine kCashOldGeneral[] = {
    {"经营活动产生的现金流量", kSection, kNone},  // 3
    {"  销售商品提供劳务收到的现金", kPlain, kPage},  // 4
    {"  收到的税费返还", kPlain, kPage},  // 5
    {"  收到的其他与经营活动有关的现金", kPlain, kPage},  // 6
    {" 经营活动现金流入小计", kPlain, kPage},  // 7
    {"  购买商品接受劳务支付的现金", kPlain, kPage},  // 8
    {"  支付给职工以及为职工支付的现金", kPlain, kPage},  // 9
    {"  支付的各项税费", kPlain, kPage},  // 10
    {"  支付的其他与经营活动有关的现金", kPlain, kPage},  // 11
    {" 经营活动现金流出小计", kPlain, kPage},  // 12
    {" 经营活动产生的现金流量净额", kPlain, kPage},  // 13
    {"投资活动产生的现金流量", kSection, kNone},  // 14
    {"  收回投资所收到的现金", kPlain, kPage},  // 15
    {"  取得投资收益所收到的现金", kPlain, kPage},  // 16
    {"  处置固定无形和长期资产收回的现金", kPlain, kPage},  // 17
    {"  收到的其他与投资活动有关的现金", kPlain, kPage},  // 18
    {" 投资活动现金流入小计", kPlain, kPage},  // 19
    {"  购建固定无形和长期资产支付的现金", kPlain, kPage},  // 20
    {"  投资所支付的现金", kPlain, kPage},  // 21
    {"  支付的其他与投资活动有关的现金", kPlain, kPage},  // 22
    {" 投资活动现金流出小计", kPlain, kPage},  // 23
    {" 投资活动产生的现金流量净额", kPlain, kPage},  // 24
    {"筹资活动产生的现金流量", kSection, kNone},  // 25
    {"  吸收权益性投资所收到的现金", kPlain, kPage},  // 26
    {"  借款所收到的现金", kPlain, kPage},  // 27
    {"  收到的其他与筹资活动有关的现金", kPlain, kPage},  // 28
    {" 筹资活动现金流入小计", kPlain, kPage},  // 29
    {"  偿还债务所支付的现金", kPlain, kPage},  // 30
    {"  分配股利或利润所支付的现金", kPlain, kPage},  // 31
    {"  支付的其他与筹资活动有关的现金", kPlain, kPage},  // 32
    {" 筹资活动现金流出小计", kPlain, kPage},  // 33
    {" 筹资活动产生的现金流量净额", kPlain, kPage},  // 34
    {"汇率变动对现金的影响", kSection, kPage},  // 35
    {"现金及现金等价物净增加额", kSection, kPage},  // 36
    {"将净利润调节为经营活动现金流量", kPlain, kNone},  // 37
    {"净利润", kPlain, kPage},  // 38
    {"  加：计提的坏账准备或转销的坏账", kPlain, kPage},  // 39
    {"      固定资产折旧", kPlain, kPage},  // 40
    {"      无形资产摊销", kPlain, kPage},  // 41
    {"      递延资产摊销", kPlain, kPage},  // 42
    {"      待摊费用的减少(减增加)", kPlain, kPage},  // 43
    {"      预提费用的增加(减减少)", kPlain, kPage},  // 44
    {"      处置固定无形和其他长期资产的损失", kPlain, kPage},  // 45
    {"      固定资产报废损失", kPlain, kPage},  // 46
    {"      财务费用", kPlain, kPage},  // 47
    {"      投资损失(减收益)", kPlain, kPage},  // 48
    {"      递延税款贷项(减借项)", kPlain, kPage},  // 49
    {"      存货的减少(减增加)", kPlain, kPage},  // 50
    {"      经营性应收项目的减少(减增加)", kPlain, kPage},  // 51
    {"      经营性应付项目的增加(减减少)", kPlain, kPage},  // 52
    {"      其他", kPlain, kPage},  // 53
    {" 经营活动产生之现金流量净额", kPlain, kPage},  // 54
    {"不涉及现金收支的投资和筹资活动", kPlain, kNone},  // 55
    {"  债务转化为资本", kPlain, kPage},  // 56
    {"  一年内到期的可转换公司债券", kPlain, kPage},  // 57
    {"  融资租入的固定资产", kPlain, kPage},  // 58
    {"现金及现金等价物净增加情况：", kPlain, kNone},  // 59
    {" 货币资金的期末余额", kPlain, kPage},  // 60
    {"  减：货币资金的期初余额", kPlain, kPage},  // 61
    {"  现金等价物的期末余额", kPlain, kPage},  // 62
    {"  减：现金等价物的期初余额", kPlain, kPage},  // 63
    {" 现金及现金等价物净增加额", kPlain, kPage},  // 64
};
// The longest table: 242 lines for rows 3 to 244, with empty headings only in rows 3, 118, 140 and
// 160, which leaves 238 page amounts. After those headings the cursor stands at the 115th offset
// for row 119, the 136th for row 141 and the 155th for row 161. Row 163 is the only section with
// an amount. From row 166 on there are no headings at all, so "现金及现金等价物净变动情况" in row 237 takes an
// offset although it reads like one. "投资、筹资活动产生的汇兑损益" occurs in rows 200 and 231 as two lines.
constexpr TWorkbookLine kCashNewFinancial[] = {
    {"一、经营活动产生的现金流量", kSection, kNone},  // 3
    {"客户存款和同业存放款项净增加额", kPlain, kPage},  // 4
    {"向中央银行借款净增加额", kPlain, kPage},  // 5
    {"向其他金融机构拆入资金净增加额", kPlain, kPage},  // 6
    {"收回的中长期贷款", kPlain, kPage},  // 7
    {"短期贷款收回与发放净额", kPlain, kPage},  // 8
    {"收取的利息", kPlain, kPage},  // 9
    {"中间业务收入收到的现金", kPlain, kPage},  // 10
    {"吸收长期存款所收到的现金", kPlain, kPage},  // 11
    {"吸收的活期存款净额", kPlain, kPage},  // 12
    {"存款增加净额", kPlain, kPage},  // 13
    {"吸收的活期存款以外的其他存款", kPlain, kPage},  // 14
    {"同业存款净额", kPlain, kPage},  // 15
    {"向中央银行借款及其他金融企业拆入资金净额", kPlain, kPage},  // 16
    {"同业拆入和同业拆出净额", kPlain, kPage},  // 17
    {"金融企业往来收入收到的现金", kPlain, kPage},  // 18
    {"拆放金融机构资产净额", kPlain, kPage},  // 19
    {"拆入金融机构资金净额", kPlain, kPage},  // 20
    {"再贴现收到的现金", kPlain, kPage},  // 21
    {"经营性债券投资减少收回的现金", kPlain, kPage},  // 22
    {"经营性债券投资收益收到的现金", kPlain, kPage},  // 23
    {"汇兑净收益收到的现金", kPlain, kPage},  // 24
    {"收到原保险合同保费取得的现金", kPlain, kPage},  // 25
    {"收到再保业务现金净额", kPlain, kPage},  // 26
    {"保户储金及投资款净增加额", kPlain, kPage},  // 27
    {"处置交易性金融资产净增加额", kPlain, kPage},  // 28
    {"收取利息、手续费及佣金的现金", kPlain, kPage},  // 29
    {"处置可供出售金融资产净增加额", kPlain, kPage},  // 30
    {"拆入资金净增加额", kPlain, kPage},  // 31
    {"回购业务资金净增加额", kPlain, kPage},  // 32
    {"自营证券增减净额", kPlain, kPage},  // 33
    {"代买卖证券收到的现金净额", kPlain, kPage},  // 34
    {"证券销售差价收入收到的现金", kPlain, kPage},  // 35
    {"代发行证券收到的现金净额", kPlain, kPage},  // 36
    {"代兑付债券收到的现金净额", kPlain, kPage},  // 37
    {"卖出回购证券收到的现金", kPlain, kPage},  // 38
    {"买入返售证券到期返售收到的现金", kPlain, kPage},  // 39
    {"受托资产管理收到的现金净额", kPlain, kPage},  // 40
    {"收回的委托资金净额", kPlain, kPage},  // 41
    {"收到的客户保证金现金净额", kPlain, kPage},  // 42
    {"手续费收入收到的现金", kPlain, kPage},  // 43
    {"租赁收入", kPlain, kPage},  // 44
    {"销售商品、提供劳务收到的现金", kPlain, kPage},  // 45
    {"收到的其他经营收入", kPlain, kPage},  // 46
    {"营业外净收入收到的现金", kPlain, kPage},  // 47
    {"收到的税费返还", kPlain, kPage},  // 48
    {"收回的已于前期核销的贷款", kPlain, kPage},  // 49
    {"收到其他与经营活动有关的现金", kPlain, kPage},  // 50
    {"经营活动现金流入小计", kPlain, kPage},  // 51
    {"客户保证金减少支付的现金", kPlain, kPage},  // 52
    {"手续费支出支付的现金", kPlain, kPage},  // 53
    {"营业费用支付的现金", kPlain, kPage},  // 54
    {"出口押汇增加支付的现金", kPlain, kPage},  // 55
    {"经营性债券投资增加流出的现金", kPlain, kPage},  // 56
    {"自营证券支付的现金净额", kPlain, kPage},  // 57
    {"代买卖证券支付的现金净额", kPlain, kPage},  // 58
    {"代发行证券支付的现金净额", kPlain, kPage},  // 59
    {"代兑付债券支付的现金净额", kPlain, kPage},  // 60
    {"买入返售证券支付的现金", kPlain, kPage},  // 61
    {"卖出回购证券到期回购支付的现金", kPlain, kPage},  // 62
    {"受托资产管理支付的现金净额", kPlain, kPage},  // 63
    {"委托存贷款业务现金收支净额", kPlain, kPage},  // 64
    {"一般存款准备金净额", kPlain, kPage},  // 65
    {"支付的长期存款本金", kPlain, kPage},  // 66
    {"支付的活期存款以外的其他存款", kPlain, kPage},  // 67
    {"利息支出", kPlain, kPage},  // 68
    {"对外发放的中长期贷款", kPlain, kPage},  // 69
    {"对外发放的短期贷款净额", kPlain, kPage},  // 70
    {"对外发放的委托贷款净额", kPlain, kPage},  // 71
    {"客户贷款及垫款净增加额", kPlain, kPage},  // 72
    {"存放中央银行和同业款项净增加额", kPlain, kPage},  // 73
    {"同业拆出与拆入资金净额", kPlain, kPage},  // 74
    {"存放同业款项静额", kPlain, kPage},  // 75
    {"存放系统内款项净额", kPlain, kPage},  // 76
    {"金融企业往来支付的现金", kPlain, kPage},  // 77
    {"支付原保险合同赔付款项的现金", kPlain, kPage},  // 78
    {"支付保单红利的现金", kPlain, kPage},  // 79
    {"支付（利息）手续费及佣金的现金", kPlain, kPage},  // 80
    {"支付给职工以及为职工支付的现金", kPlain, kPage},  // 81
    {"拆出资金支付的现金", kPlain, kPage},  // 82
    {"偿还拆入资金支付的现金", kPlain, kPage},  // 83
    {"拆放其他金融企业资金净额", kPlain, kPage},  // 84
    {"支付营业税及附加", kPlain, kPage},  // 85
    {"支付的所得税", kPlain, kPage},  // 86
    {"支付的除所得税以外的其他税款", kPlain, kPage},  // 87
    {"购买商品、接受劳务支付的现金", kPlain, kPage},  // 88
    {"经营租赁所支付的现金", kPlain, kPage},  // 89
    {"支付的各项税费", kPlain, kPage},  // 90
    {"其他营业支出支付的现金", kPlain, kPage},  // 91
    {"支付其他与经营活动有关的现金", kPlain, kPage},  // 92
    {"经营活动现金流出小计", kPlain, kPage},  // 93
    {"经营活动产生的现金流量净额", kPlain, kPage},  // 94
    {"缴存中央银行准备金的减少（减:增加）", kPlain, kPage},  // 95
    {"存放同业款项的减少（减:增加）", kPlain, kPage},  // 96
    {"拆放同业及金融性公司的减少（减:增加）", kPlain, kPage},  // 97
    {"贷款的减少（减:增加）", kPlain, kPage},  // 98
    {"贴现的减少（减:增加）", kPlain, kPage},  // 99
    {"经营性债券投资的减少（减:增加）", kPlain, kPage},  // 100
    {"买入返售证券的减少（减:增加）", kPlain, kPage},  // 101
    {"长期待滩费用的减少（减:增加）", kPlain, kPage},  // 102
    {"其他经营性资产的减少（减:增加）", kPlain, kPage},  // 103
    {"其他应收暂付款减少收回的现金（减:增加）", kPlain, kPage},  // 104
    {"经营性资产的减少（增加）小计", kPlain, kPage},  // 105
    {"向央行借款的增加（减:减少）", kPlain, kPage},  // 106
    {"同业间存款的增加（减:减少）", kPlain, kPage},  // 107
    {"同业及金融性公司拆入的增加（减:减少）", kPlain, kPage},  // 108
    {"卖出回购证券的增加（减:减少）", kPlain, kPage},  // 109
    {"存款的增加（减:减少）", kPlain, kPage},  // 110
    {"保证金的增加（减:减少）", kPlain, kPage},  // 111
    {"委托存款的增加（减:减少）", kPlain, kPage},  // 112
    {"其他经营性负债的增加（减:减少）", kPlain, kPage},  // 113
    {"其他应付暂收款减少流出的现金", kPlain, kPage},  // 114
    {"经营性负债的增加（减少）小计", kPlain, kPage},  // 115
    {"流动资金变动产生的现金流量净额", kPlain, kPage},  // 116
    {"营业活动产生的现金流量净额", kPlain, kPage},  // 117
    {"二、投资活动产生的现金流量：", kSection, kNone},  // 118
    {"收回投资收到的现金", kPlain, kPage},  // 119
    {"融资租赁收回的本金", kPlain, kPage},  // 120
    {"融资租赁所收回的租金", kPlain, kPage},  // 121
    {"分得股利或利润所收到的现金", kPlain, kPage},  // 122
    {"取得长期债券投资利息收入收到的现金", kPlain, kPage},  // 123
    {"投资性债券投资减少收到的现金", kPlain, kPage},  // 124
    {"取得投资收益收到的现金", kPlain, kPage},  // 125
    {"处置固定资产、无形资产和其他长期资产而收回的现金", kPlain, kPage},  // 126
    {"处置子公司及其他营业单位收到的现金净额", kPlain, kPage},  // 127
    {"收到其他与投资活动有关的现金", kPlain, kPage},  // 128
    {"投资活动现金流入小计", kPlain, kPage},  // 129
    {"投资支付的现金", kPlain, kPage},  // 130
    {"质押贷款净增加额", kPlain, kPage},  // 131
    {"构建固定资产、无形资产和其他长期资产支付的现金", kPlain, kPage},  // 132
    {"取得子公司及其他营业单位支付的现金净额", kPlain, kPage},  // 133
    {"处置固定资产、无形资产和其他长期资产所支付的现金", kPlain, kPage},  // 134
    {"权益性投资所支付的现金", kPlain, kPage},  // 135
    {"债权性投资所支付的现金", kPlain, kPage},  // 136
    {"支付其他与投资活动有关的现金", kPlain, kPage},  // 137
    {"投资活动现金流出小计", kPlain, kPage},  // 138
    {"投资活动产生的现金流量净额", kPlain, kPage},  // 139
    {"三、筹资活动产生的现金流量：", kSection, kNone},  // 140
    {"吸收权益性投资收到的现金", kPlain, kPage},  // 141
    {"其中:发行股票收到的现金", kPlain, kPage},  // 142
    {"吸收投资收到的现金", kPlain, kPage},  // 143
    {"其中：子公司吸收少数股东投资收到的现金", kPlain, kPage},  // 144
    {"取得借款收到的现金", kPlain, kPage},  // 145
    {"发行债券收到的现金", kPlain, kPage},  // 146
    {"收到其他与筹资活动有关的现金", kPlain, kPage},  // 147
    {"筹资活动现金流入小计", kPlain, kPage},  // 148
    {"偿还债务支付的现金", kPlain, kPage},  // 149
    {"发生筹资费用所支付的现金", kPlain, kPage},  // 150
    {"偿付利息所支付的现金", kPlain, kPage},  // 151
    {"分配股利或利润所支付的现金", kPlain, kPage},  // 152
    {"分配股利、利润或偿付利息支付的现金", kPlain, kPage},  // 153
    {"其中：子公司支付给少数股东的股利、利润", kPlain, kPage},  // 154
    {"融资租赁所支付的现金", kPlain, kPage},  // 155
    {"减少注册资本所支付的现金", kPlain, kPage},  // 156
    {"支付其他与筹资活动有关的现金", kPlain, kPage},  // 157
    {"筹资活动现金流出小计", kPlain, kPage},  // 158
    {"筹资活动产生的现金流量净额", kPlain, kPage},  // 159
    {"四、汇率变动对现金及现金等价物的影响", kSection, kNone},  // 160
    {"汇率变动对现金的影响", kPlain, kPage},  // 161
    {"其他原因对现金的影响", kPlain, kPage},  // 162
    {"五、现金及现金等价物净增加额", kSection, kPage},  // 163
    {"加：期初现金及现金等价物余额", kPlain, kPage},  // 164
    {"期末现金及现金等价物余额", kPlain, kPage},  // 165
    {"以固定资产偿还债务", kPlain, kPage},  // 166
    {"以投资偿还债务", kPlain, kPage},  // 167
    {"以非现金资产偿还债务", kPlain, kPage},  // 168
    {"以固定资产进行长期投资", kPlain, kPage},  // 169
    {"融资租赁固定资产", kPlain, kPage},  // 170
    {"接受捐赠非现金资产", kPlain, kPage},  // 171
    {"债务转为资本", kPlain, kPage},  // 172
    {"一年内到期的可转换公司债券", kPlain, kPage},  // 173
    {"不涉及现金流量的投资和融资活动金额", kPlain, kPage},  // 174
    {"净利润", kPlain, kPage},  // 175
    {"加:少数股东权益", kPlain, kPage},  // 176
    {"资产减值准备", kPlain, kPage},  // 177
    {"计提的存货跌价准备", kPlain, kPage},  // 178
    {"计提的坏帐准备或转销的坏帐", kPlain, kPage},  // 179
    {"计提存放拆放同业及金融性公司呆账准备", kPlain, kPage},  // 180
    {"计提的贷款呆帐准备或转销的呆帐", kPlain, kPage},  // 181
    {"计提的长期投资减值准备", kPlain, kPage},  // 182
    {"计提的抵债资产减值准备", kPlain, kPage},  // 183
    {"计提的自营证券跌价准备", kPlain, kPage},  // 184
    {"计提的自营证券损失准备、贷款呆帐准备和长期投资减值准备", kPlain, kPage},  // 185
    {"固定资产折旧", kPlain, kPage},  // 186
    {"固定资产折旧、油气资产折耗、生产性生物资产折旧", kPlain, kPage},  // 187
    {"无形资产、递延资产及其他资产摊销合计", kPlain, kPage},  // 188
    {"无形资产摊销", kPlain, kPage},  // 189
    {"长期待摊费用摊销", kPlain, kPage},  // 190
    {"开办费摊销", kPlain, kPage},  // 191
    {"交易席位费摊销", kPlain, kPage},  // 192
    {"待摊费用的减少（减:增加）", kPlain, kPage},  // 193
    {"预提费用的增加（减:减少）", kPlain, kPage},  // 194
    {"处置固定资产、无形资产和其他长期资产的损失", kPlain, kPage},  // 195
    {"固定资产报废损失", kPlain, kPage},  // 196
    {"公允价值变动损失（收益以“-”号填列）", kPlain, kPage},  // 197
    {"财务费用", kPlain, kPage},  // 198
    {"投资损失(减:收益)", kPlain, kPage},  // 199
    {"投资、筹资活动产生的汇兑损益", kPlain, kPage},  // 200
    {"存货的减少(减:增加)", kPlain, kPage},  // 201
    {"贷款及委托贷款的减少（减:增加）", kPlain, kPage},  // 202
    {"各种证券资产的减少（减:增加）", kPlain, kPage},  // 203
    {"各种证券负债的增加（减:减少）", kPlain, kPage},  // 204
    {"自营证券的减少(减:增加)", kPlain, kPage},  // 205
    {"拆出资金的减少(减:增加)", kPlain, kPage},  // 206
    {"短期及委托存款的增加（减:减少）", kPlain, kPage},  // 207
    {"短期贷款、短期投资的减少(减:增加", kPlain, kPage},  // 208
    {"受托资产的减少（减:增加）", kPlain, kPage},  // 209
    {"买入返售证券款的减少(减:增加)", kPlain, kPage},  // 210
    {"卖出回购证券款的增加（减:减少）", kPlain, kPage},  // 211
    {"经营性应收项目的减少(减:增加)", kPlain, kPage},  // 212
    {"交易保证金的减少(减:增加)", kPlain, kPage},  // 213
    {"应收款项的减少(减:增加)", kPlain, kPage},  // 214
    {"代发行证券的减少（减增加）", kPlain, kPage},  // 215
    {"待转发行费用的减少（减增加）", kPlain, kPage},  // 216
    {"其他经营性应收项目的减少（减:增加）", kPlain, kPage},  // 217
    {"经营性应付项目的增加（减:减少）", kPlain, kPage},  // 218
    {"质押借款的增加（减:减少）", kPlain, kPage},  // 219
    {"受托资金的增加（减:减少）", kPlain, kPage},  // 220
    {"代发行证券款受托资金的增加（减:减少）", kPlain, kPage},  // 221
    {"代兑付证券款受托资金的增加（减:减少）", kPlain, kPage},  // 222
    {"代买卖证券款项受托资金的增加（减:减少）", kPlain, kPage},  // 223
    {"应付款项的增加（减:减少）", kPlain, kPage},  // 224
    {"应付工资的增加（减:减少）", kPlain, kPage},  // 225
    {"应付福利费的增加（减:减少）", kPlain, kPage},  // 226
    {"应交税金及附加的增加（减:减少）", kPlain, kPage},  // 227
    {"其他经营性应付项目的增加（减:减少）", kPlain, kPage},  // 228
    {"拆入资金的增加（减:减少）", kPlain, kPage},  // 229
    {"短期存款、保证金存款、委托存款的增加(减:减少)", kPlain, kPage},  // 230
    {"投资、筹资活动产生的汇兑损益", kPlain, kPage},  // 231
    {"递延所得税资产减少（增加以“-”号填列）", kPlain, kPage},  // 232
    {"递延所得税负债增加（减少以“-”号填列）", kPlain, kPage},  // 233
    {"递延税项贷项（减:借项）", kPlain, kPage},  // 234
    {"其他", kPlain, kPage},  // 235
    {"经营活动产生的现金流量净额", kPlain, kPage},  // 236
    {"现金及现金等价物净变动情况", kPlain, kPage},  // 237
    {"现金的期末余额", kPlain, kPage},  // 238
    {"现金的期初余额", kPlain, kPage},  // 239
    {"现金等价物的期末余额", kPlain, kPage},  // 240
    {"现金等价物的期初余额", kPlain, kPage},  // 241
    {"现金及现金等价物的期未余额", kPlain, kPage},  // 242
    {"现金及现金等价物的期初余额", kPlain, kPage},  // 243
    {"现金及现金等价物净增加额", kPlain, kPage},  // 244
};
// The 62 lines hold three empty headings, in rows 3, 19 and 36, and 59 page amounts: row 20 starts
// at the 16th offset and row 37 at the 32nd. Many labels end in a tab, which Resolve copies and
// StatementSheet passes on, so code that compares these labels with others has to allow for it.
// The sections in rows 51, 52 and 64 carry amounts. The supplementary items in rows 54 to 63 stand
// between the opening and closing cash balances without a heading of their own.
constexpr TWorkbookLine kCashNewGeneral[] = {
    {"一、经营活动产生的现金流量：", kSection, kNone},  // 3
    {"销售商品、提供劳务收到的现金\t", kPlain, kPage},  // 4
    {"收到的租金\t", kPlain, kPage},  // 5
    {"收到的税费返还\t", kPlain, kPage},  // 6
    {"收到的其他与经营活动有关的现金\t", kPlain, kPage},  // 7
    {"经营活动现金流入小计", kPlain, kPage},  // 8
    {"购买商品、接受劳务支付的现金\t", kPlain, kPage},  // 9
    {"经营租赁所支付的现金\t", kPlain, kPage},  // 10
    {"支付给职工以及为职工支付的现金", kPlain, kPage},  // 11
    {"支付的增值税款\t", kPlain, kPage},  // 12
    {"支付的所得税款", kPlain, kPage},  // 13
    {"支付的除增值税、所得税以外的其他税费\t", kPlain, kPage},  // 14
    {"支付的各项税费\t", kPlain, kPage},  // 15
    {"支付的其他与经营活动有关的现金\t", kPlain, kPage},  // 16
    {"经营活动现金流出小计", kPlain, kPage},  // 17
    {"经营活动产生的现金流量净额", kPlain, kPage},  // 18
    {"二、投资活动产生的现金流量：", kSection, kNone},  // 19
    {"收回投资所收到的现金\t", kPlain, kPage},  // 20
    {"分得股利或利润所收到的现金\t", kPlain, kPage},  // 21
    {"取得债券利息收入所收到的现金\t", kPlain, kPage},  // 22
    {"取得投资收益所收到的现金", kPlain, kPage},  // 23
    {"处置固定资产、无形资产和其他长期资产所收回的现金净额\t", kPlain, kPage},  // 24
    {"处置子公司及其他营业单位收到的现金净额\t", kPlain, kPage},  // 25
    {"收到的其他与投资活动有关的现金\t", kPlain, kPage},  // 26
    {"投资活动现金流入小计\t", kPlain, kPage},  // 27
    {"购建固定资产、无形资产和其他长期资产所支付的现金", kPlain, kPage},  // 28
    {"权益性投资所支付的现金\t", kPlain, kPage},  // 29
    {"债权性投资所支付的现金", kPlain, kPage},  // 30
    {"投资所支付的现金\t", kPlain, kPage},  // 31
    {"取得子公司及其他营业单位支付的现金净额", kPlain, kPage},  // 32
    {"支付的其他与投资活动有关的现金\t", kPlain, kPage},  // 33
    {"投资活动现金流出小计\t", kPlain, kPage},  // 34
    {"投资活动产生的现金流量净额\t", kPlain, kPage},  // 35
    {"三、筹资活动产生的现金流量：", kSection, kNone},  // 36
    {"吸收投资收到的现金", kPlain, kPage},  // 37
    {"发行债券所收到的现金", kPlain, kPage},  // 38
    {"取得借款收到的现金\t", kPlain, kPage},  // 39
    {"收到其他与筹资活动有关的现金", kPlain, kPage},  // 40
    {"筹资活动现金流入小计", kPlain, kPage},  // 41
    {"偿还债务支付的现金", kPlain, kPage},  // 42
    {"发生筹资费用所支付的现金\t", kPlain, kPage},  // 43
    {"分配股利、利润或偿付利息所支付的现金\t", kPlain, kPage},  // 44
    {"偿付利息所支付的现金\t", kPlain, kPage},  // 45
    {"融资租赁所支付的现金\t", kPlain, kPage},  // 46
    {"减少注册资本所支付的现金\t", kPlain, kPage},  // 47
    {"支付其他与筹资活动有关的现金\t", kPlain, kPage},  // 48
    {"筹资活动现金流出小计", kPlain, kPage},  // 49
    {"筹资活动产生的现金流量净额", kPlain, kPage},  // 50
    {"四、汇率变动对现金及现金等价物的影响\t", kSection, kPage},  // 51
    {"五、现金及现金等价物净增加额\t", kSection, kPage},  // 52
    {"加:期初现金及现金等价物余额\t", kPlain, kPage},  // 53
    {"以固定资产偿还债务", kPlain, kPage},  // 54
    {"以投资偿还债务\t", kPlain, kPage},  // 55
    {"以固定资产进行长期投资", kPlain, kPage},  // 56
    {"以存货偿还债务", kPlain, kPage},  // 57
    {"少数股东权益\t", kPlain, kPage},  // 58
    {"计提的坏帐准备或转销的坏帐", kPlain, kPage},  // 59
    {"固定资产折旧\t", kPlain, kPage},  // 60
    {"待摊费用的减少\t", kPlain, kPage},  // 61
    {"预提费用的增加\t", kPlain, kPage},  // 62
    {"增值税增加净额\t", kPlain, kPage},  // 63
    {"六、期末现金及现金等价物余额\t", kSection, kPage},  // 64
};

// By statement, then slot (old general, old financial, new general, new financial).
constexpr std::span<const TWorkbookLine> kTables[3][f10::kLayoutSlots] = {
    {kIncomeOldGeneral, kIncomeOldFinancial, kIncomeNewGeneral, kIncomeNewFinancial},
    {kBalanceOldGeneral, kBalanceOldFinancial, kBalanceNewGeneral, kBalanceNewFinancial},
    {kCashOldGeneral, kCashOldFinancial, kCashNewGeneral, kCashNewFinancial},
};

// Joins one label table with the page layout of the same statement and slot. It walks the labels
// once, giving kPage lines the page's offsets in order, kOwn lines their own and kNone lines
// nothing. The two lists are paired by position with no check that their lengths agree: surplus
// offsets are dropped, and kPage lines beyond the last offset keep the default of a new row. A
// change to the page's rows in the layout therefore also needs a look at the matching table here.
// Called once per table, from the initializer in WorkbookTable.
std::vector<TWorkbookRow> Resolve(f10::TStatement statement, f10::TLayoutSlot slot) {
    const f10::TStatementLayout& layout = f10::StatementLayout(statement, slot);
    // The byte positions of the amounts in page order. Only the positions are kept, not the page's
    // own labels, so the sheet can word its labels differently from the page.
    std::vector<std::uint32_t> pageOffsets;
    // Rows come before RightRows, so the tables above must list the items of the first list in
    // full before those of the second. A page row without a current offset is passed over and
    // takes no place in the list. Its label must then be kNone or kOwn in the table, because a
    // kPage mark there would take the offset of the next item.
    for (const auto rows : {layout.Rows, layout.RightRows})
        for (const f10::TStatementRow& row : rows)
            if (const auto at = layout.Offsets(row).Current; at != f10::kNoOffset) pageOffsets.push_back(at);
    // The record size depends on the generation as well as the statement, so the limit is taken
    // from the layout being resolved. It is used only for the bounds check in the loop.
    const std::uint32_t size = f10::StatementFiles(statement).RecordSize[static_cast<int>(layout.Generation)];
    // The text is given as two GB2312 bytes and converted like the security names, since labels
    // are kept as UTF-8. Done once here, before the loop, as a table may use it for many labels.
    const std::string lead = platform::GbToUtf8("\xA3\xA0");
    std::vector<TWorkbookRow> rows;
    // The cursor into pageOffsets. It moves only when a kPage line takes an offset, which is what
    // lets headings and kOwn lines be inserted without disturbing the amounts around them.
    std::size_t next = 0;
    // The same two indexes choose the labels here and the layout above, so the slot order of
    // kTables has to be that of the layout slots. A swapped pair would still run and would put one
    // layout's amounts beside another's labels.
    for (const TWorkbookLine& line : kTables[static_cast<int>(statement)][static_cast<int>(slot)]) {
        TWorkbookRow row;
        // The parentheses matter: the conditional picks the lead or an empty string, and the label
        // is appended in either case. Without them the label would be joined only to the empty
        // string, and flagged lines would show the lead alone.
        row.Label = (line.Flags & kGbLead ? lead : std::string()) + std::string(line.Label);
        // Any nonzero result of the mask becomes true, so the other flag bits do not disturb it.
        // StatementSheet uses this to make the label blue and bold; it has no bearing on the
        // amount.
        row.Section = line.Flags & kSection;
        // The bound is tested before the element is read, and the increment sits inside the taken
        // branch, so the cursor never passes the end of the list. With three offsets and the marks
        // kPage, kNone, kPage, kPage, the lines get the first, nothing, the second and the third.
        if (line.Amount == kPage && next < pageOffsets.size()) row.Offset = pageOffsets[next++];
        // An own offset is a byte position in the record, just like a page offset, and does not
        // touch the cursor. Only the "流动负债" line of the older general balance sheet uses it.
        if (line.Amount == kOwn) row.Offset = line.Offset;
        // An amount takes eight bytes, so all of them must lie inside the record; otherwise the
        // line becomes one without an amount and StatementSheet never reads past the end. In a
        // record of 72704 bytes the last offset accepted is 72696, and 44008 passes because it
        // ends at 44016. The test runs after both assignments, so it covers page offsets and own
        // offsets alike.
        if (row.Offset >= 0 && row.Offset + 8 > size) row.Offset = -1;
        // Each line yields a row, even one without an amount. StatementSheet uses the index both
        // for the label's row and for the amount's, and the table's size to place the next block,
        // so leaving out empty lines would close up the sheet and spoil the row numbers noted in
        // the tables.
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Gives the raw lines, before Resolve: flags and amount marks as written, no lead text in front of
// kGbLead labels and no page offsets. The lines match the rows of WorkbookTable one to one for the
// same arguments. The span refers to constant arrays of this file, so it stays valid for the whole
// run.
std::span<const TWorkbookLine> WorkbookLines(f10::TStatement statement, f10::TGeneration generation, bool financial) {
    // The statement is used as an index without a check, so it must be one of the three that
    // kTables has rows for. SlotOf turns the generation and the financial flag into the second
    // index.
    return kTables[static_cast<int>(statement)][static_cast<int>(f10::SlotOf(generation, financial))];
}

// Returns the resolved rows by reference to a cache that lives until the program ends, so callers
// may hold on to the reference and need not copy. StatementSheet asks for the same table once per
// label block and again per report; after the first call that costs only an index calculation. The
// tables are shared and const, so a caller that wants other labels or offsets has to change its
// own copy.
const std::vector<TWorkbookRow>& WorkbookTable(f10::TStatement statement, f10::TGeneration generation,
                                               bool financial) {
    // Built on the first call rather than at program start, so the layouts and the text conversion
    // it uses are not needed during static initialization. The language runs the initializer once
    // even when several threads arrive together, the others waiting until it is done. If it
    // throws, the cache stays unset and the next call tries again.
    static const auto tables = [] {
        // One flat array for all statements and slots, filled in full by the first call whichever
        // table was asked for. The size and both loops count three statements, as does kTables; a
        // further statement has to be added in all of these places.
        std::array<std::vector<TWorkbookRow>, 3 * f10::kLayoutSlots> all;
        // Statement by statement, slot by slot: the place is the statement times the number of
        // slots, plus the slot. With four slots, statement 2 and slot 1 go to place 9, the older
        // financial cash-flow table. The lookup at the end must use the same formula.
        for (int s = 0; s < 3; ++s)
            for (int slot = 0; slot < f10::kLayoutSlots; ++slot)
                all[static_cast<std::size_t>(s * f10::kLayoutSlots + slot)] =
                    Resolve(static_cast<f10::TStatement>(s), static_cast<f10::TLayoutSlot>(slot));
        return all;
    }();
    // The same slot choice as in WorkbookLines, which keeps the raw and the resolved view of a
    // table in step.
    const auto slot = static_cast<int>(f10::SlotOf(generation, financial));
    // The multiplication is done in int and converted once at the end. The index is not checked,
    // so a statement outside the three enumerated by the loop would read beyond the array.
    return tables[static_cast<std::size_t>(static_cast<int>(statement) * f10::kLayoutSlots + slot)];
}

}  // namespace excel
