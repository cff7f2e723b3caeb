// The communication settings dialog: market servers, proxy and the connection test.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "common/SetwellCenter.h"
#include "quote/shell/settings/DialogPrompts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class TConnectionTest;

// Proxy type combo: item index <-> stored type (0 HTTP, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 none).
int ProxyComboIndexOfType(int storedType);
int ProxyTypeOfComboIndex(int index);

// The properties of one market server: name, address and port. Kept between uses.
class TfrmSetServerInfo : public QDialog {
public:
    explicit TfrmSetServerInfo(QWidget* parent = nullptr, TDialogPrompts prompts = {});
    QLineEdit* EditName() const { return editName_; }
    QLineEdit* EditAddr() const { return editAddr_; }
    QLineEdit* EditPort() const { return editPort_; }
    QPushButton* OkButton() const { return button1_; }
    // The typed values, checked; the dialog closes with OK only when they are complete.
    void Button1Click();

private:
    TDialogPrompts prompts_;
    QLineEdit* editName_;
    QLineEdit* editAddr_;
    QLineEdit* editPort_;
    QPushButton* button1_;
    QPushButton* button2_;
};

// "通讯设置": the server list (edited on a private copy) and the proxy through which both
// channels connect; nothing reaches the configuration before OK. The connection test runs on a
// worker thread: the dialog stays responsive, and the test button stops a running test.
class TProxyConfigFrm : public QDialog {
public:
    // Time limits of the connection test.
    struct TestTimes {
        int connectSeconds = 60;
        int readTimeoutMs = 360000;
    };

    TProxyConfigFrm(QWidget* parent, std::shared_ptr<common::IL2SetwellCenter> config, TDialogPrompts prompts = {});
    ~TProxyConfigFrm() override;

    // The server properties dialog used for modify and add (the tests answer it). Its exec is
    // replaceable: true for OK.
    TfrmSetServerInfo& ServerInfo() { return *serverInfo_; }
    std::function<bool(TfrmSetServerInfo&)> runServerInfo;

    void SetTestTimes(TestTimes times) { testTimes_ = times; }
    bool TestRunning() const;

    QComboBox* ServerCombo() const { return comboServers_; }
    QComboBox* ProxyTypeCombo() const { return comboProxyType_; }
    QLineEdit* ProxyAddress() const { return edtServerAddr_; }
    QSpinBox* ProxyPort() const { return edtServerPort_; }
    QCheckBox* NeedAuthor() const { return chkNeedAuthor_; }
    QLineEdit* UserName() const { return edtUsername_; }
    QLineEdit* Password() const { return edtPassword_; }
    QPushButton* TestButton() const { return btnTest_; }
    const std::vector<std::string>& Servers() const { return servers_; }

    void ModifyClick();
    void AddClick();
    void RemoveClick();
    void TestClick();
    void OkClick();
    // "放弃" and Escape: stops a running test and closes with Cancel.
    void reject() override;

private:
    void LoadSettings();
    void ProxyTypeChanged();
    void NeedAuthorClicked();
    // The index of the server of that name in the private list; -1 when none.
    int IndexOfName(const std::string& name) const;
    void TestFinished(bool connected, bool greeted, const std::string& errorText);

    std::shared_ptr<common::IL2SetwellCenter> config_;
    TDialogPrompts prompts_;
    std::vector<std::string> servers_;  // name=address:port
    std::unique_ptr<TfrmSetServerInfo> serverInfo_;
    TestTimes testTimes_;
    std::unique_ptr<TConnectionTest> test_;
    QComboBox* comboServers_;
    QComboBox* comboProxyType_;
    QLineEdit* edtServerAddr_;
    QSpinBox* edtServerPort_;
    QCheckBox* chkNeedAuthor_;
    QLineEdit* edtUsername_;
    QLineEdit* edtPassword_;
    QPushButton* btnTest_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

}  // namespace velmora
