/*
 * Lets the user edit the system's parameters, kept partly in the configuration file and partly in
 * the DADOSEMPRESA row. The constructor only builds the three tabs; the first show loads the file
 * and then the row, whose query stays open for saving. Saving checks the typed values, writes the
 * file, then the row, and closes the window only if both succeed. Secrets are never loaded into
 * their edits, which are only told whether one is stored. A test mail can be sent in the
 * background with the settings as typed, before they are saved.
 */
#include "frame/untParametroSistema.h"

#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untStatus.h"
#include "platform/net/PostalCodeClient.h"
#include "platform/net/SmtpClient.h"
#include "platform/text/Formats.h"
#include "platform/ui/SecretEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace zudu {

namespace {

constexpr char16_t kMascaraTaxa[] = u"R$  ,0.00";

QString arquivoConfiguracao() {
    return CaminhoPrograma(kArquivoConfiguracao);
}

// Returns the control with its own type, so creating, naming and assigning it fit in one
// expression.
template <typename T> T* comNome(T* controle, const char* nome) {
    controle->setObjectName(QString::fromLatin1(nome));
    return controle;
}

// A `tamanho` of 0 sets no limit and leaves the default of QLineEdit.
QLineEdit* novoEdit(const char* nome, int tamanho = 0) {
    auto* edit = comNome(new QLineEdit, nome);
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    return edit;
}

// Enciphered, it still fits its column.
ui::SecretEdit* novoSegredo(const char* nome) {
    auto* edit = comNome(new ui::SecretEdit, nome);
    edit->setMaxLength(100);
    return edit;
}

QPushButton* novoBotao(const char* nome, const QString& legenda) {
    auto* botao = comNome(new QPushButton(legenda), nome);
    botao->setAutoDefault(false); // Enter in an edit must not press a button
    return botao;
}

// Lists the services by name, leaving out the None entry; one that needs a key reads like "Nome
// (exige chave)".
QString textoServicos() {
    QStringList nomes;
    for (const net::PostalCodeServiceInfo& servico : net::postalCodeServices())
        if (servico.service != net::PostalCodeService::None)
            nomes << servico.name + (servico.needsKey ? " (exige chave)" : "");
    return "Serviços que respondem: " + nomes.join(", ") + ".";
}

QString simNao(bool marcado) {
    return marcado ? "S" : "N";
}

// A value edit the user changed, read back; nothing when it cannot be read. An empty edit is 0.
std::optional<db::Currency> valorDigitado(const QLineEdit* edit) {
    // Without this case an emptied edit would depend on what the parser makes of empty text.
    if (edit->text().trimmed().isEmpty())
        return db::Currency();
    return text::parseNumber(edit->text());
}

// Runs one step of the window; a failure is shown with its reason. False when it failed.
template <typename Passo> bool semFalha(QWidget* dono, Passo passo) {
    // Passes no exception on to Qt, whose event handling does not support one escaping from a slot
    // or an event handler.
    try {
        passo();
        return true;
    } catch (const std::exception& e) {
        ExibeMensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro, QMessageBox::Ok, dono);
        return false;
    }
}

} // namespace

