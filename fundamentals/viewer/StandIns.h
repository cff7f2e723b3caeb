// Stand-in pages for the modules whose pages are not built yet.
#pragma once

#include <memory>
#include <optional>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/FrameRegistry.h"

class QLabel;
class QTreeWidget;

namespace corvane {

// The module a family page shows for a kind or channel; nothing when the kind leaves the page's
// module as it is (document kinds outside 1-6, ranking and new-issue kinds outside their range).
std::optional<TModule> ModuleOfKind(TPageFamily family, int kind);

// A module page that is not built yet: the module's caption and a note. Each module counts as a
// class of its own for the page cache.
class TStandInPage : public TChildBaseFrame {
public:
    explicit TStandInPage(TModule module);
    bool SameClassAs(const TChildBaseFrame& other) const override;
    QLabel* Title() const { return title_; }

private:
    QLabel* title_;
};

// A family page that is not built yet: the title label and the list header its kind gives
// (news channels 51 and 52 retitle their columns; document kinds 4 and 5 hide the type column).
class TStandInList : public TChildBaseFrame {
public:
    explicit TStandInList(TPageFamily family);
    std::optional<TPageFamily> Family() const override { return family_; }
    // Each family stands for a page class of its own.
    bool SameClassAs(const TChildBaseFrame& other) const override;
    int Kind() const { return kind_; }
    void SetKind(int kind) override;
    void SetTitle(const QString& title) override;
    QLabel* Title() const { return title_; }
    QTreeWidget* List() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TPageFamily family_;
    int kind_ = 0;
    QLabel* title_;
    QLabel* note_;
    QTreeWidget* list_;
};

std::unique_ptr<TChildBaseFrame> CreateStandInPage(TModule module);
std::unique_ptr<TChildBaseFrame> CreateStandInList(TPageFamily family);

}  // namespace corvane
