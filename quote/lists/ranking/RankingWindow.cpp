// The composite ranking window: panel grid, keys, mouse, the row menu and the 6000 ms refresh.
#include "quote/lists/ranking/RankingWindow.h"

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

#include "quote/views/CommandHub.h"

namespace velmora {

// Shows nine rankings of one market page and turns keys, clicks and menu items into commands on
// the selected security. Requests only ask the hub for a page; painting and actions read the hub's
// block anew and decode it, so the window holds no copy of the data. Actions work on the focused
// panel's selected row, which keys and mouse must therefore set first. The focused index and the
// panels' own focus flags change together in FocusPanel. The embedded page shares all this and
// differs in layout, Esc and what it refreshes.
TfrmPopup8183::TfrmPopup8183(std::unique_ptr<IRankingHub> hub, ICommandHub& commands,
                             std::function<void(const std::string& page)> showRanking, QWidget* parent)
    : TfrmBaseMDI(parent), hub_(std::move(hub)), commands_(commands), showRanking_(std::move(showRanking)) {
    setWindowTitle(QStringLiteral("综合排名"));
    SetKeySink(&commands_);
    resize(614, 422);
    RefreshTimer().setInterval(kRankingInterval);
    for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i].SetKind(kPanelKinds[i]);
    // Set directly, since FocusPanel(0) returns at once while the index is already 0.
    panels_[0].SetFocused(true);
    menu_.setSeparatorsCollapsible(true);
    const std::pair<const char*, int> items[] = {{"K线", kMenuKLine},
                                                 {"分时线", kMenuMinute},
                                                 {"加入到自选股", kMenuOwnStock},
                                                 {"所属板块", kMenuBoards},
                                                 {"切换显示方式", kMenuSwitch}};
    for (const auto& [caption, tag] : items) {
        QAction* action = menu_.addAction(QString::fromUtf8(caption));
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, tag = tag] { MenuAction(tag); });
    }
    LayoutPanels();
}

// The page is stored before the request and the repaint, which both concern the new market. Pages
// 81 to 84 also set the title, 83 taking the third caption; other pages leave it unchanged.
void TfrmPopup8183::SelectMarket(int market) {
    page_ = market;
    for (TDrawMarketRanking& panel : panels_) panel.SetPage(market);
    hub_->RequestRankingBlock(market);
    static const char* const kCaptions[] = {"沪市A股综合排名", "沪市B股综合排名", "深市A股综合排名", "深市B股综合排名"};
    if (market >= 81 && market <= 84) setWindowTitle(QString::fromUtf8(kCaptions[market - 81]));
    if (isVisible()) RefreshTimer().start();
    repaint();
}

void TfrmPopup8183::SetViewActive(bool active) { TfrmBaseMDI::SetViewActive(active); }

void TfrmPopup8183::RefreshData() {
    // The page is 0 until a market is selected, and nothing is requested for it.
    if (page_ >= 80 && page_ <= 89) hub_->RequestRankingBlock(page_);
}

void TfrmPopup8183::SetWideLayout(bool wide) {
    for (TDrawMarketRanking& panel : panels_) panel.SetWideLayout(wide);
}

// Fills the grid row by row. A window of 614 x 422 gives panels of 204 x 140, so panel 5 sits in
// column 2, row 1, at 408, 140. Below the minimum sizes the grid runs past the window's edge.
void TfrmPopup8183::LayoutPanels() {
    panelWidth_ = std::max(160, width() / 3);
    panelHeight_ = std::max(40, height() / 3);
    for (int i = 0; i < 9; ++i) {
        panels_[std::size_t(i)].SetBounds(i % 3 * panelWidth_, i / 3 * panelHeight_, panelWidth_, panelHeight_);
    }
}

void TfrmPopup8183::Paint(TCanvas& canvas) {
    LayoutPanels();
    // Decoded once, so the nine panels draw from the same block.
    const TRankingPage page = DecodeRankingPage(hub_->GetRankingBlock(page_));
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBlack;
    // Also covers the strips that the division by 3 leaves over, such as 2 pixels of a width of
    // 614.
    canvas.FillRect({0, 0, width(), height()});
    for (TDrawMarketRanking& panel : panels_) panel.Paint(canvas, page, *hub_, Colors());
}

// `index` must be 0 to 8; it is not checked here. The caller repaints.
void TfrmPopup8183::FocusPanel(int index) {
    if (index == focused_) return;
    panels_[std::size_t(focused_)].SetFocused(false);
    panels_[std::size_t(index)].SetFocused(true);
    focused_ = index;
}

