/*
 * Fills and shows the status window of long operations. Mostra sets both lines, centres the window
 * and forces a paint before it returns, so the caller can go on working without going back to the
 * event loop.
 */
#include "frame/untStatus.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace zudu {

TfrmStatus* frmStatus = nullptr;

namespace {
// `brancos` is the number of blanks that separate the process text from the credit at the end of
// the line.
QString linha(const char* processo, int brancos) {
    return QString::fromUtf8(processo) + QString(brancos, u' ') +
           QStringLiteral("Desenv. por Vyk Software");
}
} // namespace

QString TfrmStatus::LinhaEnvioEmail() { return linha("Executando o envio do e-mail", 39); }
QString TfrmStatus::LinhaPesquisaCep() { return linha("Pesquisando CEP online", 42); }

TfrmStatus::TfrmStatus(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), lbl1(new QLabel(this)),
      lblStatus(new QLabel(this)) {
    setObjectName("frmStatus");
    lbl1->setObjectName("lbl1");
    lblStatus->setObjectName("lblStatus");
    lbl1->setText(LinhaEnvioEmail());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(lblStatus);
}


void TfrmStatus::Mostra(const QString& linhaProcesso, const QString& passo) {
    lbl1->setText(linhaProcesso);
    lblStatus->setText(passo);
    // Without an owner the window stays where it is.
    if (QWidget* dono = parentWidget())
        move(dono->geometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmStatus::Esconde() { hide(); }

} // namespace zudu