// These window flags leave a title bar without a close button. Dados must already exist, because
// the query is built on its connection.
TfrmParametroSistema::TfrmParametroSistema(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      sqlEmpresa(Dados->Conexao) {
    setObjectName("frmParametroSistema");
    setWindowTitle("Parâmetros do Sistema");
    pgcParametros = comNome(new QTabWidget, "pgcParametros");
    montaInterface(pgcParametros);
    montaTaxas(pgcParametros);
    montaEmail(pgcParametros);

    btbtnSalvar = novoBotao("btbtnSalvar", "&Salvar Configuração");
    btbtnVoltar = novoBotao("btbtnVoltar", "Voltar (ESC)");
    connect(btbtnSalvar, &QPushButton::clicked, this, &TfrmParametroSistema::btbtnSalvarClick);
    connect(btbtnVoltar, &QPushButton::clicked, this, &TfrmParametroSistema::btbtnVoltarClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btbtnSalvar);
    botoes->addWidget(btbtnVoltar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcParametros);
    layout->addLayout(botoes);
}

// MostraPassoEmail hides the status window at the Done step, which may not come once this window
// is gone.
TfrmParametroSistema::~TfrmParametroSistema() {
    // The end of a test send that is still running is no longer reported to this window.
    if (enviando_ && frmStatus)
        frmStatus->Esconde();
}

void TfrmParametroSistema::montaInterface(QTabWidget* paginas) {
    auto* pagina = comNome(new QWidget, "tbshtInterface");
    auto* grpImagens = comNome(new QGroupBox("Configuração da imagens"), "grpImagens");
    edtImagemAbertura = novoEdit("edtImagemAbertura");
    edtPapelParede = novoEdit("edtPapelParede");
    edtCaminhoRelatorio = novoEdit("edtCaminhoRelatorio");
    edtCaminhoContrato = novoEdit("edtCaminhoContrato");
    // Return moves to the next control, as Tab does.
    connect(edtImagemAbertura, &QLineEdit::returnPressed, this,
            [this] { focusNextPrevChild(true); });
    auto* imagens = new QFormLayout(grpImagens);
    imagens->addRow("Imagem da tela de abertura", edtImagemAbertura);
    imagens->addRow("Papel de Parede", edtPapelParede);
    imagens->addRow("Caminho do Relatório", edtCaminhoRelatorio);
    imagens->addRow("Caminho dos Contratos", edtCaminhoContrato);

    chkPesquisaCep = comNome(new QCheckBox("Pesquisa de CEP online ?"), "chkPesquisaCep");
    connect(chkPesquisaCep, &QCheckBox::toggled, this, &TfrmParametroSistema::chkPesquisaCepClick);
    grpWebService = comNome(new QGroupBox("WebService"), "grpWebService");
    cmbbxServicoCep = comNome(new QComboBox, "cmbbxServicoCep");
    // The position in this list is what MOCELO_BUSCA_CEP stores, so a change in the order of the
    // names would change the meaning of saved rows.
    cmbbxServicoCep->addItems(net::postalCodeServiceNames());
    edtChaveCep = novoSegredo("edtChaveCep");
    lblServicosCep = comNome(new QLabel(textoServicos()), "lblServicosCep");
    lblServicosCep->setWordWrap(true);
    auto* servico = new QFormLayout(grpWebService);
    servico->addRow("Serviço", cmbbxServicoCep);
    servico->addRow("Chave", edtChaveCep);
    servico->addRow(lblServicosCep);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(grpImagens);
    layout->addWidget(chkPesquisaCep);
    layout->addWidget(grpWebService);
    layout->addStretch();
    paginas->addTab(pagina, "Interface do Sistema");
}

void TfrmParametroSistema::montaTaxas(QTabWidget* paginas) {
    auto* pagina = comNome(new QWidget, "tbshtTaxas");
    edtJuros = novoEdit("edtJuros");
    edtMulta = novoEdit("edtMulta");
    edtTaxaDigitacao = novoEdit("edtTaxaDigitacao");
    chkReajusteAutomatico =
        comNome(new QCheckBox("Reajuste de mensalidade automático ?"), "chkReajusteAutomatico");
    // The layout sits on the page itself, which makes the page the direct parent of the edits.
    // btbtnSalvarClick uses parentWidget() to find the tab of a wrong value, so a group box in
    // between would break that.
    auto* layout = new QFormLayout(pagina);
    layout->addRow("Juros ao mês", edtJuros);
    layout->addRow("Multa", edtMulta);
    layout->addRow("Taxa digitação contrato", edtTaxaDigitacao);
    layout->addRow(chkReajusteAutomatico);
    paginas->addTab(pagina, "Taxas, Juros e Multa");
}

void TfrmParametroSistema::montaEmail(QTabWidget* paginas) {
    auto* pagina = comNome(new QWidget, "tbshtEmail");
    auto* grpEmail = comNome(new QGroupBox("Email"), "grpEmail");
    edtServidorSmtp = novoEdit("edtServidorSmtp", 100);
    // Five characters are enough for the highest port, 65535.
    edtPorta = novoEdit("edtPorta", 5);
    edtUsuario = novoEdit("edtUsuario", 40);
    edtSenha = novoSegredo("edtSenha");
    edtEmailCopia = novoEdit("edtEmailCopia", 100);
    mmAssinatura = comNome(new QPlainTextEdit, "mmAssinatura");
    chkConexaoSegura = comNome(new QCheckBox("SMTP exige conexão segura"), "chkConexaoSegura");
    cmbbxAutenticacao = comNome(new QComboBox, "cmbbxAutenticacao");
    // The position is stored as EMAIL_AUTENTICACAO: 0 for no authentication, 1 when it is
    // required.
    cmbbxAutenticacao->addItems({"Não exige Aut.", "Exige Autenticação"});
    btbtnTesteEnvio = novoBotao("btbtnTesteEnvio", "Teste de Envio");
    connect(btbtnTesteEnvio, &QPushButton::clicked, this,
            &TfrmParametroSistema::btbtnTesteEnvioClick);
    auto* email = new QFormLayout(grpEmail);
    email->addRow("Servidor SMTP", edtServidorSmtp);
    email->addRow("Porta", edtPorta);
    email->addRow("Usuário", edtUsuario);
    email->addRow("Senha", edtSenha);
    email->addRow("E-mail padrão para envio de cópia", edtEmailCopia);
    email->addRow("Assinatura de e-mail", mmAssinatura);
    email->addRow(chkConexaoSegura);
    email->addRow("Serv. Autenticação", cmbbxAutenticacao);
    email->addRow(btbtnTesteEnvio);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(grpEmail);
    paginas->addTab(pagina, "E-mail envio de cobrança");
}

// A window can be shown more than once, for example after being hidden; loading again would
// overwrite what the user has typed.
void TfrmParametroSistema::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (carregado_)
        return;
    // Set before loading, so a load that fails is reported once and not tried again at the next
    // show.
    carregado_ = true;
    semFalha(this, [this] { FormShow(); });
}

