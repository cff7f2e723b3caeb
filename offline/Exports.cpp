// The two exports of the offline downloader library, which the client binds by name at run time.
#include <QApplication>

#include "common/OfflineForm.h"
#include "offline/OfflineMainForm.h"

namespace {

// The one download window; empty until the first CreateOfflineForm and after FreeOfflineForm.
stashel::TfrmOfflineMain* OfflineForm = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) void CreateOfflineForm(std::uint64_t /*appHandle*/,
                                                                        common::ISetwellCenter* config,
                                                                        common::ITickerbook* codeTable) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // a window needs the host's application
    // A later call shows the same window, with the interfaces and lists of the first call.
    if (!OfflineForm) {
        OfflineForm = new stashel::TfrmOfflineMain(config, codeTable);
        OfflineForm->setWindowModality(Qt::ApplicationModal);
        OfflineForm->FillSecurityLists();
    }
    OfflineForm->exec();
}

// Stops and waits for a running download before the window goes: the host unloads the library next.
extern "C" __attribute__((visibility("default"))) void FreeOfflineForm() {
    delete OfflineForm;
    OfflineForm = nullptr;
}

static_assert(std::is_same_v<decltype(&CreateOfflineForm), common::TCreateOfflineForm>);
static_assert(std::is_same_v<decltype(&FreeOfflineForm), common::TFreeOfflineForm>);
