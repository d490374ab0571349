#pragma once

#include "frame/untAcesso.h"

class QProgressBar;

namespace zudu {

class TfrmPrincipal;

// The start-up window: the first log-on, then the loading steps. "Cancelar" (or Esc) ends the
// program: exec() then gives Rejected.
class TfrmSplash : public TfrmLogon {
    Q_OBJECT
public:
    // `principal` receives the company values and the wallpaper during the loading steps.
    explicit TfrmSplash(TfrmPrincipal* principal, QWidget* parent = nullptr);

    QLabel* mgLogoEmpresa;
    QPushButton* btbtnEntrar;
    QPushButton* btbtnCancelar;
    QProgressBar* prgrssbrSplash;
    QLineEdit* edtMensagem;

    static constexpr int kPassos = 16;
    // Milliseconds between loading steps.
    int PausaPassos = 20;

    void btbtnEntrarClick();
    void btbtnCancelarClick();
    void CarregaDadosIniciais();

protected:
    void MostraMensagem(const QString& texto) override;
    void AposLogon(const UsuarioIdentificado& usuario) override;

private:
    void avancaPasso(int passo);
    void carregaLogo();

    TfrmPrincipal* principal_;
};

} // namespace zudu