// The order matters: the company row comes second, so its BUSCA_CEP replaces the choice read from
// the file. The last call is needed because `toggled` fires only on a change: a box that stays
// unchecked sends no signal, and the service group would remain visible.
void TfrmParametroSistema::FormShow() {
    carregaConfig();
    carregaEmpresa();
    chkPesquisaCepClick();
}

void TfrmParametroSistema::carregaConfig() {
    const QString arquivo = arquivoConfiguracao();
    edtImagemAbertura->setText(LeIni(arquivo, "IMAGENS", "splash"));
    edtPapelParede->setText(LeIni(arquivo, "IMAGENS", "papelparede"));
    edtCaminhoRelatorio->setText(LeIni(arquivo, "IMPRESSORA", "caminho_relatorio"));
    edtCaminhoContrato->setText(LeIni(arquivo, "IMPRESSORA", "caminho_contrato"));
    // Lasts only when there is no company row; otherwise carregaEmpresa sets the box again.
    chkPesquisaCep->setChecked(LeIni(arquivo, "CONFIGURACAO", "pesquisa_cep") == "S");
    pgcParametros->setCurrentIndex(0);
}

// The query is left open on purpose: gravaEmpresa edits this same row. With no row the edits stay
// as they were built.
void TfrmParametroSistema::carregaEmpresa() {
    sqlEmpresa.SetSQL("Select * from DADOSEMPRESA");
    sqlEmpresa.Open();
    if (sqlEmpresa.IsEmpty())
        return;
    auto campo = [this](const char* nome) { return sqlEmpresa.FieldByName(nome); };
    // setText clears the modified flag of the edit, so isModified() later means that the user
    // typed in it. Saving depends on this.
    edtJuros->setText(text::formatNumber(campo("JURO_EMPRESA").AsCurrency(), text::kPercentMask));
    edtMulta->setText(text::formatNumber(campo("MULTA_EMPRESA").AsCurrency(), text::kPercentMask));
    edtTaxaDigitacao->setText(
        text::formatNumber(campo("COMISSAO_DIGITADOR").AsCurrency(), kMascaraTaxa));
    edtEmailCopia->setText(campo("EMAIL_REMETENTE").AsString());
    edtServidorSmtp->setText(campo("EMAIL_SERVIDORSMTP").AsString());
    edtUsuario->setText(campo("EMAIL_USUARIO").AsString());
    edtPorta->setText(campo("EMAIL_PORTA").AsString());
    // The stored form is kept for a test send, while the edit only learns that a password exists.
    senhaArmazenada = campo("EMAIL_SENHA").AsString();
    edtSenha->setStored(!senhaArmazenada.isEmpty());
    chkConexaoSegura->setChecked(campo("EMAIL_TLS").AsInteger() != 0);
    mmAssinatura->setPlainText(campo("EMAIL_ASSINATURA").AsString());
    chkReajusteAutomatico->setChecked(campo("REAJUSTE_AUTOMATICO").AsString() == "S");
    const int autenticacao = campo("EMAIL_AUTENTICACAO").AsInteger();
    // With two choices, 0 and 1 are accepted; another number, such as 5, leaves the current choice
    // alone.
    if (autenticacao >= 0 && autenticacao < cmbbxAutenticacao->count())
        cmbbxAutenticacao->setCurrentIndex(autenticacao);
    chkPesquisaCep->setChecked(campo("BUSCA_CEP").AsString() == "S");
    bool numero = false;
    // The position is stored as text: " 2 " selects the third service, while empty text or "abc"
    // leaves `numero` false and the choice unchanged.
    const int servico = campo("MOCELO_BUSCA_CEP").AsString().trimmed().toInt(&numero);
    if (numero && servico >= 0 && servico < cmbbxServicoCep->count())
        cmbbxServicoCep->setCurrentIndex(servico);
    edtChaveCep->setStored(!campo("CHAVE_BUSCA_CEP").AsString().isEmpty());
}

