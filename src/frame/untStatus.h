#pragma once

#include <QDialog>

class QLabel;

namespace zudu {

// The borderless window that tells what a long operation (e-mail, postal-code lookup) is doing.
class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    // Top line: the running process; bottom line: the current step. Shows the window centred on
    // its owner and paints it at once, since the work runs on this same thread.
    void Mostra(const QString& linhaProcesso, const QString& passo);
    void Esconde();

    static QString LinhaEnvioEmail();
    static QString LinhaPesquisaCep();

private:
    QLabel* lbl1;
    QLabel* lblStatus;
};

extern TfrmStatus* frmStatus;

} // namespace zudu
