// The chart window: creates the chart host, binds it to the command hub and feeds it the input.
#include "quote/charts/window/ChartWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <atomic>

#include "common/InnerCode.h"
#include "quote/charts/minute/MinuteChartFeatures.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ExRightsWindow.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/views/CommandHub.h"
#include "quote/views/PlaceholderView.h"
#include "common/ClientMessages.h"

namespace velmora {
namespace {

// Feeds the window's Qt input to one chart host and turns the flags the host sets back into window
// actions. Press, move and wheel clear NeedRepaint, call the holder, then post a repaint message
// if the flag came back set. The handlers share state: the last mouse position, pressed_, and the
// adjustment date saved at a left press, which a double click on an ex-rights marker restores.
// Commands from the chart's parts pass through partCommands_, which keeps repaints here and
// forwards the rest to the command hub.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= common::ssShift;
    if (modifiers & Qt::ControlModifier) shift |= common::ssCtrl;
    if (modifiers & Qt::AltModifier) shift |= common::ssAlt;
    return shift;
}

// Translates the holder's numeric cursor codes. A code without a case falls back to the arrow, so
// a chart that starts using another cursor needs a case here too.
Qt::CursorShape ShapeOf(std::int16_t cursor) {
    switch (cursor) {
    case crHandPoint: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    case -15: return Qt::SplitVCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// The shared pointer must not be null: commands_ is a reference into it, and commandsHeld_ is
// declared first so that it is set before being dereferenced.
TfrmGraph::TfrmGraph(IHubServices& hub, ICommandHub& commandHub, std::shared_ptr<TChartCommands> commands,
                     QWidget* parent)
    : TfrmBaseMDI(parent),
      hub_(hub),
      commandHub_(commandHub),
      commandsHeld_(std::move(commands)),
      commands_(*commandsHeld_) {
    setWindowTitle(QStringLiteral("分时走势"));
    setMouseTracking(true);
    resize(829, 554);
    // The handle is given as a callback, so it is read when the source asks for it and not fixed
    // during construction.
    panels_ = std::make_unique<THubPanelSource>(hub, [this] { return Handle(); });
    minutes_ = std::make_unique<THubMinuteChartSource>(hub);
    klines_ = std::make_unique<charts::THubKLineSource>(hub);
    requests_ = std::make_unique<THubChartRequests>(hub);
    // The holder gets raw pointers and a reference to the sources made above. They are declared
    // before holder_, so they are destroyed after it; keep that order in the class.
    holder_ = std::make_unique<TGraphHolder>(ViewCanvas(), *requests_,
                                             TChartHostSources{panels_.get(), minutes_.get(), klines_.get()});
    holder_->CreateGraphs(common::kShanghaiCompositeIndex);
    holder_->SetMode(kMinuteMode);
    holder_->SetBounds({0, 0, width(), height()});
    holder_->SetDrawingHostForm(this);
    BindCommands();
    commands_.SetGraphHolder(holder_.get());
    // Choosing a security goes out as a hub command and does not change the holder directly from
    // here.
    holder_->OnSecurityChosen = [this](const common::TTickerbookItem& item) {
        commandHub_.Execute({.id = TCommandId::SelectSecurity, .code = item.innerCode});
    };
    // Created on first use, the window must not take back a security the user already chose.
    if (hub_.Browse().CurrentSecurity() <= 0) hub_.Browse().SetCurrentSecurity(common::kShanghaiCompositeIndex);
    RefreshTimer().setInterval(kRefreshInterval);
    holder_->RequestMinuteData();
}

// The commands are shared and can outlive this window, so they must not keep a pointer to its
// holder. The comparison leaves them alone when another holder has been set since; holder_ itself
// still exists while this body runs.
TfrmGraph::~TfrmGraph() {
    if (commands_.GraphHolder() == holder_.get()) commands_.SetGraphHolder(nullptr);
}

// Gives the charts pointers to partCommands_, a member declared before holder_, so the sink stays
// valid until the charts are gone.
void TfrmGraph::BindCommands() {
    holder_->PricePanel().SetCommandSink(&partCommands_);
    holder_->MinuteChart().Commands = &partCommands_;
    charts::THistoryGraph& kline = holder_->KLineChart();
    kline.Commands = &partCommands_;
    kline.OnOpenDayMinutes = [](std::uint32_t date, std::int64_t key, float prevClose) {
        OpenHistoryMinuteWindow(static_cast<std::int32_t>(date), key, prevClose);
    };
}

// The parts' repaints are this window's; the rest goes to the command hub.
bool TfrmGraph::TPartCommands::Execute(const TCommand& command) {
    // Answered here and reported as handled, so it does not reach the hub. update() only schedules
    // a paint, and Qt merges requests that come close together.
    if (command.id == TCommandId::RepaintGraph) {
        window_.update();
        return true;
    }
    return window_.commandHub_.Execute(command);
}

void TfrmGraph::RefreshData() { holder_->RequestData(); }

// Posting lets the current input handler finish before the refresh message is processed.
void TfrmGraph::PostRepaint() { platform::PostMessage(Handle(), WM_REFRESH_VIEW, 0, 0); }

// Colours and title are brought up to date on each paint, before the holder draws, so a changed
// security or mode shows without a separate notification. In a mode other than minute or K-line
// the title stays as it was.
void TfrmGraph::Paint(TCanvas&) {
    holder_->SetColors(Colors());
    const QString name = QString::fromStdString(holder_->SecurityName);
    if (holder_->Mode == kMinuteMode)
        setWindowTitle(QStringLiteral("分时走势 :: ") + name);
    else if (holder_->Mode == kKLineMode)
        setWindowTitle(QStringLiteral("历史Ｋ线 :: ") + name);
    holder_->Paint();
}

void TfrmGraph::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    // A resize always shows the price panel again.
    holder_->SetPricePanelVisible(true);
    holder_->SetBounds({0, 0, width(), height()});
    update();
}

void TfrmGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Where a press lands is where the pointer is, moved or not.
    LastMouseX = p.x();
    LastMouseY = p.y();
    const TShiftState shift = ShiftOf(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // Saved before MouseDown because that call can choose a marker's adjustment; FormDblClick
        // compares against this value to undo it.
        quanDateBeforePress_ = holder_->KLineChart().Model.ManualQuanDate;
        holder_->NeedRepaint = false;
        holder_->MouseDown(this, TMouseButton::mbLeft, shift, p.x(), p.y());
        // Selecting a bar region switches the automatic ex-rights adjustment off.
        if (holder_->IsRegionSelected()) commands_.SetAutoQuan(false, true);
        if (holder_->NeedRepaint) PostRepaint();
        // Drops any earlier hit, so one that FormDblClick acts on has been set after this press.
        holder_->InfoMineHit = false;
        holder_->InfoMineIndex = -1;
    } else if (event->button() == Qt::RightButton) {
        holder_->MouseDown(this, TMouseButton::mbRight, shift, p.x(), p.y());
    }
    TfrmBaseMDI::mousePressEvent(event);
}

void TfrmGraph::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    LastMouseX = p.x();
    LastMouseY = p.y();
    holder_->NeedRepaint = false;
    holder_->MouseMove(this, ShiftOf(event->modifiers()), p.x(), p.y());
    // Read after MouseMove, which may change the cursor for the new position.
    setCursor(ShapeOf(holder_->Cursor));
    if (holder_->NeedRepaint) PostRepaint();
    TfrmBaseMDI::mouseMoveEvent(event);
}

