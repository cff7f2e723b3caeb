// The fundamentals files of one sample security of each kind and of the market-information channels.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/InnerCode.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/http/F10LayoutWriter.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"
#include "tools/sim/http/SampleFundLayouts.h"
#include "tools/sim/http/SampleMarketPages.h"
#include "tools/sim/http/SampleRankingLayouts.h"
#include "tools/sim/http/SampleReportLayouts.h"
#include "tools/sim/SampleIndustries.h"

namespace sim {
namespace {

// What the "%d" of a file name runs over.
enum class Numbers {
    None,         // the name has no number
    ReportDates,  // the report dates of the date lists
    Years,        // the years of the net-value date lists
    Documents,    // the document numbers the catalogues list (1001-1003)
    Periods,      // the news title pages: 1 (the newest) and the years the file list names
    Articles,     // the articles those title pages list (page * 10 + 1..3)
    Months,       // the share-reform plan months (200601, 200602)
    CapitalChanges,  // the days the security's capital changed
};

struct ModuleFile {
    F10Role role;
    std::uint8_t fileClass;
    std::uint8_t kind;
    std::string_view folder;  // below the tree root; a security's files lie one folder further down
    std::string_view name;
    Numbers numbers;
    std::string_view layout;  // F10LayoutWriter.h
    bool marketWide = false;  // one folder for the family, not one per security (the bond news)
};

// Layouts shared by several classes.
constexpr std::string_view kDateList = "u=1 [4 R]";
constexpr std::string_view kYearList = "u=1 [3 Y]";
constexpr std::string_view kTitles = "S b=0 [3 i=$i t24=类型$i] [3 i=100$i i=$i t144=$n公告第$i号 D]";
constexpr std::string_view kContent = "u=1 u=0 c=$n公告正文：本公司董事会保证公告内容真实、准确和完整。";
// The holder files, generated from the model (SampleF10Model.h) by the file's class and date.
constexpr std::string_view kHolders = "{HOLDERS}";
constexpr std::string_view kLast12 = "{LAST12}";
constexpr std::string_view kNewChange = "{NEWCHANGE}";
// A fixed-rate bond's interest: its coupon and maturity from its terms; its one rate runs to the
// end of interest, the day before maturity, as the overview says.
constexpr std::string_view kInterest =
    "S u=1 d=0 d={COUPON} c=票面利率在债券存续期内固定不变 t41=每年{PAYDAY}日 i={MATURITY} d=0 d=0 t31=按年付息 t21=单利 "
    "{1 i={START} i={END} f={COUPON} t24=发行定价}";
constexpr std::string_view kBondList = "{BONDLIST}";

constexpr ModuleFile kModules[] = {
    // A share: documents and the two holder modules.
    {F10Role::Share, 10, 17, "Stock/RCGG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Share, 10, 18, "Stock/RCGG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Share, 10, 17, "Stock/DQBG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Share, 10, 18, "Stock/DQBG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Share, 10, 17, "Stock/RZBG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Share, 10, 18, "Stock/RZBG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Share, 10, 17, "Stock/GSZC", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Share, 10, 18, "Stock/GSZC", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Share, 0, 0, "Stock/SDGD", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 0, 1, "Stock/SDGD", "%s_Last12.F10", Numbers::None, kLast12},
    {F10Role::Share, 0, 2, "Stock/SDGD", "%s_%d.F10", Numbers::ReportDates, kHolders},
    {F10Role::Share, 0, 3, "Stock/SDGD", "%s_NewChange.F10", Numbers::None, kNewChange},
    {F10Role::Share, 3, 0, "Stock/LTGD", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 3, 7, "Stock/LTGD", "%s_Last12.F10", Numbers::None, kLast12},
    {F10Role::Share, 3, 8, "Stock/LTGD", "%s_%d.F10", Numbers::ReportDates, kHolders},
    {F10Role::Share, 3, 9, "Stock/LTGD", "%s_NewChange.F10", Numbers::None, kNewChange},
    // Share structure: the model's tree (SampleShareStructure), its history the A shares growing
    // to today's.
    {F10Role::Share, 1, 0, "Stock/GBJG", "%s_ChangeDates.F10", Numbers::None, "{CHANGEDATES}"},
    {F10Role::Share, 1, 0, "Stock/GBJG", "%s_ReportDates.F10", Numbers::None, kDateList},
    {F10Role::Share, 1, 4, "Stock/GBJG", "%s_%d.F10", Numbers::ReportDates,
     "i=$d x4 {STRUCTURE}"},
    {F10Role::Share, 1, 4, "Stock/GBJG", "%s_%d.F10", Numbers::CapitalChanges,
     "i=$d x4 {STRUCTURE}"},
    {F10Role::Share, 1, 5, "Stock/GBJG", "%s_ChangeHistory.F10", Numbers::None,
     "{CHANGES}"},
    {F10Role::Share, 1, 5, "Stock/GBJG", "%s_ReportHistory.F10", Numbers::None,
     "{REPORTS}"},
    // Fund holdings: the funds among the tradable holders, each with six periods of its own history.
    {F10Role::Share, 4, 0, "Stock/JJCC", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 4, 10, "Stock/JJCC", "%s_History.F10", Numbers::None, "{FUNDHOLDINGHISTORY}"},
    {F10Role::Share, 4, 11, "Stock/JJCC", "%s_%d.F10", Numbers::ReportDates, "{FUNDHOLDINGS}"},
    // The report pages: results forecast, related-party trades, key indicators, impairment, equity
    // changes and inventory from the statements' figures (SampleReportLayouts.h); receivables ageing.
    {F10Role::Share, 8, 0, "Stock/YJYG", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 8, 15, "Stock/YJYG", "%s_%d.F10", Numbers::ReportDates,
     "{FORECAST}"},
    {F10Role::Share, 9, 16, "Stock/GLJY", "%s_Trade.F10", Numbers::None, "{RELATEDTRADES}"},
    {F10Role::Share, 15, 0, "Stock/CWZB", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 15, 23, "Stock/CWZB", "%s_%d.F10", Numbers::ReportDates,
     "{INDICATORS}"},
    {F10Role::Share, 12, 0, "Stock/JZZB", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 12, 20, "Stock/JZZB", "%s_%d.F10", Numbers::ReportDates, "{IMPAIRMENT}"},
    {F10Role::Share, 13, 0, "Stock/QYZJ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 13, 21, "Stock/QYZJ", "%s_%d.F10", Numbers::ReportDates,
     "{EQUITYCHANGES}"},
    {F10Role::Share, 11, 0, "Stock/CHMX", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 11, 19, "Stock/CHMX", "%s_%d.F10", Numbers::ReportDates,
     "{INVENTORY}"},
    {F10Role::Share, 14, 0, "Stock/ZLFX", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Share, 14, 22, "Stock/ZLFX", "%s_%d.F10", Numbers::ReportDates,
     "{AGEING}"},

    // A fund.
    {F10Role::Fund, 10, 17, "Fund/JJGG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Fund, 10, 18, "Fund/JJGG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Fund, 10, 17, "Fund/YJBG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::Fund, 10, 18, "Fund/YJBG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Fund, 22, 0, "Fund/TZMX", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 22, 30, "Fund/TZMX", "%s_%d.F10", Numbers::ReportDates,
     "{FUNDPORTFOLIO}"},
    {F10Role::Fund, 23, 0, "Fund/JJJZ", "%s_DateList.F10", Numbers::None, kYearList},
    {F10Role::Fund, 23, 31, "Fund/JJJZ", "%s_Trend.F10", Numbers::None, "{NAVTREND}"},
    {F10Role::Fund, 23, 32, "Fund/JJJZ", "%s_%d.F10", Numbers::Years, "{NAV}"},
    {F10Role::Fund, 24, 0, "Fund/STSL", "%s_DateList.F10", Numbers::None, kYearList},
    {F10Role::Fund, 24, 33, "Fund/STSL", "%s_Trend.F10", Numbers::None, "{PREMIUMTREND}"},
    {F10Role::Fund, 24, 34, "Fund/STSL", "%s_%d.F10", Numbers::Years, "{PREMIUM}"},
    {F10Role::Fund, 25, 0, "Fund/HYTZ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 25, 35, "Fund/HYTZ", "%s_%d.F10", Numbers::ReportDates,
     "{FUNDINDUSTRIES}"},
    {F10Role::Fund, 26, 0, "Fund/ZCFZ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 26, 36, "Fund/ZCFZ", "%s_%d.F10", Numbers::ReportDates, "S x4 {FUNDBALANCE}"},
    {F10Role::Fund, 27, 0, "Fund/LRFP", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 27, 37, "Fund/LRFP", "%s_%d.F10", Numbers::ReportDates, "S x4 {FUNDINCOME}"},
    {F10Role::Fund, 28, 0, "Fund/CPTJ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 28, 38, "Fund/CPTJ", "%s_%d.F10", Numbers::ReportDates, "{FUNDTRADING}"},
    {F10Role::Fund, 29, 39, "Fund/FEJG", "%s_Struct.F10", Numbers::None, "{FUNDUNITS}"},
    {F10Role::Fund, 30, 40, "Fund/FHSP", "%s_Bonus.F10", Numbers::None, "{FUNDDIVIDENDS}"},
    {F10Role::Fund, 31, 0, "Fund/CWZB", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 31, 41, "Fund/CWZB", "%s_%d.F10", Numbers::ReportDates, "{FUNDINDICATORS}"},
    {F10Role::Fund, 32, 0, "Fund/FQR", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 32, 42, "Fund/FQR", "%s_%d.F10", Numbers::ReportDates,
     "{SPONSORS}"},
    {F10Role::Fund, 33, 43, "Fund/TGR", "%s_owner.F10", Numbers::None,
     "{CUSTODIAN}"},
    {F10Role::Fund, 34, 44, "Fund/GLR", "%s_Manage.F10", Numbers::None,
     "S t101={COMPANY} i={COMPANYFOUNDED} t21={COMPANYLEGAL} d={COMPANYCAPITAL} t101={COMPANYADDRESS} t21={COMPANYMANAGER} "
     "t21={COMPANYCONTACT} t51={COMPANYPHONE} t51={COMPANYFAX} t81={COMPANYEMAIL} t7={COMPANYPOST} c={COMPANYPROFILE}"},
    {F10Role::Fund, 35, 45, "Fund/JJJL", "%s_Manager.F10", Numbers::None,
     "{MANAGERS}"},
    {F10Role::Fund, 36, 0, "Fund/CCTZ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 36, 46, "Fund/CCTZ", "%s_%d.F10", Numbers::ReportDates,
     "{FUNDCHANGES}"},
    {F10Role::Fund, 37, 0, "Fund/ZCTZ", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 37, 47, "Fund/ZCTZ", "%s_%d.F10", Numbers::ReportDates,
     "{ALLOCATION}"},
    {F10Role::Fund, 38, 0, "Fund/SDCY", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 38, 48, "Fund/SDCY", "%s_%d.F10", Numbers::ReportDates, kHolders},
    {F10Role::Fund, 38, 49, "Fund/SDCY", "%s_NewChange.F10", Numbers::None, kNewChange},
    {F10Role::Fund, 39, 50, "Fund/GSYJ", "%s_Manage.F10", Numbers::None,
     "{FUNDCOMPANY}"},
    {F10Role::Fund, 40, 51, "Fund/SCFX", "%s_Open.F10", Numbers::None,
     "S t21={FUNDTYPE} f=1 d={ISSUEDYI} i={FUNDSTART} i={FUNDLISTING} t101={UNDERWRITER} t101={LISTINGSPONSOR} t41=上网定价 f={LOTRATE} "
     "d={APPLICANTS} d={APPLIEDUNITS} "
     "[3 i=100$i t104=$n发行公告第$i号]"},
    {F10Role::Fund, 40, 52, "Fund/SCFX", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Fund, 41, 53, "Fund/JJKM", "%s_Open.F10", Numbers::None,
     "S {EXPANSIONS} {EXPANSIONPROSPECTUSES}"},
    {F10Role::Fund, 41, 54, "Fund/JJKM", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::Fund, 42, 0, "Fund/GSCC", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::Fund, 42, 55, "Fund/GSCC", "%s_%d.F10", Numbers::ReportDates,
     "{CROSSHOLDINGS}"},
    {F10Role::Fund, 43, 56, "Fund/JJGK", "%s_General.F10", Numbers::None,
     "S t51=$n t7=$c t21=契约型封闭式 t21=成长型 f={UNIT} f={CUMULATIVE} f={PREMIUMRATE} f={PAID} f=0 i=0 f=0 f=0 "
     "t256={LATESTDIVIDEND} t101=$n t101={COMPANYADDRESS} "
     "t101={COMPANY} t7={COMPANYPOST} t11=上交所 t21={COMPANYCONTACT} t81={COMPANYEMAIL} t51={COMPANYPHONE} t51={COMPANYFAX} x3 "
     "f=1.5 f=0.25 i={FUNDSTART} i={FUNDLISTING} t41=上网定价 t103=个人和机构投资者 d={ISSUEDYI} d={ISSUEDYI} d={ISSUECOST} i=15 "
     "i={FUNDSTART} i={FUNDEND} t256={SPONSORNAMES} t101={CUSTODIANNAME} t101={UNDERWRITER} "
     "t101={LAWFIRM} t101={LISTINGSPONSOR} t104={ACCOUNTANT} c=追求长期稳定增值。 c=投资于上市股票和债券。 c={COMPANYPROFILE}"},

    // A money-market fund: its income page and its profile.
    {F10Role::MoneyFund, 23, 0, "Fund/SYQK", "%s_DateList.F10", Numbers::None, kYearList},
    {F10Role::MoneyFund, 23, 32, "Fund/SYQK", "%s_%d.F10", Numbers::Years, "{INCOME}"},
    {F10Role::MoneyFund, 43, 56, "Fund/JJGK", "%s_General.F10", Numbers::None,
     "S t51=$n t7=$c t21=货币市场型 t21=收益型 f={UNIT} f={CUMULATIVE} f=0 f={PAID} f=1000 i={FUNDLISTING} f=0.25 f=0 t256={LATESTDIVIDEND} t101=$n "
     "t101={COMPANYADDRESS} t101={COMPANY} "
     "t7={COMPANYPOST} t11=上交所 t21={COMPANYCONTACT} t81={COMPANYEMAIL} t51={COMPANYPHONE} t51={COMPANYFAX} x3 f=0.33 f=0.1 i={FUNDSTART} i={FUNDLISTING} "
     "t41=上网定价 t103=个人和机构投资者 d={ISSUEDYI} d={ISSUEDYI} d={ISSUECOST} i=0 i={FUNDSTART} i=0 t256={SPONSORNAMES} t101={CUSTODIANNAME} t101={UNDERWRITER} "
     "t101={LAWFIRM} t101={LISTINGSPONSOR} t104={ACCOUNTANT} c=保持本金安全。 c=投资于货币市场工具。 c={COMPANYPROFILE}"},
    // The money fund's largest holders, who also hold the sample fund (a link to its own holders).
    {F10Role::MoneyFund, 38, 0, "Fund/SDCY", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::MoneyFund, 38, 48, "Fund/SDCY", "%s_%d.F10", Numbers::ReportDates,
     kHolders},
    {F10Role::MoneyFund, 38, 49, "Fund/SDCY", "%s_NewChange.F10", Numbers::None, kNewChange},

    // A treasury bond.
    {F10Role::TreasuryBond, 44, 57, "Debt/GZ/ZQGG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::TreasuryBond, 44, 58, "Debt/GZ/ZQGG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::TreasuryBond, 45, 59, "Debt/GZ/GKXX", "%s_Info.F10", Numbers::None,
     "S x4 t101=$n t51=$n t11=记账式 t13=$c d=100 i={YEARS} i={START} i={END} i={LISTING} i={MATURITY} x4 d={YIELD} "
     "t24=固定利率"},
    {F10Role::TreasuryBond, 46, 60, "Debt/GZ/ZQFX", "%s_Data.F10", Numbers::None, kInterest},
    {F10Role::TreasuryBond, 47, 61, "Debt/GZ/FXZL", "%s_Issue.F10", Numbers::None,
     "S x4 t24=财政部 d={SIZE} i={ISSUE} i={LISTING} i={YEARS} t12=上海 d={SIZE} d=100 i={START} t28=固定利率"},
    {F10Role::TreasuryBond, 48, 62, "Debt/GZ/TFXR", "%s_Issuer.F10", Numbers::None, kBondList},
    {F10Role::TreasuryBond, 49, 63, "Debt/GZ/XJQX", "%s_Remain.F10", Numbers::None, kBondList},
    {F10Role::TreasuryBond, 51, 65, "Debt/GZ/XTFX", "%s_Pay.F10", Numbers::None, kBondList},

    // A corporate bond.
    {F10Role::CorporateBond, 44, 57, "Debt/QZ/ZQGG", "%s_Titles.F10", Numbers::None, kTitles},
    {F10Role::CorporateBond, 44, 58, "Debt/QZ/ZQGG", "%s_%d_Content.F10", Numbers::Documents, kContent},
    {F10Role::CorporateBond, 52, 66, "Debt/QZ/ZQFX", "%s_Data.F10", Numbers::None, kInterest},
    {F10Role::CorporateBond, 53, 67, "Debt/QZ/GKXX", "%s_Info.F10", Numbers::None,
     "S x4 t101=$n t27=公司债 d=100 i={START} i={LISTING} d={YIELD} t11=AAA t101={ISSUERNAME} t12=$c i={YEARS} i={END} "
     "i={MATURITY} t21=固定利率 t107={RATINGAGENCY}"},
    {F10Role::CorporateBond, 55, 69, "Debt/QZ/FXZL", "%s_Issue.F10", Numbers::None,
     "S t104={ISSUERNAME} d={SIZE} i={ISSUE} i={LISTING} i={YEARS} t12={ISSUERCITY} d={SIZE} d=100 i={START} t21=固定利率 t101={ISSUERNAME} "
     "t21={ISSUERLEGAL} t101={ISSUERADDRESS} {GUARANTEES}"},
    {F10Role::CorporateBond, 57, 71, "Debt/QZ/TFXR", "%s_Issuer.F10", Numbers::None, kBondList},
    {F10Role::CorporateBond, 58, 72, "Debt/QZ/XJQX", "%s_Interest.F10", Numbers::None, kBondList},
    {F10Role::CorporateBond, 59, 73, "Debt/QZ/XTFX", "%s_Pay.F10", Numbers::None, kBondList},

    // A repo.
    {F10Role::Repo, 60, 74, "Debt/HG/HGGK", "%s_Info.F10", Numbers::None,
     "{REPOBONDS}"},
    {F10Role::Repo, 61, 75, "Debt/HG/HGGZ", "%s_Rule.F10", Numbers::None,
     "S c=回购期满按约定价格购回债券，资金与债券同时交割。"},
    {F10Role::Repo, 62, 76, "Debt/HG/HGGN", "%s_Idea.F10", Numbers::None,
     "S c=融资方以债券质押融入资金，到期还本付息；融券方融出资金，收取利息。"},
    {F10Role::Repo, 63, 77, "Debt/HG/HGPZ", "%s_Kind.F10", Numbers::None,
     "S c=国债质押式回购：1天、2天、3天、4天、7天、14天、28天、91天和182天九个品种。"},

    // A convertible bond.
    {F10Role::ConvertibleBond, 64, 78, "Debt/ZZ/JBZL", "%s_Info.F10", Numbers::None,
     "S t101=$n t101={ISSUERNAME} t21={ISSUERCITY} t17=可转换债券 d={SIZE} d={SIZE} i={ISSUE} x4 d=100 i={YEARS} x4 d=100 i={LISTING} "
     "i={MATURITY} i={START} i={END} t21=固定利率 t31=按年付息 i=1 d={COUPON} d=0 d=0 d=0.2 t31=逐年递增 t11=AA t101={RATINGAGENCY} b=1 b=0 "
     "t15={SHARECODE} d=0 t256={SHARERELATED}"},
    {F10Role::ConvertibleBond, 65, 79, "Debt/ZZ/ZQFX", "%s_Data.F10", Numbers::None,
     "S d={COUPON} i=1 t31=按年付息 t21=单利 d=0.2 d=0 d=0 c=票面利率逐年递增 t41=每年{PAYDAY}日 i={MATURITY}"},
    {F10Role::ConvertibleBond, 66, 80, "Debt/ZZ/FXZL", "%s_Issue.F10", Numbers::None,
     "S d={SIZE} d=100 d=100 i={ISSUE} i={ISSUEEND} c=原股东和社会公众投资者 t51=网上定价 t11={SUBSCRIPTIONCODE} d=1000 d={FEE} "
     "d={RAISED} c=发行成功 t31=余额包销 d={BONDS} d={SIZEWAN} d={UNDERWRITINGFEE} d={TAKENUP} d={SIZE} "
     "{UNDERWRITERS}"},
    {F10Role::ConvertibleBond, 67, 81, "Debt/ZZ/ZQGK", "%s_Info.F10", Numbers::None,
     "S t52=$n f={CONVPRICE} f={CONVPRICENOW} t52={SHAREINDUSTRY} f=100 t52={SHARENAME} i={ISSUE} i={MATURITY} b=1 t7=$c "
     "i={LISTING} x4 d={UNCONVERTED} t24=上海 f={COUPON} f={SHAREEPS} t21=上海证券交易所 t259=新能源 d={CONVERTED} d={SIZE} "
     "f={YEARS} x4 d={SHARETOTAL} "
     "t101={ISSUERNAME} t101={ISSUEREN} t81={ISSUERADDRESS} t81={ISSUEROFFICE} t51={ISSUERCITY}市 t81={ISSUEREMAIL} t7={ISSUERAREA} "
     "t51={ISSUERPHONE} t51={ISSUERFAX} t21={ISSUERSECRETARY} t21={ISSUERLEGAL} t21={ISSUERMANAGER} t7={ISSUERPOST} t85={ISSUERHOME} "
     "d={SHARETOTAL} t24={ISSUERREGISTRATION} i={SHAREFOUNDED} "
     "t21=钱立、孙悦 t21=郑洁、冯涛 t26=不详 t44=网上定价 {SHAREFIRSTISSUE} "
     "t28=人民币 c c={ISSUERBUSINESS} c c c c={ISSUERPROFILE} "
     "c={UNDERWRITER} c={LISTINGSPONSOR} c=票面利率逐年递增"},
    {F10Role::ConvertibleBond, 68, 82, "Debt/ZZ/ZGTK", "%s_Info.F10", Numbers::None,
     "S i={CONVERSIONSTART} i={MATURITY} d={CONVRATIO} d={CONVPRICE} "
     "c=公司派送红股、转增股本、增发新股或配股时，转股价格按相应公式调整，保留小数点后两位。 "
     "c=初始转股价格以募集说明书公告日前二十个交易日公司股票交易均价和前一交易日均价的较高者为准。 "
     "c=转股期内，公司股票连续三十个交易日中至少十五个交易日的收盘价不低于当期转股价格的130%时，公司有权按面值加当期应计利息赎回全部或部分未转股的可转债；"
     "期满后五个交易日内，公司按面值的108%（含最后一期利息）赎回全部未转股的可转债。 "
     "c=最后两个计息年度内，公司股票任何连续三十个交易日的收盘价低于当期转股价格的70%时，持有人有权将其可转债全部或部分按面值加当期应计利息回售给公司。 "
     "c=本可转债不设强制性转股条款，到期未转股的可转债由公司按赎回条款兑付。 "
     "c=转股时不足转换一股的可转债余额，公司在转股日后五个交易日内以现金兑付该余额及其应计利息。 "
     "c=因派送股票股利、转增股本、增发新股或配股调整转股价格时，公司在指定报刊刊登调整公告，自调整日起按调整后的转股价格转股。 "
     "c=存续期内，公司股票在任意连续三十个交易日中至少十五个交易日的收盘价低于当期转股价格的80%时，董事会有权提出转股价格向下修正方案并提交股东大会表决，"
     "修正后的转股价格不低于股东大会召开日前二十个交易日公司股票交易均价和前一交易日均价。"},
    {F10Role::ConvertibleBond, 69, 83, "Debt/ZZ/FEBD", "%s_Change.F10", Numbers::None,
     "{CONVERSIONS}"},
    {F10Role::ConvertibleBond, 70, 0, "Debt/ZZ/SDCY", "%s_DateList.F10", Numbers::None, kDateList},
    {F10Role::ConvertibleBond, 70, 84, "Debt/ZZ/SDCY", "%s_%d.F10", Numbers::ReportDates, kHolders},

    // Market information (no folder per security): the code lists, each only the list its page
    // shows; the fund code list links to the sample funds.
    {F10Role::Index, 81, 98, "Index/JJCX", "1_Content.F10", Numbers::None,
     "S u=0 c=<html><body><p>全部基金代码</p>{LINKS}</body></html> x8"},
    {F10Role::Index, 81, 98, "Index/ZXCX", "1_Content.F10", Numbers::None,
     "S u=0 c=<html><body><p>全部中小板代码</p>{SMALLBOARDLINKS}</body></html> x8"},
    {F10Role::Index, 81, 98, "Index/ZQCX", "1_Content.F10", Numbers::None,
     "S u=0 c=<html><body><p>全部债券代码</p>{BONDLINKS}</body></html> x8"},
    {F10Role::Share, 81, 96, "Stock/News", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}"},
    {F10Role::Share, 81, 97, "Stock/News", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=记者$i t256=$n公司新闻$d$i t256= t256=备注 u=0 T}"},
    {F10Role::Share, 81, 98, "Stock/News", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>$n公司新闻第$d篇。</p></body></html> x8"},
    {F10Role::Index, 82, 99, "Index/ZDF", "IndexTrade.F10", Numbers::None, "{TRADERANKING}"},
    {F10Role::Index, 83, 100, "Index/LXSZ", "IndexRank.F10", Numbers::None,
     "{MARKETRANKING}"},
    {F10Role::Index, 84, 0, "Index/HYBK", "DateList.F10", Numbers::None, kDateList},
    {F10Role::Index, 84, 101, "Index/HYBK", "%d_IndexBoard.F10", Numbers::ReportDates,
     "{BOARDS}"},
    {F10Role::Index, 85, 102, "Index/XGFX", "IndexNewStock.F10", Numbers::None, "{NEWISSUES}"},
    {F10Role::Index, 85, 102, "Index/XGSS", "IndexNewStock.F10", Numbers::None, "{NEWLISTINGS}"},
    // The share-reform files: reforms carried out and not yet, compared within a board, related
    // holdings, plans by month.
    {F10Role::Index, 91, 108, "Index/YJSS", "YJSS.F10", Numbers::None, "{REFORM}"},
    {F10Role::Index, 92, 109, "Index/WSS", "WSS.F10", Numbers::None, "{REFORM}"},
    {F10Role::Index, 93, 110, "Index/TYBK", "QLTTYBK.F10", Numbers::None, "{REFORM}"},
    {F10Role::Index, 94, 111, "Index/GGGL", "GGGL.F10", Numbers::None, "{REFORM}"},
    {F10Role::Index, 96, 0, "Index/GGFA", "GGFAList.F10", Numbers::None, "u=1 [2 u=20060$i]"},
    {F10Role::Index, 96, 113, "Index/GGFA", "GGFA_%d.F10", Numbers::Months, "{REFORM}"},
    {F10Role::Index, 89, 0, "Index/CWSJ", "DateList.F10", Numbers::None, kDateList},
    {F10Role::Index, 89, 106, "Index/CWSJ", "%d_IndexFinanceRank.F10", Numbers::ReportDates,
     "{FINANCERANKING}"},
    // The news channels of the treasury bonds, corporate bonds and repos: one folder each.
    {F10Role::TreasuryBond, 81, 96, "Debt/GZ/News", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}", true},
    {F10Role::TreasuryBond, 81, 97, "Debt/GZ/News", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=记者$i t256=国债市场第$d$i期 t256= t256=备注 u=0 T}", true},
    {F10Role::TreasuryBond, 81, 98, "Debt/GZ/News", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>第$d期：国债市场平稳。</p></body></html> x8", true},
    {F10Role::CorporateBond, 81, 96, "Debt/QZ/News", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}", true},
    {F10Role::CorporateBond, 81, 97, "Debt/QZ/News", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=记者$i t256=企债市场第$d$i期 t256= t256=备注 u=0 T}", true},
    {F10Role::CorporateBond, 81, 98, "Debt/QZ/News", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>第$d期：企债市场平稳。</p></body></html> x8", true},
    {F10Role::Repo, 81, 96, "Debt/HG/News", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}", true},
    {F10Role::Repo, 81, 97, "Debt/HG/News", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=记者$i t256=回购市场第$d$i期 t256= t256=备注 u=0 T}", true},
    {F10Role::Repo, 81, 98, "Debt/HG/News", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>第$d期：回购利率平稳。</p></body></html> x8", true},

    // The convertible bond's news (channel 59) and comment (channel 60) columns, in its own folders.
    {F10Role::ConvertibleBond, 81, 96, "Debt/ZZ/News", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}"},
    {F10Role::ConvertibleBond, 81, 97, "Debt/ZZ/News", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=记者$i t256=$n公司新闻第$d$i期 t256= t256=备注 u=0 T}"},
    {F10Role::ConvertibleBond, 81, 98, "Debt/ZZ/News", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>$n第$d期新闻。</p></body></html> x8"},
    {F10Role::ConvertibleBond, 81, 96, "Debt/ZZ/Comment", "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}"},
    {F10Role::ConvertibleBond, 81, 97, "Debt/ZZ/Comment", "Titles_%d.F10", Numbers::Periods,
     "S u=0 {3 i=$d$i t256=分析师$i t256=$n公司评论第$d$i期 t256= t256=备注 u=0 T}"},
    {F10Role::ConvertibleBond, 81, 98, "Debt/ZZ/Comment", "%d_Content.F10", Numbers::Articles,
     "S u=0 c=<html><body><p>$n第$d期评论。</p></body></html> x8"},
};

// The news and comment channels besides those above: each a file list, title pages and articles,
// its titles naming the channel, its articles telling what the title says: the sample's figures
// where the channel is of new issues, funds, bonds, B shares or reforms, else a plain text.
enum class Told { Plain, Lotteries, IssueTotals, IssuePricing, IssueComment, FundValue, BondCoupon, BShareClose, Reform, ReformAhead };
struct NewsChannel {
    F10Role role;  // Share: a folder per share; otherwise one folder
    std::string_view folder;
    std::string_view caption;
    Told told = Told::Plain;
    // A plain channel's texts, one per article of a day ('|' between them): "{SHARE}" the article's
    // A share, "{SMALL}" its share of the small and medium enterprise board, "$n" the folder's security.
    std::string_view plain = {};
};
constexpr NewsChannel kNewsChannels[] = {
    {F10Role::Index, "Index/JRTS", "今日提示", Told::Plain,
     "沪深两市今日正常交易，交易时间为9:30至11:30、13:00至15:00。|投资者请关注上市公司今日披露的定期报告与临时公告。|"
     "今日交易规则未有变化，请投资者理性投资，注意风险。"},
    {F10Role::Index, "Index/HSGG", "沪市公告摘要", Told::Plain,
     "沪市上市公司今日披露董事会决议与股东大会通知，详见各公司公告全文。|沪市多家公司今日发布关联交易公告，投资者可查阅公告原文。|"
     "沪市公司今日公告以日常经营事项为主，未见重大资产重组事项。"},
    {F10Role::Index, "Index/SSGG", "深市公告摘要", Told::Plain,
     "深市上市公司今日披露董事会决议与股东大会通知，详见各公司公告全文。|深市多家公司今日发布业绩预告，投资者可查阅公告原文。|"
     "深市公司今日公告以日常经营事项为主，未见重大资产重组事项。"},
    {F10Role::Index, "Index/YZBW", "一周备忘", Told::Plain,
     "本周{SHARE}等公司召开股东大会，请关注会议决议公告。|本周{SHARE}等公司进行股权登记，请留意除权除息安排。|"
     "本周{SHARE}等公司有限售股份上市流通，请关注相关公告。"},
    {F10Role::Index, "Index/GSLH", "异常交易信息", Told::Plain,
     "{SHARE}连续三个交易日收盘价格涨跌幅偏离值累计达到规定标准，交易所公布其成交金额最大的营业部。|"
     "{SHARE}日换手率达到规定标准，交易所公布买卖金额最大的五家营业部。|{SHARE}日价格振幅达到规定标准，交易所公布其成交营业部信息。"},
    {F10Role::Index, "Index/ZXLH", "中小板异常交易信息", Told::Plain,
     "中小板{SMALL}连续三个交易日收盘价格涨跌幅偏离值累计达到规定标准，交易所公布其成交营业部信息。|"
     "中小板{SMALL}日换手率达到规定标准，交易所公布买卖金额最大的五家营业部。|中小板{SMALL}日价格振幅达到规定标准，交易所公布其成交营业部信息。"},
    {F10Role::Index, "Index/GGGG", "个股公告", Told::Plain, "{SHARE}发布董事会决议公告。|{SHARE}发布股东大会决议公告。|{SHARE}发布日常关联交易公告。"},
    {F10Role::Index, "Index/JJGG", "基金公告", Told::FundValue},
    {F10Role::Index, "Index/ZQGG", "债券公告", Told::BondCoupon},
    {F10Role::Index, "Index/CJTT", "每日财经要闻", Told::Plain,
     "央行开展公开市场操作，银行体系流动性保持合理充裕。|多部门部署稳增长措施，资本市场改革稳步推进。|统计部门将发布月度经济数据，市场关注物价走势。"},
    {F10Role::Index, "Index/GNCJ", "国内财讯", Told::Plain,
     "多地出台措施扶持中小企业融资。|有关部门推进资本市场基础制度建设。|基础设施投资项目审批进度加快。"},
    {F10Role::Index, "Index/GSZX", "股市快讯", Told::Plain,
     "沪深两市早盘小幅震荡，{SHARE}成交较为活跃。|午后两市窄幅整理，{SHARE}走势平稳。|尾盘两市表现平稳，{SHARE}收盘前成交放大。"},
    {F10Role::Index, "Index/JRDD", "时政要闻", Told::Plain,
     "国务院常务会议研究部署深化改革工作。|全国人大常委会审议多部法律草案。|有关部门部署岁末年初安全生产检查。"},
    {F10Role::Index, "Index/GJCJ", "国际财讯", Told::Plain,
     "主要经济体央行维持基准利率不变。|国际原油价格窄幅波动，市场关注供需变化。|欧美股市涨跌互现，投资者等待经济数据公布。"},
    {F10Role::Index, "Index/JJDT", "基金快讯", Told::FundValue},
    {F10Role::Index, "Index/HYDT", "行业新闻", Told::Plain,
     "制造业主管部门发布行业发展指导意见。|房地产业调控政策保持稳定。|信息技术业加快新型基础设施建设。"},
    {F10Role::Index, "Index/ZBSC", "综合财经消息", Told::Plain,
     "银行间市场资金利率保持平稳。|人民币汇率双向波动，弹性增强。|大宗商品价格涨跌互现。"},
    {F10Role::Index, "Index/LZFT", "CEO专访", Told::Plain,
     "本期专访一位上市公司总经理，谈企业如何在行业调整中稳健经营。|本期专访一位基金公司负责人，谈长期投资与价值发现。|"
     "本期专访一位证券公司研究所负责人，谈上市公司治理与信息披露。"},
    {F10Role::Index, "Index/GSZB", "实时股评", Told::Plain,
     "{SHARE}盘中走势稳健，短线宜观察成交量变化。|{SHARE}盘中震荡，上方压力仍需消化。|{SHARE}盘中获资金关注，可留意其能否站稳均线。"},
    {F10Role::Index, "Index/DPZS", "股市分析", Told::Plain,
     "大盘处于震荡整理阶段，投资者宜控制仓位，关注业绩确定的品种。|市场热点轮动较快，追涨杀跌风险较大。|中长期看，上市公司业绩仍是行情的基础。"},
    {F10Role::Index, "Index/HMTJ", "个股评述", Told::Plain,
     "{SHARE}主营业务稳定，可关注其后续业绩表现。|{SHARE}行业地位稳固，经营现金流较为充裕。|{SHARE}近期走势偏弱，宜待企稳后再作考虑。"},
    {F10Role::Index, "Index/YDGG", "交易异动股点评", Told::Plain,
     "{SHARE}股价异常波动，公司公告称不存在应披露而未披露的重大信息。|{SHARE}连续异动后，公司提示投资者注意二级市场交易风险。|"
     "{SHARE}股价异动，经自查公司生产经营正常。"},
    {F10Role::Index, "Index/BKJJ", "股市板块分析", Told::Plain,
     "金融板块走势稳健，对大盘形成支撑。|制造业板块分化，龙头公司表现相对较好。|信息技术板块活跃，题材炒作需防范风险。"},
    {F10Role::Index, "Index/GGDP", "个股评论", Told::Plain,
     "{SHARE}经营稳健，估值处于行业中游。|{SHARE}业务结构调整仍在进行，短期业绩或有波动。|{SHARE}财务状况良好，可作中长期跟踪。"},
    {F10Role::Index, "Index/YJBG", "研究报告", Told::Plain,
     "研究员调研{SHARE}，认为公司主业清晰，经营稳定。|研究员点评{SHARE}定期报告，关注其成本控制。|研究员跟踪{SHARE}，关注其新项目投产进度。"},
    {F10Role::Index, "Index/BJZM", "投资技巧", Told::Plain,
     "买入前先看公司基本面，再看价格是否合理。|分散投资可以降低单只股票带来的风险。|设定止损位并严格执行，是控制风险的基本方法。"},
    {F10Role::Index, "Index/GSSZ", "股市实战", Told::Plain,
     "震荡市中宜轻仓操作，避免频繁交易。|放量突破需结合基本面判断，谨防假突破。|回调缩量时可关注支撑位附近的机会。"},
    {F10Role::Index, "Index/HGSJ", "宏观数据", Told::Plain,
     "统计部门发布月度工业生产与消费数据，详见统计公报。|海关发布月度进出口数据，详见海关统计。|统计部门发布月度居民消费价格数据，详见统计公报。"},
    {F10Role::Index, "Index/HYSJ", "行业数据", Told::Plain,
     "行业协会发布月度产销数据，详见协会公告。|主管部门发布行业运行情况，详见部门公告。|行业协会发布季度景气指数，详见协会公告。"},
    {F10Role::Index, "Index/RDGN", "热点概念股", Told::Plain,
     "{SHARE}所属概念近期受市场关注。|{SHARE}题材获资金追捧，需警惕炒作风险。|{SHARE}概念热度回落，走势趋于平稳。"},
    {F10Role::Index, "Index/JJSJ", "基金数据", Told::FundValue},
    {F10Role::Index, "Index/JJSB", "基金新闻", Told::FundValue},
    {F10Role::Index, "Index/JJPL", "基金评论", Told::FundValue},
    {F10Role::Index, "Index/ZCDP", "基金所持股票点评", Told::Plain,
     "基金持仓以业绩稳定的公司为主，调仓方向偏向消费与金融。|基金对周期类股票的配置有所减少。|基金重仓股整体表现稳健，波动小于大盘。"},
    {F10Role::Index, "Index/JJZS", "基金知识", Told::Plain,
     "开放式基金按交易日的单位净值申购赎回。|封闭式基金在交易所上市交易，价格可能偏离净值。|基金分红后单位净值相应下降，累计净值不变。"},
    {F10Role::Index, "Index/SGZQ", "新股申购中签", Told::Lotteries},
    {F10Role::Index, "Index/XGQZ", "新股评论", Told::IssueComment},
    {F10Role::Index, "Index/XGYJ", "定价分析", Told::IssuePricing},
    {F10Role::Index, "Index/XGTJ", "新股统计", Told::IssueTotals},
    {F10Role::Index, "Index/ZXKX", "中小板动态", Told::Plain,
     "中小板{SMALL}发布董事会决议公告。|中小板{SMALL}召开股东大会审议年度议案。|中小板{SMALL}披露募集资金使用情况。"},
    {F10Role::Index, "Index/GGZX", "个股快讯", Told::Plain,
     "{SHARE}发布经营情况公告。|{SHARE}董事会审议通过对外投资议案。|{SHARE}披露股东减持计划实施进展。"},
    {F10Role::Index, "Index/ZXPL", "中小板评论", Told::Plain,
     "中小板{SMALL}成长性较好，但估值已不低。|中小板{SMALL}主业集中，需关注行业竞争。|中小板{SMALL}募投项目陆续投产，可跟踪其进度。"},
    {F10Role::Index, "Index/GGPL", "公告点评", Told::Plain,
     "{SHARE}公告对外投资，有利于延伸产业链。|{SHARE}公告关联交易，定价公允，影响有限。|{SHARE}公告股东大会决议，议案均获通过。"},
    {F10Role::Index, "Index/ZQZX", "债券新闻", Told::BondCoupon},
    {F10Role::Index, "Index/ZSPL", "债市评论", Told::BondCoupon},
    {F10Role::Index, "Index/GGQJ", "个股新闻", Told::Plain,
     "{SHARE}召开业绩说明会，介绍公司经营情况。|{SHARE}与合作方签署战略合作协议。|{SHARE}新生产线通过验收。"},
    {F10Role::Index, "Index/MJZL", "名人名家", Told::Plain,
     "名家观点：投资的关键是以合理价格买入好公司。|名家观点：市场短期是投票机，长期是称重机。|名家观点：控制回撤比追求收益更重要。"},
    {F10Role::Index, "Index/JGGD", "机构看盘", Told::Plain,
     "机构认为大盘短期以震荡为主，结构性机会仍存。|机构建议关注业绩增长确定的行业龙头。|机构提示关注政策动向对市场情绪的影响。"},
    {F10Role::Index, "Index/BGZL", "B股资讯", Told::BShareClose},
    {F10Role::Share, "Stock/Comment", "公司评论", Told::Plain,
     "$n主营业务稳定，经营现金流良好。|$n行业竞争加剧，需关注毛利率变化。|$n治理结构规范，信息披露及时。"},
    {F10Role::Fund, "Fund/News", "资讯与评论", Told::FundValue},
    {F10Role::Index, "Index/QLTGGGG", "股改公告", Told::Reform},
    {F10Role::Index, "Index/FADP", "方案点评", Told::Reform},
    {F10Role::Index, "Index/FAYC", "方案预测", Told::ReformAhead},
    {F10Role::Index, "Index/XSZN", "新手指南", Told::Plain,
     "开户后需办理证券账户与资金账户的第三方存管。|A股实行T+1交易，当日买入的股票次日方可卖出。|买入股票以一百股为一手，委托数量须为一手的整数倍。"},
    {F10Role::Index, "Index/ZCDT", "政策动态", Told::Plain,
     "监管部门就完善上市公司信息披露规则征求意见。|有关部门发布进一步规范证券公司业务的通知。|监管部门强调加强对内幕交易的查处。"},
    {F10Role::Index, "Index/QZZX", "权证资讯", Told::Plain,
     "权证实行T+0交易，投资者需注意其价格波动风险。|权证临近最后交易日，请持有人关注行权安排。|权证价格大幅偏离内在价值时，请谨慎参与。"},
    {F10Role::Index, "Index/SCFX", "市场分析", Told::Plain,
     "市场成交趋于清淡，观望情绪较浓。|权重股企稳，市场信心有所恢复。|题材股分化明显，资金偏好业绩确定的品种。"},
    {F10Role::Index, "Index/CSDT", "创设动态", Told::Plain,
     "证券公司按规定创设权证，创设与注销情况以交易所公告为准。|创设权证上市后与原权证合并交易。|创设人注销权证需经交易所确认。"},
    {F10Role::Index, "Index/QZXT", "权证学堂", Told::Plain,
     "认购权证赋予持有人在约定期间以行权价买入标的股票的权利。|认沽权证赋予持有人以行权价卖出标的股票的权利。|"
     "权证到期未行权即失去价值。"},
};

// The ranking, board and new-issue columns that share a layout with a column above: the same
// files in their own folders.
struct ColumnCopies {
    std::string_view from;
    std::array<std::string_view, 5> to;
};
constexpr ColumnCopies kColumnCopies[] = {
    {"Index/ZDF", {"Index/ZF", "Index/HSL", "Index/CJL", "Index/CJE"}},
    {"Index/LXSZ", {"Index/LXXD", "Index/ZDSP", "Index/ZGSP", "Index/CJTJ", "Index/CJTZ"}},
    {"Index/HYBK", {"Index/DYBK", "Index/GNBK", "Index/ZLBK"}},
};

// The share's holder and capital pages: dated from its listing, and written also for the newest
// listing, whose pages a buyer of a new issue opens first.
bool ListedPagesModule(std::string_view folder) {
    return folder == "Stock/SDGD" || folder == "Stock/LTGD" || folder == "Stock/GBJG";
}

// The share modules that the convertible bond's issuer pages repeat in the bond's area.
bool IssuerModule(std::string_view folder) {
    for (std::string_view issuer : {"Stock/YJYG", "Stock/GLJY", "Stock/CWZB", "Stock/JZZB", "Stock/QYZJ", "Stock/CHMX",
                                    "Stock/ZLFX"})
        if (folder == issuer) return true;
    return false;
}

// A code list's link to a security: "view:" and the security's number; a tab separates the
// attribute, as the layout line splits at blanks.
std::string ViewLink(const SampleSecurity* security) {
    if (!security) return {};
    return "<p><a\thref=view:" + std::to_string(SampleSecurityNumber(*security)) + ">" + security->code + "</a></p>";
}

// What a generated layout is written for.
struct LayoutContext {
    const SampleMarket& market;
    const F10SampleRoles& roles;
    const ModuleFile& module;
    const SampleSecurity& security;
    std::int64_t number;  // the %d of the file's name
    const std::vector<std::uint32_t>& reportDates;
};

std::string Num(double value) { return LayoutNumber(value); }
std::string Int(std::int64_t value) { return std::to_string(value); }
// A name as one token of a layout line.
std::string NoBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::vector<const SampleSecurity*> OfKind(const SampleMarket& market, std::uint8_t kind, const SampleSecurity* besides,
                                          std::size_t most) {
    std::vector<const SampleSecurity*> found;
    for (const auto& security : market.Securities())
        if (security.kind == kind && &security != besides && found.size() < most) found.push_back(&security);
    return found;
}

SampleHolderList HolderListOf(std::uint8_t fileClass) {
    switch (fileClass) {
        case 3: return SampleHolderList::Tradable;
        case 38: return SampleHolderList::Fund;
        case 70: return SampleHolderList::Bond;
        default: return SampleHolderList::All;
    }
}

// The report dates from `date` back, newest first (the dates a holder's history covers).
std::vector<std::uint32_t> DatesFrom(const std::vector<std::uint32_t>& dates, std::uint32_t date, std::size_t most) {
    std::vector<std::uint32_t> from;
    for (std::uint32_t d : dates)
        if (d <= date && from.size() < most) from.push_back(d);
    return from;
}

// The accounts at a report date: the profile's at the newest, a little fewer or more before.
double AccountsAt(const SampleSecurity& security, std::uint32_t date, std::uint32_t newest) {
    const double accounts = SampleHolderAccounts(security);
    if (date >= newest) return accounts;
    const int move = static_cast<int>((date / 100 * 7 + static_cast<std::uint32_t>(security.code.back())) % 13) - 6;
    return std::round(accounts * (1.0 + move / 100.0));
}

// A list's holders at a date: a bond's parts of what was outstanding then.
std::vector<SampleHolder> TopHoldersAt(const LayoutContext& c, const SampleSecurity& security, SampleHolderList list, std::uint32_t date) {
    return list == SampleHolderList::Bond ? SampleBondHolders(security, date, c.market.TradeDate()) : SampleTopHolders(security, list, date);
}

// A holder's holding at a date, found by its name.
double HoldingAt(const LayoutContext& c, const SampleSecurity& security, SampleHolderList list, const std::string& name, std::uint32_t date) {
    if (list == SampleHolderList::All || list == SampleHolderList::Tradable) return SampleHolding(security, name, date);
    for (const SampleHolder& h : TopHoldersAt(c, security, list, date))
        if (h.name == name) return h.shares;
    return 0;
}

// The ten largest holders of the file's class at the file's date, each with its last periods and
// its holdings of two other securities of the same kind as their own lists show them (other funds for a fund's holders).
// The base a share's list is measured against at a date: its capital or its float then (a
// bonus issue or restricted shares listed since change it); a bond's what was outstanding then; a
// fund's as today.
double BaseAt(const LayoutContext& c, const SampleSecurity& security, SampleHolderList list, std::uint32_t date) {
    if (list == SampleHolderList::Bond) return SampleBondsOutstandingAt(security, date, c.market.TradeDate());
    if (security.kind != common::kKindAShare || (list != SampleHolderList::All && list != SampleHolderList::Tradable))
        return SampleHolderBase(security, list);
    const SampleCapitalChange then = SampleCapitalAt(SampleCapitalChanges(c.market, security, SampleFinancialCompany(security)), date);
    const double shares = (list == SampleHolderList::Tradable ? then.tradable : then.total) * 10000.0;
    return shares > 0 ? shares : SampleHolderBase(security, list);
}
double PercentOf(double shares, double base) { return std::round(shares / base * 10000) / 100; }
// A holder's part of a list: a share's to the cent as its structure page gives it; a fund's and a
// bond's unrounded, so that what the parts leave on the list's pie is what the holdings leave.
double PartOf(SampleHolderList list, double shares, double base) {
    return list == SampleHolderList::All || list == SampleHolderList::Tradable ? PercentOf(shares, base) : shares / base * 100;
}

std::string HoldersLayout(const LayoutContext& c) {
    const SampleHolderList list = HolderListOf(c.module.fileClass);
    const auto date = static_cast<std::uint32_t>(c.number);
    const double accounts = AccountsAt(c.security, date, c.reportDates.front());
    const double base = BaseAt(c, c.security, list, date);
    std::string out = "S d=0 d=0 d=" + Int(static_cast<std::int64_t>(accounts)) + " d=" + Num(std::round(base / accounts * 100) / 100);
    const std::vector<SampleHolder> holders = TopHoldersAt(c, c.security, list, date);
    const std::uint8_t otherKind = list == SampleHolderList::Fund ? c.security.kind : common::kKindAShare;
    // A fund's holders hold the other sample fund first (a link between the two funds' pages).
    std::vector<const SampleSecurity*> others;
    if (list == SampleHolderList::Fund)
        for (const SampleSecurity* fund : {c.roles.fund, c.roles.moneyFund})
            if (fund && fund != &c.security) others.push_back(fund);
    // Other securities only where the demo serves their pages: a fund's holders hold the other
    // sample fund alone.
    if (list != SampleHolderList::Fund)
        for (const SampleSecurity* other : OfKind(c.market, otherKind, &c.security, 3))
            if (others.size() < 2 && std::find(others.begin(), others.end(), other) == others.end()) others.push_back(other);
    const std::vector<std::uint32_t> history = DatesFrom(c.reportDates, date, 3);
    out += " w=" + Int(static_cast<std::int64_t>(holders.size()));
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const SampleHolder& h = holders[i];
        out += " w=" + Int(static_cast<std::int64_t>(i + 1)) + " t101=" + h.name + " d=" + Num(h.shares) + " d=" + Num(PartOf(list, h.shares, base)) +
               " t51=" + h.type + " w=" + Int(static_cast<std::int64_t>(history.size()));
        for (std::size_t k = 0; k < history.size(); ++k) {
            const double then = HoldingAt(c, c.security, list, h.name, history[k]);
            const std::uint32_t before = k + 1 < history.size() ? history[k + 1] : 0;
            const double change = before ? then - HoldingAt(c, c.security, list, h.name, before) : 0;
            out += " u=" + Int(history[k]) + " w=" + Int(static_cast<std::int64_t>(i + 1)) + " x2 d=" + Num(then) +
                   " d=" + Num(PartOf(list, then, BaseAt(c, c.security, list, history[k]))) + " d=" + Num(change) + " x56";
        }
        // Its holdings of the other securities: those of their own lists of the same kind at the
        // date (a part of the float on a tradable list, of the capital on a list of all holders).
        const SampleHolderList othersList = list == SampleHolderList::Bond ? SampleHolderList::All : list;
        std::vector<std::pair<const SampleSecurity*, SampleHolder>> held;
        for (const SampleSecurity* other : others)
            for (SampleHolder& entry : SampleTopHolders(*other, othersList, date))
                if (entry.name == h.name) held.emplace_back(other, std::move(entry));
        out += " w=" + Int(static_cast<std::int64_t>(held.size()));
        for (const auto& [other, entry] : held)
            out += " i=" + Int(SampleSecurityNumber(*other)) + " x4 d=" + Num(entry.shares) + " d=" +
                   Num(list == SampleHolderList::Fund ? entry.percent : PercentOf(entry.shares, BaseAt(c, *other, othersList, date))) + " t56=" + entry.type;
    }
    return out;
}

// The holder counts of the last twelve quarter ends, newest first.
std::string Last12Layout(const LayoutContext& c) {
    const double base = SampleHolderBase(c.security, HolderListOf(c.module.fileClass));
    // None of a quarter before the company listed.
    const auto listed = c.security.kind == common::kKindAShare ? static_cast<std::uint32_t>(SampleFirstIssueOf(c.market, c.security).listingDate) : 0u;
    std::string rows;
    int count = 0;
    std::uint32_t date = c.reportDates.front();
    for (int i = 0; i < 12 && date >= listed; ++i, ++count) {
        const double accounts = AccountsAt(c.security, date, c.reportDates.front());
        rows += " u=" + Int(date) + " x4 d=" + Int(static_cast<std::int64_t>(accounts)) + " d=" + Num(std::round(base / accounts * 100) / 100);
        const int mmdd = static_cast<int>(date % 10000), year = static_cast<int>(date / 10000);
        date = static_cast<std::uint32_t>(mmdd == 331 ? (year - 1) * 10000 + 1231
                                          : mmdd == 630 ? year * 10000 + 331
                                          : mmdd == 930 ? year * 10000 + 630
                                                        : year * 10000 + 930);
    }
    return "u=" + Int(c.market.TradeDate()) + " w=" + Int(count) + rows;
}

// The latest changes among the largest holders: the first five of the newest list. A fund's file
// names the fund by its number.
std::string NewChangeLayout(const LayoutContext& c) {
    const bool fund = c.module.fileClass == 38;
    const SampleHolderList list = fund ? SampleHolderList::Fund : HolderListOf(c.module.fileClass == 3 ? 3 : 0);
    const std::uint32_t date = c.reportDates.front();
    const std::vector<SampleHolder> holders = SampleTopHolders(c.security, list, date);
    std::string out = "u=" + Int(fund ? SampleSecurityNumber(c.security) : c.market.TradeDate()) + " w=5";
    for (std::size_t i = 0; i < 5; ++i)
        out += " u=" + Int(date) + " w=" + Int(static_cast<std::int64_t>(i + 1)) + " t58=" + holders[i].name + " d=" +
               Num(holders[i].shares) + " d=" + Num(holders[i].percent) + " t56=" + holders[i].type;
    return out;
}

// A year's net values (kind 32) or a money fund's income (the same record).
std::string NetValuesLayout(const std::vector<SampleNetValue>& rows) {
    std::string out = "S b=0 w=0 w=" + Int(static_cast<std::int64_t>(rows.size()));
    for (const SampleNetValue& r : rows) out += " u=" + Int(r.date) + " f=" + Num(r.unit) + " f=" + Num(r.cumulative);
    return out;
}

// The Shanghai composite's close on a day (the last trading day up to it), as its own K-line shows it.
double IndexAt(const SampleMarket& market, std::uint32_t date) {
    const SampleSecurity* composite = market.Find("000001", common::kMarketShanghai);
    if (composite == nullptr || composite->kind != common::kKindIndex) return 0;
    const MarketDay day(market);
    double close = 0;
    for (const MarketDay::Bar& bar : day.DayBars(*composite))
        if (bar.date <= static_cast<std::int32_t>(date)) close = bar.close;
    if (static_cast<std::int32_t>(date) >= market.TradeDate()) close = day.TodayBar(*composite).close;
    return std::round(close * 100) / 100;
}

// The trends' day, week and month series: 20 trading days and 12 weeks ending at the newest net
// value published (SampleNewestNetValue), and the 6 newest month ends.
std::vector<SampleNetValue> TrendNetValues(const LayoutContext& c, int period) {
    const std::int32_t today = c.market.TradeDate();
    if (period == 2) return SampleLatestNetValues(c.security, today, 6);
    const auto newest = SampleNewestNetValue(c.security, today);
    if (!newest) return {};
    const auto last = static_cast<std::int32_t>(newest->date);
    std::vector<std::int32_t> dates = period == 0 ? SampleTradingDaysBefore(last, 19) : SampleWeekEndsBefore(last, 11);
    dates.insert(dates.begin(), last);
    return SampleNetValuesOn(c.security, dates, today);
}

std::string NetValueTrendLayout(const LayoutContext& c) {
    std::string out = "S b=0 u=0";
    for (int period : {0, 1, 2}) {
        const auto rows = TrendNetValues(c, period);
        out += " w=" + Int(static_cast<std::int64_t>(rows.size()));
        for (const SampleNetValue& r : rows) out += " u=" + Int(r.date) + " f=" + Num(r.cumulative) + " d=" + Num(IndexAt(c.market, r.date));
    }
    return out;
}

std::string PremiumLayout(const LayoutContext& c) {
    const auto rows = SampleNetValues(c.security, static_cast<int>(c.number), c.market.TradeDate());
    std::string out = "S w=0 w=" + Int(static_cast<std::int64_t>(rows.size()));
    const auto prices = SampleFundPrices(c.market, c.security, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SampleNetValue& r = rows[i];
        const double price = prices[i];
        out += " u=" + Int(r.date) + " f=" + Num(r.unit) + " f=" + Num(price) + " f=" + Num(price - r.unit) + " f=" +
               Num((price - r.unit) / r.unit * 100);
    }
    return out;
}

std::string PremiumTrendLayout(const LayoutContext& c) {
    std::string out = "S u=0";
    for (int period : {1, 2}) {
        const auto rows = TrendNetValues(c, period);
        out += " w=" + Int(static_cast<std::int64_t>(rows.size()));
        const auto prices = SampleFundPrices(c.market, c.security, rows);
        for (std::size_t i = 0; i < rows.size(); ++i) out += " u=" + Int(rows[i].date) + " f=" + Num(rows[i].unit) + " f=" + Num(prices[i]);
    }
    return out;
}

std::vector<std::pair<std::uint32_t, double>> FundDividendsOf(const SampleSecurity& fund, std::int32_t today);

double Cents(double v) { return std::round(v * 100) / 100; }

// What a fund paid out in the year to a report date (yuan, at today's units): the dividends gone ex
// from the year's start to the date as its dividend page gives them; a money fund pays its income
// out as it earns it, the year's whole being its dividend page's December row.
double FundPaidIn(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    const std::int32_t today = market.TradeDate();
    const double units = SampleFundUnits(fund);
    if (fund.market == kMoneyFundMarket) {
        double perUnit = 0;  // as FundDividendsOf sums a year's income
        for (const SampleNetValue& month : SampleMoneyFundIncome(fund, static_cast<int>(date / 10000), today))
            if (month.date <= date) perUnit += month.unit / 10000.0 * 365.0 / 12.0;
        // The year's whole is paid to the tenth of a fen a unit, as its dividend page shows it.
        if (date % 10000 == 1231) perUnit = std::round(perUnit * 1000) / 1000;
        return Cents(perUnit * units);
    }
    double perUnit = 0;
    for (const auto& [day, paid] : FundDividendsOf(fund, today))
        if (day / 10000 == date / 10000 && day <= date) perUnit += paid;
    return Cents(perUnit * units);
}

// A fund's income statement of the year to a report date up to its net income (三、净收益, row 34;
// yuan): a money fund's the income it paid out; a closed-end fund's what its price differences,
// interest and dividends earned over its fees.
std::array<double, 45> FundEarningsOf(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    std::array<double, 45> r{};
    const bool money = fund.market == kMoneyFundMarket;
    const double net = SampleFundUnits(fund) * SampleFundUnitValue(fund, date, market.TradeDate());
    const double size = net * static_cast<double>(date / 100 % 100) / 12.0;
    // The fees of the funds' profiles: a money fund's a fraction of a closed-end fund's.
    r[22] = Cents(size * (money ? 0.0033 : 0.015));  // management fee
    r[24] = Cents(size * (money ? 0.001 : 0.0025));  // custody
    r[29] = Cents(size * 0.0001);  // auditors
    r[31] = Cents(size * 0.0002);  // disclosure
    r[27] = r[29] + r[31];
    r[21] = r[22] + r[24] + r[27];
    if (money) {
        // No shares: the interest of its bonds and deposits, and what its bonds traded for.
        r[34] = FundPaidIn(market, fund, date);
        r[0] = r[34] + r[21];
        r[8] = Cents(r[0] * 0.55);  // bond interest
        r[9] = Cents(r[0] * 0.35);  // deposit interest
        r[7] = r[8] + r[9];
        r[15] = Cents(r[0] * 0.001);
        r[12] = r[15];
        r[3] = r[0] - r[7] - r[12];  // bonds' price differences
        r[1] = r[3];
        return r;
    }
    r[2] = Cents(size * 0.02);   // shares' price differences
    r[3] = Cents(size * 0.01);   // bonds'
    r[1] = r[2] + r[3];
    r[8] = Cents(size * 0.008);  // bond interest
    r[9] = Cents(size * 0.001);  // deposit interest
    r[10] = Cents(size * 0.01);  // dividends
    r[7] = r[8] + r[9] + r[10];
    r[15] = Cents(size * 0.0002);
    r[12] = r[15];
    r[0] = r[1] + r[7] + r[12];
    r[34] = r[0] - r[21];
    return r;
}

// A fund's undistributed income at a report date (yuan): that of the year-end before, the year's net
// income added and its payments taken, carried from the fund's founding (a money fund keeps none:
// it pays out what it earns).
double FundUndistributed(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    if (fund.market == kMoneyFundMarket) return 0;
    double undistributed = 0;
    const int founded = market.TradeDate() / 10000 - 6;
    for (int year = founded; year < static_cast<int>(date / 10000); ++year) {
        const auto yearEnd = static_cast<std::uint32_t>(year * 10000 + 1231);
        undistributed += FundEarningsOf(market, fund, yearEnd)[34] - FundPaidIn(market, fund, yearEnd);
    }
    if (static_cast<int>(date / 10000) < founded) return 0;
    return Cents(undistributed + FundEarningsOf(market, fund, date)[34] - FundPaidIn(market, fund, date));
}

// A fund's books at a report date, from its holdings (SampleFundPortfolio): the balance sheet's 21
// assets and 18 liabilities and equity in yuan, and the allocation's classes by the names its page
// draws its pies of, their values (10,000 yuan) and shares of the net assets (%). The net assets are
// the units at their net value; the holdings give the investments, the deposits close the assets;
// the holders' equity is the units paid in at 1 yuan, the valuation gains and the undistributed
// income (FundUndistributed).
struct AllocationClass {
    const char* name;
    double share, value;
};
struct FundBook {
    std::array<double, 21> a{};
    std::array<double, 18> l{};
    std::vector<AllocationClass> classes;
    double netAssets = 0;  // 10,000 yuan
};
FundBook FundBookOf(const SampleMarket& market, const SampleSecurity& fund, std::uint32_t date) {
    FundBook book;
    auto& a = book.a;
    auto& l = book.l;
    const std::int32_t today = market.TradeDate();
    const bool money = fund.market == kMoneyFundMarket;
    const double unit = SampleFundUnitValue(fund, date, today), units = SampleFundUnits(fund);
    const double net = Cents(units * unit), total = Cents(net / 0.995);
    double stocks = 0, treasury = 0, otherBonds = 0, bondCost = 0;  // 10,000 yuan
    for (const SampleFundHolding& h : SampleFundPortfolio(market, fund, date)) {
        if (h.security->kind == common::kKindAShare) stocks += h.value;
        else (h.security->kind == common::kKindGovernmentBond ? treasury : otherBonds) += h.value, bondCost += h.units * 100;
    }
    stocks = Cents(stocks), treasury = Cents(treasury), otherBonds = Cents(otherBonds);
    a[1] = Cents(total * 0.01);     // settlement reserve
    a[6] = Cents(total * 0.0035);   // interest receivable
    a[10] = Cents(stocks * 10000);
    a[13] = Cents((treasury + otherBonds) * 10000);
    // A money fund carries its bonds at cost: no valuation gains.
    a[16] = money ? 0 : Cents(a[13] - bondCost * 10000);
    a[14] = a[13] - a[16];
    a[0] = Cents(total - a[1] - a[6] - a[10] - a[13]);  // the bank deposits close the assets
    a[19] = total;
    l[2] = Cents(total * 0.0021);
    l[3] = Cents(total * 0.0004);
    l[4] = Cents(total * 0.0007);
    l[7] = Cents(total - net - l[2] - l[3] - l[4]);
    l[10] = l[2] + l[3] + l[4] + l[7];
    l[11] = Cents(units);  // paid-in at 1 yuan a unit
    l[14] = FundUndistributed(market, fund, date);
    // The shares' valuation gains are what the net value holds beyond the rest.
    a[12] = money ? 0 : Cents(net - l[11] - l[14] - a[16]);
    a[11] = a[10] - a[12];
    l[13] = a[12] + a[16];
    l[15] = l[11] + l[13] + l[14];
    l[16] = l[10] + l[15];
    a[20] = l[15];
    l[17] = unit;

    book.netAssets = SampleFundNetAssets(fund, date, today);
    const double cash = Cents(a[0] / 10000);
    const auto share = [&](double value) { return Cents(value / book.netAssets * 100); };
    // The main classes make up the net assets; treasury bonds and cash make up their total.
    if (!money) book.classes.push_back({"股票", share(stocks), stocks});
    book.classes.push_back({"国债及现金", share(treasury) + share(cash), Cents(treasury + cash)});
    book.classes.push_back({"国债", share(treasury), treasury});
    book.classes.push_back({"现金", share(cash), cash});
    book.classes.push_back({"除国债以外债券", share(otherBonds), otherBonds});
    const double other = Cents(book.netAssets - stocks - treasury - cash - otherBonds);
    book.classes.push_back({"其他资产", share(other), other});
    return book;
}

std::string AllocationLayout(const LayoutContext& c) {
    const auto date = static_cast<std::uint32_t>(c.number);
    const std::int32_t today = c.market.TradeDate();
    const std::vector<std::uint32_t> dates = DatesFrom(c.reportDates, date, 4);
    std::map<std::uint32_t, std::vector<AllocationClass>> at;
    for (std::uint32_t d : dates) at[d] = FundBookOf(c.market, c.security, d).classes;
    const auto& classes = at[date];
    // Each change against the report before (the quarter end before this one).
    const auto before = FundBookOf(c.market, c.security, SampleQuarterEnds(date - 1, 1).front()).classes;
    // The six month ends up to the report's date: a report draws nothing after it.
    std::vector<SampleNetValue> latest;
    for (const SampleNetValue& r : SampleLatestNetValues(c.security, today, 40))
        if (r.date <= date && latest.size() < 6) latest.push_back(r);
    const double units = SampleFundUnits(c.security) / 10000.0;  // 10,000 units, as the balance sheet's
    const double netAssets = SampleFundNetAssets(c.security, date, today);
    // The market value change: the main classes' value changes together (their parts not again).
    double valueChange = 0;
    for (std::size_t k = 0; k < classes.size(); ++k)
        for (std::string_view main : {"股票", "国债及现金", "除国债以外债券", "其他资产"})
            if (classes[k].name == main) valueChange += Cents(classes[k].value - before[k].value);
    std::string out = "S u=0 d=" + Num(netAssets) + " d=" + Num(Cents(valueChange)) + " w=" + Int(static_cast<std::int64_t>(latest.size()));
    for (const SampleNetValue& r : latest)
        out += " u=" + Int(r.date) + " x4 d=" + Num(Cents(units * r.unit)) + " d=" + Num(IndexAt(c.market, r.date));
    out += " w=" + Int(static_cast<std::int64_t>(classes.size()));
    // Each class's history and trend: its share at each report date, the composite's close beside it.
    for (std::size_t k = 0; k < classes.size(); ++k) {
        const AllocationClass& now = classes[k];
        const double shareChange = Cents(now.share - before[k].share);
        const double valueChange = Cents(now.value - before[k].value);
        out += std::string(" t51=") + now.name + " d=" + Num(now.value) + " f=" + Num(now.share) + (shareChange >= 0 ? " t21=增持" : " t21=减持") +
               " f=" + Num(shareChange) + " d=" + Num(valueChange) + " w=" + Int(static_cast<std::int64_t>(dates.size()));
        for (std::uint32_t d : dates) out += " u=" + Int(d) + " f=" + Num(at[d][k].share);
        out += " w=" + Int(static_cast<std::int64_t>(dates.size()));
        for (std::uint32_t d : dates) out += " u=" + Int(d) + " f=" + Num(at[d][k].share) + " d=" + Num(IndexAt(c.market, d));
    }
    return out;
}

// The structure's amounts at a report date; the histories: the capital after each change
// (SampleCapitalChanges), newest first, or at each report date.
std::string StructureLayout(const LayoutContext& c) {
    const auto changes = SampleCapitalChanges(c.market, c.security, SampleFinancialCompany(c.security));
    std::string out;
    for (double amount : SampleShareStructureAt(c.security, SampleCapitalAt(changes, static_cast<std::uint32_t>(c.number))))
        out += " d=" + Num(amount);
    return out.substr(1);
}
// The days the capital changed, the newest first as the report dates are.
std::vector<std::uint32_t> CapitalChangeDates(const SampleMarket& market, const SampleSecurity& share, const F10SampleRoles& roles) {
    std::vector<std::uint32_t> dates;
    for (const SampleCapitalChange& change : SampleCapitalChanges(market, share, SampleFinancialCompany(share))) dates.push_back(change.date);
    std::sort(dates.begin(), dates.end(), std::greater<>());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}
std::string ChangeDatesLayout(const LayoutContext& c) {
    const auto dates = CapitalChangeDates(c.market, c.security, c.roles);
    std::string out = "u=1 w=" + Int(static_cast<std::int64_t>(dates.size()));
    for (std::uint32_t date : dates) out += " u=" + Int(date);
    return out;
}
std::string StructureHistory(const LayoutContext& c, bool reports) {
    const auto changes = SampleCapitalChanges(c.market, c.security, SampleFinancialCompany(c.security));
    std::vector<SampleCapitalChange> rows = changes;
    if (reports) {
        rows.clear();
        for (std::size_t i = 0; i < 4 && i < c.reportDates.size(); ++i) {
            rows.push_back(SampleCapitalAt(changes, c.reportDates[i]));
            // A new listing's first date is its listing, not a report.
            if (rows.back().date != c.reportDates[i]) rows.back().reason = "定期报告";
            rows.back().date = c.reportDates[i];
        }
    }
    std::string out = "u=0 w=" + Int(static_cast<std::int64_t>(rows.size()));
    for (const SampleCapitalChange& row : rows)
        out += " u=" + Int(row.date) + " x4 d=" + Num(row.total) + " d=" + Num(row.tradable) + " d=" + Num(row.b) + " d=" + Num(row.h) +
               " d=" + Num(row.other) + " t256=" + row.reason;
    return out;
}

std::string FundBalanceLayout(const LayoutContext& c) {
    const FundBook book = FundBookOf(c.market, c.security, static_cast<std::uint32_t>(c.number));
    std::string out;
    for (double v : book.a) out += " d=" + Num(v);
    for (double v : book.l) out += " d=" + Num(v);
    return out.substr(1);
}

// A fund's income statement for the year to a report date: 45 rows, each total the sum of its
// items; the valuation gains the change of the balance sheet's since the year-end before, the
// distribution the year's payments (FundPaidIn) out of the undistributed income the balance sheets
// carry (FundUndistributed).
std::array<double, 45> FundIncomeOf(const LayoutContext& c, std::uint32_t date) {
    std::array<double, 45> r = FundEarningsOf(c.market, c.security, date);
    const auto yearEnd = static_cast<std::uint32_t>((date / 10000 - 1) * 10000 + 1231);
    const FundBook now = FundBookOf(c.market, c.security, date), then = FundBookOf(c.market, c.security, yearEnd);
    r[35] = Cents(now.l[13] - then.l[13]);
    r[37] = r[34] + r[35] + r[36];
    r[39] = r[34];
    r[40] = then.l[14];
    r[42] = r[39] + r[40] + r[41];
    r[43] = FundPaidIn(c.market, c.security, date);
    r[44] = r[42] - r[43];
    return r;
}

std::string FundIncomeLayout(const LayoutContext& c) {
    const auto year = [&](std::uint32_t date) { return FundIncomeOf(c, date); };
    const auto date = static_cast<std::uint32_t>(c.number);
    const auto now = year(date), before = year(date - 10000);
    std::string out;
    for (std::size_t i = 0; i < now.size(); ++i) out += " d=" + Num(now[i]) + " d=" + Num(before[i]);
    return out.substr(1);
}

// A fund's financial indicators at the report date: its income statement's and balance sheet's
// figures per unit and as rates (amounts in 10,000 yuan).
std::string FundIndicatorsLayout(const LayoutContext& c) {
    const auto date = static_cast<std::uint32_t>(c.number);
    const auto round = [](double v) { return std::round(v * 100) / 100; };
    const double units = SampleFundUnits(c.security), unit = SampleFundUnitValue(c.security, date, c.market.TradeDate());
    const double net = round(units * unit), total = round(net / 0.995);
    const auto income = FundIncomeOf(c, date);
    const double earned = income[34], distributable = income[42];
    const double yearAgo = SampleFundUnitValue(c.security, date - 10000, c.market.TradeDate());
    double cumulative = unit;
    for (const SampleNetValue& r : SampleNetValues(c.security, static_cast<int>(date / 10000), c.market.TradeDate()))
        if (r.date / 100 == date / 100) cumulative = r.cumulative;
    // The net income in 10,000 yuan, then the same in yuan.
    const double values[14] = {round(earned / 10000),           round(earned / 10000) * 10000,   earned / units,
                               earned / units,                  round(distributable / 10000),    round(distributable / net * 100),
                               distributable / units,           round(net / 10000),              unit,
                               round(earned / net * 100),       round((unit / yearAgo - 1) * 100), round((cumulative - 1) * 100),
                               round(total / 10000),            round(net / total * 100)};
    std::string out = "S x4";
    for (double v : values) out += " d=" + Num(v);
    return out;
}

// The sample funds' founding: January six years before the trading year, as their net values start.
std::int32_t FundFoundingDate(std::int32_t tradeDate) { return (tradeDate / 10000 - 6) * 10000 + 115; }

// A fund's unit structure (10,000 units) after each expansion and at its founding, newest first:
// its units, nearly all of them tradable, the public's, the insurers' and the sponsors' parts.
std::string FundUnitsLayout(const LayoutContext& c) {
    const std::int32_t today = c.market.TradeDate();
    std::vector<std::pair<std::uint32_t, double>> changes;  // date, units after
    for (const SampleFundExpansion& e : SampleFundExpansions(c.security, today)) changes.emplace_back(e.date, e.before + e.placed);
    changes.emplace_back(static_cast<std::uint32_t>(FundFoundingDate(today)), SampleFundFoundingUnits(c.security, today));
    std::string out = "S w=" + Int(static_cast<std::int64_t>(changes.size()));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const double units = std::round(changes[i].second) / 10000;
        const auto part = [&](double share) { return Num(std::round(units * share * 100) / 100); };
        out += " u=" + Int(changes[i].first) + " x4 d=" + Num(units) + " d=" + part(kSampleFundPublicPart + kSampleFundInsurersPart) +
               " d=0 d=" + part(kSampleFundPublicPart) + " d=" + part(kSampleFundInsurersPart) + " d=" + part(SampleFundSponsorsPart()) +
               " d=" + part(SampleFundSponsorsPart()) + " t104=" + (i + 1 == changes.size() ? "基金设立" : "基金扩募");
    }
    return out;
}

// A fund's expansions (units, yuan and the placing ratio in percent, as the page's captions), newest first: the holders entitled
// to the units placed in proportion to their units, the public, the sponsors and the insurers taking
// their parts of the units (the underwriters what rounding leaves), all at the month's net value.
std::string FundExpansionsLayout(const LayoutContext& c) {
    const auto expansions = SampleFundExpansions(c.security, c.market.TradeDate());
    const auto whole = [](double units) { return std::round(units); };
    const auto cents = [](double v) { return std::round(v * 100) / 100; };
    std::string out = "w=" + Int(static_cast<std::int64_t>(expansions.size()));
    for (const SampleFundExpansion& e : expansions) {
        const double before = whole(e.before), placed = whole(e.placed), price = e.price;
        const double holders = whole(placed * kSampleFundPublicPart), sponsors = whole(placed * SampleFundSponsorsPart()),
                     institutions = whole(placed * kSampleFundInsurersPart);
        const double raised = cents(placed * price), cost = cents(raised * 0.01);
        // The month's trading days in the order of the placement: the prospectus, the base date,
        // the record and ex days, the holders' payment and the underwriters'.
        const auto day = [&](int count) { return " i=" + Int(SampleFundExpansionDay(e, count)); };
        out += " i=" + Int(e.date) + " f=" + Num(price) + " f=" + Num(cents(placed / before * 100)) + day(3) + day(4) + day(5) + day(9) + " i=" +
               Int(e.date) + " d=" + Num(raised) + " d=" + Num(cost) + " d=" + Num(raised - cost) + " t104=" + SampleSecuritiesCompanyName(c.market, 0) + " d=" + Num(placed) +
               " d=" + Num(holders) + " f=" + Num(price) + " x4 d=" + Num(sponsors) + " d=" + Num(sponsors) + " d=0" + day(5) + day(9) +
               " d=" + Num(institutions) + " f=" + Num(price) + day(5) + day(9) + " x4 d=" +
               Num(placed - holders - sponsors - institutions) + day(10) + day(11) + day(2) + " x4 d=" + Num(before) + day(0) +
               " x4 d=" + Num(placed) + " d=0";
    }
    return out;
}

// The expansions' prospectuses, each dated the day it was announced (the first trading day of the
// placement's month, as the expansion's rows give it).
std::string FundExpansionProspectusesLayout(const LayoutContext& c) {
    const auto expansions = SampleFundExpansions(c.security, c.market.TradeDate());
    std::string out = "w=" + Int(static_cast<std::int64_t>(expansions.size()));
    for (std::size_t i = 0; i < expansions.size(); ++i)
        out += " i=" + Int(1001 + static_cast<std::int64_t>(i)) + " u=" + Int(SampleFundExpansionDay(expansions[i], 0)) + " t104=" +
               NoBlanks(c.security.name) + Int(expansions[i].date / 10000) + "年扩募说明书";
    return out;
}

// The funds of the company: the sample fund and the money fund, one list on every page of it.
std::vector<const SampleSecurity*> CompanyFunds(const LayoutContext& c) {
    std::vector<const SampleSecurity*> funds;
    for (const SampleSecurity* f : {c.roles.fund, c.roles.moneyFund})
        if (f) funds.push_back(f);
    return funds;
}

// The fund company's results: its funds with their units, founding, newest net values
// (SampleNewestNetValue) and changes over 3 and 12 months to the last month end, and the average
// net values of its closed-end and open-end funds on the day of those newest values and at the last
// six month ends: the newest point's day is that of the values the list shows.
std::string FundCompanyLayout(const LayoutContext& c) {
    const std::int32_t today = c.market.TradeDate();
    const std::vector<const SampleSecurity*> funds = CompanyFunds(c);
    const auto open = [](const SampleSecurity* f) { return f->market == kMoneyFundMarket; };
    std::string out = "S t101=" + SampleFundCompanyOf(c.market).name;
    for (const bool openEnd : {false, true}) {
        std::vector<std::vector<SampleNetValue>> values;
        for (const SampleSecurity* f : funds) {
            if (open(f) != openEnd) continue;
            std::vector<SampleNetValue> v = SampleLatestNetValues(*f, today, 6);
            if (const auto newest = SampleNewestNetValue(*f, today); newest && (v.empty() || newest->date > v.front().date))
                v.insert(v.begin(), *newest);
            values.push_back(std::move(v));
        }
        const std::size_t count = values.empty() ? 0 : values.front().size();
        out += " w=" + Int(static_cast<std::int64_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            double sum = 0;
            for (const auto& v : values) sum += v[i].unit;
            out += " u=" + Int(values.front()[i].date) + " f=" + Num(sum / static_cast<double>(values.size())) + " x4";
        }
    }
    out += " w=" + Int(static_cast<std::int64_t>(funds.size()));
    for (const SampleSecurity* f : funds) {
        // The changes of the value the row shows, the newest, since the month ends three and twelve
        // months before the last one.
        const auto v = SampleLatestNetValues(*f, today, 13);
        const auto newest = SampleNewestNetValue(*f, today);
        const double shown = newest ? newest->unit : v.empty() ? 1.0 : v[0].unit;
        const auto change = [&](std::size_t back) { return v.size() > back ? (shown / v[back].unit - 1) * 100 : 0.0; };
        out += " b=" + Int(open(f) ? 1 : 0) + " t51=" + NoBlanks(f->name) + " t12=" + f->code + " d=" + Num(SampleFundUnits(*f) / 1e8) +
               " x8 i=" + Int(FundFoundingDate(today)) + " x4 d=" + Num(shown) + " d=" + Num(change(3)) +
               " d=" + Num(change(12));
    }
    return out;
}

// The bank keeping the sample funds: the first bank of the funds' exchange, as its profile names it
// (SampleStockPages), else a plain name.
const SampleSecurity* CustodianBank(const LayoutContext& c) {
    for (const SampleSecurity& s : c.market.Securities())
        if (s.kind == common::kKindAShare && s.market == common::kMarketShanghai && s.name.ends_with("银行")) return &s;
    return nullptr;
}
std::string CustodianName(const LayoutContext& c) {
    const SampleSecurity* bank = CustodianBank(c);
    return bank ? NoBlanks(bank->name) + "股份有限公司" : std::string("托管银行");
}

// The custodian: the bank's founding, legal person and capital (10,000 shares at 1 yuan: 100
// million yuan over 10,000), and the sample funds in its keeping with their company.
std::string CustodianLayout(const LayoutContext& c) {
    const SampleSecurity* bank = CustodianBank(c);
    const std::int32_t founded = bank ? SampleFoundingDate(SampleFirstIssueOf(c.market, *bank)) : 19921019;
    const SampleCompany company = SampleCompanyOf(bank ? *bank : c.security);
    std::string out = "S t101=" + CustodianName(c) + " i=" + Int(founded) + " t21=" + company.chairman + " d=" +
                      Num(bank ? std::round(bank->totalShares) / 10000 : 1) + " t101=" + company.registeredAddress + " t21=" +
                      company.generalManager + " t21=" + company.secretary + " t51=" + company.phone + " t51=" + company.fax + " t7=" +
                      company.postCode + " c=" +
                      (bank ? NoBlanks(bank->name) : std::string("本行")) + "成立于" + Int(founded / 10000) + "年。";
    std::vector<const SampleSecurity*> funds;
    for (const SampleSecurity* f : {c.roles.fund, c.roles.moneyFund})
        if (f) funds.push_back(f);
    out += " w=" + Int(static_cast<std::int64_t>(funds.size()));
    for (const SampleSecurity* f : funds)
        out += " t101=" + SampleFundCompanyOf(c.market).name + " t51=" + NoBlanks(f->name) + " t7=" + f->code;
    return out;
}

// The fund's managers, the current first: one from the fund's founding to three years ago, the
// other since.
std::string ManagersLayout(const LayoutContext& c) {
    const std::int32_t founded = FundFoundingDate(c.market.TradeDate());
    const std::int32_t handover = (c.market.TradeDate() / 10000 - 3) * 10000 + 701;
    struct Manager {
        const char* name;
        std::int32_t start, end;
        const char* sex;
        std::int32_t birth;
    };
    const Manager managers[] = {{"吴静怡", handover, 0, "女", 19780612}, {"周明远", founded, handover, "男", 19690315}};
    std::string out = "S w=" + Int(static_cast<std::int64_t>(std::size(managers)));
    for (const Manager& m : managers)
        out += std::string(" t21=") + m.name + " i=" + Int(m.start) + " i=" + Int(m.end) + " t3=" + m.sex + " i=" + Int(m.birth / 10000) +
               " t11=硕士 t21=中国 c=" + m.name + "曾任" + SampleFundCompanyOf(c.market).name + "研究员。";
    return out;
}

// A fund's dividends per ten units, newest first: what the walk's cumulative net value gained over
// its unit value by each December (SampleNetValues); a money fund pays out its daily income
// (SampleMoneyFundIncome) once a year, over the year's month ends.
// A fund's dividends by year, oldest first: December's date and the year's payment per unit (a
// closed-end fund's what left its net value, a money fund's its income of the year).
std::vector<std::pair<std::uint32_t, double>> FundDividendsOf(const SampleSecurity& fund, std::int32_t today) {
    std::vector<std::pair<std::uint32_t, double>> paid;
    double paidBefore = 0;
    for (int year = today / 10000 - 6; year <= today / 10000; ++year) {
        if (fund.market == kMoneyFundMarket) {
            const double perUnit = SampleMoneyFundYearIncome(fund, year, today);
            if (perUnit <= 0) continue;  // the year not ended
            // Paid at the December end, the year's last net value.
            const std::vector<SampleNetValue> values = SampleNetValues(fund, year, today);
            paid.emplace_back(values.front().date, perUnit);
            continue;
        }
        for (const SampleNetValue& r : SampleNetValues(fund, year, today))
            if (r.date / 100 % 100 == 12 && r.cumulative - r.unit > paidBefore + 0.0001) {
                paid.emplace_back(r.date, std::round((r.cumulative - r.unit - paidBefore) * 1000) / 1000);
                paidBefore = r.cumulative - r.unit;
            }
    }
    return paid;
}

// The dividends newest first, per 10 units: proposed and paid the year's payment, accumulated
// what it has paid since its founding.
std::string FundDividendsLayout(const LayoutContext& c) {
    const auto paid = FundDividendsOf(c.security, c.market.TradeDate());
    std::vector<double> accumulated;
    double sum = 0;
    for (const auto& year : paid) accumulated.push_back(sum += year.second * 10);
    std::string out = "S w=" + Int(static_cast<std::int64_t>(paid.size()));
    for (std::size_t i = paid.size(); i-- > 0;) {
        const std::uint32_t date = paid[i].first;
        const SampleFundDividendDays days = SampleFundDividendDaysOf(c.security, static_cast<int>(date / 10000));
        out += " t24=" + Int(date / 10000) + "年度 d=" + Num(paid[i].second * 10) + " d=" + Num(paid[i].second * 10) + " d=" +
               Num(std::round(accumulated[i] * 100) / 100) + " i=" + Int(days.record) + " i=" + Int(days.exDate) + " i=" + Int(days.notice) + " x4";
    }
    return out;
}

// A corporate bond's issuer: the market's A share whose name begins as the bond's, else one by the
// bond's code.
const SampleSecurity* BondIssuer(const SampleMarket& market, const SampleSecurity& bond) {
    std::vector<const SampleSecurity*> shares;
    for (const SampleSecurity& s : market.Securities())
        if (s.kind == common::kKindAShare && s.prevClose > 0) {
            if (bond.name.size() >= 6 && s.name.starts_with(bond.name.substr(0, 6))) return &s;
            shares.push_back(&s);
        }
    return shares.empty() ? nullptr : shares[static_cast<std::size_t>(std::stoll(bond.code)) % shares.size()];
}
// The A share whose company a bond's pages name as its issuer: a convertible bond's share, a
// corporate bond's by its name (none for a treasury bond).
const SampleSecurity* IssuerOf(const SampleMarket& market, const SampleSecurity& bond) {
    if (bond.kind == common::kKindGovernmentBond) return nullptr;
    const SampleSecurity* issuer = market.Find(bond.underlyingCode, bond.underlyingMarket);
    return issuer && issuer->kind == common::kKindAShare ? issuer : BondIssuer(market, bond);
}
// A bond's underwriters: those of its issuer's first issue (`which` 0 the lead, 1 the deputy); a
// treasury bond's the market's first two securities companies.
std::string BondUnderwriter(const SampleMarket& market, const SampleSecurity& bond, std::size_t which) {
    const SampleSecurity* issuer = market.Find(bond.underlyingCode, bond.underlyingMarket);
    if ((!issuer || issuer->kind != common::kKindAShare) && bond.kind != common::kKindGovernmentBond)
        issuer = BondIssuer(market, bond);
    return issuer && issuer->kind == common::kKindAShare ? SampleUnderwriterOf(market, *issuer, which)
                                                         : SampleSecuritiesCompanyName(market, which);
}
// The market's first bank by its full name (a guarantor).
std::string BankName(const SampleMarket& market) {
    for (const SampleSecurity& s : market.Securities())
        if (s.kind == common::kKindAShare && s.name.ends_with("银行")) return NoBlanks(s.name) + "股份有限公司";
    return "东方银行股份有限公司";
}

// The market's bonds of a kind, each name once (the code table may repeat a short name).
std::vector<const SampleSecurity*> DistinctBonds(const SampleMarket& market, std::uint8_t kind, std::size_t most) {
    std::vector<const SampleSecurity*> bonds;
    for (const SampleSecurity* bond : OfKind(market, kind, nullptr, 1000))
        if (bonds.size() < most && std::none_of(bonds.begin(), bonds.end(), [&](const SampleSecurity* b) { return b->name == bond->name; }))
            bonds.push_back(bond);
    return bonds;
}

// A repo's pledged treasury bonds with their remaining terms and conversion rates.
// The years from the trading date to a bond's maturity, by the days between them.
double YearsLeft(const SampleBondTerms& terms, std::int32_t tradeDate) {
    const auto day = [](std::int32_t d) {
        return std::chrono::sys_days(std::chrono::year(d / 10000) / std::chrono::month(static_cast<unsigned>(d / 100 % 100)) /
                                     std::chrono::day(static_cast<unsigned>(d % 100)));
    };
    return std::round(static_cast<double>((day(terms.maturity) - day(tradeDate)).count()) / 365.0 * 100) / 100;
}

std::string RepoBondsLayout(const LayoutContext& c) {
    const auto bonds = DistinctBonds(c.market, common::kKindGovernmentBond, 4);
    std::string out = "S t51=" + NoBlanks(c.security.name) + " t7=" + c.security.code + " t256=国债质押式回购 w=" +
                      Int(static_cast<std::int64_t>(bonds.size()));
    for (std::size_t i = 0; i < bonds.size(); ++i) {
        const SampleBondTerms terms = SampleBondTermsOf(*bonds[i], c.market.TradeDate());
        out += " t51=" + NoBlanks(bonds[i]->name) + " t9=" + bonds[i]->code + " f=" + Num(YearsLeft(terms, c.market.TradeDate())) +
               " i=" + Int(terms.maturity) + " i=100 f=" + Num(98 - 2 * static_cast<double>(i));  // percent of the face value
    }
    return out;
}

// A convertible bond's conversions of the last six quarters within its conversion period: the parts
// converted at each quarter end (the chart) and the same quarters' amounts (10,000 yuan; the table).
std::string ConversionsLayout(const LayoutContext& c) {
    const std::int32_t today = c.market.TradeDate();
    const SampleBondTerms terms = SampleBondTermsOf(c.security, today);
    const double issued = terms.issueSize * 10000;
    const auto part = [&](std::uint32_t date) { return SampleConvertedPart(c.security, static_cast<std::int32_t>(date), today); };
    const auto ends = SampleQuarterEnds(static_cast<std::uint32_t>(today), 7);
    std::size_t quarters = 0;
    while (quarters < 6 && static_cast<std::int32_t>(ends[quarters]) >= terms.conversionStart) ++quarters;
    std::string out = "S w=" + Int(static_cast<std::int64_t>(quarters));
    for (std::size_t i = 0; i < quarters; ++i)
        out += " u=" + Int(ends[i]) + " x4 d=" + Num(part(ends[i + 1]) * 100) + " d=" + Num((part(ends[i]) - part(ends[i + 1])) * 100) +
               " d=" + Num((1 - part(ends[i])) * 100);
    out += " w=" + Int(static_cast<std::int64_t>(quarters));
    for (std::size_t i = 0; i < quarters; ++i) {
        const double now = std::round(issued * part(ends[i]) * 100) / 100, before = std::round(issued * part(ends[i + 1]) * 100) / 100;
        out += " t48=转股 d=" + Num(now - before) + " d=" + Num(before) + " d=" + Num(issued - now) + " i=" + Int(ends[i]) + " i=" +
               Int(ends[i]) + " x16";
    }
    return out;
}

// The market's bonds of the security's kind with their terms; on the same-issuer page only those
// of the security's issuer.
std::string BondListLayout(const LayoutContext& c) {
    auto bonds = DistinctBonds(c.market, c.security.kind, 5);
    if (c.module.folder.ends_with("/TFXR")) {
        const auto issuer = [&](const SampleSecurity& bond) {
            return bond.kind == common::kKindGovernmentBond ? nullptr : BondIssuer(c.market, bond);
        };
        bonds = {&c.security};
        for (const SampleSecurity* bond : OfKind(c.market, c.security.kind, nullptr, 1000))
            if (bonds.size() < 5 && issuer(*bond) == issuer(c.security) &&
                std::none_of(bonds.begin(), bonds.end(), [&](const SampleSecurity* b) { return b->name == bond->name; }))
                bonds.push_back(bond);
    }
    std::string out = "S w=" + Int(static_cast<std::int64_t>(bonds.size()));
    for (const SampleSecurity* bond : bonds) {
        const SampleBondTerms terms = SampleBondTermsOf(*bond, c.market.TradeDate());
        out += " t51=" + NoBlanks(bond->name) + " t22=" + bond->code + " t103=" +
               (bond->kind == common::kKindGovernmentBond || !BondIssuer(c.market, *bond) ? std::string("财政部")
                                                                                           : SampleCompanyName(*BondIssuer(c.market, *bond))) +
               " i=" + Int(terms.issueDate) +
               " i=" + Int(terms.maturity) + " d=" + Num(terms.issueSize) + " f=" + Num(terms.coupon) + " t32=按年付息 f=" + Num(YearsLeft(terms, c.market.TradeDate()));
    }
    return out;
}

void Replace(std::string& layout, std::string_view key, const std::string& value) {
    for (std::size_t at = layout.find(key); at != std::string::npos; at = layout.find(key, at + value.size()))
        layout.replace(at, key.size(), value);
}

FundPage FundPageOf(const LayoutContext& c) {
    return {c.market, c.security, static_cast<std::uint32_t>(c.number), c.reportDates};
}

// A report page of the company behind the file's security (a convertible bond's: its share's),
// for the file's report date.
std::string Issuer(const LayoutContext& c, std::string (*write)(const SampleMarket&, const SampleSecurity&, std::uint32_t, bool)) {
    const SampleSecurity* company = &c.security;
    if (c.security.kind == common::kKindConvertibleBond)
        if (const SampleSecurity* share = c.market.Find(c.security.underlyingCode, c.security.underlyingMarket)) company = share;
    return write(c.market, *company, static_cast<std::uint32_t>(c.number), SampleFinancialCompany(*company));
}

// A news channel's article (kNewsChannels) of the file's number: a day's page times 10 plus the
// article, each article of a day telling of another issue, fund row, bond, share or reform.
std::string NewsArticle(const LayoutContext& c) {
    const auto channel = std::find_if(std::begin(kNewsChannels), std::end(kNewsChannels),
                                      [&](const NewsChannel& n) { return n.folder == c.module.folder; });
    if (channel == std::end(kNewsChannels)) return {};
    const int article = static_cast<int>(c.number % 10);
    const auto nth = [&](std::size_t count) { return static_cast<std::size_t>(std::max(article - 1, 0)) % count; };
    const std::int32_t tradeDate = c.market.TradeDate();
    // The article's day as its title page dates it: a past year's page the days before 28 December.
    const std::int64_t page = c.number / 10;
    const std::int32_t day = page >= 1990 && page < tradeDate / 10000 ? static_cast<std::int32_t>(page * 10000 + 1228 - std::max(article - 1, 0)) : tradeDate;
    const auto date = [](std::int64_t ymd) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(ymd / 10000), static_cast<int>(ymd / 100 % 100), static_cast<int>(ymd % 100));
        return std::string(text);
    };
    const auto named = [](const SampleSecurity& s) { return NoBlanks(s.name) + "（" + s.code + "）"; };
    char text[160];
    switch (channel->told) {
        case Told::Plain: {
            std::vector<std::string_view> texts;
            for (std::string_view rest = channel->plain;;) {
                const auto bar = rest.find('|');
                texts.push_back(rest.substr(0, bar));
                if (bar == std::string_view::npos) break;
                rest.remove_prefix(bar + 1);
            }
            std::string out(texts[nth(texts.size())]);
            const auto shares = OfKind(c.market, common::kKindAShare, nullptr, 10);
            if (!shares.empty()) Replace(out, "{SHARE}", NoBlanks(shares[nth(shares.size())]->name));
            std::vector<const SampleSecurity*> small;
            for (const SampleSecurity& s : c.market.Securities())
                if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && s.code.starts_with("002")) small.push_back(&s);
            if (!small.empty()) Replace(out, "{SMALL}", NoBlanks(small[nth(small.size())]->name));
            return out;
        }
        case Told::Lotteries: return SampleNewIssueArticleText(c.market, NewIssueArticle::Lotteries, article, day);
        case Told::IssueTotals: return SampleNewIssueArticleText(c.market, NewIssueArticle::Totals, article, day);
        case Told::IssuePricing: return SampleNewIssueArticleText(c.market, NewIssueArticle::Pricing, article, day);
        case Told::IssueComment: return SampleNewIssueArticleText(c.market, NewIssueArticle::Comment, article, day);
        case Told::FundValue: {
            // The fund of the folder, else the sample fund: a net value its net-value page lists.
            const SampleSecurity* fund = c.security.kind == common::kKindFund ? &c.security : c.roles.fund;
            if (!fund) return "基金市场运行平稳。";
            // The newest values published before the article's day, as that year's net-value page lists them.
            std::vector<SampleNetValue> values;
            for (const int year : {day / 10000, day / 10000 - 1})
                for (const SampleNetValue& v : SampleNetValues(*fund, year, tradeDate))
                    if (static_cast<std::int32_t>(v.date) < day && values.size() < 3) values.push_back(v);
            if (values.empty()) return named(*fund) + "暂无净值公告。";
            const SampleNetValue& v = values[nth(values.size())];
            std::snprintf(text, sizeof text, "单位净值%.4f元，累计净值%.4f元。", v.unit, v.cumulative);
            return named(*fund) + date(v.date) + text;
        }
        case Told::BondCoupon: {
            std::vector<const SampleSecurity*> bonds;
            for (const SampleSecurity* bond : {c.roles.treasuryBond, c.roles.corporateBond})
                if (bond) bonds.push_back(bond);
            if (bonds.empty()) return "债券市场运行平稳。";
            const auto coupon = [&](const SampleSecurity* bond) {
                std::snprintf(text, sizeof text, "票面利率%.2f%%", SampleBondTermsOf(*bond, tradeDate).coupon);
                return named(*bond) + text;
            };
            // The third article of a day sets the two side by side.
            if (article == 3 && bonds.size() == 2) return coupon(bonds[0]) + "，" + coupon(bonds[1]) + "，均按年付息。";
            return coupon(bonds[nth(bonds.size())]) + "，按年付息，交易所挂牌交易。";
        }
        case Told::BShareClose: {
            const auto shares = OfKind(c.market, common::kKindBShare, nullptr, 1000);
            if (shares.empty()) return "B股市场今日正常交易。";
            const SampleSecurity& b = *shares[nth(shares.size())];
            // The close of its K-line's last day before the article's: in Shanghai US dollars to the
            // thousandth, in Shenzhen Hong Kong dollars to the cent.
            const auto bars = MarketDay(c.market).DayBars(b);
            const auto before = std::find_if(bars.rbegin(), bars.rend(), [&](const MarketDay::Bar& bar) { return bar.date < day; });
            if (before == bars.rend()) return named(b) + "暂无成交。";
            if (b.market == common::kMarketShanghai) std::snprintf(text, sizeof text, "收盘%.3f美元。", before->close);
            else std::snprintf(text, sizeof text, "收盘%.2f港元。", before->close);
            return named(b) + date(before->date) + text;
        }
        case Told::Reform:
        case Told::ReformAhead: {
            std::vector<SampleShareReform> reforms;
            for (const SampleShareReform& r : SampleShareReforms(c.market))
                if (r.carriedOut == (channel->told == Told::Reform)) reforms.push_back(r);
            if (reforms.empty()) return "近期无股权分置改革方案公布。";
            const SampleShareReform& r = reforms[nth(reforms.size())];
            if (!r.carriedOut) return named(*r.share) + "尚未实施股权分置改革，方案尚待公布。";
            std::snprintf(text, sizeof text, "股权分置改革方案实施：流通股股东每10股获送%g股，实施日期", r.consideration);
            return named(*r.share) + text + date(r.date) + "。";
        }
    }
    return {};
}

std::string Layout(const LayoutContext& c) {
    std::string layout(c.module.layout);
    const F10SampleRoles& roles = c.roles;
    const std::int32_t tradeDate = c.market.TradeDate();
    struct Generated {
        std::string_view key;
        std::string (*write)(const LayoutContext&);
    };
    static constexpr Generated kGenerated[] = {
        {"{FUNDUNITS}", &FundUnitsLayout},
        {"{EXPANSIONS}", &FundExpansionsLayout},
        {"{EXPANSIONPROSPECTUSES}", &FundExpansionProspectusesLayout},
        {"{FUNDCOMPANY}", &FundCompanyLayout},
        {"{FUNDDIVIDENDS}", &FundDividendsLayout},
        {"{CUSTODIAN}", &CustodianLayout},
        {"{MANAGERS}", &ManagersLayout},
        {"{TRADERANKING}", [](const LayoutContext& x) { return SampleTradeRankingLayout(x.market, x.module.folder); }},
        {"{MARKETRANKING}", [](const LayoutContext& x) { return SampleMarketRankingLayout(x.market, x.module.folder); }},
        {"{FINANCERANKING}", [](const LayoutContext& x) {
             return SampleFinanceRankingLayout(x.market, static_cast<std::uint32_t>(x.number));
         }},
        {"{REPOBONDS}", &RepoBondsLayout},
        {"{CONVERSIONS}", &ConversionsLayout},
        {"{FUNDPORTFOLIO}", [](const LayoutContext& x) { return SampleFundHoldingsPage(FundPageOf(x)); }},
        {"{FUNDINDUSTRIES}", [](const LayoutContext& x) { return SampleFundIndustriesPage(FundPageOf(x)); }},
        {"{FUNDCHANGES}", [](const LayoutContext& x) { return SampleFundChangesPage(FundPageOf(x)); }},
        {"{FUNDTRADING}", [](const LayoutContext& x) { return SampleFundTradingPage(FundPageOf(x)); }},
        {"{SPONSORS}", [](const LayoutContext& x) { return SampleFundSponsorsPage(FundPageOf(x)); }},
        {"{CROSSHOLDINGS}", [](const LayoutContext& x) { return SampleFundCrossHoldingsPage(FundPageOf(x), CompanyFunds(x), 3); }},
        {"{FUNDINDICATORS}", &FundIndicatorsLayout},
        {"{INDICATORS}", [](const LayoutContext& x) { return Issuer(x, &SampleIndicatorsLayout); }},
        {"{IMPAIRMENT}", [](const LayoutContext& x) { return Issuer(x, &SampleImpairmentLayout); }},
        {"{EQUITYCHANGES}", [](const LayoutContext& x) { return Issuer(x, &SampleEquityChangesLayout); }},
        {"{INVENTORY}", [](const LayoutContext& x) { return Issuer(x, &SampleInventoryLayout); }},
        {"{FORECAST}", [](const LayoutContext& x) { return Issuer(x, &SampleForecastLayout); }},
        {"{AGEING}", [](const LayoutContext& x) { return Issuer(x, &SampleAgeingLayout); }},
        {"{RELATEDTRADES}", [](const LayoutContext& x) {
             LayoutContext newest = x;  // the file has no date: the newest report's trades
             newest.number = x.reportDates.front();
             return Issuer(newest, &SampleRelatedTradesLayout);
         }},
        {"{FUNDHOLDINGS}", [](const LayoutContext& x) {
             const auto capital = SampleCapitalChanges(x.market, x.security, SampleFinancialCompany(x.security));
             return SampleFundHoldingsLayout(x.security, static_cast<std::uint32_t>(x.number), &capital);
         }},
        {"{FUNDHOLDINGHISTORY}", [](const LayoutContext& x) {
             const auto capital = SampleCapitalChanges(x.market, x.security, SampleFinancialCompany(x.security));
             return SampleFundHoldingHistoryLayout(x.security, x.reportDates, &capital);
         }},
        {"{HOLDERS}", &HoldersLayout},
        {"{LAST12}", &Last12Layout},
        {"{NEWCHANGE}", &NewChangeLayout},
        {"{NAVTREND}", &NetValueTrendLayout},
        {"{PREMIUMTREND}", &PremiumTrendLayout},
        {"{PREMIUM}", &PremiumLayout},
        {"{ALLOCATION}", &AllocationLayout},
        {"{BONDLIST}", &BondListLayout},
        {"{BOARDS}", [](const LayoutContext& x) {
             return SampleBoardsLayout(x.market, x.module.folder, static_cast<std::uint32_t>(x.number));
         }},
        {"{NEWISSUES}", [](const LayoutContext& x) { return SampleNewIssuesLayout(x.market); }},
        {"{ARTICLE}", &NewsArticle},
        {"{NEWLISTINGS}", [](const LayoutContext& x) { return SampleNewListingsLayout(x.market); }},
        {"{REFORM}", [](const LayoutContext& x) {
             return SampleReformLayout(x.market, x.module.folder, x.number, x.reportDates.front());
         }},
        {"{FUNDBALANCE}", &FundBalanceLayout},
        {"{FUNDINCOME}", &FundIncomeLayout},
        {"{STRUCTURE}", &StructureLayout},
        {"{CHANGEDATES}", &ChangeDatesLayout},
        {"{CHANGES}", [](const LayoutContext& x) { return StructureHistory(x, false); }},
        {"{REPORTS}", [](const LayoutContext& x) { return StructureHistory(x, true); }},
        {"{NAV}", [](const LayoutContext& x) {
             return NetValuesLayout(SampleNetValues(x.security, static_cast<int>(x.number), x.market.TradeDate()));
         }},
        {"{INCOME}", [](const LayoutContext& x) {
             return NetValuesLayout(SampleMoneyFundIncome(x.security, static_cast<int>(x.number), x.market.TradeDate()));
         }},
    };
    for (const Generated& g : kGenerated)
        if (layout.find(g.key) != std::string::npos) Replace(layout, g.key, g.write(c));
    Replace(layout, "{LINKS}", ViewLink(roles.fund) + ViewLink(roles.share));
    if (layout.find("{SMALLBOARDLINKS}") != std::string::npos) {
        // The small and medium enterprise board: the Shenzhen shares of codes 002xxx.
        std::string links;
        for (const SampleSecurity& s : c.market.Securities())
            if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && s.code.starts_with("002")) links += ViewLink(&s);
        Replace(layout, "{SMALLBOARDLINKS}", links);
    }
    Replace(layout, "{BONDLINKS}", ViewLink(roles.treasuryBond) + ViewLink(roles.corporateBond) + ViewLink(roles.convertibleBond));
    if (roles.fund) {
        Replace(layout, "{FUND}", std::to_string(SampleSecurityNumber(*roles.fund)));
        Replace(layout, "{FUNDNAME}", NoBlanks(roles.fund->name));
    }
    if (layout.find("{COMPANY") != std::string::npos) {
        // The funds' company, one record on every page that names it.
        const SampleFundCompany company = SampleFundCompanyOf(c.market);
        Replace(layout, "{COMPANYFOUNDED}", Int(company.founded));
        Replace(layout, "{COMPANYLEGAL}", company.legalPerson);
        Replace(layout, "{COMPANYCAPITAL}", Num(company.capital));
        Replace(layout, "{COMPANYADDRESS}", company.address);
        Replace(layout, "{COMPANYMANAGER}", company.generalManager);
        Replace(layout, "{COMPANYCONTACT}", company.contact);
        Replace(layout, "{COMPANYPHONE}", company.phone);
        Replace(layout, "{COMPANYFAX}", company.fax);
        Replace(layout, "{COMPANYEMAIL}", company.email);
        Replace(layout, "{COMPANYPOST}", company.postCode);
        Replace(layout, "{COMPANYPROFILE}", company.profile);
        Replace(layout, "{COMPANY}", company.name);
    }
    if (c.security.kind == common::kKindFund) {
        // The profile's figures: the newest net value and premium, the dividends paid, the units.
        const auto newest = SampleNewestNetValue(c.security, tradeDate);
        const SampleNetValue value = newest.value_or(SampleNetValue{0, 1, 1});
        const bool money = c.security.market == kMoneyFundMarket;
        Replace(layout, "{UNIT}", Num(value.unit));
        Replace(layout, "{CUMULATIVE}", Num(value.cumulative));
        const double price = money || !newest ? value.unit : SampleFundPrices(c.market, c.security, {value}).front();
        Replace(layout, "{PREMIUMRATE}", Num((price - value.unit) / value.unit * 100));
        // The dividends paid per unit since the founding, and the latest (per 10 units).
        const auto dividends = FundDividendsOf(c.security, tradeDate);
        double paidPerUnit = 0;
        for (const auto& year : dividends) paidPerUnit += year.second * 10;
        Replace(layout, "{PAID}", Num(std::round(paidPerUnit * 100) / 100 / 10));
        Replace(layout, "{LATESTDIVIDEND}", dividends.empty() ? std::string("-")
                                                               : Int(dividends.back().first / 10000) + "年度每10份派" + Num(dividends.back().second * 10) + "元");
        const SampleFundCompany company = SampleFundCompanyOf(c.market);
        Replace(layout, "{SPONSORNAMES}", company.name + "、" + SampleSecuritiesCompanyName(c.market, 0));
        Replace(layout, "{UNDERWRITER}", SampleSecuritiesCompanyName(c.market, 0));
        Replace(layout, "{LISTINGSPONSOR}", SampleSecuritiesCompanyName(c.market, 1));
        Replace(layout, "{LAWFIRM}", company.lawFirm);
        Replace(layout, "{ACCOUNTANT}", company.accountant);
        // The first issue: the founding units, subscribed two hundred times over.
        const double issued = SampleFundFoundingUnits(c.security, tradeDate) / 1e8;
        Replace(layout, "{FUNDTYPE}", money ? "货币市场型" : "契约型封闭式");
        Replace(layout, "{ISSUEDYI}", Num(issued));
        Replace(layout, "{LOTRATE}", Num(0.5));
        Replace(layout, "{APPLIEDUNITS}", Num(std::round(issued * 1e8 / 0.005)));  // units, as the caption
        // The issue's costs (10,000 yuan): 1.5 % of what it raised at 1 yuan a unit.
        Replace(layout, "{ISSUECOST}", Num(std::round(issued * 1e4 * 1.5) / 100));
        // Each of the fund's holder accounts won a lot of its application.
        Replace(layout, "{APPLICANTS}", Num(std::round(SampleHolderAccounts(c.security) / 0.005)));
        Replace(layout, "{CUSTODIANNAME}", CustodianName(c));
        const int start = tradeDate / 10000 - 6;
        Replace(layout, "{FUNDSTART}", Int(FundFoundingDate(tradeDate)));
        Replace(layout, "{FUNDLISTING}", Int(SampleFundListingDate(tradeDate)));
        Replace(layout, "{FUNDEND}", Int((start + 15) * 10000 + 114));
    }
    if (c.security.kind == common::kKindConvertibleBond) {
        // A convertible bond's share and conversions.
        const SampleSecurity* share = c.market.Find(c.security.underlyingCode, c.security.underlyingMarket);
        const SampleBondTerms terms = SampleBondTermsOf(c.security, tradeDate);
        // The terms name the initial price, the profile the one in force today as well.
        const double price = SampleInitialConversionPrice(c.market, c.security);
        // Converted by the newest quarter end: the conversions page's last change.
        const std::int32_t lastChange = SampleBondOutstandingDate(tradeDate);
        const double issued = terms.issueSize * 10000, converted = std::round(issued * SampleConvertedPart(c.security, lastChange, tradeDate) * 100) / 100;
        Replace(layout, "{CONVPRICE}", Num(price));
        Replace(layout, "{CONVPRICENOW}", Num(SampleConversionPriceAt(c.market, c.security, tradeDate)));
        Replace(layout, "{CONVRATIO}", Num(std::round(100 / price * 10000) / 10000));
        Replace(layout, "{SHARENAME}", share ? NoBlanks(share->name) : "正股");
        Replace(layout, "{SHAREINDUSTRY}", share ? std::string(SampleIndustryName(share->industry)) : "制造业");
        Replace(layout, "{SHAREEPS}", Num(share ? SampleEarningsPerShare(c.market, *share, c.reportDates.front(), SampleFinancialCompany(*share)) : 0));
        Replace(layout, "{SHARETOTAL}", Num(share ? share->totalShares : 0));
        // The share's first issue, as its profile shows it (the costs in yuan).
        const SampleSecurity& company = share ? *share : c.security;
        const SampleFirstIssue first = SampleFirstIssueOf(c.market, company);
        Replace(layout, "{SHAREFOUNDED}", Int(SampleFoundingDate(first)));
        Replace(layout, "{SHAREFIRSTISSUE}", "i=" + Int(first.issueDate) + " i=" + Int(first.listingDate) + " f=" + Num(first.price) + " d=" +
                                                 Num(first.shares) + " d=" + Num(first.raised) + " f=" +
                                                 Num(SampleIssuePriceEarnings(c.market, company, first, SampleFinancialCompany(company))) + " x4 d=" +
                                                 Num(first.costs * 10000) + " f=" + Num(first.lotteryRate));
        Replace(layout, "{CONVERTED}", Num(converted));
        Replace(layout, "{UNCONVERTED}", Num(issued - converted));
        // The issue in the units of its captions: costs, what it raised and the underwriters' fee in
        // yuan, the bonds of 100 yuan, the amount underwritten and what the underwriters took up of
        // it (the 1.5 % the subscribers left) in 10,000 yuan; the sample's two securities companies
        // underwrite it, the lead three fifths.
        const double fee = std::round(terms.issueSize * 1e8 * 0.012), bonds = std::round(terms.issueSize * 1e6);
        const double takenUp = std::round(terms.issueSize * 1e4 * 0.015 * 100) / 100, leadTakenUp = std::round(takenUp * 0.6 * 100) / 100;
        Replace(layout, "{TAKENUP}", Num(takenUp));
        Replace(layout, "{FEE}", Num(fee));
        Replace(layout, "{RAISED}", Num(terms.issueSize * 1e8 - fee));
        Replace(layout, "{BONDS}", Num(bonds));
        Replace(layout, "{SIZEWAN}", Num(terms.issueSize * 1e4));
        Replace(layout, "{UNDERWRITINGFEE}", Num(std::round(fee * 0.8)));
        Replace(layout, "{SUBSCRIPTIONCODE}", "733" + c.security.code.substr(3));
        const double lead = std::round(bonds * 0.6);
        // The underwriters by their short names, their bonds in 10,000 (the list's columns are
        // narrow; the total above counts single bonds) and their take-up in 10,000 yuan.
        const auto shortName = [](std::string name) {
            const std::string suffix = "股份有限公司";
            if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
            return name;
        };
        Replace(layout, "{UNDERWRITERS}",
                "u=2 t101=" + shortName(BondUnderwriter(c.market, c.security, 0)) +
                    " t35=主承销商 d=" + Num(lead / 10000) + " d=60 d=" + Num(leadTakenUp) +
                    " t101=" + shortName(BondUnderwriter(c.market, c.security, 1)) +
                    " t35=副主承销商 d=" + Num((bonds - lead) / 10000) + " d=40 d=" + Num(takenUp - leadTakenUp));
    }
    if (layout.find("{ISSUER") != std::string::npos || layout.find("{SHARECODE}") != std::string::npos) {
        // The bond's issuer: a convertible bond's share's company, a corporate bond's a company of
        // the market by its name, written as the share's profile writes it.
        const SampleSecurity* issuer = c.market.Find(c.security.underlyingCode, c.security.underlyingMarket);
        if (!issuer || issuer->kind != common::kKindAShare) issuer = BondIssuer(c.market, c.security);
        const SampleCompany company = issuer ? SampleCompanyOf(*issuer) : SampleCompany{};
        const std::string name = issuer ? NoBlanks(issuer->name) : std::string("东方");
        Replace(layout, "{ISSUERNAME}", issuer ? SampleCompanyName(*issuer) : name + "股份有限公司");
        std::string english = company.nameEn;
        for (std::size_t at = english.find(' '); at != std::string::npos; at = english.find(' ', at)) english.replace(at, 1, "$_");
        Replace(layout, "{ISSUEREN}", english);
        Replace(layout, "{ISSUERADDRESS}", company.registeredAddress);
        Replace(layout, "{ISSUEROFFICE}", company.officeAddress);
        Replace(layout, "{ISSUERCITY}", company.city);
        Replace(layout, "{ISSUEREMAIL}", company.email);
        Replace(layout, "{ISSUERAREA}", company.areaCode);
        Replace(layout, "{ISSUERPHONE}", company.phone);
        Replace(layout, "{ISSUERFAX}", company.fax);
        Replace(layout, "{ISSUERSECRETARY}", company.secretary);
        Replace(layout, "{ISSUERLEGAL}", company.chairman);
        Replace(layout, "{ISSUERMANAGER}", company.generalManager);
        Replace(layout, "{ISSUERPOST}", company.postCode);
        Replace(layout, "{ISSUERHOME}", company.homePage);
        Replace(layout, "{ISSUERREGISTRATION}", company.registration);
        Replace(layout, "{ISSUERBUSINESS}", company.business);
        Replace(layout, "{ISSUERPROFILE}", name + "总部设在" + company.city + "。");
        Replace(layout, "{SHARECODE}", issuer ? issuer->code : c.security.code);
        Replace(layout, "{SHARERELATED}", "正股：" + name + "(" + (issuer ? issuer->code : std::string()) + ")");
        // Both guarantees run for the bond's whole term.
        const SampleBondTerms terms = SampleBondTermsOf(c.security, tradeDate);
        const std::string term = Int(terms.years) + "年";
        Replace(layout, "{GUARANTEES}", "u=2 i=" + Int(terms.issueDate) + " t31=企业法人 t101=" + "国有资本投资运营集团有限公司 t31=" + term +
                                            " t33=连带责任保证 i=" + Int(terms.issueDate) + " t31=金融机构 t101=" + BankName(c.market) +
                                            " t31=" + term + " t33=连带责任保证");
    }
    Replace(layout, "{RATINGAGENCY}", "华信国际信用评级有限公司");
    if (layout.find("{UNDERWRITER}") != std::string::npos || layout.find("{LISTINGSPONSOR}") != std::string::npos) {
        // By the names the tree's other pages show them by. The profile tells its share's first
        // issue, which one firm underwrote and sponsored, as the issuer's profile names it.
        Replace(layout, "{UNDERWRITER}", SampleShownName(BondUnderwriter(c.market, c.security, 0)));
        Replace(layout, "{LISTINGSPONSOR}", SampleShownName(BondUnderwriter(c.market, c.security, 0)));
    }
    if (layout.find("{START}") != std::string::npos || layout.find("{COUPON}") != std::string::npos ||
        layout.find("{MATURITY}") != std::string::npos || layout.find("{SIZE}") != std::string::npos) {
        const SampleBondTerms terms = SampleBondTermsOf(c.security, tradeDate);
        Replace(layout, "{SIZE}", Num(terms.issueSize));
        Replace(layout, "{ISSUEEND}", Int(terms.issueEnd));
        Replace(layout, "{ISSUE}", Int(terms.issueDate));
        Replace(layout, "{START}", Int(terms.start));
        Replace(layout, "{LISTING}", Int(terms.listingDate));
        Replace(layout, "{CONVERSIONSTART}", Int(terms.conversionStart));
        Replace(layout, "{MATURITY}", Int(terms.maturity));
        Replace(layout, "{END}", Int(terms.interestEnd));
        Replace(layout, "{YEARS}", Int(terms.years));
        Replace(layout, "{COUPON}", Num(terms.coupon));
        // The overviews' 到期收益率: of the bond's previous close, the quote's in Shenzhen.
        Replace(layout, "{YIELD}", Num(SampleYieldToMaturity(c.security, tradeDate)));
        Replace(layout, "{PAYDAY}", Int(terms.start / 100 % 100) + "月" + Int(terms.start % 100));
    }
    return layout;
}

std::vector<std::int64_t> FileNumbers(Numbers numbers, const std::vector<std::uint32_t>& reportDates, std::int32_t tradeDate) {
    const std::int64_t year = tradeDate / 10000;
    switch (numbers) {
        case Numbers::None: return {0};
        case Numbers::ReportDates:
        case Numbers::CapitalChanges: return {reportDates.begin(), reportDates.end()};
        case Numbers::Years: return {year, year - 1, year - 2};
        case Numbers::Documents: return {1001, 1002, 1003};
        case Numbers::Periods: return {1, year, year - 1, year - 2};
        case Numbers::Months: return {200601, 200602};
        case Numbers::Articles: {
            std::vector<std::int64_t> articles;
            for (std::int64_t page : {std::int64_t{1}, year, year - 1, year - 2})
                for (int i = 1; i <= 3; ++i) articles.push_back(page * 10 + i);
            return articles;
        }
    }
    return {0};
}

std::string FileName(std::string_view pattern, const std::string& code, std::int64_t number) {
    std::string name(pattern);
    if (const auto at = name.find("%s"); at != std::string::npos) name.replace(at, 2, code);
    if (const auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(number));
    return name;
}

F10FileWriter WriteModuleFile(const ModuleFile& module, const SampleSecurity& security, const SampleMarket& market,
                              const std::vector<std::uint32_t>& reportDates, std::int64_t number,
                              const F10SampleRoles& roles) {
    F10FileWriter file(module.fileClass, module.kind);
    F10LayoutValues values{security.name, security.code, market.TradeDate(), number, reportDates, {}, {}};
    for (const SampleSecurity* share : OfKind(market, common::kKindAShare, nullptr, 10))
        values.shares.emplace_back(share->code, share->name);
    values.industries = {"金融、保险业", "制造业", "房地产业", "交通运输、仓储业", "信息技术业"};
    WriteF10Layout(file, Layout({market, roles, module, security, number, reportDates}), values);
    return file;
}

}  // namespace

namespace {

F10SampleRoles FindRoles(const SampleMarket& market) {
    F10SampleRoles roles;
    auto first = [&](std::uint8_t kind) -> const SampleSecurity* {
        for (const auto& security : market.Securities())
            if (security.kind == kind) return &security;
        return nullptr;
    };
    roles.share = first(common::kKindAShare);
    // The fund archive's default fund, so that the archive opened on a share shows a filled fund.
    roles.fund = market.Find("500001", common::kMarketShanghai);
    for (const auto& security : market.Securities())
        if (security.kind == common::kKindFund && security.market == kMoneyFundMarket) roles.moneyFund = &security;
    if (!roles.moneyFund)  // a market too small for one: another fund
        for (const auto& security : market.Securities())
            if (security.kind == common::kKindFund && &security != roles.fund && !roles.moneyFund) roles.moneyFund = &security;
    roles.treasuryBond = first(common::kKindGovernmentBond);
    roles.corporateBond = first(common::kKindCorporateBond);
    roles.convertibleBond = first(common::kKindConvertibleBond);
    // The special-treatment share and the securities company: Shanghai shares after the first (600000).
    const SampleSecurity* firstShanghai = nullptr;
    for (const auto& security : market.Securities()) {
        if (security.kind == common::kKindConvertibleBond && roles.convertibleBonds.size() < 2)
            roles.convertibleBonds.push_back(&security);
        if (security.kind != common::kKindAShare || security.market != common::kMarketShanghai) continue;
        if (!firstShanghai) {
            firstShanghai = &security;
            continue;
        }
        if (!roles.specialTreatment && (security.name.starts_with("*ST") || security.name.starts_with("ST")))
            roles.specialTreatment = &security;
        if (!roles.financial && &security != roles.share && SampleCompanyKindOf(security) == SampleCompanyKind::Securities)
            roles.financial = &security;
    }
    roles.repo = first(common::kKindRepo);
    roles.index = market.Find("000001", common::kMarketShanghai);
    return roles;
}

}  // namespace

// Asked for every security of every page and reply: found once per market.
F10SampleRoles SampleF10Roles(const SampleMarket& market) {
    static KeptPerMarket<F10SampleRoles> kept;
    return *kept.Of(market, [&] { return FindRoles(market); });
}

const SampleSecurity* F10SampleRoles::Of(F10Role role) const {
    switch (role) {
        case F10Role::Share: return share;
        case F10Role::Fund: return fund;
        case F10Role::MoneyFund: return moneyFund;
        case F10Role::TreasuryBond: return treasuryBond;
        case F10Role::CorporateBond: return corporateBond;
        case F10Role::ConvertibleBond: return convertibleBond;
        case F10Role::Repo: return repo;
        case F10Role::Index: return index;
    }
    return nullptr;
}

void WriteSampleF10Modules(const SampleMarket& market, const std::vector<std::uint32_t>& reportDates,
                           const std::filesystem::path& folder, const std::vector<std::string>& onlyCodes) {
    const F10SampleRoles roles = SampleF10Roles(market);
    const auto named = [&](const SampleSecurity& security) {
        return std::find(onlyCodes.begin(), onlyCodes.end(), security.code) != onlyCodes.end();
    };
    // The share's modules also for every A share named (the holder and capital pages of 600000).
    std::vector<const SampleSecurity*> shares;
    if (roles.share && (onlyCodes.empty() || named(*roles.share))) shares.push_back(roles.share);
    for (const auto& security : market.Securities())
        if (security.kind == common::kKindAShare && &security != roles.share && named(security)) shares.push_back(&security);
    // Without a choice (the demo's server): the first share of each market, so that 600000 and a
    // Shenzhen share have every module's files, and the special-treatment share and the financial
    // company.
    if (onlyCodes.empty()) {
        for (const SampleSecurity* extra : {roles.specialTreatment, roles.financial})
            if (extra && std::find(shares.begin(), shares.end(), extra) == shares.end()) shares.push_back(extra);
        for (const std::uint8_t area : {common::kMarketShanghai, common::kMarketShenzhen}) {
            const auto first = std::find_if(market.Securities().begin(), market.Securities().end(), [&](const SampleSecurity& s) {
                return s.kind == common::kKindAShare && s.market == area;
            });
            if (first != market.Securities().end() && std::find(shares.begin(), shares.end(), &*first) == shares.end())
                shares.push_back(&*first);
        }
    }
    const SampleSecurity* newestListing = SampleNewestListing(market);
    if (newestListing && !(onlyCodes.empty() || named(*newestListing))) newestListing = nullptr;
    // The bonds' issuers: their pages show the issuer's capital, and the issuer's own capital pages
    // show the same.
    std::vector<const SampleSecurity*> issuers;
    std::vector<const SampleSecurity*> bonds = roles.convertibleBonds;
    if (roles.corporateBond) bonds.push_back(roles.corporateBond);
    for (const SampleSecurity* bond : bonds)
        if (const SampleSecurity* issuer = IssuerOf(market, *bond);
            issuer && (onlyCodes.empty() || named(*bond) || named(*issuer)) && std::find(issuers.begin(), issuers.end(), issuer) == issuers.end())
            issuers.push_back(issuer);
    const auto WriteModule = [&](const ModuleFile& module, const std::vector<const SampleSecurity*>& securities) {
        const bool perSecurity = module.role != F10Role::Index && !module.marketWide;
        for (const SampleSecurity* security : securities) {
            const std::filesystem::path dir = perSecurity ? folder / module.folder / security->code : folder / module.folder;
            const std::vector<std::uint32_t> dates = module.numbers == Numbers::CapitalChanges
                                                         ? CapitalChangeDates(market, *security, roles)
                                                     : module.role == F10Role::Share && ListedPagesModule(module.folder)
                                                         ? SampleListedReportDates(market, *security, reportDates)
                                                         : reportDates;
            for (std::int64_t number : FileNumbers(module.numbers, dates, market.TradeDate()))
                WriteModuleFile(module, *security, market, dates, number, roles)
                    .Save(dir / FileName(module.name, security->code, number));
        }
    };
    for (const auto& module : kModules) {
        std::vector<const SampleSecurity*> securities;
        if (module.role == F10Role::Share) {
            securities = shares;
            if (newestListing && ListedPagesModule(module.folder) &&
                std::find(securities.begin(), securities.end(), newestListing) == securities.end())
                securities.push_back(newestListing);
            // A bond's issuer is a share with every page of its own, whose capital and reports
            // the bond's issuer pages repeat.
            for (const SampleSecurity* issuer : issuers)
                if (std::find(securities.begin(), securities.end(), issuer) == securities.end()) securities.push_back(issuer);
            // The reform pages' notices links open the listed shares' daily notices.
            if (module.folder == "Stock/RCGG" && roles.index && (onlyCodes.empty() || named(*roles.index)))
                for (const SampleSecurity* listed : SampleReformShares(market))
                    if (std::find(securities.begin(), securities.end(), listed) == securities.end()) securities.push_back(listed);
        } else if (module.role == F10Role::Fund) {
            // The money fund's pages are the fund's, but where it has files of its own.
            const auto ownFile = [&](const ModuleFile& m) {
                return m.role == F10Role::MoneyFund && m.folder == module.folder && m.name == module.name;
            };
            for (const SampleSecurity* fund : {roles.fund, roles.moneyFund})
                if (fund && (onlyCodes.empty() || named(*fund)) &&
                    (fund == roles.fund || std::none_of(std::begin(kModules), std::end(kModules), ownFile)))
                    securities.push_back(fund);
        } else if (module.role == F10Role::ConvertibleBond) {
            for (const SampleSecurity* bond : roles.convertibleBonds)
                if (onlyCodes.empty() || named(*bond)) securities.push_back(bond);
        } else if (const SampleSecurity* security = roles.Of(module.role);
                   security && (onlyCodes.empty() || named(*security))) {
            securities.push_back(security);
        }
        std::vector<ModuleFile> columns{module};
        for (const ColumnCopies& copies : kColumnCopies)
            if (copies.from == module.folder)
                for (std::string_view to : copies.to)
                    if (!to.empty()) columns.push_back(module), columns.back().folder = to;
        for (const ModuleFile& column : columns) WriteModule(column, securities);
    }
    // The other news channels: a file list, title pages and articles each.
    for (const NewsChannel& channel : kNewsChannels) {
        std::vector<const SampleSecurity*> securities;
        if (channel.role == F10Role::Share) {
            securities = shares;
            for (const SampleSecurity* issuer : issuers)
                if (std::find(securities.begin(), securities.end(), issuer) == securities.end()) securities.push_back(issuer);
        } else if (const SampleSecurity* security = roles.Of(channel.role); security && (onlyCodes.empty() || named(*security)))
            securities.push_back(security);
        const std::string caption(channel.caption);
        const std::string titles = "S u=0 {3 i=$d$i t256=记者$i t256=" + caption + "第$d$i期 t256= t256=备注 u=0 T}";
        const std::string content = "S u=0 c=<html><body><p>" + caption + "第$d期：{ARTICLE}</p></body></html> x8";
        const bool marketWide = channel.role != F10Role::Share;
        for (const ModuleFile& file : {ModuleFile{channel.role, 81, 96, channel.folder, "FileList.F10", Numbers::None, "S u=4 {3 Y t256=}", marketWide},
                                       ModuleFile{channel.role, 81, 97, channel.folder, "Titles_%d.F10", Numbers::Periods, titles, marketWide},
                                       ModuleFile{channel.role, 81, 98, channel.folder, "%d_Content.F10", Numbers::Articles, content, marketWide}})
            WriteModule(file, securities);
    }
    for (const auto& module : kModules) {
        // The convertible bonds' issuers: the same files below "Debt/ZZ".
        for (const SampleSecurity* bond : roles.convertibleBonds) {
            if (!IssuerModule(module.folder) || !(onlyCodes.empty() || named(*bond))) continue;
            const std::filesystem::path dir = folder / "Debt" / "ZZ" / module.folder.substr(6) / bond->code;
            for (std::int64_t number : FileNumbers(module.numbers, reportDates, market.TradeDate()))
                WriteModuleFile(module, *bond, market, reportDates, number, roles)
                    .Save(dir / FileName(module.name, bond->code, number));
        }
    }
}

platform::Bytes SampleF10Content(const SampleMarket& market, std::uint8_t fileClass, std::uint8_t kind) {
    const F10SampleRoles roles = SampleF10Roles(market);
    const std::vector<std::uint32_t> reportDates = SampleF10ReportDates(market);
    for (const auto& module : kModules) {
        if (module.fileClass != fileClass || module.kind != kind) continue;
        const SampleSecurity* security = roles.Of(module.role);
        if (!security) break;
        const std::int64_t number = FileNumbers(module.numbers, reportDates, market.TradeDate()).front();
        return WriteModuleFile(module, *security, market, reportDates, number, roles).Content();
    }
    throw std::invalid_argument("no sample fundamentals file of class " + std::to_string(fileClass) + " kind " +
                                std::to_string(kind));
}

}  // namespace sim
