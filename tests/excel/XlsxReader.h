// Reads a written workbook back for the tests: the first sheet's cells, their fonts and number
// formats, merges, row heights, column widths and selection, from the archive's XML.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Zip.h"

namespace excel_test {

// A blank cell that exists only for its style reads as IsText false and Number 0, just like a cell
// holding 0; HasValue tells the two apart.
struct TReadCell {
    bool IsText = false;
    std::string Text;   // the text of a string cell
    double Number = 0;  // the value of a number or date cell
    std::string Color;  // font colour "RRGGBB", empty for the default
    bool Bold = false;
    bool Centered = false;  // centred both ways
    std::string Format;     // number format code, empty for General
};

// The constructor loads the XML parts as text and resolves only the shared strings and styles in
// advance. Each query then searches the sheet text afresh, so check Ok() before relying on any
// answer.
class TXlsxReader {
public:
    explicit TXlsxReader(const std::filesystem::path& file) {
        ok_ = Entry(file, "xl/worksheets/sheet1.xml", sheet_) && Entry(file, "xl/styles.xml", styles_) &&
              Entry(file, "docProps/core.xml", core_);
        std::string shared;
        // The shared strings don't count towards ok_, as a workbook without text cells may lack
        // that part. Each <si> adds one entry, even an empty one, because cells refer to strings
        // by position.
        if (Entry(file, "xl/sharedStrings.xml", shared))
            for (std::size_t at = 0; (at = shared.find("<si>", at)) != std::string::npos; ++at)
                strings_.push_back(Unescape(Inner(shared, shared.find("<t", at))));
        if (ok_) ReadStyles();
    }
    bool Ok() const { return ok_; }
    const std::string& SheetXml() const { return sheet_; }

    std::optional<TReadCell> Cell(const std::string& ref) const {
        // The closing quote in the pattern keeps "A1" from matching "A10".
        const std::size_t at = sheet_.find("<c r=\"" + ref + "\"");
        if (at == std::string::npos) return std::nullopt;
        const std::size_t tagEnd = sheet_.find('>', at);
        const std::string tag = sheet_.substr(at, tagEnd - at);
        TReadCell cell;
        const std::string style = Attribute(tag, "s");
        if (!style.empty()) {
            // The s attribute is an index into xfs_: s="3" takes the fourth cell format. A cell
            // without it keeps the defaults, and an index beyond the list throws.
            const TStyle& s = xfs_.at(static_cast<std::size_t>(std::stoi(style)));
            cell.Color = s.Color;
            cell.Bold = s.Bold;
            cell.Centered = s.Centered;
            cell.Format = s.Format;
        }
        // A self-closing cell, <c .../>, has no content, and a search for "<v>" from here would
        // run on into a later cell.
        const bool empty = sheet_[tagEnd - 1] == '/';
        const std::string value = empty ? std::string() : Inner(sheet_, sheet_.find("<v>", at));
        // With t="s" the value is an index into the shared strings, not the text itself.
        if (Attribute(tag, "t") == "s") {
            cell.IsText = true;
            cell.Text = strings_.at(static_cast<std::size_t>(std::stoi(value)));
        } else if (!value.empty()) {
            cell.Number = std::strtod(value.c_str(), nullptr);
        }
        return cell;
    }
    bool HasValue(const std::string& ref) const {
        const std::size_t at = sheet_.find("<c r=\"" + ref + "\"");
        if (at == std::string::npos) return false;
        const std::size_t tagEnd = sheet_.find('>', at);
        // A "<v>" belongs to this cell only if it comes before the next "</c>". If none follows at
        // all, npos makes the comparison false.
        return sheet_[tagEnd - 1] != '/' && sheet_.find("<v>", tagEnd) < sheet_.find("</c>", tagEnd);
    }
    std::vector<std::string> Merges() const {
        std::vector<std::string> merges;
        // The space at the end of the pattern skips the enclosing <mergeCells> element.
        for (std::size_t at = 0; (at = sheet_.find("<mergeCell ", at)) != std::string::npos; ++at)
            merges.push_back(Attribute(sheet_.substr(at, sheet_.find('>', at) - at), "ref"));
        return merges;
    }
    std::optional<double> RowHeight(int row) const {
        const std::size_t at = sheet_.find("<row r=\"" + std::to_string(row) + "\"");
        if (at == std::string::npos) return std::nullopt;
        const std::string ht = Attribute(sheet_.substr(at, sheet_.find('>', at) - at), "ht");
        // A row that is present but has no ht attribute gives nullopt, the same as a row that is
        // absent.
        if (ht.empty()) return std::nullopt;
        return std::stod(ht);
    }
    // The width of a column (1 for A) as set, from the <col> element covering it.
    std::optional<double> ColumnWidth(int column) const {
        for (std::size_t at = 0; (at = sheet_.find("<col ", at)) != std::string::npos; ++at) {
            // One <col> can span several columns: min="2" max="4" answers for column 3. As an
            // example of the width sum, a stored 10.7109375 times 7 rounds to 75 pixels, less 5 is
            // 70, and 70 / 7 gives 10.
            const std::string tag = sheet_.substr(at, sheet_.find('>', at) - at);
            if (std::stoi(Attribute(tag, "min")) <= column && column <= std::stoi(Attribute(tag, "max")))
                // The file holds the width with the cell padding (5 pixels, 7 per character).
                return (std::round(std::stod(Attribute(tag, "width")) * 7) - 5) / 7;
        }
        return std::nullopt;
    }
    // The active cell; A1 when the sheet names none (the default).
    std::string ActiveCell() const {
        const std::size_t at = sheet_.find("<selection ");
        if (at == std::string::npos) return "A1";
        return Attribute(sheet_.substr(at, sheet_.find('>', at) - at), "activeCell");
    }
    // Without a title element the search yields npos, which Inner turns into an empty string.
    std::string Title() const { return Unescape(Inner(core_, core_.find("<dc:title"))); }

private:
    struct TStyle {
        std::string Color;
        bool Bold = false;
        bool Centered = false;
        std::string Format;
    };