void TfrmGraph::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        holder_->MouseUp(this, TMouseButton::mbLeft, ShiftOf(event->modifiers()), p.x(), p.y());
        // An active drawing tool is passed to the commands, and this replaces the repaint request
        // of the other branch.
        if (const int tool = holder_->GetDrawTool(); tool != 0)
            commands_.SetLineTool(tool);
        else if (holder_->NeedRepaint)
            PostRepaint();
        // A press and release in the window is a click.
        if (pressed_) {
            // Uses the position of the last press or move, not that of the release. Click can ask
            // for a repaint of its own, hence the second check below.
            holder_->Click(this, LastMouseX, LastMouseY);
            if (holder_->Mode == kKLineMode && holder_->TechNameHit && !holder_->ClickedTechName.empty())
                commands_.ShowTechParams(holder_->ClickedTechName);
            if (holder_->NeedRepaint) PostRepaint();
        }
    } else if (event->button() == Qt::RightButton) {
        commands_.ResetChartModes();
    }
    // Cleared for every button: releasing the right button while the left is held means the later
    // left release is no click.
    pressed_ = false;
    TfrmBaseMDI::mouseReleaseEvent(event);
}

void TfrmGraph::mouseDoubleClickEvent(QMouseEvent* event) {
    // The release that ends a double click is then not taken for another click, unless a new press
    // sets the flag again.
    pressed_ = false;
    LastMouseX = event->position().toPoint().x();
    LastMouseY = event->position().toPoint().y();
    if (event->button() == Qt::LeftButton && FormDblClick()) {
        event->accept();  // not a further press on the marker: the chart keeps its adjustment
        return;
    }
    // Qt's default double-click handler calls mousePressEvent, so a base that passes the event on
    // makes this a second press. The early return above avoids that.
    TfrmBaseMDI::mouseDoubleClickEvent(event);
}

