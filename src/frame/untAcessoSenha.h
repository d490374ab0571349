#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace zudu {

// Asks a user and his password before a sensitive operation and tells the caller who
// authorised it:
//
//   TfrmAcessoSenha acesso(this);
//   acesso.setWindowTitle(acesso.windowTitle() + "   -> EXCLUIR LOG");
//   acesso.TipoAcesso = 1;
//   acesso.exec();
//   if (acesso.vUsuario.isEmpty()) return;
class TfrmAcessoSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcessoSenha(QWidget* parent = nullptr);

    // 0: any active user may authorise; any other value: only an administrator.
    int TipoAcesso = 0;
    // The authorising user's key as text; empty when nobody authorised.
    QString vUsuario;

    QComboBox* cmbbxNomeUsuario;
    QLineEdit* edtSenha;
    QPushButton* btbtnOk;
    QPushButton* btbtnCancelar;
    QStatusBar* stsbrMensagem;

    void btbtnOkClick();
    void btbtnCancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void autoriza();
    void recusa(const QString& mensagem);
};

} // namespace zudu
