// A small host of the fundamentals viewer library: loads it by absolute path, calls it in the
// host's order for securities of the sample market shown in turn, grabs the panel after each and
// unloads it.
//   corvane-host <library> [--code 600000] [--market 1] [--module N] [--grab file.png] ...
// Each --grab shows the security and module given before it; options not given again keep their
// values.
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/F10Viewer.h"
#include "platform/Paths.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/WindowWidgets.h"
#include "tools/sim/SampleMarket.h"

namespace {

// The host's panel: a registered window marked for the viewer.
class HostPanel : public QWidget, public platform::MessageReceiver {
public:
    // Register() yields what AttachWindowWidget ties to this widget, and main later hands Handle()
    // to the viewer as its parent panel.
    HostPanel() {
        setWindowTitle(QStringLiteral("资讯档案"));
        resize(1000, 700);
        platform::AttachWindowWidget(this, Register());
    }
    ~HostPanel() override { Unregister(); }
    platform::LResult HandleMessage(std::uint32_t, platform::WParam, platform::LParam) override { return 0; }
};

// Gives back 1, so a caller can either end main with it or store it in result and carry on.
int Fail(const char* what) {
    std::fprintf(stderr, "corvane-host: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: corvane-host <library> [--code C] [--market M] [--module N] [--grab file.png] ...");
    struct Step {
        std::string code = "600000";
        int market = 1;
        int module = 0;
        std::string grab;
    };
    std::vector<Step> steps;
    Step step;
    // Options are read in pairs, so a last option without a value is ignored and an unknown one is
    // skipped with its value. For example, "--code 600000 --grab a.png --module 3 --grab b.png"
    // makes two steps: module 0 into a.png, then module 3 into b.png, both for 600000.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--code")) step.code = argv[i + 1];
        else if (!std::strcmp(argv[i], "--market")) step.market = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--module")) step.module = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--grab")) {
            step.grab = argv[i + 1];
            steps.push_back(step);
            step.grab.clear();
        }
    }
    // Without a --grab there is still one step, which shows the last values given and saves no
    // picture.
    if (steps.empty()) steps.push_back(step);
    const std::filesystem::path library = argv[1];
    if (!library.is_absolute()) return Fail("the library is loaded by absolute path");

    QApplication app(argc, argv);
    platform::InstallQtMessageLoop();
    // A root folder of its own with the sample market's code table.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("corvane-host-" + std::to_string(QCoreApplication::applicationPid()));
    // The process id in the folder's name keeps hosts running at the same time apart.
    std::filesystem::create_directories(root / "System");
    platform::SetRootFolder(root);
    const sim::SampleMarket sample;
    if (!sample.WriteCodeTable(root / "System" / "CodeTable.dat")) return Fail("cannot write the code table");
    std::shared_ptr<common::ITickerbook> codeTable = common::CreateTickerbookObject();
    codeTable->LoadFromFile(root / "System" / "CodeTable.dat");
    std::shared_ptr<common::IHintwisp> wizard = common::CreateHintwispObject();
    wizard->SetTickerbook(codeTable);
    std::shared_ptr<common::ISetwellCenter> config = common::CreateSetwellCenterObject();
    // Every step is looked up before the library is loaded, because the show loop below
    // dereferences the result of Find without testing it.
    for (const Step& s : steps) {
        if (!sample.Find(s.code, static_cast<std::uint8_t>(s.market))) {
            std::filesystem::remove_all(root);
            return Fail("no such security in the sample market");
        }
    }
    int result = 0;
    {
        // The panel lives in this inner block, so it outlasts the viewer's teardown and is gone
        // before the QApplication is.
        HostPanel panel;
        panel.show();
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the library's symbols from resolving references in libraries loaded later.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return Fail(dlerror());
        // dlsym returns an untyped pointer, so the compiler cannot check these casts: the types
        // must match what the library exports.
        auto init = reinterpret_cast<common::TF10Initialization>(dlsym(handle, common::kF10InitializationName));
        auto resetProxy = reinterpret_cast<common::TF10Procedure>(dlsym(handle, common::kF10ResetProxyServerName));
        auto show = reinterpret_cast<common::TF10ShowInnerCode>(dlsym(handle, common::kF10ShowInnerCodeName));
        auto fit = reinterpret_cast<common::TF10Procedure>(dlsym(handle, common::kF10ChangeWindowPosName));
        auto goTo = reinterpret_cast<common::TF10GoToModule>(dlsym(handle, common::kF10GoToModuleName));
        auto destroy = reinterpret_cast<common::TF10Procedure>(dlsym(handle, common::kDestroyF10Name));
        if (!init || !resetProxy || !show || !fit || !goTo || !destroy) return Fail("an export is missing");

        init(0, panel.Handle(), wizard, codeTable, config);
        resetProxy();
        for (const Step& s : steps) {
            const std::int64_t innerCode = sample.Find(s.code, static_cast<std::uint8_t>(s.market))->InnerCode();
            show(innerCode);
            fit();
            // Module 0, the default, skips the jump and leaves the page that show() brought up.
            if (s.module > 0) goTo(innerCode, static_cast<std::uint32_t>(s.module));
            // Several passes let events queued by earlier ones, such as layout and repaint
            // requests, run before the grab.
            for (int i = 0; i < 10; ++i) QApplication::processEvents();
            if (!s.grab.empty() && !panel.grab().save(QString::fromStdString(s.grab))) {
                // A picture that cannot be written sets the exit code to 1, but the remaining
                // steps and the teardown still run.
                result = Fail("cannot write the picture");
            }
        }
        // Must come before dlclose, as the function pointers are invalid once the library is
        // unmapped.
        destroy();
        if (dlclose(handle) != 0) result = Fail(dlerror());
    }
    std::filesystem::remove_all(root);
    return result;
}
