// The lists of the fundamentals pages: zebra rows, bands, cell colours, cell focus, fit height.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace corvane {

// How a column shows its cells.
enum TColumnStyle : unsigned {
    csPlain = 0,
    csTitle = 1,   // a caption column: painted in the band colour
    csLink = 2,    // cells that open a detail: blue and underlined
    csChange = 4,  // changes: red at 0 or more, green below 0
    csBold = 8,
    csNoDash = 16,  // texts shown as they are: "0.00" stays (per-share values, amounts of 0)
};

struct TColumnPlan {
    QString caption{};
    int width = 0;  // 0: shares the width left over
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    unsigned style = csPlain;
    unsigned colour = 0;  // a column painted in its own colour ($BBGGRR); 0: by the rows' rules
};

// A caption over a run of columns, drawn above their captions.
struct TBandPlan {
    QString caption{};
    int firstColumn = 0;
    int columns = 1;
    QColor colour{};          // the caption's colour (invalid: black)
    bool underlined = false;  // a caption that acts as a choice
};

// The widths of a list's columns. `planned`: each column's width (0: a share of what the others
// leave; -1: a hidden column, kept as it is); with `autoWidth` every shown column is scaled from
// its planned width (0 counts as 100) so that together they fill `available`. Then the texts win:
// a column narrower than `least` (the width its drawn texts need) grows to it, and what that adds
// beyond `available` is taken back from the columns wider than their texts need.
std::vector<int> FitColumnWidths(const std::vector<int>& planned, const std::vector<int>& least, int available,
                                 bool autoWidth);

// A read-only tree list drawn by the pages' conventions: rows whose index within their parent is
// even (the first row included) on $EEFFFF, odd ones white, the selected row $E6F2FF; caption
// columns in the band colour; "0.00" (and on request "", "0", "0.00%") drawn as "-"; link cells
// blue and underlined; change cells red or green. The list has no scroll bars: its panel is
// sized so that every row shows (FitHeight) and the page scrolls as a whole.
class TF10ListView : public QTreeWidget {
public:
    explicit TF10ListView(QWidget* parent = nullptr);

    void SetColumns(const std::vector<TColumnPlan>& columns);
    const std::vector<TColumnPlan>& Columns() const { return columns_; }
    // A column's width as the page plans it (0: a share of the rest), hidden or shown; fitted to
    // its texts like the plan's.
    void SetPlannedWidth(int column, int width);
    // Columns scaled to fill the list's width instead of keeping their planned widths.
    void SetAutoWidth(bool on);
    bool AutoWidth() const { return autoWidth_; }
    // Column captions wrapped onto up to `lines` lines (the header grows to that many lines).
    void SetHeaderLines(int lines);
    int HeaderLines() const { return headerLines_; }
    // The width a column's drawn texts (its caption and every cell as drawn) need, and at least
    // what SetLeastWidth asked for it.
    int LeastColumnWidth(int column) const { return LeastColumnWidth(column, false); }
    // A width a column needs for a text drawn elsewhere under it (a total row of its own list).
    void SetLeastWidth(int column, int width);
    // The width the list needs to show every shown column's texts whole, its frame included.
    int LeastWidth() const;
    // Sizes the columns (FitColumnWidths) for the list's width and its texts; runs on every
    // layout of the rows and every resize. Where the list is too narrow for its texts whole, the
    // long ones (names, descriptions: no figures) wrap in their columns and their rows grow.
    void FitColumns();
    bool WrapsLongTexts() const { return wrapsLongTexts_; }
    // A cell whose text is drawn wrapped because its column is narrower than the text.
    bool WrapsCell(const QTreeWidgetItem* row, int column) const;
    void doItemsLayout() override;
    void SetBands(const std::vector<TBandPlan>& bands);
    const std::vector<TBandPlan>& Bands() const { return bands_; }
    // A click on the caption of band `index`.
    std::function<void(int index)> OnBandClicked;
    // Also "", "0" and "0.00%" are drawn as "-".
    void SetDashZeros(bool on) { dashZeros_ = on; }
    bool DashZeros() const { return dashZeros_; }
    // Focus on single cells (the focused column counts) instead of whole rows.
    void SetCellFocus(bool on);
    int FocusedColumn() const { return currentColumn(); }
    // Rows of exactly this height instead of at least the usual 20 pixels (a sheet whose panel has
    // a fixed height that must hold all its rows); 0 for the usual.
    void SetRowHeight(int height) { rowHeight_ = height; }
    int RowHeight() const { return rowHeight_; }
    // The cell under the mouse: a link cell there is drawn red instead of blue (none: nullptr).
    void SetHotCell(const QTreeWidgetItem* row, int column);
    // The texts of the column the list is sorted by are drawn blue.
    void SetSortColumnBlue(bool on) { sortColumnBlue_ = on; }
    // The header's background ($BBGGRR); 0 for the band colour.
    void SetHeaderColour(unsigned bgr) { headerColour_ = bgr; }
    unsigned HeaderColour() const { return headerColour_; }
    // A column caption in a colour of its own, underlined on request (an invalid colour: black,
    // not underlined).
    void SetHeaderLook(int column, const QColor& colour, bool underlined = false);
    // Rows drawn bold whatever their column (heading rows).
    void SetBoldRow(QTreeWidgetItem* row, bool bold);
    // A single cell drawn bold (a heading's label).
    static void SetBoldCell(QTreeWidgetItem* row, int column, bool bold);
    // A single cell drawn as a link (blue, underlined) in a column that is not one.
    static void SetLinkCell(QTreeWidgetItem* row, int column, bool link);
    // A single cell drawn bold on a background of its own ($BBGGRR; 0: by the rows' rules).
    static void SetMarkedCell(QTreeWidgetItem* row, int column, bool bold, unsigned background);
    // A single cell whose text is drawn as it is, never as "-" (a blank cell beside no label).
    static void SetPlainCell(QTreeWidgetItem* row, int column, bool plain);

