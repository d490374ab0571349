/*
 * Builds the dialog for a first password and checks what is typed before it closes. OK accepts the
 * dialog only when the password is long enough and both edits agree; otherwise a warning is shown
 * and the user starts again. Nothing is stored here: the caller reads Senha() once the dialog has
 * been accepted.
 */
#include "frame/untNovaSenha.h"

#include "frame/LogonUsuario.h"
#include "frame/untAcesso.h"
#include "frame/untBiblioteca.h"
#include "platform/ui/FormKeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zudu {

TfrmNovaSenha::TfrmNovaSenha(const QString& nomeUsuario, QWidget* parent)
    : QDialog(parent), edtNovaSenha(CriaEditSenha(this, "edtNovaSenha", kTamanhoMaximoSenha)),
      edtConfirmaSenha(CriaEditSenha(this, "edtConfirmaSenha", kTamanhoMaximoSenha)),
      btbtnOK(new QPushButton(QStringLiteral("OK"), this)),
      btbtnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName("frmNovaSenha");
    setWindowTitle(QStringLiteral("Primeiro Acesso"));
    btbtnOK->setObjectName("btbtnOK");
    btbtnCancelar->setObjectName("btbtnCancelar");
    // A QDialog makes its push buttons auto-default, so without this Enter in an edit could press
    // one of them.
    for (QPushButton* botao : {btbtnOK, btbtnCancelar})
        botao->setAutoDefault(false);

    auto* explicacao = new QLabel(
        QStringLiteral("O usuário %1 ainda não tem senha. Cadastre agora a senha com que ele "
                       "vai entrar no sistema.")
            .arg(nomeUsuario),
        this);
    explicacao->setWordWrap(true);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nova senha"), edtNovaSenha);
    campos->addRow(QStringLiteral("Repita a senha"), edtConfirmaSenha);
    // The limits are written out here and in the message of btbtnOKClick, so both texts must
    // follow the constants when these change.
    campos->addRow(QString(), new QLabel(QStringLiteral("Min.: 3 / Máx.: 5 caracteres"), this));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btbtnOK);
    botoes->addWidget(btbtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explicacao);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    (new ui::FormKeys(this))->setBackButton(btbtnCancelar);
    connect(btbtnOK, &QPushButton::clicked, this, &TfrmNovaSenha::btbtnOKClick);
    connect(btbtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Checked only when the dialog was accepted; after Cancel it is whatever was left in the edit.
QString TfrmNovaSenha::Senha() const {
    return edtNovaSenha->text();
}

void TfrmNovaSenha::btbtnOKClick() {
    QString problema;
    // Only the minimum is tested here, since the maximum was given to the edits when they were
    // created. Length comes before equality, so one problem is reported at a time.
    if (edtNovaSenha->text().size() < kTamanhoMinimoSenha)
        problema = QStringLiteral("A senha deve ter de 3 a 5 caracteres.");
    else if (edtNovaSenha->text() != edtConfirmaSenha->text())
        problema = QStringLiteral("As duas senhas digitadas não são iguais. Digite novamente.");
    if (problema.isEmpty()) {
        accept();
        return;
    }
    ExibeMensagem(problema, TipoMensagem::Aviso, QMessageBox::Ok, this);
    // Both edits are emptied, since the typed text is hidden and the user could not tell which of
    // the two was wrong.
    edtNovaSenha->clear();
    edtConfirmaSenha->clear();
    edtNovaSenha->setFocus();
}

} // namespace zudu
