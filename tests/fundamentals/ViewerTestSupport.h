// Helpers for the fundamentals viewer tests: a root folder with the sample market's code table,
// a host panel, the message loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Hintwisp.h"
#include "platform/GbText.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "outside/TempRoot.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/WindowWidgets.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "tools/sim/SampleMarket.h"
#include "support/EventWait.h"

namespace viewertest {

// An empty list page's panel: its designed height where the list's header fits in it, else just
// high enough for the header (a header is never cut).
inline ::testing::AssertionResult HoldsEmptyList(const corvane::TListPage& page, int designed) {
    const int panel = page.ListPanel()->height();
    const int headerBottom = page.List()->geometry().top() + page.List()->EmptyHeight();
    if (headerBottom > panel) return ::testing::AssertionFailure() << "header to " << headerBottom << " in " << panel;
    if (panel < designed) return ::testing::AssertionFailure() << panel << " below the designed " << designed;
    if (panel > designed && page.List()->height() != page.List()->EmptyHeight())
        return ::testing::AssertionFailure() << panel << " above the designed " << designed << " with room to spare";
    return ::testing::AssertionSuccess();
}

// The tests write their texts in UTF-8; the pages show QStrings and the files hold GBK.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline std::string Gb(std::string_view utf8) { return platform::Utf8ToGb(utf8); }

// The host's panel: a registered window whose widget the viewer places its forms in.
class HostPanel : public QWidget, public platform::MessageReceiver {
public:
    HostPanel() {
        resize(1000, 700);
        platform::AttachWindowWidget(this, Register());
    }
    ~HostPanel() override { Unregister(); }
    platform::LResult HandleMessage(std::uint32_t, platform::WParam, platform::LParam) override { return 0; }
};

// The host's application window: records what the viewer posts to it.
class AppWindow : public platform::MessageReceiver {
public:
    struct Message {
        std::uint32_t msg;
        platform::WParam wParam;
        platform::LParam lParam;
        bool operator==(const Message&) const = default;
    };
    AppWindow() { Register(); }
    ~AppWindow() override { Unregister(); }
    platform::LResult HandleMessage(std::uint32_t msg, platform::WParam w, platform::LParam l) override {
        messages.push_back({msg, w, l});
        return 0;
    }
    std::vector<Message> messages;
};

// A fresh root folder holding the sample market's code table, loaded into a code table, with the
// configuration centre and keyboard wizard of the outside components.
class ViewerTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        config_ = common::CreateSetwellCenterObject();  // the one of this root folder
        ASSERT_TRUE(market_.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
        ASSERT_TRUE(codeTable_->LoadFromFile(root_ / "System" / "CodeTable.dat"));
        wizard_->SetTickerbook(codeTable_);
        platform::InstallQtMessageLoop();
    }

    // The inner code of a sample security.
    std::int64_t Code(const char* code, std::uint8_t market) const {
        const sim::SampleSecurity* s = market_.Find(code, market);
        return s ? s->InnerCode() : 0;
    }
    // The first sample security of a kind.
    std::int64_t FirstOfKind(std::uint8_t kind) const {
        for (const sim::SampleSecurity& s : market_.Securities()) {
            if (s.kind == kind) return s.InnerCode();
        }
        return 0;
    }

    sim::SampleMarket market_{sim::SampleMarketOptions{7, 200, 20261214}};
    std::shared_ptr<common::ITickerbook> codeTable_ = common::CreateTickerbookObject();
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::IHintwisp> wizard_ = common::CreateHintwispObject();
};

// Runs the event loop until `done()` or the limit. The default limit is generous: a page test
// shares a two-core machine with others, and a wait that holds returns at once.
inline bool ProcessUntil(const std::function<bool()>& done, int limitMs = 20000) {
    return testsupport::ProcessEventsUntil(done, limitMs);
}

// Delivers what is posted now (and what that posts in turn) without waiting for more.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// How many pixels of the area have the colour.
inline int CountColor(const QImage& image, QRect area, QColor colour) {
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += QColor(image.pixel(x, y)) == colour;
    return count;
}

}  // namespace viewertest
