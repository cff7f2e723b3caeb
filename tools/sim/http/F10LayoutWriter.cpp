// The interpreter of the simulator's one-line body layouts.
#include "tools/sim/http/F10LayoutWriter.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/GbText.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

// Turns a one-line layout into the bytes of a fundamentals file. The LayoutWriter constructor cuts
// the line into tokens and Write walks through them: Run gives plain tokens to One and lists to
// List, which calls Run again for its rows. The row number goes down with that recursion and
// selects dates, shares and placeholder texts. The tokens are views into the layout, and the
// output and the values are held by reference, so all three must outlive the writer.
std::uint32_t DateMinusMonths(std::int32_t yyyymmdd, int months) {
    using namespace std::chrono;
    // m may fall below 1 here, and the loop then borrows years: 20240115 less 3 months gives m =
    // -2, which becomes 10 with y = 2023.
    int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100 - months;
    while (m < 1) m += 12, --y;
    // Capping the day at 28 keeps the date valid in a short month: 20240331 less one month is
    // 20240228. The cap applies with months at 0 as well, giving 20240328.
    const year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(std::min(yyyymmdd % 100, 28))};
    return static_cast<std::uint32_t>(int(ymd.year()) * 10000 + unsigned(ymd.month()) * 100 + unsigned(ymd.day()));
}

double DateTimeOf(std::int32_t yyyymmdd) {
    using namespace std::chrono;
    const sys_days day{year(yyyymmdd / 10000) / month(yyyymmdd / 100 % 100) / (yyyymmdd % 100)};
    const sys_days zero{year(1899) / 12 / 30};
    // 0.625 of a day is 15 hours, so the value stands for 15:00; 1899-12-31 would give 1.625.
    return (day - zero).count() + 0.625;
}

