// Fixtures of the price table tests: a colour block whose colours are their own indexes, and
// rows whose every column shows a different text.
#pragma once

#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/panels/ColorTheme.h"

namespace pricetabletest {

// Colour i is the number i, so a cell's colour names the scheme entry it came from.
inline velmora::ColorBlock IndexColors() {
    // Supplies ready-made input for price table tests: a colour scheme in which each entry can be
    // recognised, and one filled row each for the quote, finance and index tables. A test builds a
    // row, changes the fields it cares about and compares the cells drawn from it. Texts are given
    // as GB bytes, with the readable form beside them where it first appears.
    velmora::ColorBlock colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<velmora::TColor>(i);
    return colors;
}

// The figures do not follow from one another: Price 10.5 over PrevClose 10 would be a change of
// 0.5, not 0.1234. Do not expect derived values to agree.
inline velmora::TPTAllStockRow QuoteRow(std::int64_t key = 1) {
    velmora::TPTAllStockRow r;
    r.Key = key;
    r.Code = "600000";
    r.Name = "\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0";  // 东泰银行
    r.ChangePercent = 1.234f;
    r.Change = 0.1234f;
    r.Price = 10.5f;
    r.Volume = 12345.6f;
    r.TurnoverRate = 0.456f;
    r.FloatMarketValue = 123.456;
    r.PrevClose = 10.0f;
    r.Open = 9.9f;
    r.High = 10.8f;
    r.Low = 9.5f;
    r.BidVolumeTotal = 500;
    r.BidAvgPrice = 10.2f;
    r.AskVolumeTotal = 700;
    r.AskAvgPrice = 10.6f;
    r.BidPrice = 10.49f;
    // Equal to PrevClose, while BidPrice lies above it and Open and Low below, so one row covers
    // rising, flat and falling prices.
    r.AskPrice = 10.0f;
    r.Amount = 98765.4f;
    r.TradeCount = 321;
    r.OuterVolume = 111;
    r.InnerVolume = 222;
    r.VolumeRatio = 1.5f;
    r.OrderRatio = -12.5f;
    r.Amplitude = 3.25f;
    r.LotsPerTrade = 4.75f;
    r.TotalMarketValue = 5000.4f;
    r.BullBearPower = 0.5f;
    r.LastVolume = 12;
    r.PE1 = 20.25f;
    r.PE2 = 18.5f;
    r.AccruedInterest = 1.2345f;
    r.YieldToMaturity = 0.125f;
    r.NetValue = 1.0625f;
    r.PrevAccumNetValue = 2.5f;
    r.PremiumRate = 0.75f;
    r.ExerciseAllowed = "\xCA\xC7";  // 是
    return r;
}

// One row carries the fields of shares, bonds and exercisable securities together, so a single
// fixture serves columns of each kind. Dates are decimal yyyymmdd numbers.
inline velmora::TPTStockFinanceRow FinanceRow(std::int64_t key = 1) {
    velmora::TPTStockFinanceRow r;
    r.Key = key;
    r.Code = "600000";
    r.Name = "\xB6\xAB\xCC\xA9\xD2\xF8\xD0\xD0";
    r.PE = 12.5f;
    r.TotalShares = 1000.4f;
    r.FloatShares = 800.25f;
    r.TotalAssets = 20000;
    r.CurrentAssets = 15000;
    r.NetAssetPerShare = 3.5f;
    r.Revenue = 4000;
    r.TotalProfit = 600;
    r.NetProfit = 450;
    r.Shareholders = 123456;
    r.EPS = 0.25f;
    r.CurrentRatio = 1.75f;
    r.QuickRatio = 1.25f;
    r.AvgHolding = 6.5f;
    r.AvgHoldingValue = 70.75f;
    r.PrevYearEPS = 0.125f;
    r.ThisYearEPS = 0.375f;
    r.Underlying = "600001";
    r.BondType = "\xD5\xAE\xC8\xAF";  // 债券
    r.CouponRate = 0.0325f;
    r.ConversionPrice = 8.5f;
    r.ValueDate = 20200115;
    r.MaturityDate = 20300115;
    r.ConversionAllowed = "\xCA\xC7";
    r.PutAllowed = "\xB7\xF1";  // 否
    r.StdBondRate = 0.95f;
    r.SubscribeAllowed = "\xCA\xC7";
    r.RedeemAllowed = "\xB7\xF1";
    r.ExercisePrice = 4.5f;
    r.ExerciseStyle = "\xC3\xC0\xCA\xBD";  // 美式
    r.ExerciseRatio = 0.5f;
    r.ExerciseStart = 20240101;
    r.ExerciseEnd = 20241231;
    return r;
}

// The key defaults to 1 here as in the other two rows, so pass different keys when a test needs
// rows that can be told apart.
inline velmora::TPTIndexRow IndexRow(std::int64_t key = 1) {
    velmora::TPTIndexRow r;
    r.Key = key;
    r.Code = "000001";
    r.Name = "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD";  // 上证指数
    r.PrevClose = 3000;
    r.Price = 3010.5f;
    r.Open = 2990.25f;
    r.High = 3020;
    r.Low = 2980;
    r.Volume = 12345678;
    r.Amount = 98765432;
    return r;
}

}  // namespace pricetabletest
