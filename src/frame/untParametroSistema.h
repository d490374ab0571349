#pragma once

// The settings of the installation: pictures and folders of this workstation ("Config.ini")
// and the settings every workstation shares (the company row): interest, fine, typing fee,
// e-mail server, postal-code service, automatic readjustment. Sends a test e-mail too.

#include "platform/db/Query.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zudu {

namespace ui {
class SecretEdit;
}

class TfrmParametroSistema : public QDialog {
    Q_OBJECT
public:
    explicit TfrmParametroSistema(QWidget* parent = nullptr);
    ~TfrmParametroSistema() override;

    void FormShow();
    void chkPesquisaCepClick();
    // Writes "Config.ini" and the company row, then closes; a failure is shown and the window
    // stays open with what was typed.
    void btbtnSalvarClick();
    void btbtnVoltarClick();
    // Sends a message to the sender address with the server typed here, on a thread of its own;
    // the outcome (or the server's reason) is shown when it ends.
    void btbtnTesteEnvioClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaInterface(QTabWidget* paginas);
    void montaTaxas(QTabWidget* paginas);
    void montaEmail(QTabWidget* paginas);
    void carregaConfig();
    void carregaEmpresa();
    void gravaConfig();
    bool gravaEmpresa();
    QString senhaEmail() const;
    void enviaTeste();
    void envioTerminado(bool enviado, const QString& motivo);

    QTabWidget* pgcParametros;
    QLineEdit* edtImagemAbertura;
    QLineEdit* edtPapelParede;
    QLineEdit* edtCaminhoRelatorio;
    QLineEdit* edtCaminhoContrato;
    QCheckBox* chkPesquisaCep;
    QGroupBox* grpWebService;
    QComboBox* cmbbxServicoCep;
    ui::SecretEdit* edtChaveCep;
    QLabel* lblServicosCep;

    QLineEdit* edtJuros;
    QLineEdit* edtMulta;
    QLineEdit* edtTaxaDigitacao;
    QCheckBox* chkReajusteAutomatico;

    QLineEdit* edtServidorSmtp;
    QLineEdit* edtPorta;
    QLineEdit* edtUsuario;
    ui::SecretEdit* edtSenha;
    QLineEdit* edtEmailCopia;
    QPlainTextEdit* mmAssinatura;
    QCheckBox* chkConexaoSegura;
    QComboBox* cmbbxAutenticacao;
    QPushButton* btbtnTesteEnvio;

    QPushButton* btbtnSalvar;
    QPushButton* btbtnVoltar;

    // The company row, kept open from the showing to the save.
    db::Query sqlEmpresa;
    // The SMTP password as the row holds it; an empty edit keeps it.
    QString senhaArmazenada;
    bool carregado_ = false;
    bool enviando_ = false;
};

} // namespace zudu
