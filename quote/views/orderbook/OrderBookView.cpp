// The order-book view: the panels over the program's hub, its refresh and its typed command.
#include "quote/views/orderbook/OrderBookView.h"

#include <QVBoxLayout>

#include "quote/hub/HubServices.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {

TfrmOrderBook::TfrmOrderBook(IHubServices& hub, ICommandHub& commandHub, QWidget* parent)
    : TfrmBaseMDI(parent), hub_(hub) {
    setWindowTitle(QStringLiteral("Level-2委托队列"));
    source_ = std::make_unique<THubPanelSource>(hub, [this] { return Handle(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new TOrderBookHost(*source_, this);
    host_->Strip().Tabs().Control = host_;
    // "返回" puts the view away and the view it covered comes forward; the typed command brings it back.
    host_->OnReturn = [this, &commandHub] { commandHub.PutAwayFeatureView(this); };
    layout->addWidget(host_);
    setFocusProxy(nullptr);
}

TfrmOrderBook::~TfrmOrderBook() {
    // The host's panels read the source: the host goes first.
    delete host_;
    host_ = nullptr;
}

void TfrmOrderBook::RefreshData() {
    // The book comes with the quote and the tick list from the newest ticks, which fill the day
    // in backwards; the panel and the strip ask for their own data.
    const std::int64_t code = hub_.Browse().CurrentSecurity();
    hub_.Quotes().RequestQuote(code);
    hub_.Level2().RequestTicks(kNewestTicks, -1, false, code);
    host_->RefreshAll();
    host_->update();
}

void RegisterOrderBookFeature(IFeatureRegistry& registry) {
    ICommandHub& commandHub = registry.CommandHub();
    registry.AddCommand(kOrderBookCommand, [&commandHub](const std::string&) {
        commandHub.ShowFeatureView(kOrderBookViewName,
                                   [&commandHub] { return new TfrmOrderBook(ProgramHub(), commandHub); });
    });
}

}  // namespace velmora