void TfrmParametroSistema::chkPesquisaCepClick() {
    grpWebService->setVisible(chkPesquisaCep->isChecked());
}

// All three values are checked before anything is written, so an invalid one leaves both the file
// and the row untouched.
void TfrmParametroSistema::btbtnSalvarClick() {
    for (QLineEdit* edit : {edtJuros, edtMulta, edtTaxaDigitacao}) {
        // An edit the user did not change is skipped, since its formatted text will not be written
        // back.
        if (edit->isModified() && !valorDigitado(edit)) {
            pgcParametros->setCurrentWidget(edit->parentWidget());
            edit->setFocus();
            ExibeMensagem("Valor inválido: \"" + edit->text() + "\".", TipoMensagem::Erro,
                          QMessageBox::Ok, this);
            return;
        }
    }
    // gravaEmpresa runs only if the file was written. Each step has already shown its own error,
    // so there is nothing to report here and the window stays open.
    if (!semFalha(this, [this] { gravaConfig(); }) || !gravaEmpresa())
        return;
    // The running program takes over the new choice only after both writes have succeeded.
    Dados->pPequisaCEP = chkPesquisaCep->isChecked();
    accept();
}

void TfrmParametroSistema::gravaConfig() {
    const QString arquivo = arquivoConfiguracao();
    GravaIni(arquivo, "IMAGENS", "splash", edtImagemAbertura->text());
    GravaIni(arquivo, "IMAGENS", "papelparede", edtPapelParede->text());
    GravaIni(arquivo, "IMPRESSORA", "caminho_relatorio", edtCaminhoRelatorio->text());
    GravaIni(arquivo, "IMPRESSORA", "caminho_contrato", edtCaminhoContrato->text());
    // The same choice also goes to BUSCA_CEP in gravaEmpresa; the two must be kept equal.
    GravaIni(arquivo, "CONFIGURACAO", "pesquisa_cep", simNao(chkPesquisaCep->isChecked()));
}

