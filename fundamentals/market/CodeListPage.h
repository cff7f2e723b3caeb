// The code-list page: a server-made list of codes whose "view:N" links open a security.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>

#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;

namespace corvane {

class TArticleView;

using TCodeListItem = f10::TSingleFileItem<f10::TNewsContentData>;

// What a link of the list asks for. A link with "view:" anywhere (any letter case) names a
// security by its number: `Number` > 0 when the rest is a decimal number above 0, else 0. Any
// other link is no security link.
struct TViewLink {
    bool IsView = false;
    std::int32_t Number = 0;
};
TViewLink ParseViewLink(const QString& url);

// Opens a security's fundamentals (the navigation page first, then the security's form). Set by
// the page to the control centre; tests put their own.
using TShowSecurity = std::function<void(std::int64_t innerCode)>;

class TIndexContentFrame : public TChildBaseFrame {
public:
    TIndexContentFrame();

    std::optional<TPageFamily> Family() const override { return TPageFamily::CodeList; }
    void SetKind(int kind) override;
    void SetTitle(const QString& title) override;
    void SetInnerCode(std::int64_t innerCode) override;

    int Kind() const { return kind_; }
    TArticleView* Content() const { return WebContent_; }
    TCodeListItem* Item() const { return item_; }
    // A clicked link: a known security opens; every link stays inside the page's control.
    void FollowLink(const QUrl& url);
    TShowSecurity ShowSecurity;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowContent();
    void MakeItem();

    int kind_ = 0;
    int itemKind_ = -1;  // the kind the item's files are of
    TCodeListItem* item_ = nullptr;
    QWidget* topBar_;
    QLabel* lblName_;
    TArticleView* WebContent_;
};

}  // namespace corvane
