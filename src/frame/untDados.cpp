/*
 * Sets up the data module at construction: the workstation name, the slip engine's presets and a
 * wait cursor tied to the connection's busy signal. The global Dados stays null until the program
 * creates the module.
 */
#include "frame/untDados.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSysInfo>
#include <QThread>

namespace zudu {

TDados* Dados = nullptr;

namespace {
constexpr int kTamanhoNomeComputador = 15;
}

TDados::TDados() : NomeComputador(LeNomeComputador()) {
    PreparaBoleto();
    Conexao.SetBusyHandler([](bool ocupado) {
        // The database may be opened on a worker thread at start-up; the cursor is the GUI's.
        QCoreApplication* app = QCoreApplication::instance();
        if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
            return;
        // Qt stacks override cursors, so each busy signal needs its matching idle one, or the wait
        // cursor would remain.
        if (ocupado)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void TDados::PreparaBoleto() {
    slips::TBanco& banco = Boleto1.Banco;
    banco.setTipoCobranca(slips::TTipoCobranca::cobNenhum);
    banco.setTamanhoMaximoNossoNum(10);
    banco.setLayoutVersaoArquivo(0);
    banco.setLayoutVersaoLote(0);
    banco.setCasasDecimaisMoraJuros(2);
    Boleto1.Cedente.TipoInscricao = slips::TPessoaCedente::pJuridica;
    Boleto1.Cedente.IdentDistribuicao = slips::TIdentDistribuicao::tbBancoDistribui;
    Boleto1.NumeroArquivo = 0;
}

QString TDados::LeNomeComputador() {
    return QSysInfo::machineHostName().left(kTamanhoNomeComputador);
}

} // namespace zudu
