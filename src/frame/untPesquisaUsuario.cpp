/*
 * Supplies the base search window with the columns, name filter, query and register dialog for
 * users; the base runs the query at each load and asks for a dialog at each register action.
 */
#include "frame/untPesquisaUsuario.h"

#include "frame/untCadastroUsuario.h"

namespace zudu {

TfrmPesquisausuario::TfrmPesquisausuario(QWidget* dono)
    : TfrmPesquisa(QStringLiteral("Pesquisa de Usuários"), dono) {
    setObjectName("frmPesquisausuario");
    DefineColunas({{"ID_USUARIO", QStringLiteral("ID")},
                   {"NOME", QStringLiteral("Nome")},
                   {"FUNCAO", QStringLiteral("Função")},
                   {"DATA_CADASTRO", QStringLiteral("Data Cadastro")},
                   {"ADMINISTRADOR", QStringLiteral("Admin."), {}, Qt::AlignCenter},
                   {"ATIVO", QStringLiteral("Ativo"), {}, Qt::AlignCenter}});
    edtNome = AdicionaFiltro("edtNome", QStringLiteral("Nome"), "NOME", ui::FilterMatch::Contains);
}

void TfrmPesquisausuario::ConsultaDados(db::Query& consulta) {
    // The stored passwords stay out of the list.
    consulta.SetSQL("select ID_USUARIO, NOME, FUNCAO, DATA_CADASTRO, ADMINISTRADOR, ATIVO "
                    "from USUARIO ORDER BY NOME");
}

// Ownership passes to AbreCadastro, whose unique_ptr deletes the dialog before the list reloads.
TfrmCadastro* TfrmPesquisausuario::CriaCadastro() {
    return new TfrmCadastroUsuario(this);
}

} // namespace zudu
