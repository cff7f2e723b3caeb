// The bond's label/value pages as tables: basic data, issue data, profile, conversion terms and
// interest payments.
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <QItemSelectionModel>

#include "fundamentals/convertible/ConvertiblePages.h"
#include "fundamentals/viewer/kit/NotePanel.h"

namespace corvane {
namespace {

using A = TCellAlign;
using f10::TDebt_ZZ_FXZLData;
using f10::TDebt_ZZ_JBZLData;
using f10::TDebt_ZZ_ZGTKData;
using f10::TDebt_ZZ_ZQFXData;
using f10::TDebt_ZZ_ZQGKData;

// --- Basic data (83) ---------------------------------------------------------------------------

const TLabelPagePlan kBasicPlan{83, 760, {{QStringLiteral(" 基本资料 "), {0}}}, {{"TLDetail", 15, {100, 268, 100, 268}}}};

// Each entry gives grid, row and label column, then the field; the value belongs in the column
// right of the label, so {0, 5, 2} labels column 2 of row 5 and puts the maturity date in column
// 3. Rows run from 0 to 14 and must stay inside the 15 that kBasicPlan creates, because
// AddCellPlace looks the row up without checking that it exists.
std::vector<TGridCell<TDebt_ZZ_JBZLData>> BasicCells() {
    using R = TDebt_ZZ_JBZLData;
    // The member type is left open, so any field of the block with a Text() method fits. The
    // pointer is captured by value because the reader outlives this call.
    auto text = [](const char* caption, auto member) {
        return TextField<R>(caption, [member](const R& r) { return (r.Info.*member).Text(); });
    };
    // Takes double members only. The two integer fields, the term in years and the payments per
    // year, therefore go through IntegerField in the table below.
    auto number = [](const char* caption, double f10::TDebt_ZZ_JBZLBlock::*member, const char* unit) {
        return NumberField<R>(caption, [member](const R& r) { return r.Info.*member; }, unit);
    };
    // Dates are stored in 32 bits and widened here, since DateOfCell looks for a 64-bit integer in
    // the cell and treats any other content as date 0.
    auto date = [](const char* caption, std::int32_t f10::TDebt_ZZ_JBZLBlock::*member) {
        return DateField<R>(caption, [member](const R& r) -> std::int64_t { return r.Info.*member; });
    };
    using B = f10::TDebt_ZZ_JBZLBlock;
    // Odd columns never appear as a position here: 0 and 2 are the labels, 1 and 3 their values.
    // Numbers ask for right alignment, and the related securities may run over several lines, so
    // they use WrapLeft.
    return {
        {0, 0, 0, text("债券全称", &B::FullName)},
        {0, 0, 2, text("债券公司名称", &B::Company)},
        {0, 1, 0, text("上市市场", &B::Market)},
        {0, 1, 2, text("品种类别", &B::Kind)},
        {0, 2, 0, number("计划发行规模", &B::Planned, "亿元"), A::Right},
        {0, 2, 2, number("实际发行规模", &B::Actual, "亿元"), A::Right},
        {0, 3, 0, date("发行日期", &B::IssueDate)},
        {0, 3, 2, number("发行价格", &B::Price, "元"), A::Right},
        {0, 4, 0, IntegerField<R>("债券年限", [](const R& r) -> std::int64_t { return r.Info.Years; }, "年"), A::Right},
        {0, 4, 2, number("债券面值", &B::FaceValue, "元"), A::Right},
        {0, 5, 0, date("上市日期", &B::ListingDate)},
        {0, 5, 2, date("到期日期", &B::MaturityDate)},
        {0, 6, 0, date("起息日期", &B::InterestStart)},
        {0, 6, 2, date("止息日期", &B::InterestEnd)},
        {0, 7, 0, text("计息方式", &B::InterestMode)},
        {0, 7, 2, text("付息方式", &B::PayMode)},
        {0, 8, 0, IntegerField<R>("年付息次数", [](const R& r) -> std::int64_t { return r.Info.PaymentsPerYear; }, "次"),
         A::Right},
        {0, 8, 2, number("票面利率", &B::CouponRate, "%"), A::Right},
        {0, 9, 0, number("基准利率", &B::BaseRate, "%"), A::Right},
        {0, 9, 2, number("基本利差", &B::Spread, "%"), A::Right},
        {0, 10, 0, number("递进利率", &B::StepRate, "%"), A::Right},
        {0, 10, 2, text("递进方式", &B::StepMode)},
        {0, 11, 0, text("信用等级", &B::CreditRating)},
        {0, 11, 2, text("信用评级机构", &B::RatingAgency)},
        {0, 12, 0, FlagField<R>("可赎回性", [](const R& r) { return r.Info.Callable != 0; }, "可赎回", "不可赎回")},
        {0, 12, 2, FlagField<R>("可回售性", [](const R& r) { return r.Info.Puttable != 0; }, "可回售", "不可回售")},
        {0, 13, 0, text("可转股代码", &B::ConversionCode)},
        {0, 13, 2, number("正股率", &B::ShareRate, "%"), A::Right},
        {0, 14, 0, text("相关证券", &B::Related), A::WrapLeft},
        // The last row has no second pair: its cells stay blank, not "-".
        {0, 14, 2, ShownField<R>("", [](const R&) { return QString(); }), A::Right, false},
    };
}

// --- Conversion terms (89) and interest payments (90) ---------------------------------------------

const TLabelPagePlan kTermsPlan{89, 560, {{QStringLiteral(" 可转债转股条款 "), {0}}}, {{"TLDetail", 12, {136, 400}}}};
// The ten rows must cover rows 0 to 9 of InterestCells. The columns add up to 136 + 400 = 536,
// which leaves 12 on either side of the 560 wide page, before the grid's own frame is counted.
const TLabelPagePlan kInterestPlan{90, 560, {{QStringLiteral(" 付息资料 "), {0}}}, {{"TLDetail", 10, {136, 400}}}};

// One label/value pair a row, so the label column is always 0. Rows 0 to 3 hold dates and numbers,
// rows 4 to 11 the long clauses; together they fill the twelve rows of kTermsPlan.
std::vector<TGridCell<TDebt_ZZ_ZGTKData>> TermsCells() {
    using R = TDebt_ZZ_ZGTKData;
    // Clauses range from a few words to several paragraphs. WrapLeft lets Layout decide after the
    // text is known: a clause that fits on one line is centred, a wrapped one is set to the left.
    auto clause = [](int row, const char* caption, std::string R::*member) {
        return TGridCell<R>{0, row, 0, TextField<R>(caption, [member](const R& r) { return r.*member; }), A::WrapLeft};
    };
    // The row number is written out in every entry, so inserting a clause means renumbering those
    // after it and raising the row count in kTermsPlan.
    return {
        {0, 0, 0, DateField<R>("转换起始日", [](const R& r) -> std::int64_t { return r.ConversionStart; })},
        {0, 1, 0, DateField<R>("转换结束日", [](const R& r) -> std::int64_t { return r.ConversionEnd; })},
        {0, 2, 0, NumberField<R>("初始转换比例", [](const R& r) { return r.InitialRatio; }, "股/百元"), A::Right},
        {0, 3, 0, NumberField<R>("初始转换价格", [](const R& r) { return r.InitialPrice; }, "元"), A::Right},
        clause(4, "转股价格调整标准", &R::PriceAdjustment),
        clause(5, "转股价格确定标准", &R::PriceBasis),
        clause(6, "赎回条款", &R::Redemption),
        clause(7, "回售条款", &R::PutBack),
        clause(8, "强制性转股条款", &R::ForcedConversion),
        clause(9, "转换余股处理", &R::Remainder),
        clause(10, "转股价格修正", &R::PriceRevision),
        clause(11, "特别向下修正条款", &R::DownwardRevision),
    };
}

// Same form as TermsCells, with rows 0 to 9. The rate note is read directly as a string, while the
// payment mode, interest mode and pay day are converted with Text() first.
std::vector<TGridCell<TDebt_ZZ_ZQFXData>> InterestCells() {
    using R = TDebt_ZZ_ZQFXData;
    // Payments per year is widened to a 64-bit integer and shown by IntegerField; the rates are
    // doubles and go through NumberField with a percent sign as their unit.
    return {
        {0, 0, 0, NumberField<R>("票面利率", [](const R& r) { return r.CouponRate; }, "%"), A::Right},
        {0, 1, 0, IntegerField<R>("年付息次数", [](const R& r) -> std::int64_t { return r.PaymentsPerYear; }, "次"),
         A::Right},
        {0, 2, 0, TextField<R>("付息方式", [](const R& r) { return r.PayMode.Text(); })},
        {0, 3, 0, TextField<R>("计息方式", [](const R& r) { return r.InterestMode.Text(); })},
        {0, 4, 0, NumberField<R>("递进利率", [](const R& r) { return r.StepRate; }, "%"), A::Right},
        {0, 5, 0, NumberField<R>("基本利差", [](const R& r) { return r.Spread; }, "%"), A::Right},
        {0, 6, 0, NumberField<R>("基准利率", [](const R& r) { return r.BaseRate; }, "%"), A::Right},
        {0, 7, 0, TextField<R>("利率说明", [](const R& r) { return r.RateNote; })},
        {0, 8, 0, TextField<R>("付息日", [](const R& r) { return r.PayDay.Text(); })},
        {0, 9, 0, DateField<R>("到期日", [](const R& r) -> std::int64_t { return r.MaturityDate; })},
    };
}

// --- Issue data (84) ---------------------------------------------------------------------------

const TLabelPagePlan kIssuePlan{
    84,
    560,
    {{QStringLiteral(" 发行资料 "), {0}}, {QStringLiteral(" 承销资料 "), {1}}},
    {{"TLDetail", 18, {136, 400}},
     {"TLList", 0, {150, 100, 80, 80, 80},
      {QStringLiteral("承销商名称"), QStringLiteral("承销商类型"), QStringLiteral("承销数量"), QStringLiteral("承销比例"),
       QStringLiteral("包销金额")},
      53}}};

// Covers grid 0 of kIssuePlan, the eighteen label/value rows. The underwriters in grid 1 vary in
// number, so they are no cells of this table: FillMore writes them as list rows.
std::vector<TGridCell<TDebt_ZZ_FXZLData>> IssueCells() {
    using R = TDebt_ZZ_FXZLData;
    // No alignment is passed here, so these numbers take the default of TGridCell, unlike the
    // right-aligned numbers of the basic data page.
    auto number = [](int row, const char* caption, double R::*member, const char* unit) {
        return TGridCell<R>{0, row, 0, NumberField<R>(caption, [member](const R& r) { return r.*member; }, unit)};
    };
    // Builds the whole cell, not just the field as its namesake in BasicCells does, because this
    // page has a single pair in a row and needs no column argument.
    auto date = [](int row, const char* caption, std::int32_t R::*member) {
        return TGridCell<R>{0, row, 0, DateField<R>(caption, [member](const R& r) -> std::int64_t { return r.*member; })};
    };
    // The reader's type is left open because some readers return a stored string and others the
    // result of Text(). Short values keep the centred default; the issue target and the result
    // pass WrapLeft, as they can fill several lines.
    auto text = [](int row, const char* caption, auto read, TCellAlign align = A::Centre) {
        return TGridCell<R>{0, row, 0, TextField<R>(caption, read), align};
    };
    // Rows 0 to 17 must match the 18 rows of the plan's first grid. A row added here needs the
    // plan raised too.
    return {
        number(0, "发行规模", &R::Size, "亿元"),
        number(1, "面值", &R::FaceValue, "元"),
        number(2, "发行价格", &R::Price, "元"),
        date(3, "发行起始日", &R::IssueStart),
        date(4, "发行终止日", &R::IssueEnd),
        text(5, "发行对象", [](const R& r) { return r.Target; }, A::WrapLeft),
        text(6, "招标方式", [](const R& r) { return r.TenderMethod.Text(); }),
        text(7, "发行代码", [](const R& r) { return r.IssueCode.Text(); }),
        number(8, "最低申购金额", &R::MinSubscription, "元"),
        number(9, "发行费用", &R::Cost, "元"),
        number(10, "实际募集金额", &R::Raised, "元"),
        text(11, "发行结果", [](const R& r) { return r.Result; }, A::WrapLeft),
        text(12, "承销方式", [](const R& r) { return r.UnderwritingMode.Text(); }),
        number(13, "总承销数量", &R::Underwritten, "张"),
        number(14, "总承销金额", &R::UnderwrittenAmount, "万元"),
        number(15, "总承销费用", &R::UnderwritingFee, "元"),
        number(16, "总包销数量", &R::FirmCommitment, "万元"),
        number(17, "计划发行数量", &R::PlannedAmount, "亿元"),
    };
}

// The one description of the underwriter columns, used both to set up the list and to fill it, so
// that captions and values stay in the same order. Its five captions and widths repeat those of
// kIssuePlan and have to change together with them.
const std::vector<TField<f10::TDebt_ZZ_Underwriter>>& UnderwriterFields() {
    using U = f10::TDebt_ZZ_Underwriter;
    constexpr Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned and why repeated fills don't build the table again.
    static const std::vector<TField<U>> fields = {
        {{QStringLiteral("承销商名称"), 150, centre}, TValueFormat::Text, [](const U& u) -> TCell { return u.Name.Text(); }},
        {{QStringLiteral("承销商类型"), 100, centre}, TValueFormat::Text, [](const U& u) -> TCell { return u.Kind.Text(); }},
        {{QStringLiteral("承销数量"), 80, right}, TValueFormat::Number, [](const U& u) -> TCell { return u.Amount; }},
        {{QStringLiteral("承销比例"), 80, right}, TValueFormat::Number, [](const U& u) -> TCell { return u.Ratio; }},
        {{QStringLiteral("包销金额"), 80, right}, TValueFormat::Number, [](const U& u) -> TCell { return u.FirmCommitment; }},
    };
    return fields;
}

// --- Profile (85) ------------------------------------------------------------------------------

const TLabelPagePlan kProfilePlan{
    85,
    669,
    {{QStringLiteral(" 简明债券概括 "), {0, 1}},
     {QStringLiteral(" 公司基本信息 "), {2, 3, 4}},
     {QStringLiteral(" 股票首次发行状况 "), {5}}},
    {{"TLStock1", 6, {115, 100, 115, 100, 115, 100}},
     {"TLStock2", 5, {115, 530}},
     {"TLCompany1", 4, {115, 530}},
     {"TLCompany2", 8, {115, 207, 115, 208}},
     {"TLCompany3", 1, {115, 530}},
     {"TLFirst", 4, {115, 100, 115, 100, 115, 100}}},
    25};

// Serves twice: ProfileCells shows it as the link's text, and OnStock1Cell compares the cell with
// it before opening the window. Both have to use this constant, or the link stops working.
const QString kDetails = QStringLiteral("查看详情");

// Several addresses stored in one field are parted by semicolons; as blanks they also give word
// wrap a place to break. "a;b" becomes "a b". The replacement runs on the converted text, not on
// the stored bytes.
QString Separated(const std::string& gb) {
    return TChildBaseFrame::ConvertText(gb).replace(QLatin1Char(';'), QLatin1Char(' '));
}

// The grid numbers come from the frame's List enum, whose order has to equal the order of the
// grids in kProfilePlan: Stock1 is 0, TLStock1, and First is 5, TLFirst. Reordering one without
// the other would send values to the wrong grid, or to rows that don't exist.
std::vector<TGridCell<TDebt_ZZ_ZQGKData>> ProfileCells() {
    using R = TDebt_ZZ_ZQGKData;
    using G = TDebt_ZZ_ZQGKFrame;
    // Every value of the profile is left-aligned.
    auto cell = [](int grid, int row, int column, TField<R> field) {
        // Left alignment ignores whether the text wraps, so Layout gives these cells the same side
        // for short and long values. The field is taken by value and moved, which avoids copying
        // its reader.
        return TGridCell<R>{grid, row, column, std::move(field), A::Left};
    };
    // std::function gives the readers one fixed type, so the lambdas in the table can return the
    // member as it is and be converted on the call.
    auto text = [](const char* caption, std::function<std::string(const R&)> read) { return TextField<R>(caption, read); };
    // The unit is empty by default because many captions carry it already, as in "转股价格(元)". The
    // coupon rate and the lot rate have none in the caption and pass "%".
    auto number = [](const char* caption, std::function<double(const R&)> read, const char* unit = "") {
        return NumberField<R>(caption, read, unit);
    };
    // The conversion to a 64-bit integer happens in std::function, so these date readers need no
    // return type of their own, unlike those of the other pages.
    auto date = [](const char* caption, std::function<std::int64_t(const R&)> read) { return DateField<R>(caption, read); };
    // The hot-topic cell at row 1, column 4 ignores the record and shows the fixed link text; the
    // topics themselves reach the note window through FillMore. Moving that cell means changing
    // the constructor and OnStock1Cell, which address its value as row 1, column 5.
    return {
        cell(G::Stock1, 0, 0, text("债券简称", [](const R& r) { return r.Security.ShortName.Text(); })),
        cell(G::Stock1, 0, 2, text("可转债代码", [](const R& r) { return r.Security.Code.Text(); })),
        cell(G::Stock1, 0, 4, text("上市地点", [](const R& r) { return r.Security.Exchange.Text(); })),
        cell(G::Stock1, 1, 0, text("所属行业", [](const R& r) { return r.Security.Industry.Text(); })),
        cell(G::Stock1, 1, 2, text("所属地域", [](const R& r) { return r.Security.Region.Text(); })),
        cell(G::Stock1, 1, 4, ShownField<R>("所属热点", [](const R&) { return kDetails; })),
        cell(G::Stock1, 2, 0, number("转股价格(元)", [](const R& r) { return r.Security.ConversionPrice; })),
        cell(G::Stock1, 2, 2, number("未转股份额(万元)", [](const R& r) { return r.Security.Unconverted; })),
        cell(G::Stock1, 2, 4, number("变动份额(万元)", [](const R& r) { return r.Security.Changed; })),
        cell(G::Stock1, 3, 0, number("初始转股价格(元)", [](const R& r) { return r.Security.InitialConversionPrice; })),
        cell(G::Stock1, 3, 2, date("上市日期", [](const R& r) { return r.Security.ListingDate; })),
        cell(G::Stock1, 3, 4, number("发行份额(亿元)", [](const R& r) { return r.Security.Issued; })),
        cell(G::Stock1, 4, 0, number("面值(元)", [](const R& r) { return r.Security.FaceValue; })),
        cell(G::Stock1, 4, 2, number("票面利率", [](const R& r) { return r.Security.CouponRate; }, "%")),
        cell(G::Stock1, 4, 4, number("期限(年)", [](const R& r) { return r.Security.Years; })),
        cell(G::Stock1, 5, 0, text("转入股票名称", [](const R& r) { return r.Security.ShareName.Text(); })),
        cell(G::Stock1, 5, 2, number("每股收益(元)", [](const R& r) { return r.Security.EarningsPerShare; })),
        cell(G::Stock1, 5, 4, number("总股本(万股)", [](const R& r) { return r.Security.TotalShares; })),
        cell(G::Stock2, 0, 0, text("利率说明", [](const R& r) { return r.RateNote; })),
        cell(G::Stock2, 1, 0, date("上网发行日期", [](const R& r) { return r.Security.OnlineIssueDate; })),
        cell(G::Stock2, 2, 0, date("终止上市日期", [](const R& r) { return r.Security.DelistingDate; })),
        cell(G::Stock2, 3, 0, FlagField<R>("是否免税", [](const R& r) { return r.Security.TaxFree != 0; }, "是", "否")),
        cell(G::Stock2, 4, 0, text("主营业务", [](const R& r) { return r.MainBusiness; })),
        cell(G::Company1, 0, 0, text("中文名称", [](const R& r) { return r.Company.ChineseName.Text(); })),
        cell(G::Company1, 1, 0, text("英文名称", [](const R& r) { return r.Company.EnglishName.Text(); })),
        cell(G::Company1, 2, 0, text("注册地址", [](const R& r) { return r.Company.RegisteredAddress.Text(); })),
        cell(G::Company1, 3, 0, text("办公地址", [](const R& r) { return r.Company.OfficeAddress.Text(); })),
        cell(G::Company2, 0, 0, text("所在地区", [](const R& r) { return r.Company.Region.Text(); })),
        cell(G::Company2, 0, 2, text("邮编", [](const R& r) { return r.Company.PostCode.Text(); })),
        cell(G::Company2, 1, 0, ShownField<R>("E-MALL", [](const R& r) { return Separated(r.Company.Email.Text()); })),
        cell(G::Company2, 1, 2, ShownField<R>("主页地址", [](const R& r) { return Separated(r.Company.HomePage.Text()); })),
        cell(G::Company2, 2, 0, text("区号", [](const R& r) { return r.Company.AreaCode.Text(); })),
        cell(G::Company2, 2, 2, number("注册资本(万元)", [](const R& r) { return r.Company.Capital; })),
        cell(G::Company2, 3, 0, text("电话", [](const R& r) { return r.Company.Phone.Text(); })),
        cell(G::Company2, 3, 2, text("工商登记号码", [](const R& r) { return r.Company.RegistrationNo.Text(); })),
        cell(G::Company2, 4, 0, text("传真", [](const R& r) { return r.Company.Fax.Text(); })),
        cell(G::Company2, 4, 2, date("成立时间", [](const R& r) { return r.Company.FoundingDate; })),
        cell(G::Company2, 5, 0, text("联系人", [](const R& r) { return r.Company.Contact.Text(); })),
        cell(G::Company2, 5, 2, text("经办律师", [](const R& r) { return r.Company.Lawyers.Text(); })),
        cell(G::Company2, 6, 0, text("法人代表", [](const R& r) { return r.Company.LegalRepresentative.Text(); })),
        cell(G::Company2, 6, 2, text("经办会计师", [](const R& r) { return r.Company.Accountants.Text(); })),
        cell(G::Company2, 7, 0, text("总经理", [](const R& r) { return r.Company.GeneralManager.Text(); })),
        cell(G::Company2, 7, 2, text("经办评估人员", [](const R& r) { return r.Company.Appraisers.Text(); })),
        // The introduction is one paragraph: its line breaks go.
        cell(G::Company3, 0, 0, ShownField<R>("公司简介", [](const R& r) {
                 // Breaks are removed, not replaced by a blank, and both characters go, so
                 // "A\r\nB" reads "AB". Line breaks then come from word wrap alone.
                 return TChildBaseFrame::ConvertText(r.CompanyProfile).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
             })),
        cell(G::First, 0, 0, text("发行方式", [](const R& r) { return r.FirstIssue.IssueMethod.Text(); })),
        cell(G::First, 0, 2, date("发行时间", [](const R& r) { return r.FirstIssue.IssueDate; })),
        cell(G::First, 0, 4, date("上市时间", [](const R& r) { return r.FirstIssue.ListingDate; })),
        cell(G::First, 1, 0, number("发行价(元)", [](const R& r) { return r.FirstIssue.IssuePrice; })),
        cell(G::First, 1, 2, number("发行量(万股)", [](const R& r) { return r.FirstIssue.IssueShares; })),
        cell(G::First, 1, 4, number("募集资金合计(万元)", [](const R& r) { return r.FirstIssue.Raised; })),
        cell(G::First, 2, 0, number("发行市盈率(倍)", [](const R& r) { return r.FirstIssue.IssuePE; })),
        cell(G::First, 2, 2, number("发行费用(元)", [](const R& r) { return r.FirstIssue.IssueCost; })),
        cell(G::First, 2, 4, number("中签比率", [](const R& r) { return r.FirstIssue.LotRate; }, "%")),
        cell(G::First, 3, 0, text("主承销商", [](const R& r) { return r.Underwriter; })),
        cell(G::First, 3, 2, text("上市推荐人", [](const R& r) { return r.ListingSponsor; })),
        cell(G::First, 3, 4, text("币种", [](const R& r) { return r.FirstIssue.Currency.Text(); })),
    };
}

}  // namespace

// The page needs no class of its own: the generic record page gets its form, its cells and its
// data source here.
std::unique_ptr<TChildBaseFrame> NewConvertibleBasicPage() {
    // The three arguments belong together: the plan creates the rows, the cells address them, and
    // the item supplies the record type that the cells read.
    return std::make_unique<TDebt_ZZ_ZQGYFrame>(kBasicPlan, BasicCells(), f10::NewConvertibleBasicItem());
}

// Rows 4 to 11 are of unknown length, so the page's height comes from Layout and not from the
// plan.
std::unique_ptr<TChildBaseFrame> NewConversionTermsPage() {
    return std::make_unique<TDebt_ZZ_ZGTKFrame>(kTermsPlan, TermsCells(), f10::NewConversionTermsItem());
}

// Differs from the conversion terms in plan, cells and item only; both have one 136 + 400 pair a
// row.
std::unique_ptr<TChildBaseFrame> NewConvertibleInterestPage() {
    return std::make_unique<TDebt_ZZ_ZQFXFrame>(kInterestPlan, InterestCells(), f10::NewConvertibleInterestItem());
}

// --- Issue data ----------------------------------------------------------------------------------

TDebt_ZZ_FXZLFrame::TDebt_ZZ_FXZLFrame()
    : TRecordGridPage(kIssuePlan, IssueCells(), f10::NewConvertibleIssueItem()) {
    // Runs after the base constructor has created the grids. The underwriter list is grid 1 of the
    // plan; it has a header and starts without rows.
    SetFieldColumns(Grid(Underwriters), UnderwriterFields());
}

// Adds what the label/value cells can't express, the list of underwriters, and then sizes the list
// to its content. Since the widths depend on the texts, the rows have to be filled before they are
// measured.
void TDebt_ZZ_FXZLFrame::FillMore(const f10::TDebt_ZZ_FXZLData& rec) {
    TF10ListView* list = Grid(Underwriters);
    // Uses the same fields as the constructor, so value c lands under caption c.
    FillRecords(list, rec.Underwriters, UnderwriterFields());
    // Each column as wide as its widest entry, its caption included.
    const QFontMetrics metrics(list->font());
    // Sums up the final column widths, for the list's own width below.
    int width = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        // Starting from the caption keeps the column readable when there are no underwriters, as
        // the inner loop then doesn't run.
        int widest = metrics.horizontalAdvance(list->headerItem()->text(c));
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(list->topLevelItem(r)->text(c)));
        // The extra 12 leaves room around the text: a widest entry of 88 asks for a column of 100.
        // The width is read back for the sum, so the total follows what the header really applied.
        list->setColumnWidth(c, widest + 12);
        width += list->columnWidth(c);
    }
    // Replaces the width that the base constructor took from the plan. The frame is counted on
    // both sides, so the columns fit inside it exactly.
    list->setFixedWidth(width + 2 * list->frameWidth());
}

