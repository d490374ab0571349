#pragma once

#include "frame/untPesquisa.h"

namespace zudu {

// The list of every user, active or not ("Pesquisa de Usuários"); it opens the user register.
class TfrmPesquisausuario : public TfrmPesquisa {
    Q_OBJECT
public:
    explicit TfrmPesquisausuario(QWidget* dono = nullptr);

    QLineEdit* edtNome;

protected:
    void ConsultaDados(db::Query& consulta) override;
    QString CampoChave() const override { return QStringLiteral("ID_USUARIO"); }
    TfrmCadastro* CriaCadastro() override;
};

} // namespace zudu