    // The exact height of the list with all its rows (header included); `emptyHeight` without rows.
    int ContentHeight(int emptyHeight) const;
    // The height of the list without rows: its header and frame.
    int EmptyHeight() const;
    // Sizes the list's panel by the list height rule: `emptyHeight` without rows (at least the
    // empty list with `above` and `below`), else the bottom of the last row + `above` + `below`
    // + 13. Returns the panel's new height.
    int FitHeight(QWidget* panel, int emptyHeight, int above, int below);

    // The colour a cell is drawn with (background, text) and its text as drawn.
    struct TCellLook {
        QColor background;
        QColor text;
        QString shown;
        bool underlined = false;
        bool bold = false;
    };
    TCellLook LookOf(const QTreeWidgetItem* row, int column) const;
    // A cell's text as drawn ("-" for the texts the list dashes) and whether it is drawn bold.
    QString ShownText(const QTreeWidgetItem* row, int column) const;
    bool DrawnBold(const QTreeWidgetItem* row, int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each column's planned width (-1: hidden) and the width its texts need, the bands' captions
    // spread over their columns.
    // `wrapLong`: a long text counts only with the width it wraps in.
    void PlannedAndLeast(std::vector<int>& planned, std::vector<int>& least, bool wrapLong) const;
    int LeastColumnWidth(int column, bool wrapLong) const;
    // The width the columns share.
    int AvailableWidth() const;

    std::vector<TColumnPlan> columns_;
    // The widths the page asked for (the plan's, or what the page set since); -1 for none yet.
    std::vector<int> planned_;
    std::vector<int> asked_;  // SetLeastWidth's widths by column
    bool autoWidth_ = false;
    int headerLines_ = 1;
    bool fitting_ = false;
    bool layingOut_ = false;  // within doItemsLayout: the rows are laid out right after the columns
    std::vector<TBandPlan> bands_;
    bool dashZeros_ = false;
    bool wrapsLongTexts_ = false;
    bool uniformBeforeWrap_ = true;  // the rows' uniform heights the page chose, back when nothing wraps
    int rowHeight_ = 0;
    unsigned headerColour_ = 0;
    const QTreeWidgetItem* hotRow_ = nullptr;
    int hotColumn_ = -1;
    bool sortColumnBlue_ = false;
};

// Refills a list without painting in between: clears it on construction, lays it out and shows
// it again on destruction.
class TListFill {
public:
    explicit TListFill(QTreeWidget* list);
    ~TListFill();
    TListFill(const TListFill&) = delete;
    TListFill& operator=(const TListFill&) = delete;

private:
    QTreeWidget* list_;
};

}  // namespace corvane
