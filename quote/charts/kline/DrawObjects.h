// User drawings on the K-line price pane: lines, golden-section levels, parallel channels, Gann
// fans and text notes, kept per security, anchored to bar dates and prices, drawn in exclusive-or
// so that drawing an item twice erases it, and kept in a file under the root folder.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quote/panels/Canvas.h"

class QLineEdit;
class QWidget;

namespace velmora::charts {

// A bar by its date, so that items stay on their bars when older bars are put in front; a point
// right of the newest bar counts the bars beyond it.
struct TBarAnchor {
    std::uint32_t date = 0;
    std::int32_t beyond = 0;
    bool operator==(const TBarAnchor&) const = default;
};

// The price pane as the drawings see it; filled by the chart before each paint.
class TKLineDrawInfoObj {
public:
    std::int64_t Security = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int CandleWidth = 1;
    int BarPitch = 8;
    std::int64_t LastBar = 0, FirstBar = 0;
    float Lowest = 0, Highest = 0;
    std::vector<std::uint32_t> Dates;  // dates of the chart's bars, oldest first
    std::function<void(TKLineDrawInfoObj&)> OnSecurityChange;

    int BarToX(std::int64_t bar) const;
    std::int64_t XToBar(int x) const;
    int PriceToY(float price) const;
    float YToPrice(int y) const;
    bool InArea(int x, int y) const { return Left < x && x < Right && Top < y && y < Bottom; }
    void SetSecurity(std::int64_t code);

    TBarAnchor AnchorOf(std::int64_t bar) const;
    std::int64_t BarOf(const TBarAnchor& anchor) const;
    int AnchorToX(const TBarAnchor& anchor) const { return BarToX(BarOf(anchor)); }
};

enum TDrawTool : std::uint8_t { dtNone = 0, dtSelect = 1, dtLine = 2, dtGolden = 3, dtParallel = 4, dtGann = 5, dtText = 6 };

// Little-endian byte writer and reader of the drawings file.
struct TDrawWriter {
    std::string bytes;
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v);
    void F32(float v);
    void Text(const std::string& text);
};
struct TDrawReader {
    const std::string& bytes;
    std::size_t at = 0;
    bool ok = true;
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64();
    float F32();
    std::string Text();
};

class TBaseDrawObject {
public:
    TBaseDrawObject(TCanvas& canvas, TKLineDrawInfoObj& info) : canvas_(canvas), info_(info) {}
    virtual ~TBaseDrawObject() = default;

    std::function<float(int, int)> OnGetPrice;
    int HotItem = -1;
    int SelectedItem = -1;
    int CurrentRecord = -1;
    std::uint8_t HitMode = 0;  // 0 none, 1 body, 2 start, 3 end, 4 third point

    virtual std::int64_t GetRecordCode(int index) const = 0;
    virtual int GetRecordCount() const = 0;
    virtual int ItemCount() const = 0;  // of the current record
    virtual int FindRecord(std::int64_t code) const = 0;
    virtual bool HitTest(int x, int y, std::string& text) = 0;
    virtual void MoveItem(int, int, int) {}
    virtual void MovePoint(int, int, int, std::uint8_t) {}
    virtual void DrawItem(int index) = 0;
    virtual void DrawAll() = 0;
    virtual void DeleteSelected() = 0;
    virtual void ClearAll() = 0;
    virtual void SyncHotItem() = 0;
    virtual void MouseDown(int, int) {}
    virtual void MouseMove(int, int) {}
    virtual void MouseUp(int, int) {}
    virtual void Save(TDrawWriter& out) const = 0;
    virtual void Load(TDrawReader& in) = 0;

    void DrawClippedLine(int x1, int y1, int x2, int y2);
    void DrawHandle(int x, int y);
    void DrawLevelLabel(const QString& text, int x, int y);
    // The height of a level label in the canvas's font: a label fills the rows from
    // y - height - 2 up to y - 2 above its line at y.
    int LevelLabelHeight(const QString& text) const;

    // Every label drawn since the last full drawing, with its rectangle (for the tests).
    struct TDrawnLabel {
        QString text;
        TRect rect;
    };
    const std::vector<TDrawnLabel>& DrawnLabels() const { return labels_; }
    void ForgetDrawnLabels() { labels_.clear(); }

protected:
    TCanvas& canvas_;
    TKLineDrawInfoObj& info_;
    std::vector<TDrawnLabel> labels_;
};

// The five kinds and the centre that routes the chart's input to them.
class TDrawCenter {
public:
    TDrawCenter(TCanvas& canvas, TKLineDrawInfoObj& info);
    ~TDrawCenter();

    std::uint8_t Tool = dtNone;
    TPoint LastPoint{2000, 2000};

    TBaseDrawObject* ObjectForTool(std::uint8_t tool) const;
    TBaseDrawObject& Object(int i) const { return *objects_[std::size_t(i)]; }
    void SecurityChanged(TKLineDrawInfoObj& info);
    void DrawAll();
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void HitTest(int x, int y, std::string& text);
    void MouseUp(int x, int y);
    void DeleteSelected();
    void ClearAll();
    void SetTextHost(QWidget* form);
    void SetPriceEvent(std::function<float(int, int)> event);

    // The file the drawings live in (none: memory only); read at once, written after each change.
    // A file that cannot be read is kept aside ("<name>.bad", "<name>.bad2", ...) and the user is
    // told through the warning sink; when it cannot be kept aside, this run saves nothing over it.
    void SetStoreFile(std::filesystem::path file);
    bool Save() const;
    bool Load();

    // Where the warnings about the drawings file go (UTF-8); set once at program start.
    static void SetWarningSink(std::function<void(const std::string& text)> sink);

private:
    void SetAsideDamagedFile();

    TKLineDrawInfoObj& info_;
    std::vector<std::unique_ptr<TBaseDrawObject>> objects_;
    std::filesystem::path storeFile_;
    bool keepsDamagedFile_ = false;  // a damaged file could not be kept aside: nothing is saved over it
};

// The text kind's editing box, reachable for the chart window and tests.
QLineEdit* DrawTextEditor(TDrawCenter& centre);

}  // namespace velmora::charts
