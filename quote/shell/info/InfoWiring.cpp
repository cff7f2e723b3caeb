// The information windows wired into the main window and the command hub.
#include "quote/shell/info/InfoWiring.h"

#include <QMenu>
#include <QPointer>

#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/info/HotInfoWindow.h"
#include "quote/shell/info/MessageList.h"
#include "quote/shell/info/MessageNotifier.h"
#include "quote/shell/info/NewsInfoWindow.h"
#include "quote/shell/info/NewsMineSetup.h"

namespace velmora {
namespace {

// Ties the information windows to the main window and the hub. ConnectInfoWindows creates the
// message list and the setup dialog at once, then installs callbacks on the window and on the
// control center's services; pop-ups, the news window and the latest-information window are
// created only when those callbacks run. THubNewsMines supplies the news window with index or
// stock records from the hub, their titles converted to UTF-8.
class THubNewsMines final : public INewsMineSource {
public:
    explicit THubNewsMines(IHubServices& hub) : hub_(hub) {}
    bool IsIndex(std::int64_t code) const override { return hub_.Tables().IsIndex(code); }
    TNewsMineDateIndexItem DateIndex(std::int64_t code) const override {
        TNewsMineDateIndexItem index;
        if (hub_.Tables().IsIndex(code)) {
            TIndexData record;
            hub_.Quotes().GetIndexData(0, record, code);
            index = record.newsMineIndex;
        } else {
            TStockData record;
            hub_.Quotes().GetStockData(0, record, code);
            index = record.newsMineIndex;
        }
        // The titles come as the server wrote them (GB2312).
        std::vector<TNewsMineDateIndexListItem> entries(index.entries.begin(), index.entries.end());
        // Works on a copied vector, which then replaces the list in the returned index only.
        for (auto& entry : entries) entry.title = platform::GbToUtf8(entry.title);
        index.entries = SharedList<TNewsMineDateIndexListItem>(std::move(entries));
        return index;
    }

private:
    // Only a reference: the hub must outlive this source, which the showNewsInfo callback keeps
    // alive through a shared pointer.
    IHubServices& hub_;
};

}  // namespace

std::shared_ptr<INewsMineSource> HubNewsMineSource(IHubServices& hub) { return std::make_shared<THubNewsMines>(hub); }

TFrmJSXX* ConnectInfoWindows(TfrmMain& window, IHubServices& hub, std::shared_ptr<IInstantMessageSource> messages) {
    TfrmMain* main = &window;
    auto* list = new TFrmJSXX(messages, main);
    window.showMessageList = [list] { list->OpenFromStatusLine(); };
    window.showNewMessage = [main, messages, list](std::int32_t id) {
        if (!messages) return;
        // The announced message; the newest when it is no longer in today's list.
        std::optional<TInstantMessage> newest;
        // With ids 5 and 7 in today's list, id 7 shows that message, while id 9 falls back to the
        // newest one; with no message at all, nothing pops up.
        for (const TInstantMessage& m : messages->TodayMessages())
            if (m.id == id) newest = m;
        if (!newest) newest = messages->NewestMessage();
        if (!newest) return;
        auto* notifier = new TPopupMsg(main, main->StatusArea());  // frees itself once its window was closed
        // The notifier may still be open when the list is deleted; the QPointer then reads null
        // and the click does nothing.
        notifier->Window().onOpen = [list = QPointer<TFrmJSXX>(list)](const TInstantMessage& message) {
            if (list) list->OpenMessage(message.id);
        };
        notifier->ShowMessage(*newest);
    };

    auto* setup = new TfrmNewsMineSetup(main);
    if (QMenu* menu = window.Menu(QStringLiteral("信息地雷"))) {
        for (QAction* entry : menu->actions()) {
            // The entry is found by its visible text, so renaming it in the menu without changing
            // it here leaves the setup dialog unreachable from there.
            if (entry->text() == QStringLiteral("信息地雷设置"))
                QObject::connect(entry, &QAction::triggered, main, [setup] { setup->exec(); });
        }
    }

    // One QPointer shared by all copies of the callback, so they reuse the same window. It turns
    // null when that window is deleted, and the next call creates a new one.
    auto newsInfo = std::make_shared<QPointer<TFrmNewsInfo>>();
    std::shared_ptr<INewsMineSource> mines = HubNewsMineSource(hub);
    QPointer<TfrmMain> owner(main);
    GetControlCenter()->Services().showNewsInfo = [owner, newsInfo, mines](std::int64_t code, int entry,
                                                                           std::int32_t firstDate, std::int32_t lastDate) {
        // The callback is stored in the control center rather than in the main window, so it can
        // be called after that window is gone.
        if (!owner) return;
        if (!*newsInfo) *newsInfo = new TFrmNewsInfo(mines, owner.data());
        (*newsInfo)->Open(code, entry, firstDate, lastDate);
    };
    GetControlCenter()->Services().showHotInfo = [](const std::string& address) {
        auto config = common::CreateSetwellCenterObject();
        const QString home = QString::fromStdString(config->GetProgramSetting(common::ProgramSetting::HomePageURL));
        // The home address serves as both the link's text and its target, and the empty caption
        // keeps the default title.
        TfrmHotinfo hotInfo(address, {}, platform::RootFolder(), config->GetImageFolder(), home, home);
        // One minute, set before exec() because that call blocks until the window closes.
        hotInfo.SetCloseTime(60000);
        hotInfo.exec();
    };
    return list;
}

}  // namespace velmora
