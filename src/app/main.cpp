#include "frame/untDados.h"
#include "frame/untPrincipal.h"
#include "frame/untStatus.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WheelAsArrows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace zudu;

namespace {

// ZUDU_SEM_DIALOGOS=1 runs without anyone at the screen (smoke runs, measurements): each
// message goes to the standard error and takes its default answer.
void respondeSemDialogos() {
    ui::setMessageAnswerer([](const ui::MessageRequest& pedido) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(pedido.title), qPrintable(pedido.text));
        if (pedido.defaultButton != QMessageBox::NoButton)
            return pedido.defaultButton;
        return pedido.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    });
}

// ZUDU_SAIR_AO_MOSTRAR=1 ends the program as soon as the main window is on screen and prints
// the milliseconds since the process started (start-up benchmark).
void saiAoMostrar(TfrmPrincipal& principal, const QElapsedTimer& inicio) {
    QTimer::singleShot(0, &principal, [&inicio] {
        std::printf("janela principal em %lld ms\n", static_cast<long long>(inicio.elapsed()));
        std::fflush(stdout);
        QApplication::exit(0);
    });
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer inicio;
    inicio.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zududurovir"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zududurovir Uvezazideve"));
    app.installEventFilter(new ui::WheelAsArrows(&app));
    if (qEnvironmentVariableIntValue("ZUDU_SEM_DIALOGOS"))
        respondeSemDialogos();

    TDados dados;
    Dados = &dados;
    TfrmPrincipal::IniciaAberturaBanco();
    TfrmPrincipal principal;
    frmPrincipal = &principal;
    if (!principal.FormCreate())
        return 1;
    TfrmStatus status(&principal);
    frmStatus = &status;
    if (qEnvironmentVariableIntValue("ZUDU_SAIR_AO_MOSTRAR"))
        principal.Logon = [&inicio](TfrmPrincipal* janela) { saiAoMostrar(*janela, inicio); };
    principal.show();
    return app.exec();
}
