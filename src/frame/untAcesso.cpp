/*
 * Builds the controls shared by the log-on and authorisation dialogs and runs the log-on itself.
 * Entra catches errors around entra, which checks the waiting time, identifies the user or asks
 * for a first password, and then either records a failure or registers the user in Dados. The
 * derived window supplies MostraMensagem and AposLogon, so the same sequence serves windows with
 * different message areas and endings. Dados and its connection must be ready before a window is
 * built, because the constructors already query the users.
 */
#include "frame/untAcesso.h"

#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untNovaSenha.h"
#include "platform/ui/FormKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValidator>

namespace zudu {

namespace {

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit takes over the text as changed here, which is how the letters become capitals.
    // Acceptable is returned for every text, so no key is refused.
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};

} // namespace

QComboBox* CriaListaUsuarios(QWidget* dono) {
    auto* lista = new QComboBox(dono);
    lista->setObjectName("cmbbxNomeUsuario");
    lista->addItems(NomesUsuariosAtivos(Dados->Conexao));
    // With nothing chosen currentText is empty, and IdentificaUsuario refuses an empty name.
    lista->setCurrentIndex(-1);
    return lista;
}

QLineEdit* CriaEditSenha(QWidget* dono, const QString& nome, int maximo) {
    auto* edit = new QLineEdit(dono);
    edit->setObjectName(nome);
    edit->setMaxLength(maximo);
    edit->setEchoMode(QLineEdit::Password);
    MaiusculasAoDigitar(edit);
    return edit;
}

void MaiusculasAoDigitar(QLineEdit* edit) {
    // setValidator does not take ownership; the edit is passed as parent so that the validator is
    // deleted with it.
    edit->setValidator(new Maiusculas(edit));
}

QStatusBar* CriaBarraMensagem(QWidget* dono) {
    auto* barra = new QStatusBar(dono);
    barra->setObjectName("stsbrMensagem");
    barra->setSizeGripEnabled(false);
    barra->showMessage(QStringLiteral("Mensagem..."));
    return barra;
}

void MontaJanelaAcesso(QDialog* janela, QComboBox* usuario, QLineEdit* senha, QPushButton* confirma,
                       QPushButton* cancela, QStatusBar* mensagem) {
    auto* campos = new QFormLayout;
    auto* rotuloNome = new QLabel(QStringLiteral("&Nome do usuário"), janela);
    // The buddy makes the underlined letter of the label move the focus to the field: Alt+N to the
    // list, Alt+S to the password.
    rotuloNome->setBuddy(usuario);
    auto* rotuloSenha = new QLabel(QStringLiteral("Informe a &Senha"), janela);
    rotuloSenha->setBuddy(senha);
    campos->addRow(rotuloNome, usuario);
    campos->addRow(rotuloSenha, senha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirma);
    botoes->addWidget(cancela);
    auto* layout = new QVBoxLayout(janela);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(mensagem);
}

// Members are initialised in the order of their declaration, so the list must stay declared before
// semUsuarios_, which counts its items.
TfrmLogon::TfrmLogon(QWidget* parent)
    : QDialog(parent), cmbbxNomeUsuario(CriaListaUsuarios(this)),
      edtSenha(CriaEditSenha(this, "edtSenha", kTamanhoEditSenha)), teclas_(new ui::FormKeys(this)),
      semSenha_(UsuariosSemSenha(Dados->Conexao)), semUsuarios_(cmbbxNomeUsuario->count() == 0) {
    // CustomizeWindowHint takes over the choice of title bar buttons, so that the close button can
    // be left out.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
}

QString TfrmLogon::OrientacaoPrimeiroAcesso() const {
    // Tested first: without active users semSenha_ is empty too, and the second test would return
    // no guidance.
    if (semUsuarios_)
        return QStringLiteral("Nenhum usuário ativo no banco de dados: não é possível entrar. "
                              "Entre em contato com a VykSoftware.");
    if (semSenha_.isEmpty())
        return {};
    return QStringLiteral("Primeiro acesso: escolha %1, deixe a senha em branco e confirme.")
        .arg(semSenha_.first());
}

