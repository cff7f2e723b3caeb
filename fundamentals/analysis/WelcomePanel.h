// The picture at the left of the analysis dialogs.
#pragma once

#include <QString>
#include <QWidget>

namespace corvane {

// A blue gradient with the dialog's title and a small sheet of cells.
class TWelcomePanel : public QWidget {
public:
    TWelcomePanel(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

}  // namespace corvane
