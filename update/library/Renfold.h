// The updater library's exports: the version check after a login, and the download of one file.
#pragma once

#include <cstdint>

#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"

#define RENFOLD_API __attribute__((visibility("default")))

extern "C" {

// Compares the installed version list with the update server's, lets the user download what is
// newer and hands it to the launcher. Shows its windows above the main window (`mainCaption`, UTF-8)
// while it runs, on the caller's user-interface thread. Results: 4 offline, -2 the server's list
// failed, 1 nothing new, 3 reminder not due, 2 declined or cancelled (also when the launcher could
// not be started), 0 files fetched and the launcher started (the caller must then end the
// program), -3 the list window failed. `reserved` has no effect.
RENFOLD_API int CheckUpdate(platform::WindowHandle appWindow, const char* mainCaption,
                            common::ICommonConfigCenter* config, std::int32_t reserved);

// Downloads `address` into `fileName` (UTF-8; relative names below the program folder) while a
// small window shows `moduleName` and the progress; returns when the download has ended: 1 when
// the file was written, 0 otherwise (offline, empty address or name, failed or cut-short download).
RENFOLD_API int DownLoadOneFile(platform::WindowHandle appWindow, common::ICommonConfigCenter* config,
                                const char* address, const char* fileName, const char* moduleName);
}