// Expects values already checked by btbtnSalvarClick. The changes are collected in the open row,
// posted, and then applied; an error at any point ends the sequence and is undone below.
bool TfrmParametroSistema::gravaEmpresa() {
    const bool gravou = semFalha(this, [this] {
        sqlEmpresa.Edit();
        auto grava = [this](const char* nome, const db::Value& valor) {
            sqlEmpresa.FieldByName(nome).SetValue(valor);
        };
        // A value the user did not touch keeps all its decimals.
        auto gravaValor = [&](const char* nome, const QLineEdit* edit) {
            // The dereference relies on the check in btbtnSalvarClick: a modified edit that cannot
            // be read never gets this far.
            if (edit->isModified())
                grava(nome, *valorDigitado(edit));
        };
        gravaValor("MULTA_EMPRESA", edtMulta);
        gravaValor("JURO_EMPRESA", edtJuros);
        gravaValor("COMISSAO_DIGITADOR", edtTaxaDigitacao);
        // This edit holds the address that TDados::ConfiguraComponenteEmail uses as the sender of
        // the company's mail.
        grava("EMAIL_REMETENTE", edtEmailCopia->text());
        grava("EMAIL_SERVIDORSMTP", edtServidorSmtp->text());
        grava("EMAIL_USUARIO", edtUsuario->text());
        // Without a new value the column is not touched, so an existing password survives a save
        // in which nobody typed it again.
        if (edtSenha->hasNewValue())
            grava("EMAIL_SENHA", TDados::CifraSegredo(edtSenha->text()));
        grava("EMAIL_PORTA", edtPorta->text());
        grava("EMAIL_AUTENTICACAO", cmbbxAutenticacao->currentIndex());
        grava("EMAIL_TLS", chkConexaoSegura->isChecked() ? 1 : 0);
        grava("EMAIL_ASSINATURA", mmAssinatura->toPlainText());
        grava("BUSCA_CEP", simNao(chkPesquisaCep->isChecked()));
        grava("MOCELO_BUSCA_CEP", QString::number(cmbbxServicoCep->currentIndex()));
        if (edtChaveCep->hasNewValue())
            grava("CHAVE_BUSCA_CEP", TDados::CifraSegredo(edtChaveCep->text()));
        grava("REAJUSTE_AUTOMATICO", simNao(chkReajusteAutomatico->isChecked()));
        sqlEmpresa.Post();
        sqlEmpresa.ApplyUpdates();
    });
    if (!gravou) {
        // Ready for another try with what is typed.
        if (sqlEmpresa.GetState() == db::Query::State::Edit)
            sqlEmpresa.Cancel();
        // Edit() itself may have failed on a query that never opened, so this runs only on an
        // active one.
        if (sqlEmpresa.Active())
            sqlEmpresa.CancelUpdates();
    }
    return gravou;
}

void TfrmParametroSistema::btbtnVoltarClick() {
    reject();
}

// A newly typed password wins; otherwise the stored one is deciphered, so a test works without
// typing it again.
QString TfrmParametroSistema::senhaEmail() const {
    return edtSenha->hasNewValue() ? edtSenha->text() : TDados::DecifraSegredo(senhaArmazenada);
}

void TfrmParametroSistema::btbtnTesteEnvioClick() {
    semFalha(this, [this] { enviaTeste(); });
}

// Uses what is on the screen, saved or not. It works on the Mail1 shared with TDados::EnviaEmail,
// so the test's settings and message replace what was there.
void TfrmParametroSistema::enviaTeste() {
    net::CompanyMailSettings servidor;
    servidor.smtpServer = edtServidorSmtp->text();
    servidor.port = edtPorta->text();
    servidor.user = edtUsuario->text();
    servidor.password = senhaEmail();
    servidor.senderAddress = edtEmailCopia->text();
    servidor.senderName = QStringLiteral("TESTE");
    servidor.tls = chkConexaoSegura->isChecked() ? 1 : 0;
    servidor.authentication = cmbbxAutenticacao->currentIndex();
    servidor.allowPlainTextLogin = TDados::PermiteLoginSemTLS();

    net::Mail& mail = Dados->Mail1;
    // Emptied before the configuration, which puts the sender's address into the message; the
    // recipient is read from there below.
    mail.message = {};
    net::configureCompanyMail(mail, servidor);
    mail.message.bcc.clear(); // the sender is the recipient already
    mail.message.to = QStringList{mail.message.senderAddress};
    mail.message.subject = QStringLiteral("TESTE DE E-MAIL");
    mail.message.body = QStringLiteral("TESTE");

    // The flag tells the destructor that a send is running, and the disabled button keeps a second
    // test from starting on the same Mail1.
    enviando_ = true;
    btbtnTesteEnvio->setEnabled(false);
    net::sendMailInBackground(mail, this, &TDados::MostraPassoEmail,
                              [this](const net::MailResult& resultado) {
                                  envioTerminado(resultado.sent, resultado.error);
                              });
}

// Reached at the end of the background send. The flag and the button are reset first, for success
// and failure alike, because the message box below waits for the user while events go on being
// handled.
void TfrmParametroSistema::envioTerminado(bool enviado, const QString& motivo) {
    enviando_ = false;
    btbtnTesteEnvio->setEnabled(true);
    if (enviado)
        ExibeMensagem("E-mail de teste enviado com sucesso.", TipoMensagem::Informacao,
                      QMessageBox::Ok, this);
    else
        ExibeMensagem(TDados::MensagemFalhaEmail(motivo), TipoMensagem::Erro, QMessageBox::Ok,
                      this);
}

} // namespace zudu