void TfrmPopup8183::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    TDrawMarketRanking& panel = panels_[std::size_t(focused_)];
    switch (key) {
        case common::VK_RETURN: DoChangeCode(); break;
        case common::VK_ESCAPE:
            // Returning here leaves the key set, which marks it as unused.
            if (!EscapeView()) return;
            break;
        case common::VK_LEFT:
        case common::VK_RIGHT: {
            // Adding 8 modulo 9 is one step back without a negative number: Left from panel 0 goes
            // to 8, and Right from 8 goes to 0.
            const int next = (focused_ + (key == common::VK_LEFT ? 8 : 1)) % 9;
            // The row goes along, so the highlight moves sideways at the same rank.
            panels_[std::size_t(next)].SetSelectedRow(panel.SelectedRow());
            FocusPanel(next);
            repaint();
            break;
        }
        case common::VK_UP:
        case common::VK_DOWN:
            panel.KeyDown(key);
            repaint();
            break;
        default: return;
    }
    key = 0;
}

bool TfrmPopup8183::EscapeView() {
    close();
    return true;
}

void TfrmPopup8183::DoChangeCode() {
    const TRankingPage page = DecodeRankingPage(hub_->GetRankingBlock(page_));
    const std::int64_t code = panels_[std::size_t(focused_)].SelectedCode(page);
    // Code 0, an empty place, selects nothing.
    if (code > 0) commands_.Execute({.id = TCommandId::SelectSecurity, .code = code});
}

void TfrmPopup8183::MenuAction(int tag) {
    if (tag == kMenuSwitch) {
        const bool flat = hub_->IsFlat();
        if (!flat) {
            std::uint16_t escape = common::VK_ESCAPE;
            commands_.HandleKeyDown(escape, 0);
            close();
        }
        // The preference must change before the ranking is reopened, because it decides which form
        // opens. From the pop-up, `flat` is false, so the pop-up closes and the embedded page
        // follows.
        hub_->SetFlat(!flat);
        if (showRanking_) showRanking_(std::to_string(page_));
        return;
    }
    const TRankingPage page = DecodeRankingPage(hub_->GetRankingBlock(page_));
    const std::int64_t code = panels_[std::size_t(focused_)].SelectedCode(page);
    if (code <= 0) return;  // an empty place of the list
    // The security becomes current first; the tag's own command then follows with the same code.
    commands_.Execute({.id = TCommandId::SelectSecurity, .code = code});
    switch (tag) {
        case kMenuKLine: commands_.Execute({.id = TCommandId::ShowKLineChart, .code = code}); break;
        case kMenuMinute: commands_.Execute({.id = TCommandId::ShowMinuteChart, .code = code}); break;
        case kMenuOwnStock: commands_.Execute({.id = TCommandId::AddCustomStock, .code = code}); break;
        case kMenuBoards: commands_.Execute({.id = TCommandId::ShowBelongBoards, .code = code}); break;
        default: break;
    }
}

void TfrmPopup8183::Activate() {
    TfrmBaseMDI::Activate();
    FocusPanel(0);
    panels_[0].SetSelectedRow(0);
}

void TfrmPopup8183::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    // Painting lays out as well, but clicks that arrive before it need the new panel sizes.
    LayoutPanels();
    update();
}

void TfrmPopup8183::showEvent(QShowEvent* event) {
    TfrmBaseMDI::showEvent(event);
    LayoutPanels();
    // A window with a parent is embedded, and its timer is not started or stopped by showing and
    // hiding.
    if (!parentWidget()) {
        FocusPanel(0);
        panels_[0].SetSelectedRow(0);
        RefreshTimer().start();
    }
}

// A closed pop-up asks for nothing.
void TfrmPopup8183::hideEvent(QHideEvent* event) {
    if (!parentWidget()) RefreshTimer().stop();
    TfrmBaseMDI::hideEvent(event);
}

void TfrmPopup8183::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (at.x() < 0 || at.x() >= 3 * panelWidth_ || at.y() < 0 || at.y() >= 3 * panelHeight_) return;
    // Column plus three times the row: with panels of 204 x 140, a click at 450, 150 gives 2 + 1 *
    // 3 = 5. Focus and row are set before the menu opens because its actions use them.
    FocusPanel(at.x() / panelWidth_ + at.y() / panelHeight_ * 3);
    panels_[std::size_t(focused_)].SelectRowAt(at.y());
    repaint();
    if (event->button() == Qt::RightButton) menu_.popup(QCursor::pos());
}

// Qt delivers the first press of a double click beforehand, so the row under the pointer is
// already selected.
void TfrmPopup8183::mouseDoubleClickEvent(QMouseEvent*) { DoChangeCode(); }

TfrmChart::TfrmChart(std::unique_ptr<IRankingHub> hub, ICommandHub& commands,
                     std::function<void(const std::string& page)> showRanking, QWidget* parent)
    : TfrmPopup8183(std::move(hub), commands, std::move(showRanking), parent) {
    // Replaces the title that the base constructor has just set.
    setWindowTitle(QStringLiteral("综合排行"));
    SetWideLayout(true);
}

void TfrmChart::RefreshData() {
    TfrmPopup8183::RefreshData();
    Hub().RequestMarketIndexes();
}

}  // namespace velmora