    static bool Entry(const std::filesystem::path& file, const std::string& name, std::string& out) {
        platform::MemoryStream stream;
        // On failure out is left untouched, and the constructor's && chain stops at the first part
        // that can't be read.
        if (!common::CreateZip()->UnzipToStream(file, name, stream)) return false;
        out.assign(stream.Data().begin(), stream.Data().end());
        return true;
    }
    static std::string Attribute(const std::string& tag, const std::string& name) {
        // The leading space makes the whole name match, so "ht" isn't found inside a longer
        // attribute name. The 3 added below covers that space, the equals sign and the opening
        // quote.
        const std::size_t at = tag.find(" " + name + "=\"");
        if (at == std::string::npos) return {};
        const std::size_t start = at + name.size() + 3;
        return tag.substr(start, tag.find('"', start) - start);
    }
    // The text between the element starting at `at` and its closing tag.
    static std::string Inner(const std::string& xml, std::size_t at) {
        if (at == std::string::npos) return {};
        const std::size_t start = xml.find('>', at) + 1;
        // Stops at the next '<' of any kind, so this suits elements that hold plain text and no
        // children.
        return xml.substr(start, xml.find('<', start) - start);
    }
    static std::string Unescape(std::string text) {
        // "&amp;" must come last: "&amp;lt;" stands for the text "&lt;", and decoding the
        // ampersand first would turn it into "<". Stepping past each replacement likewise keeps
        // "&amp;amp;" from being decoded twice.
        static const std::pair<std::string_view, std::string_view> kEntities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& [from, to] : kEntities)
            for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
                text.replace(at, from.size(), to);
        return text;
    }
    // Elements of a list section in order ("<font>..</font>" inside "<fonts ...>").
    static std::vector<std::string> Items(const std::string& xml, const std::string& list, const std::string& item) {
        std::vector<std::string> items;
        const std::size_t open = xml.find("<" + list);
        if (open == std::string::npos) return items;
        const std::size_t end = xml.find("</" + list + ">", open);
        // Finds the next item start before the end of the list. The character after the name is
        // checked so that a longer element name with the same beginning is not taken for an item.
        const auto next = [&](std::size_t from) {
            for (std::size_t at = xml.find("<" + item, from); at < end; at = xml.find("<" + item, at + 1)) {
                const char after = xml[at + item.size() + 1];
                if (after == ' ' || after == '>' || after == '/') return at;
            }
            return std::string::npos;
        };
        for (std::size_t at = next(xml.find('>', open)); at != std::string::npos;) {
            const std::size_t tagEnd = xml.find('>', at);
            // A self-closing item ends at its own '>'; otherwise the text runs up to its closing
            // tag, so children such as the alignment inside an <xf> are included.
            const std::size_t close = xml[tagEnd - 1] == '/' ? tagEnd : xml.find("</" + item + ">", at);
            items.push_back(xml.substr(at, close - at + 1));
            at = next(close);
        }
        return items;
    }
    // Number formats and fonts are gathered first because each cell format refers to them, by id
    // and by position respectively.
    void ReadStyles() {
        std::map<int, std::string> formats;
        for (const std::string& f : Items(styles_, "numFmts", "numFmt"))
            formats[std::stoi(Attribute(f, "numFmtId"))] = Unescape(Attribute(f, "formatCode"));
        // Built-in formats are known by id alone and need no numFmt entry in the file, so the code
        // for id 4 is supplied here.
        formats[4] = "#,##0.00";  // built in
        std::vector<std::pair<std::string, bool>> fonts;
        for (const std::string& f : Items(styles_, "fonts", "font")) {
            const std::size_t color = f.find("<color rgb=\"");
            // The pattern is 12 characters long and the 14 also skips the two alpha digits:
            // "FF1F4E79" gives "1F4E79".
            fonts.emplace_back(color == std::string::npos ? std::string() : f.substr(color + 14, 6),
                               f.find("<b/>") != std::string::npos);
        }
        // Only cellXfs is read, since a cell's s attribute counts within that list; the order must
        // be kept.
        for (const std::string& x : Items(styles_, "cellXfs", "xf")) {
            TStyle s;
            const auto& font = fonts.at(static_cast<std::size_t>(std::stoi(Attribute(x, "fontId"))));
            s.Color = font.first;
            s.Bold = font.second;
            const int numFmt = std::stoi(Attribute(x, "numFmtId"));
            // Id 0 is General and leaves Format empty. An id with no known code is reported by
            // number, for example "builtin 14", so a test can still compare it.
            if (numFmt != 0) s.Format = formats.count(numFmt) ? formats[numFmt] : "builtin " + std::to_string(numFmt);
            s.Centered = x.find("horizontal=\"center\"") != std::string::npos &&
                         x.find("vertical=\"center\"") != std::string::npos;
            xfs_.push_back(s);
        }
    }

    bool ok_ = false;
    std::string sheet_, styles_, core_;
    std::vector<std::string> strings_;
    std::vector<TStyle> xfs_;
};

}  // namespace excel_test