// --- Profile -------------------------------------------------------------------------------------

TDebt_ZZ_ZQGKFrame::TDebt_ZZ_ZQGKFrame()
    : TRecordGridPage(kProfilePlan, ProfileCells(), f10::NewConvertibleProfileItem()) {
    // Placed on the first section's panel, the one that holds Stock1 and Stock2, so the window
    // lies over those grids.
    pnlContent_ = new TNotePanel(QStringLiteral("所属热点详细信息"), Section(0));
    pnlContent_->setObjectName("pnlContent");
    // The position is relative to that panel: the right edge falls at 512 + 150 = 662, inside the
    // page's 669.
    pnlContent_->setGeometry(512, 52, 150, 112);
    pnlContent_->hide();

    TF10ListView* stock1 = Grid(Stock1);
    // Row 1, column 5 is the value beside the label that ProfileCells puts at row 1, column 4. The
    // row exists already, as the base constructor creates the plan's rows.
    TF10ListView::SetLinkCell(stock1->topLevelItem(1), 5, true);
    // Follows the keyboard as well as the mouse. If the selection loses its current cell, the
    // index is invalid and gives row and column -1, which just closes the window.
    connect(stock1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnStock1Cell(current.row(), current.column()); });
    // A click on the focused link opens the window again after it was closed.
    connect(stock1, &QTreeWidget::itemClicked, this, [this, stock1](QTreeWidgetItem* item, int column) {
        // The first click on the link can arrive here after currentChanged has opened the window.
        // Handling it twice does no harm: the window is hidden and shown again with the same text.
        OnStock1Cell(stock1->indexOfTopLevelItem(item), column);
    });
    // Stock2 shares the panel with the window, so using it closes the window. The click is needed
    // besides the change of current cell, because clicking the cell that is already current
    // changes nothing.
    connect(Grid(Stock2), &QTreeWidget::itemClicked, pnlContent_, &QWidget::hide);
    connect(Grid(Stock2)->selectionModel(), &QItemSelectionModel::currentChanged, pnlContent_, &QWidget::hide);
}

