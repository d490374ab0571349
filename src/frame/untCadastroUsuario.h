#pragma once

#include "frame/untCadastro.h"

class QCheckBox;
class QLineEdit;

namespace zudu {

namespace ui {
class DateEdit;
}

// The user register ("Cadastro de Funcionários"). The password is never shown: the edit stays
// empty when a user is opened, and left empty on "Alterar" it keeps the stored password.
class TfrmCadastroUsuario : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadastroUsuario(QWidget* dono = nullptr);

    // As the other register windows, but the save button shows the bare mode word.
    bool setStatus(const QString& pOperacao, const QString& pCodigo);

    QLineEdit* mskedtCodigo;
    QLineEdit* edtNome;
    QLineEdit* edtFuncao;
    ui::DateEdit* dtedtDataCadastro;
    QLineEdit* edtSenha;
    QCheckBox* chckbxAdministrador;
    QCheckBox* chckbxAtivo;
    // The save button.
    QPushButton* btbtnIncluir;

protected:
    void ValoresPadrao() override;
    void CarregarCampos() override;
    void AtribuirCampos() override;
    QList<QWidget*> CamposObrigatorios() const override;
    bool GravarCampos() override;
    void RegistroExcluido() override;
    void showEvent(QShowEvent* event) override;

private:
    bool excluido_ = false;
};

} // namespace zudu
