// The start page of a container: picture buttons that run the container's actions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ContainerPlan.h"

class QToolButton;

namespace corvane {

// A start page without data item. Each button shows a picture of its page's caption (its own
// caption is one blank) and runs its action when clicked.
class TNavigateFrame : public TChildBaseFrame {
public:
    // `captionOf` names the page of an action; `run` runs an action by name.
    TNavigateFrame(const TStartPagePlan& plan, const std::function<std::string(const std::string&)>& captionOf,
                   std::function<void(const std::string& action)> run);

    QToolButton* Button(const std::string& name) const;
    const std::vector<QToolButton*>& Buttons() const { return buttons_; }

private:
    std::vector<QToolButton*> buttons_;
};

}  // namespace corvane
