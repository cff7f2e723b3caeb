// The about box.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;

namespace velmora {

// "关于本系统": the application icon and title, the version, a link picture to the exchange's
// information site, the three contact lines and the copyright notice. Escape closes it.
class TfrmAbout : public QDialog {
public:
    // `openPage` opens an address in the browser (the command hub's home-page operation).
    explicit TfrmAbout(QWidget* owner, std::function<void(const std::string& address)> openPage);

    QString VersionText() const;
    QString ContactText() const;
    QWidget* LinkPicture() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const std::string&)> openPage_;
    std::string siteAddress_;
    QLabel* version_;
    QLabel* contacts_;
    QLabel* link_;
};

}  // namespace velmora
