#pragma once

// The log-off/log-on dialog, and what it shares with the start-up window and the password
// authorisation: the list of active users, the password edit and the log-on rule.

#include "frame/LogonUsuario.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace zudu {

namespace ui {
class FormKeys;
}

// The drop-down list of the active users (cmbbxNomeUsuario), none chosen.
QComboBox* CriaListaUsuarios(QWidget* dono);
// A password edit: letters turn to upper case as they are typed, shown as "*".
QLineEdit* CriaEditSenha(QWidget* dono, const QString& nome, int maximo);
// Letters turn to upper case as they are typed.
void MaiusculasAoDigitar(QLineEdit* edit);
// Runs the action; an error that escapes it (the database out of reach) is shown as an error
// message and the window stays as it was.
void ExecutaRelatandoErro(QWidget* dono, const std::function<void()>& acao);
// A one-panel status bar that starts with "Mensagem...".
QStatusBar* CriaBarraMensagem(QWidget* dono);
// The user and password rows, the confirm and cancel buttons and the message bar of the
// log-off and authorisation dialogs.
void MontaJanelaAcesso(QDialog* janela, QComboBox* usuario, QLineEdit* senha, QPushButton* confirma,
                       QPushButton* cancela, QStatusBar* mensagem);

// What the start-up window and the log-off dialog have in common: Enter moves to the next
// control, Esc presses "Cancelar"; neither closes by a close request before a log-on succeeded;
// a chosen user that has no password yet is asked for a first one.
class TfrmLogon : public QDialog {
    Q_OBJECT
public:
    QComboBox* cmbbxNomeUsuario;
    QLineEdit* edtSenha;

    bool Logado() const { return logado_; }
    // The log-on rule behind the confirm button.
    void Entra();

protected:
    explicit TfrmLogon(QWidget* parent);
    virtual void MostraMensagem(const QString& texto) = 0;
    virtual void AposLogon(const UsuarioIdentificado& usuario) = 0;
    void closeEvent(QCloseEvent* event) override;
    // How to sign in when a user still has no password, or nobody can; empty otherwise.
    QString OrientacaoPrimeiroAcesso() const;

    ui::FormKeys* teclas_;

private:
    void entra();
    std::optional<UsuarioIdentificado> pedePrimeiraSenha(const QString& nome);
    void falhou();

    QStringList semSenha_;
    bool semUsuarios_ = false;
    bool logado_ = false;
};

class TfrmAcesso : public TfrmLogon {
    Q_OBJECT
public:
    explicit TfrmAcesso(QWidget* parent = nullptr);

    QPushButton* btbtnOK;
    QPushButton* btbtnCancelar;
    QStatusBar* stsbrMensagem;

    void btbtnOKClick();
    // Back to the main window; the user logged on before stays.
    void btbtnCancelarClick();

protected:
    void MostraMensagem(const QString& texto) override;
    void AposLogon(const UsuarioIdentificado& usuario) override;
};

} // namespace zudu
