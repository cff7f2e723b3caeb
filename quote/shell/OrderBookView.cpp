// The order-book view: the panels over the program's hub, its refresh and its typed command.
#include "quote/shell/OrderBookView.h"

#include <QVBoxLayout>

#include "quote/hub/DataCenter.h"
#include "quote/shell/ControlCenter.h"

namespace velmora {

THubPanelSource::TLevel2Requests OrderBookRequests(TDataCenter& hub) {
    (void)hub;
    // The hub does not send the full-queue (10106), cancellation (10016) and best-queue (10019)
    // requests yet; until it does the view shows what the tables hold.
    return {};
}

TfrmOrderBook::TfrmOrderBook(TDataCenter& hub, QWidget* parent) : TfrmBaseMDI(parent) {
    setWindowTitle(QStringLiteral("Level-2委托队列"));
    source_ = std::make_unique<THubPanelSource>(hub, [this] { return Handle(); });
    source_->SetLevel2Requests(OrderBookRequests(hub));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new TOrderBookHost(*source_, this);
    host_->Strip().Tabs().Control = host_;
    layout->addWidget(host_);
    setFocusProxy(nullptr);
}

TfrmOrderBook::~TfrmOrderBook() {
    // The host's panels read the source: the host goes first.
    delete host_;
    host_ = nullptr;
}

void TfrmOrderBook::RefreshData() {
    host_->RefreshAll();
    host_->update();
}

void RegisterOrderBookFeature(TControlCenter& center) {
    center.AddCommand(kOrderBookCommand, [&center](const std::string&) {
        center.ShowFeatureView(kOrderBookViewName, [] { return new TfrmOrderBook(*GetDataCenter()); });
    });
}

}  // namespace velmora
