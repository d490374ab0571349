#include "frame/untDados.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSysInfo>

namespace zudu {

TDados* Dados = nullptr;

namespace {
constexpr int kTamanhoNomeComputador = 15;
}

TDados::TDados() : NomeComputador(LeNomeComputador()) {
    Conexao.SetBusyHandler([](bool ocupado) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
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