bool TfrmGraph::FormDblClick() {
    TGraphHolder& holder = *holder_;
    holder.DblClick(this, LastMouseX, LastMouseY);
    // A double click that changed the chart itself ends here, and no record or news is opened.
    if (holder.NeedRepaint) {
        PostRepaint();
        return false;
    }
    const auto showNewsInfo = [this](std::int64_t code, int entry, std::int32_t from, std::int32_t to) {
        commandHub_.Execute({.id = TCommandId::ShowNewsInfo, .code = code, .value = entry, .from = from, .to = to});
    };
    if (holder.Mode == kMinuteMode) {
        // Today's items only: both ends of the range are the trade date.
        if (holder.InfoMineHit && holder.InfoMineIndex >= 0) {
            const std::int32_t today = minutes_->TradeDate();
            showNewsInfo(holder.Security, holder.InfoMineIndex, today, today);
        }
        return false;
    }
    if (holder.Mode != kKLineMode) return false;
    // The order of the tests is the priority where hits coincide: ex-rights marker, then news
    // mark, then indicator name.
    if (holder.QuanMarkerHit && holder.QuanMarkerIndex >= 0) {
        // The double click's first press chose the marker's adjustment: the record is asked for,
        // not the adjustment, so the chart goes back to how it was.
        if (holder.KLineChart().Model.ManualQuanDate != quanDateBeforePress_) {
            holder.SetManualQuanDate(static_cast<std::int32_t>(quanDateBeforePress_));
            PostRepaint();
        }
        holder.SetSecurity(holder.Security);
        TStockData stock;
        klines_->GetStockData(0, stock, holder.Security);
        common::TTickerbookItem item;
        // Without a usable code item no dialog opens, yet the result is true, so the caller still
        // accepts the event and skips the base handler.
        if (!requests_->Item(holder.Security, item) || item.code.empty()) return true;
        TfrmQuanInfo dialog(this);
        dialog.CodeItem = item;
        dialog.SetQuanList(std::vector<TQuanData>(stock.exRights.begin(), stock.exRights.end()));
        // The marker's index serves as the row in the list just handed over; the dialog selects
        // row 0 if it is out of range.
        dialog.SelectedIndex = holder.QuanMarkerIndex;
        dialog.exec();
        return true;
    } else if (holder.InfoMineHit && holder.InfoMineIndex >= 0) {
        const charts::TKLineModel& model = holder.KLineChart().Model;
        // Unlike the minute chart's single day, the range here runs from the first to the last
        // visible bar's date.
        showNewsInfo(holder.Security, holder.InfoMineIndex, static_cast<std::int32_t>(model.GetFirstVisibleDate()),
                     static_cast<std::int32_t>(model.GetLastVisibleDate()));
    } else if (holder.TechNameHit && !holder.ClickedTechName.empty()) {
        commands_.ShowTechParams(holder.ClickedTechName);
    }
    return false;
}

void TfrmGraph::wheelEvent(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    bool handled = false;
    holder_->NeedRepaint = false;
    // A delta of zero, as from purely horizontal scrolling, calls neither handler. handled then
    // stays false and the event is ignored, which lets Qt offer it to the parent.
    if (event->angleDelta().y() < 0)
        holder_->MouseWheelDown(ShiftOf(event->modifiers()), {p.x(), p.y()}, handled);
    else if (event->angleDelta().y() > 0)
        holder_->MouseWheelUp(ShiftOf(event->modifiers()), {p.x(), p.y()}, handled);
    if (holder_->NeedRepaint) PostRepaint();
    event->setAccepted(handled);
}

// Tab never moves the focus on the chart.
bool TfrmGraph::focusNextPrevChild(bool) { return false; }

// The caller gets an unparented widget to own. Only the missing indicator table is turned into a
// placeholder; other exceptions from the constructor pass through.
TfrmBaseMDI* CreateChartWindow(ICommandHub& commandHub, std::shared_ptr<TChartCommands> commands) {
    try {
        return new TfrmGraph(ProgramHub(), commandHub, std::move(commands));
    } catch (const charts::TTechParamMissing& missing) {
        // Without the indicator table there is no K-line chart: the view says what to do.
        return new TPlaceholderView(QString::fromUtf8(missing.what()));
    }
}

}  // namespace velmora
