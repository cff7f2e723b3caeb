// The page view of the Level-2 statistics pages window, and the factory the program sets for it.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace velmora {

// Shows a local page file, runs its script and asks before every navigation.
class IStatPageBrowser {
public:
    virtual ~IStatPageBrowser() = default;
    virtual QWidget* Widget() = 0;
    virtual void ShowFile(const QString& path) = 0;
    virtual void ShowBlank() = 0;  // about:blank
    // The address shown last ("about:blank", a file address).
    virtual QString Address() const = 0;
    // Runs a script in the page; `done` gets its result (an empty value where scripts do not run).
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;

    // Asked before every navigation with its address; true cancels it.
    std::function<bool(const QString& address)> OnBeforeNavigate;
};

using TStatPageBrowserFactory = std::function<std::unique_ptr<IStatPageBrowser>(QWidget* parent)>;

// A page view without a web engine: the page's HTML in a text browser (links work, scripts do
// not). Tests and a program without a web engine use it.
std::unique_ptr<IStatPageBrowser> MakeTextPageBrowser(QWidget* parent);

}  // namespace velmora