void TDebt_ZZ_ZQGKFrame::SetInnerCode(std::int64_t innerCode) {
    // Closed before the new code is passed on, so the former bond's topics don't stay open while
    // the next record is on its way.
    pnlContent_->hide();
    TRecordGridPage::SetInnerCode(innerCode);
}

// The topics have no grid cell of their own; they are put into the window here, ready for the
// link.
void TDebt_ZZ_ZQGKFrame::FillMore(const f10::TDebt_ZZ_ZQGKData& rec) {
    // Blank details read "暂无"; others show as stored, leading blanks and all.
    const QString topics = ConvertText(rec.Security.HotTopics.Text());
    // Trimming serves the test only. Two blanks give "暂无", while a text with a leading blank keeps
    // it.
    pnlContent_->ShowNote(topics.trimmed().isEmpty() ? QStringLiteral("暂无") : topics);
    // Setting the text must not leave the window open: it is up to OnStock1Cell to show it.
    pnlContent_->hide();
}

// Both signals of Stock1 end here. The window is closed first, whatever the cell, and opened again
// for the link alone, so moving to another cell closes it.
void TDebt_ZZ_ZQGKFrame::OnStock1Cell(int row, int column) {
    pnlContent_->hide();
    // The text is checked besides the position, so a cell that doesn't hold the link text yet,
    // such as the blank one the constructor leaves, opens nothing.
    if (row == 1 && column == 5 && Grid(Stock1)->topLevelItem(1)->text(5) == kDetails) {
        pnlContent_->show();
        // The grids lie on the same panel, so the window is brought to the front to keep them from
        // covering it.
        pnlContent_->raise();
    }
}

}  // namespace corvane
