// The base of every fundamentals page: security, module number, data item, status picture.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ModuleTable.h"
#include "fundamentals/core/items/F10DataItem.h"
#include "platform/WindowMessages.h"

class QLabel;
class QTreeWidget;

namespace corvane {

// Messages a page posts to itself from its data item's events (their meaning is the page's own),
// and the status message of the frame base.
inline constexpr std::uint32_t WM_F10_PAGE_FIRST = 1124;  // 1124-1127
inline constexpr std::uint32_t WM_F10_PAGE_LAST = 1127;
inline constexpr std::uint32_t WM_F10_FRAMESTATUS = 1134;

// Status kinds a data item reports: offline without a cached file, empty, data present.
using f10::kStatusData;
using f10::kStatusEmpty;
using f10::kStatusOffline;

// The no-data picture (or the offline one) that pages show, 250 x 80.
QPixmap StatusPicture(bool offline);

// A page frame. A container places it in its scroll box; the page owns one data item that fetches
// and decodes its files. Item events may fire on the download worker: a page turns each into a
// message posted to its own handle (PostHook) and reads the item's records only in PageMessage,
// on the user-interface thread. A message posted to a page that is gone is dropped.
//
// A page's constructor builds its controls, calls its own ResetView, creates its item with
// SetDataItem, hooks the item's events with PostHook and sets its module number.
class TChildBaseFrame : public QFrame, public platform::MessageReceiver {
public:
    explicit TChildBaseFrame(QWidget* parent = nullptr);
    // Frees the data item first: its events may no longer post anything once the frame goes.
    ~TChildBaseFrame() override;

    TModule Module() const { return module_; }
    void SetModule(TModule module) { module_ = module; }
    std::int64_t InnerCode() const { return innerCode_; }
    const std::string& CodeText() const { return codeText_; }
    f10::TF10DataItem* DataItem() const { return item_.get(); }

    // Enabling of the container's export, compare and trend buttons.
    std::function<void(bool)> OnExportEnabled;
    std::function<void(bool)> OnCompareEnabled;
    std::function<void(bool)> OnTrendEnabled;

    // The security by code text (bond pages keyed by code) or by inner code. The base stores it,
    // disables export and hooks the item's status; data pages call the base, reset their own
    // state and hand the security to their item.
    virtual void SetCode(const std::string& codeText);
    virtual void SetInnerCode(std::int64_t innerCode);
    virtual void SetCodeTable(std::shared_ptr<common::ITickerbook> table);
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
    // Fixed captions and row titles.
    virtual void ResetView() {}
    // The frame or the container's scroll box was clicked: hide floating panels.
    virtual void DoClick() {}
    virtual void ShowExport() {}
    virtual void ShowCompare() {}
    virtual void ShowTrend() {}

    // A forced new download of the current file.
    void RefreshData();
    // Another page is shown over this one: its item asks for nothing more until the page is
    // given a security again.
    void PutAside();

    // Kind 0: the offline picture; 1 or 3: the no-data picture, centred at top 150; any other
    // kind hides the picture.
    void ShowStatus(std::uint8_t kind);
    // The item's status handler: posts WM_F10_FRAMESTATUS to the frame; from any thread.
    void PostStatus(std::uint8_t kind);
    QWidget* StatusPanel() const;

    // Asks the command hub to show a module of a security (a row naming another security or page).
    void GoToSecurityModule(TModule module, std::int64_t innerCode);
    // Display text of a record's GB2312 text field (the bytes up to the first zero).
    static QString ConvertText(std::string_view gb);
    // One row per memo line in column 0, drawn in the list's own colours without focus frame or grid.
    static void FillTreeListFromMemo(const QString& memo, QTreeWidget* list);

    // --- What the containers ask of pages -------------------------------------------------
    // Pages of one family showing several modules (news columns, document lists, rankings ...)
    // take a kind or channel that also sets their module number; 0 resets them.
    virtual std::optional<TPageFamily> Family() const { return std::nullopt; }
    virtual void SetKind(int kind) {}
    // The page's title label, for pages that show the action's title.
    virtual void SetTitle(const QString& title) {}
    // Whether the page fills the whole client area of the scroll box instead of keeping its size.
    bool ClientAligned() const { return clientAligned_; }
    void SetClientAligned(bool aligned) { clientAligned_ = aligned; }
    // Two frames are of one class when the cache may keep one for the other.
    virtual bool SameClassAs(const TChildBaseFrame& other) const;

    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // The page takes its data item (made with f10::MakeItem); the base detaches and frees it
    // first thing in its destruction.
    void SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem> item);
    // An event handler for the data item that only posts `msg` to this frame; it holds the
    // frame's handle, never the frame, so it is safe on any thread and after the frame is gone.
    std::function<void()> PostHook(std::uint32_t msg);
    // The page's own messages (1124-1127 and any other it posts to itself), on the UI thread.
    virtual void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {}

    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> codeTable_;

private:
    void HookStatus();
    // The frame sizes itself to its content: while the status picture shows, a page shorter than
    // the picture's bottom grows to it; the page's own least and most heights come back when the
    // picture hides.
    void HoldStatus();
    void ReleaseStatus();

    QWidget* pnlNoData_;
    QLabel* imgStatus_;
    TModule module_ = 0;
    f10::TF10ItemPtr<f10::TF10DataItem> item_;
    std::int64_t innerCode_ = 0;
    std::string codeText_;
    bool clientAligned_ = false;
    bool grown_ = false;
    std::pair<int, int> ownHeights_{0, 0};
};

}  // namespace corvane
