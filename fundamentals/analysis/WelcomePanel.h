// The picture at the left of the statement dialogs: a blue band with the dialog's title over a
// small sheet.
#pragma once

#include <QString>
#include <QWidget>

namespace corvane {

class TWelcomePanel : public QWidget {
public:
    TWelcomePanel(QString title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
};

}  // namespace corvane
