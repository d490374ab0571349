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
    Conexao.SetBusyHandler([](bool ocupado) {
        // The database may be opened on a worker thread at start-up; the cursor is the GUI's.
        QCoreApplication* app = QCoreApplication::instance();
        if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
            return;
        if (ocupado)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

QString TDados::LeNomeComputador() {
    return QSysInfo::machineHostName().left(kTamanhoNomeComputador);
}

} // namespace zudu
