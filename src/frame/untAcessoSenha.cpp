/*
 * Asks for a user and password and leaves the key of the authorising user in vUsuario, without
 * changing who is logged on in Dados. The OK button runs autoriza, which obeys the same waiting
 * time and failure count as the log-on, checks the password and then the administrator rule.
 * Callers judge the outcome by vUsuario, so it is filled only just before accept and emptied on
 * show and on reject.
 */
#include "frame/untAcessoSenha.h"

#include "frame/LogonUsuario.h"
#include "frame/untAcesso.h"
#include "frame/untDados.h"
#include "platform/ui/FormKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace zudu {

TfrmAcessoSenha::TfrmAcessoSenha(QWidget* parent)
    : QDialog(parent), cmbbxNomeUsuario(CriaListaUsuarios(this)),
      edtSenha(CriaEditSenha(this, "edtSenha", kTamanhoEditSenha)),
      btbtnOk(new QPushButton(QStringLiteral("&Ok"), this)),
      btbtnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this)),
      stsbrMensagem(CriaBarraMensagem(this)) {
    setObjectName("frmAcessoSenha");
    setWindowTitle(QStringLiteral("Acesso de Usuário"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    btbtnOk->setObjectName("btbtnOk");
    btbtnCancelar->setObjectName("btbtnCancelar");
    for (QPushButton* botao : {btbtnOk, btbtnCancelar})
        botao->setAutoDefault(false);

    MontaJanelaAcesso(this, cmbbxNomeUsuario, edtSenha, btbtnOk, btbtnCancelar, stsbrMensagem);

    (new ui::FormKeys(this))->setBackButton(btbtnCancelar);
    connect(btbtnOk, &QPushButton::clicked, this, &TfrmAcessoSenha::btbtnOkClick);
    connect(btbtnCancelar, &QPushButton::clicked, this, &TfrmAcessoSenha::btbtnCancelarClick);
}

void TfrmAcessoSenha::showEvent(QShowEvent* event) {
    // A dialog shown a second time must not still hold the previous authorisation.
    vUsuario.clear();
    QDialog::showEvent(event);
}

void TfrmAcessoSenha::btbtnOkClick() {
    ExecutaRelatandoErro(this, [this] { autoriza(); });
}

void TfrmAcessoSenha::autoriza() {
    if (const qint64 espera = TentativasSenha().EsperaRestante(); espera > 0) {
        stsbrMensagem->showMessage(MensagemEsperaTentativas(espera));
        return;
    }
    const std::optional<UsuarioIdentificado> usuario =
        IdentificaUsuario(Dados->Conexao, cmbbxNomeUsuario->currentText(), edtSenha->text());
    if (!usuario) {
        TentativasSenha().RegistraFalha();
        recusa(QStringLiteral("Senha incorreta, digite novamente."));
        return;
    }
    // The password was right, so the count is cleared even if the administrator test below refuses
    // the user.
    TentativasSenha().RegistraSucesso();
    // With TipoAcesso 0 any identified user passes; with 1, a user whose administrador is false is
    // refused and the dialog stays open for another.
    if (TipoAcesso != 0 && !usuario->administrador) {
        recusa(QStringLiteral("Acesso permitido apenas para admistradores."));
        return;
    }
    vUsuario = QString::number(usuario->codigo);
    accept();
}

void TfrmAcessoSenha::recusa(const QString& mensagem) {
    stsbrMensagem->showMessage(mensagem);
    edtSenha->clear();
    // The focus returns to the password, while the chosen user stays selected.
    edtSenha->setFocus();
}

void TfrmAcessoSenha::btbtnCancelarClick() {
    reject();
}

void TfrmAcessoSenha::reject() {
    // Done in reject and not in the button handler, so that every path through reject leaves no
    // authorisation behind.
    vUsuario.clear();
    QDialog::reject();
}

void TfrmAcessoSenha::closeEvent(QCloseEvent* event) {
    // Close requests are ignored; the dialog ends through accept or reject.
    event->ignore();
}

} // namespace zudu
