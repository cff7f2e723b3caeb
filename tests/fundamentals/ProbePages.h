// Pages for the tests of the viewer alone: one per module and per family, with no data of their
// own, that show what the container told them (module, kind, title) and size as real pages do.
#pragma once

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/FrameRegistry.h"

class QLabel;

namespace corvane {

// A module's page: its caption in the title label. Each module counts as a class of its own for
// the page cache.
class TProbePage : public TChildBaseFrame {
public:
    explicit TProbePage(TModule module);
    bool SameClassAs(const TChildBaseFrame& other) const override;
    QLabel* Title() const { return title_; }

private:
    QLabel* title_;
};

// A family's page: the kind the container gives it sets its module number as the family's page
// does; the title label is named as the family's page names it.
class TProbeList : public TChildBaseFrame {
public:
    explicit TProbeList(TPageFamily family);
    std::optional<TPageFamily> Family() const override { return family_; }
    // Each family stands for a page class of its own.
    bool SameClassAs(const TChildBaseFrame& other) const override;
    int Kind() const { return kind_; }
    void SetKind(int kind) override;
    void SetTitle(const QString& title) override;
    QLabel* Title() const { return title_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TPageFamily family_;
    int kind_ = 0;
    QLabel* title_;
};

// Registers a probe page for every module number and every family.
void RegisterProbePages(TFrameRegistry& registry);

}  // namespace corvane
