// The e-mail and postal-code services of the data module.
#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "frame/untStatus.h"

#include <QApplication>

namespace zudu {

namespace {

// Prefix that marks a stored secret as enciphered; DecifraSegredo relies on it to tell cipher text
// from plain text.
const QString kMarcaCifrado = QStringLiteral("{CRIPT}");

QString texto(const db::Query& q, const char* campo) {
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}

void repinta() {
    if (frmStatus && frmStatus->isVisible()) {
        frmStatus->repaint();
        // User input is held back, so painting in the middle of a send cannot start another action
        // from a click or a key.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

// An empty secret stays empty, without the marker, so the stored column still tells whether there
// is a secret at all.
QString TDados::CifraSegredo(const QString& valor) {
    return valor.isEmpty() ? QString() : kMarcaCifrado + CriptografaTexto("C", valor);
}

// Text without the marker comes back unchanged, so a value stored plain still works. Otherwise the
// marker is cut off and the rest is deciphered.
QString TDados::DecifraSegredo(const QString& armazenado) {
    if (!armazenado.startsWith(kMarcaCifrado))
        return armazenado;
    return CriptografaTexto("D", armazenado.mid(kMarcaCifrado.size()));
}

net::Mail TDados::EmailInicial() {
    net::Mail mail;
    mail.smtp.host = QStringLiteral("localhost");
    mail.smtp.port = QStringLiteral("25");
    return mail;
}

// "S" or "s", with spaces around it ignored, turns this on; any other text gives false.
bool TDados::PermiteLoginSemTLS() {
    return LeIni(CaminhoPrograma(kArquivoConfiguracao), "CONFIGURACAO", "email_login_sem_tls")
               .trimmed()
               .compare("S", Qt::CaseInsensitive) == 0;
}

// Fills Mail1's settings from the company row. EnviaEmail does not call this: it sends Mail1 as it
// stands, so the settings must be in place before.
void TDados::ConfiguraComponenteEmail() {
    SQLApoio.SetSQL("Select * from DADOSEMPRESA");
    SQLApoio.Open();
    net::CompanyMailSettings empresa;
    empresa.smtpServer = texto(SQLApoio, "EMAIL_SERVIDORSMTP");
    empresa.port = texto(SQLApoio, "EMAIL_PORTA");
    empresa.user = texto(SQLApoio, "EMAIL_USUARIO");
    const QString senha = texto(SQLApoio, "EMAIL_SENHA");
    empresa.senderAddress = texto(SQLApoio, "EMAIL_REMETENTE");
    empresa.senderName = texto(SQLApoio, "FANTASIA");
    empresa.tls = SQLApoio.FieldByName("EMAIL_TLS").AsInteger();
    empresa.authentication = SQLApoio.FieldByName("EMAIL_AUTENTICACAO").AsInteger();
    SQLApoio.Close();
    empresa.password = DecifraSegredo(senha);
    empresa.allowPlainTextLogin = PermiteLoginSemTLS();
    net::configureCompanyMail(Mail1, empresa);
}

void TDados::MostraPassoEmail(net::MailStage passo, const QString& texto) {
    if (!frmStatus)
        return;
    // An empty text brings no new message: the status window keeps its line and is only repainted.
    if (texto.isEmpty()) {
        repinta();
        return;
    }
    frmStatus->Mostra(TfrmStatus::LinhaEnvioEmail(), texto);
    if (passo == net::MailStage::Done)
        frmStatus->Esconde();
}

QString TDados::MensagemFalhaEmail(const QString& motivo) {
    return QStringLiteral("Falha no envio do e-mail!") + (motivo.isEmpty() ? "" : "\n" + motivo);
}

// A failure is shown to the user here, so a caller that gets the result back has no need to report
// it again.
net::MailResult TDados::EnviaEmail() {
    const net::MailResult resultado = net::sendMail(Mail1, &TDados::MostraPassoEmail);
    if (!resultado.sent)
        ExibeMensagem(MensagemFalhaEmail(resultado.error), TipoMensagem::Erro);
    return resultado;
}

// Runs before each online lookup, so a service or key saved in the meantime is used by the next
// one.
void TDados::ConfigurarComponenteCep() {
    SQLApoio.SetSQL("Select MOCELO_BUSCA_CEP, CHAVE_BUSCA_CEP from DADOSEMPRESA");
    SQLApoio.Open();
    const QString posicao = texto(SQLApoio, "MOCELO_BUSCA_CEP");
    const QString chave = texto(SQLApoio, "CHAVE_BUSCA_CEP");
    SQLApoio.Close();
    net::configurePostalCodeService(CEP1.settings, posicao, DecifraSegredo(chave));
}

void TDados::limpaEnderecoCEP() {
    pEnderecoCEP.clear();
    pBairroCEP.clear();
    pMunicipioCEP.clear();
    pIBGECEP.clear();
    pUFCEP.clear();
}

bool TDados::PesquisaCEPOnline(const QString& pCep) {
    // Cleared before the request, so a lookup that finds nothing leaves these fields empty instead
    // of keeping the previous address.
    limpaEnderecoCEP();
    ConfigurarComponenteCep();
    CEP1.beforeRequest = [] {
        if (frmStatus)
            frmStatus->Mostra(TfrmStatus::LinhaPesquisaCep(), QStringLiteral("Aguarde..."));
    };
    net::PostalAddress endereco;
    const bool achou = CEP1.lookup(pCep, endereco);
    if (frmStatus)
        frmStatus->Esconde();
    if (!achou)
        return false;
    pEnderecoCEP = endereco.street;
    pBairroCEP = endereco.district;
    pMunicipioCEP = endereco.municipality;
    pIBGECEP = endereco.ibgeCode;
    pUFCEP = endereco.state;
    return true;
}

} // namespace zudu