void ExecutaRelatandoErro(QWidget* dono, const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        // Messages in this program are built with toStdString, which gives UTF-8, so fromUtf8
        // restores the accents.
        ExibeMensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro, QMessageBox::Ok, dono);
    }
}

void TfrmLogon::Entra() {
    ExecutaRelatandoErro(this, [this] { entra(); });
}

void TfrmLogon::entra() {
    // Checked before the database is read or a dialog opens; a try refused here does not count as
    // another failure.
    if (const qint64 espera = TentativasSenha().EsperaRestante(); espera > 0) {
        MostraMensagem(MensagemEsperaTentativas(espera));
        return;
    }
    const QString nome = cmbbxNomeUsuario->currentText();
    const QString senha = edtSenha->text();
    std::optional<UsuarioIdentificado> usuario;
    // The list dates from the opening of the window, but DefinePrimeiraSenha tests the row again.
    // An empty password for any other user goes to IdentificaUsuario, which refuses it as too
    // short.
    if (senha.isEmpty() && semSenha_.contains(nome))
        usuario = pedePrimeiraSenha(nome);
    else
        usuario = IdentificaUsuario(Dados->Conexao, nome, senha);
    if (!usuario) {
        falhou();
        return;
    }
    // An exception from the lines above skips both this and falhou, so a database error changes no
    // count.
    TentativasSenha().RegistraSucesso();
    RegistraLogon(*Dados, *usuario);
    // Set before AposLogon, which may close the window, because closeEvent ignores requests while
    // this is false.
    logado_ = true;
    AposLogon(*usuario);
}

std::optional<UsuarioIdentificado> TfrmLogon::pedePrimeiraSenha(const QString& nome) {
    TfrmNovaSenha dialogo(nome, this);
    // Cancelling gives nullopt, as does a password another workstation set first; entra treats
    // both as a failed try.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return DefinePrimeiraSenha(Dados->Conexao, nome, dialogo.Senha());
}

void TfrmLogon::falhou() {
    TentativasSenha().RegistraFalha();
    MostraMensagem(QStringLiteral("Senha ou nome de usuário incorreto"));
    edtSenha->clear();
    cmbbxNomeUsuario->setFocus();
}

void TfrmLogon::closeEvent(QCloseEvent* event) {
    // Only close requests are held back; reject, used by the cancel button, still ends the dialog.
    if (logado_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

TfrmAcesso::TfrmAcesso(QWidget* parent)
    : TfrmLogon(parent), btbtnOK(new QPushButton(QStringLiteral("OK"), this)),
      btbtnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      stsbrMensagem(CriaBarraMensagem(this)) {
    setObjectName("frmAcesso");
    setWindowTitle(QStringLiteral("Informações de Acesso "));
    btbtnOK->setObjectName("btbtnOK");
    btbtnCancelar->setObjectName("btbtnCancelar");
    for (QPushButton* botao : {btbtnOK, btbtnCancelar})
        botao->setAutoDefault(false);

    MontaJanelaAcesso(this, cmbbxNomeUsuario, edtSenha, btbtnOK, btbtnCancelar, stsbrMensagem);

    // Called here and not in the base constructor, where MostraMensagem is still pure virtual and
    // the status bar does not exist yet.
    if (const QString orientacao = OrientacaoPrimeiroAcesso(); !orientacao.isEmpty())
        MostraMensagem(orientacao);
    teclas_->setBackButton(btbtnCancelar);
    connect(btbtnOK, &QPushButton::clicked, this, &TfrmAcesso::btbtnOKClick);
    connect(btbtnCancelar, &QPushButton::clicked, this, &TfrmAcesso::btbtnCancelarClick);
}

void TfrmAcesso::btbtnOKClick() {
    Entra();
}

void TfrmAcesso::btbtnCancelarClick() {
    reject();
}

void TfrmAcesso::MostraMensagem(const QString& texto) {
    stsbrMensagem->showMessage(texto);
}

void TfrmAcesso::AposLogon(const UsuarioIdentificado& usuario) {
    // Dados already holds the new user at this point, since entra calls RegistraLogon first.
    Dados->LogAcoes_Add("USUARIO", "0", "Entrou no sistmea  -> " + usuario.nome,
                        QString::number(usuario.codigo), "I");
    accept();
}

} // namespace zudu
