/*
 * Builds the start-up dialog from the log-on controls it inherits from TfrmLogon plus a logo, a
 * progress bar and a message line. A click on btbtnEntrar runs the inherited Entra; AposLogon then
 * runs the loading steps and closes the dialog as accepted, while btbtnCancelar closes it as
 * rejected. Loading runs on the GUI thread, so avancaPasso has to let the window repaint between
 * steps.
 */
#include "frame/untSplash.h"

#include "frame/untBiblioteca.h"
#include "frame/untPrincipal.h"
#include "platform/ui/FormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace zudu {

TfrmSplash::TfrmSplash(TfrmPrincipal* principal, QWidget* parent)
    : TfrmLogon(parent), mgLogoEmpresa(new QLabel(this)),
      btbtnEntrar(new QPushButton(QStringLiteral("Entrar"), this)),
      btbtnCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      prgrssbrSplash(new QProgressBar(this)), edtMensagem(new QLineEdit(this)),
      principal_(principal) {
    setObjectName("frmSplash");
    setWindowTitle(QStringLiteral("Zududurovir Uvezazideve"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Borderless, so a thin frame of its own sets it off from the main window behind it.
    setStyleSheet(QStringLiteral("#frmSplash { border: 1px solid palette(dark); }"));
    mgLogoEmpresa->setObjectName("mgLogoEmpresa");
    mgLogoEmpresa->setAlignment(Qt::AlignCenter);
    // Stretches a loaded picture to the size of the label, whatever its own proportions are.
    mgLogoEmpresa->setScaledContents(true);
    mgLogoEmpresa->setMinimumSize(560, 220);
    mgLogoEmpresa->setText(QStringLiteral("Zududurovir Uvezazideve"));
    QFont fonte = mgLogoEmpresa->font();
    fonte.setPointSize(fonte.pointSize() * 2);
    fonte.setBold(true);
    mgLogoEmpresa->setFont(fonte);
    btbtnEntrar->setObjectName("btbtnEntrar");
    btbtnCancelar->setObjectName("btbtnCancelar");
    // Push buttons in a QDialog are auto-default, so Enter in a field would click one of them
    // unless this is switched off.
    for (QPushButton* botao : {btbtnEntrar, btbtnCancelar})
        botao->setAutoDefault(false);
    prgrssbrSplash->setObjectName("prgrssbrSplash");
    prgrssbrSplash->setRange(0, kPassos);
    prgrssbrSplash->setValue(0);
    prgrssbrSplash->setTextVisible(false);
    edtMensagem->setObjectName("edtMensagem");
    edtMensagem->setReadOnly(true);
    // Keeps the read-only line out of the Tab order.
    edtMensagem->setFocusPolicy(Qt::NoFocus);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Nome do Usuário"), this), 0, 0);
    campos->addWidget(cmbbxNomeUsuario, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Informe a Senha"), this), 0, 1);
    campos->addWidget(edtSenha, 1, 1);
    campos->addWidget(btbtnEntrar, 1, 2);
    campos->addWidget(btbtnCancelar, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mgLogoEmpresa, 1);
    layout->addLayout(campos);
    layout->addWidget(prgrssbrSplash);
    layout->addWidget(edtMensagem);

    const QString orientacao = OrientacaoPrimeiroAcesso();
    MostraMensagem(orientacao.isEmpty() ? QStringLiteral("Mensagem...") : orientacao);
    carregaLogo();
    teclas_->setBackButton(btbtnCancelar);
    connect(btbtnEntrar, &QPushButton::clicked, this, &TfrmSplash::btbtnEntrarClick);
    connect(btbtnCancelar, &QPushButton::clicked, this, &TfrmSplash::btbtnCancelarClick);
    cmbbxNomeUsuario->setFocus();
}

// A missing setting or a picture that does not load leaves the title text of the constructor in
// place; setPixmap replaces that text.
void TfrmSplash::carregaLogo() {
    QString arquivo = LeIni(CaminhoPrograma(kArquivoConfiguracao), "IMAGENS", "splash");
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).isRelative())
        arquivo = CaminhoPrograma(arquivo);
    QPixmap imagem;
    if (imagem.load(arquivo))
        mgLogoEmpresa->setPixmap(imagem);
}

void TfrmSplash::btbtnEntrarClick() {
    edtMensagem->clear();
    Entra();
}

void TfrmSplash::btbtnCancelarClick() {
    reject();
}

void TfrmSplash::MostraMensagem(const QString& texto) {
    edtMensagem->setText(texto);
    // Shows the start of a text that is longer than the field.
    edtMensagem->setCursorPosition(0);
}

// Loads before accept(), because accept() hides the window and the progress bar with it.
void TfrmSplash::AposLogon(const UsuarioIdentificado&) {
    CarregaDadosIniciais();
    accept();
}

// Leaving out user input keeps a click on a button from being handled in the middle of loading.
// With the default pause of 20 ms, the 16 steps add about 320 ms.
void TfrmSplash::avancaPasso(int passo) {
    prgrssbrSplash->setValue(passo);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (PausaPassos > 0)
        QThread::msleep(static_cast<unsigned long>(PausaPassos));
}

void TfrmSplash::CarregaDadosIniciais() {
    if (principal_)
        principal_->CarregaEmpresa();
    avancaPasso(1);
    if (principal_)
        principal_->CarregaParametros();
    avancaPasso(2);
    // The two loads take steps 1 and 2; steps 3 to 16 just move the bar to its end.
    for (int passo = 3; passo <= kPassos; ++passo)
        avancaPasso(passo);
}

} // namespace zudu
