// The latest-information window shown once after login.
#pragma once

#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <string>

class QLabel;
class QPushButton;

namespace velmora {

class TBrowserHost;

// "最新信息": a page beside a picture, with the home-page link and "关  闭"; any key closes it,
// and SetCloseTime closes it after that many milliseconds.
class TfrmHotinfo : public QDialog {
public:
    // The page: an address with "http" is loaded; another non-empty address is a local file,
    // loaded when it exists; an empty one is System/hotinfo.html under the root folder. A
    // non-empty caption replaces "最新信息".
    TfrmHotinfo(const std::string& address, const QString& caption, const std::filesystem::path& root,
                const std::filesystem::path& imageFolder, const QString& homeName, const QString& homeAddress);
    ~TfrmHotinfo() override;

    void SetCloseTime(int milliseconds);
    TBrowserHost& Browser() const { return *browser_; }
    QTimer& CloseTimer() { return tmrClose_; }
    QLabel* Picture() const { return image1_; }
    QLabel* HomePageLink() const { return lblHomePage_; }
    QPushButton* CloseButton() const { return closeButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBrowserHost* browser_;
    QLabel* image1_;
    QLabel* lblHomePage_;
    QPushButton* closeButton_;
    QTimer tmrClose_;
};

}  // namespace velmora
