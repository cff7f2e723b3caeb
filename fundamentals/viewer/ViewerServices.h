// What the viewer calls outside itself: message boxes, the desktop, the about box.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace corvane {

// Every entry may be replaced (tests record through them); the defaults show Qt windows.
struct TViewerServices {
    // A message box with one OK button, owned by `owner` (may be nullptr).
    std::function<void(QWidget* owner, const QString& text)> inform;
    // A message box with a caption and one OK button; `warning` adds the warning icon.
    std::function<void(QWidget* owner, const QString& caption, const QString& text, bool warning)> message;
    // Opens the help file for a topic; false when nothing could open it. The default hands the
    // file to the desktop's viewer, which opens it at its start (it takes no topic), as the client
    // opens its own help.
    std::function<bool(const std::string& file, int context)> openHelp;
    // Hands a written file (an exported workbook) to the desktop's default program. `notOpened`
    // runs on the user-interface thread when no program opens it: at once, or once the desktop's
    // opener has given up; never after `owner` (when given) has gone.
    std::function<void(QWidget* owner, const std::string& file, std::function<void()> notOpened)> openFile;
    // Opens a folder with the desktop's file manager; `notOpened` as for openFile.
    std::function<void(QWidget* owner, const std::string& folder, std::function<void()> notOpened)> openFolder;
    // Says where a file was written that the desktop did not open, with a button that opens its
    // folder (through openFolder; when that fails too, says the folder's path); does not wait for
    // the user.
    std::function<void(QWidget* owner, const std::string& file)> showWritten;
    // The about box: title "F10 资料" and one line naming the maker.
    std::function<void(QWidget* owner)> showAbout;

    static TViewerServices Defaults();
};

// The services of the process; the defaults until something replaces an entry.
TViewerServices& ViewerServices();

// Hands a written file (an exported workbook) to the desktop; whenever no program opens it, says
// where the file was written.
void OpenWrittenFile(QWidget* owner, const std::string& file);

}  // namespace corvane
