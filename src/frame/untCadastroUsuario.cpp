/*
 * Edits one row of USUARIO through the register base class, which owns the row, the mode and the
 * save button. Opening goes through setStatus; CarregarCampos then copies the columns into the
 * edits and AtribuirCampos copies them back on a save. GravarCampos checks the password length
 * before handing over to the base. The password travels one way: only a hash of what was typed
 * reaches the row.
 */
#include "frame/untCadastroUsuario.h"

#include "frame/LogonUsuario.h"
#include "frame/SenhaUsuario.h"
#include "frame/untAcesso.h"
#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "platform/ui/DateEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace zudu {

namespace {

QString sn(const QCheckBox* caixa) {
    return caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TfrmCadastroUsuario::TfrmCadastroUsuario(QWidget* dono)
    : TfrmCadastro(QStringLiteral("Cadastro de Funcionários"), "USUARIO", "ID_USUARIO",
                   Dados->SQLPrincipal, dono),
      mskedtCodigo(Cria<QLineEdit>("mskedtCodigo")), edtNome(Cria<QLineEdit>("edtNome")),
      edtFuncao(Cria<QLineEdit>("edtFuncao")),
      dtedtDataCadastro(Cria<ui::DateEdit>("dtedtDataCadastro")),
      edtSenha(CriaEditSenha(pnlCampos, "edtSenha", kTamanhoMaximoSenha)),
      chckbxAdministrador(Cria<QCheckBox>("chckbxAdministrador", QStringLiteral("Administrador"))),
      chckbxAtivo(Cria<QCheckBox>("chckbxAtivo", QStringLiteral("Ativo"))),
      btbtnIncluir(btbtnGravar) {
    setObjectName("frmCadastroUsuario");
    btbtnIncluir->setObjectName("btbtnIncluir");
    // Both are filled by code, so they refuse typing and are skipped by the Tab key.
    for (QLineEdit* somenteLeitura : {mskedtCodigo, static_cast<QLineEdit*>(dtedtDataCadastro)}) {
        somenteLeitura->setReadOnly(true);
        somenteLeitura->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* texto : {edtNome, edtFuncao}) {
        texto->setMaxLength(20);
        MaiusculasAoDigitar(texto);
    }
    chckbxAtivo->setChecked(true);

    auto* campos = new QFormLayout(pnlCampos);
    campos->addRow(QStringLiteral("Código"), mskedtCodigo);
    campos->addRow(QStringLiteral("Nome"), edtNome);
    campos->addRow(QStringLiteral("Função"), edtFuncao);
    campos->addRow(QStringLiteral("Data Cadastro"), dtedtDataCadastro);
    campos->addRow(QStringLiteral("Senha"), edtSenha);
    campos->addRow(QString(),
                   new QLabel(QStringLiteral("Min.: 3 / Máx.: 5 caracteres"), pnlCampos));
    campos->addRow(QString(), chckbxAdministrador);
    campos->addRow(QString(), chckbxAtivo);
}

bool TfrmCadastroUsuario::setStatus(const QString& pOperacao, const QString& pCodigo) {
    if (!TfrmCadastro::setStatus(pOperacao, pCodigo))
        return false;
    // Set after the base call has succeeded, so a refused opening leaves the caption alone.
    btbtnIncluir->setText(Operacao());
    return true;
}

void TfrmCadastroUsuario::ValoresPadrao() {
    dtedtDataCadastro->setDate(QDate::currentDate());
}

void TfrmCadastroUsuario::CarregarCampos() {
    mskedtCodigo->setText(Campo("ID_USUARIO").AsString());
    edtNome->setText(Campo("NOME").AsString());
    dtedtDataCadastro->setDate(Campo("DATA_CADASTRO").AsDate());
    edtFuncao->setText(Campo("FUNCAO").AsString());
    edtSenha->clear();
    // Only an exact "S" ticks the box; a null or any other value shows as unticked.
    chckbxAdministrador->setChecked(Campo("ADMINISTRADOR").AsString() == "S");
    chckbxAtivo->setChecked(Campo("ATIVO").AsString() == "S");
}

QList<QWidget*> TfrmCadastroUsuario::CamposObrigatorios() const {
    // The mode decides whether a password is demanded: on kAlterar an empty edit is accepted, in
    // other modes it is not.
    if (Operacao() == kAlterar)
        return {edtNome};
    return {edtNome, edtSenha};
}

bool TfrmCadastroUsuario::GravarCampos() {
    const qsizetype tamanho = edtSenha->text().size();
    // An empty edit passes here because CamposObrigatorios decides whether it may be empty. Two
    // characters stop the save and return the focus to the edit, with the row untouched.
    if (tamanho > 0 && tamanho < kTamanhoMinimoSenha) {
        ExibeMensagem(QStringLiteral("A senha deve ter de 3 a 5 caracteres."), TipoMensagem::Aviso,
                      QMessageBox::Ok, this);
        edtSenha->setFocus();
        return false;
    }
    return TfrmCadastro::GravarCampos();
}

void TfrmCadastroUsuario::AtribuirCampos() {
    Campo("DATA_CADASTRO").SetValue(dtedtDataCadastro->date());
    Campo("NOME").SetValue(edtNome->text());
    Campo("FUNCAO").SetValue(edtFuncao->text());
    // Assigning an empty text would replace the stored hash, so the column is left out unless
    // something was typed.
    if (!edtSenha->text().isEmpty())
        Campo("SENHA").SetValue(GeraHashSenha(edtSenha->text()));
    Campo("ADMINISTRADOR").SetValue(sn(chckbxAdministrador));
    Campo("ATIVO").SetValue(sn(chckbxAtivo));
}

void TfrmCadastroUsuario::RegistroExcluido() {
    TfrmCadastro::RegistroExcluido();
    excluido_ = true;
}

void TfrmCadastroUsuario::showEvent(QShowEvent* event) {
    TfrmCadastro::showEvent(event);
    // The zero timer runs the click from the event loop, after this show event has returned, not
    // in the middle of it.
    if (excluido_)
        QTimer::singleShot(0, this, &TfrmCadastroUsuario::btbtnVoltarClick);
}

} // namespace zudu
