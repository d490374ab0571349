#pragma once

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QPushButton;

namespace zudu {

namespace ui {
class CheckableCombo;
}

// One permission column of USUARIO: menu word + "_" + entry word, the group box and the caption
// of its check box in the permission window.
struct PermissaoUsuario {
    QString coluna;
    QString grupo;
    QString legenda;
};

// The 24 permission columns, in the order the window shows them.
const std::vector<PermissaoUsuario>& PermissoesUsuario();

// "Controle de Acesso de Usuários": the permission columns of one user and the developments the
// user may receive. Nothing is written until "Gravar (F4)"; a save writes everything in one
// transaction.
class TfrmControleAcessoUsuario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmControleAcessoUsuario(QWidget* parent = nullptr);

    // ID_USUARIO of the user shown; empty while none is.
    QString vCodUsuario;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void btbtnExibirAcessosClick();
    void btbtnGravarClick();
    void gravaAcessos();
    void carregaEmpreendimentos();
    void marcaEmpreendimentosDoUsuario();
    void marcaTodasPermissoes(bool marcado);
    void executa(void (TfrmControleAcessoUsuario::*acao)());

    QComboBox* cmbbxUsuario;
    QPushButton* btbtnExibirAcessos;
    std::vector<QCheckBox*> caixas_;
    ui::CheckableCombo* jvchckdcmbbxEmpreendimento;
    QPushButton* btbtnGravar;
    QPushButton* btbtnVoltar;
};

} // namespace zudu