// A share-reform plan's further lines with market-wide figures: a real plan runs to three.
constexpr std::string_view kPlanLines =
    "\r\n实施后公司总股本不变，每股收益、每股净资产和每股经营现金流量相应摊薄，流通股股东获得的对价股份于方案实施"
    "股权登记日的次一交易日上市流通。\r\n非流通股股东承诺所持股份自获得上市流通权之日起三十六个月内不上市交易或者转让。";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class LayoutWriter {
public:
    LayoutWriter(F10FileWriter& out, std::string_view layout, const F10LayoutValues& values)
        : out_(out), values_(values) {
        for (std::size_t at = 0; at < layout.size();) {
            const std::size_t start = layout.find_first_not_of(' ', at);
            if (start == std::string_view::npos) break;
            // A blank ends a token, which is why a value has to write its blanks as $_.
            const std::size_t end = std::min(layout.find(' ', start), layout.size());
            Split(layout.substr(start, end - start));
            at = end;
        }
    }

    void Write() {
        // Run stops early at a closing bracket that no list has opened, which leaves tokens over.
        if (Run(0, 0) != tokens_.size()) Bad("unbalanced list");
    }

private:
    // A closing bracket may follow the last token of a row without a space ("d d]", "x56]]*3"):
    // it becomes a token of its own, with the repetition that follows it.
    void Split(std::string_view chunk) {
        // "x56]]*3" becomes "x56", "]" and "]*3": the repetition stays with the bracket it
        // follows. The cut is made at the first closing bracket wherever it stands, so a text
        // value cannot contain ] or }.
        const std::size_t close = chunk.find_first_of("]}");
        if (close == std::string_view::npos) {
            tokens_.push_back(chunk);
            return;
        }
        if (close > 0) tokens_.push_back(chunk.substr(0, close));
        for (std::size_t at = close; at < chunk.size();) {
            std::size_t next = at + 1;
            if (next < chunk.size() && chunk[next] == '*')
                next = std::min(chunk.find_first_of("]}", next), chunk.size());
            tokens_.push_back(chunk.substr(at, next - at));
            at = next;
        }
    }

    [[noreturn]] static void Bad(std::string_view what) {
        throw std::invalid_argument("F10 layout: " + std::string(what));
    }

    // Splits "d=100*3" style tokens: the code, the value after '=', the repetition after '*'.
    struct Token {
        std::string_view code;
        std::string_view value;
        // Tells "c=" with an empty value from a bare "c"; Number refuses a token without a value,
        // while a text token then writes an empty text.
        bool hasValue = false;
        int repeat = 1;
    };
    static Token Parse(std::string_view text) {
        Token token;
        // A repetition is digits after the last '*' (a value may hold a '*' of its own: "*ST").
        if (const auto star = text.rfind('*');
            star != std::string_view::npos && star + 1 < text.size() &&
            text.find_first_not_of("0123456789", star + 1) == std::string_view::npos) {
            // "d*21" gives 21. A text value that itself ends in a star and digits would lose them
            // to the repetition.
            token.repeat = std::stoi(std::string(text.substr(star + 1)));
            text = text.substr(0, star);
        }
        // Runs after the repetition is cut off, so "d=100*3" is "d=100" by now and splits into d
        // and 100. The first '=' decides, so a value may hold more of them.
        if (const auto eq = text.find('='); eq != std::string_view::npos) {
            token.value = text.substr(eq + 1);
            token.hasValue = true;
            text = text.substr(0, eq);
        }
        token.code = text;
        return token;
    }

    std::string Substitute(std::string_view value, int row) const {
        std::string text(value);
        ReplaceAll(text, "$n", values_.name);
        ReplaceAll(text, "$_", " ");
        ReplaceAll(text, "$c", values_.code);
        ReplaceAll(text, "$i", std::to_string(row));
        ReplaceAll(text, "$o", std::to_string(row % 2));
        ReplaceAll(text, "$d", std::to_string(values_.fileNumber));
        ReplaceAll(text, "$p", CurrentSampleFigures() == SampleFigures::MarketWide ? kPlanLines : "");
        if (!values_.shares.empty()) {
            // Rows count from 1 and row 0 means outside a list, so rows 0 and 1 both take the
            // first share; with 3 shares, row 4 is back at index 0. $s and $m use the same entry,
            // which keeps code and name together. With no shares both stay in the text unreplaced.
            const auto& share = values_.shares[static_cast<std::size_t>(row > 0 ? row - 1 : 0) % values_.shares.size()];
            ReplaceAll(text, "$s", share.first);
            ReplaceAll(text, "$m", share.second);
        }
        if (!values_.industries.empty())
            ReplaceAll(text, "$h", values_.industries[static_cast<std::size_t>(row > 0 ? row - 1 : 0) % values_.industries.size()]);
        return text;
    }

    // Every number a file carries comes from the layout: the model's figures or a stated value.
    double Number(const Token& token, int row) {
        if (!token.hasValue) Bad("a number without its value: " + std::string(token.code));
        // Placeholders are filled in before the conversion, so a figure can follow the row:
        // "i=$i00" writes 200 in row 2.
        return std::stod(Substitute(token.value, row));
    }

    std::int32_t FileDate() const {
        // A file number above 19000000 is taken as a date yyyymmdd; a smaller one, such as 600000
        // or 0, falls back to the trading date.
        return values_.fileNumber > 19000000 ? static_cast<std::int32_t>(values_.fileNumber) : values_.tradeDate;
    }

    // Writes tokens from `at` until the end or a closing bracket; returns the index after it.
    std::size_t Run(std::size_t at, int row) {
        while (at < tokens_.size()) {
            const std::string_view text = tokens_[at];
            // Returns the index of the bracket itself, because List still has to check its kind
            // and read its repetition.
            if (text[0] == ']' || text[0] == '}') return at;
            if (text[0] == '[' || text[0] == '{') {
                at = List(at);
                continue;
            }
            const Token token = Parse(text);
            // With "*0" a plain token writes nothing.
            for (int r = 0; r < token.repeat; ++r) One(token, row);
            ++at;
        }
        return at;
    }

    // Writes a list as its count followed by its rows, and returns the index after its closing
    // bracket. "[2 b=$i ]*2" writes the count 2 and the bytes 1 and 2, then the same again, as a
    // repeated list starts over with its count and with row 1.
    std::size_t List(std::size_t at) {
        const std::string_view open = tokens_[at];
        const int count = std::stoi(std::string(open.substr(1)));
        const char close = open[0] == '[' ? ']' : '}';
        std::size_t end = at + 1;
        int repeat = 1;
        for (int pass = 0;; ++pass) {
            if (open[0] == '[') out_.Body().U16(static_cast<std::uint16_t>(count));
            else out_.Body().U32(static_cast<std::uint32_t>(count));
            // The rows run over the same tokens with a new row number. A nested list numbers its
            // own rows, so the outer row cannot be seen inside it.
            for (int r = 1; r <= count; ++r) end = Run(at + 1, r);
            // With no rows Run is not called, so the end has to be found without writing.
            if (count == 0) end = Skip(at + 1);
            if (end >= tokens_.size() || tokens_[end][0] != close) Bad("list without its end");
            // The repetition stands behind the closing bracket and is known only after the first
            // pass. A list is thus written at least once, even with "*0".
            if (pass == 0) repeat = Parse(tokens_[end]).repeat;
            if (pass + 1 >= repeat) break;
        }
        return end + 1;
    }

    // The index of the closing bracket of a list whose rows start at `at`.
    std::size_t Skip(std::size_t at) const {
        // Counts the lists opened on the way, so that the bracket of a nested list is not taken
        // for the end of this one.
        int depth = 0;
        for (; at < tokens_.size(); ++at) {
            const char c = tokens_[at][0];
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) return at;
                --depth;
            }
        }
        return at;
    }

    void One(const Token& token, int row) {
        auto& body = out_.Body();
        const char code = token.code[0];
        const std::string_view rest = token.code.substr(1);
        switch (code) {
            case 'S': body.I32(values_.tradeDate); return;
            case 'i': body.I32(static_cast<std::int32_t>(Number(token, row))); return;
            case 'u': body.U32(static_cast<std::uint32_t>(Number(token, row))); return;
            case 'w': body.U16(static_cast<std::uint16_t>(Number(token, row))); return;
            case 'b': body.U8(static_cast<std::uint8_t>(Number(token, row))); return;
            case 'f': body.F32(static_cast<float>(Number(token, row))); return;
            case 'd': body.F64(Number(token, row)); return;
            case 'x': body.Zeros(std::stoul(std::string(rest))); return;
            // Rows 0 and 1 give the file's date itself and row 3 the date two months earlier.
            case 'D': body.U32(DateMinusMonths(FileDate(), row > 0 ? row - 1 : 0)); return;
            case 'R': {
                const auto& dates = values_.reportDates;
                // Starts again with the newest date when the list has more rows than there are
                // report dates, and writes 0 when there are none.
                body.U32(dates.empty() ? 0 : dates[(row > 0 ? row - 1 : 0) % dates.size()]);
                return;
            }
            case 'Y': body.U32(static_cast<std::uint32_t>(values_.tradeDate / 10000 - (row > 0 ? row - 1 : 0))); return;
            case 'T': {
                // A past year's title page (the file named by the year) holds that year's articles.
                const std::int64_t year = values_.fileNumber;
                // The range separates a year from other file numbers: with a trading date in 2024,
                // 2019 counts as a past year, while 600000 and 20240628 do not. Row 1 is then
                // dated 28 December 2019 and row 3 the 26th.
                const bool pastYear = year >= 1990 && year < values_.tradeDate / 10000;
                body.F64(DateTimeOf(pastYear ? static_cast<std::int32_t>(year * 10000 + 1228 - (row > 0 ? row - 1 : 0)) : values_.tradeDate));
                return;
            }
            case 't': {
                const std::string text = token.hasValue ? Substitute(token.value, row) : std::string();
                // The conversion comes first, so N counts GB2312 bytes and not UTF-8 bytes.
                out_.Text(platform::Utf8ToGb(text), std::stoul(std::string(rest)));
                return;
            }
            case 'C': out_.CountedText16(platform::Utf8ToGb(token.hasValue ? Substitute(token.value, row) : "")); return;
            case 'c': out_.CountedText32(platform::Utf8ToGb(token.hasValue ? Substitute(token.value, row) : "")); return;
            default: Bad("unknown token " + std::string(token.code));
        }
    }

    F10FileWriter& out_;
    const F10LayoutValues& values_;
    std::vector<std::string_view> tokens_;
};

}  // namespace

std::string LayoutNumber(double value) {
    char text[64];
    // Fixed notation without an exponent, rounded: 1.23456 becomes "1.2346" and 0.00004 becomes
    // "0.0000".
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

void WriteF10Layout(F10FileWriter& out, std::string_view layout, const F10LayoutValues& values) {
    // The writer lives for this statement only, so its views into layout and its references stay
    // valid.
    LayoutWriter(out, layout, values).Write();
}

}  // namespace sim
