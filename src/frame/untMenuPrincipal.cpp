/*
 * Holds the main menu as data: the list of pages and a table with one entry for each command. An
 * entry ties a caption and an object name to its permission words and to what it starts, which is
 * a modal window built by AbreModal or a companion program named by a key. It may also name work
 * to do once the window closes. Both tables are built on first use and handed out as constant
 * references, so callers share one copy.
 */
#include "frame/untMenuPrincipal.h"

#include "frame/untCadastroEmpresa.h"
#include "frame/untControleAcessoUsuario.h"
#include "frame/untParametroSistema.h"
#include "frame/untPesquisaUsuario.h"

#include <QStringList>

namespace zudu {

// These captions must match the `pagina` text of the entries letter for letter; the page is
// "Movimentos", while its permission word is "MOVIMENTO".
const QStringList& PaginasMenu() {
    static const QStringList paginas = {"Cadastro",        "Financeiro", "Movimentos",
                                        "Boleto Bancário", "Relatórios", "Utilitários"};
    return paginas;
}

// The rows fill EntradaMenu by position, so the order of its fields matters and a new field
// belongs at the end. Fields left out take their defaults, and {} in the place of `abre` gives an
// empty function, which marks an entry without a window.
const std::vector<EntradaMenu>& EntradasMenu() {
    using A = AposFechar;
    // Permission words are not unique: the two bank entries of "Cadastro", "Puxar Retorno" and
    // "Gerar Remessa" all use CADASTRO and BANCO, so one column of the user governs the four.
    // Where one word is given the other must be too, because TDados::ValidaAcesso rejects an empty
    // word.
    static const std::vector<EntradaMenu> entradas = {
        {"Cadastro", "", "Pessoas", "btnPessoas", "CADASTRO", "PESSOA"},
        {"Cadastro", "", "Empreendimentos", "btnEmpreendimentos", "CADASTRO", "EMPREENDIMENTO"},
        {"Cadastro", "", "Cancel. Contrato", "btnCancelContrato", "CADASTRO", "CANCEL_CONTRATO"},
        {"Cadastro", "", "Reservas", "btnReservas", "CADASTRO", "RESERVA"},
        {"Cadastro", "Cadastros Gerais", "Bancos", "mniBancos", "CADASTRO", "BANCO"},
        {"Cadastro", "Cadastros Gerais", "Tabela de Cálculo", "mniTabelaCalculo", "CADASTRO",
         "TABELA_CALCULO", {}, A::VerificaStatus},
        {"Cadastro", "Cadastros Gerais", "Lançamentos Extras", "mniLancamentosExtras", "", ""},
        {"Cadastro", "Cadastros Gerais", "Banco - Boleto Bancário", "mniBancoBoleto", "CADASTRO",
         "BANCO"},
        {"Cadastro", "", "Contratos", "btnContratos", "CADASTRO", "CONTRATO"},
        {"Cadastro", "", "Contrato Concl.", "btnContratoConcluido", "CADASTRO", "CONTRATO"},
        {"Financeiro", "", "Controle Cheques", "btnControleCheques", "FINANCEIRO",
         "CONTROLE_CHEQUE"},
        {"Financeiro", "", "Mov. Caixa", "btnMovCaixa", "FINANCEIRO", "MOVIMENTO_CAIXA"},
        {"Financeiro", "", "Plano de Contas", "btnPlanoContas", "FINANCEIRO", "PLANO_CONTA"},
        {"Financeiro", "", "Gerar Reajuste", "btnGerarReajuste", "FINANCEIRO", "GERAR_REAJUSTE"},
        {"Financeiro", "", "Extrato Imóvel", "btnExtratoImovel", "FINANCEIRO", "EXTRATO_IMOVEL"},
        // Opens with vExibeEmpreendimento = "S" set before it shows (AbreModal's preparation).
        {"Financeiro", "", "Painel", "btnPainel", "FINANCEIRO", "PAINEL"},
        {"Movimentos", "", "Contas Pagar e Receber", "btnContasPagarReceber", "MOVIMENTO",
         "CONTA_PAGAR_RECEBER"},
        {"Movimentos", "", "Cobrança", "btnCobranca", "MOVIMENTO", "COBRANCA"},
        // Its window belongs to the application, not to the main window (DonoJanela::Aplicacao).
        {"Movimentos", "", "Recebimentos", "btnRecebimentos", "MOVIMENTO", "RECEBIMENTO"},
        {"Movimentos", "", "Comissão", "btnComissao", "MOVIMENTO", "COMISSAO"},
        {"Boleto Bancário", "", "Gerar Boleto", "btnGerarBoleto", "", ""},
        {"Boleto Bancário", "", "Puxar Retorno", "btnPuxarRetorno", "CADASTRO", "BANCO"},
        {"Boleto Bancário", "", "Gerar Remessa", "btnGerarRemessa", "CADASTRO", "BANCO"},
        {"Relatórios", "", "Previsão", "btnPrevisao", "RELATORIO", "PREVISAO"},
        {"Relatórios", "", "Gráficos", "btnGraficos", "RELATORIO", "GRAFICO"},
        {"Relatórios", "", "Financeiro", "btnRelFinanceiro", "RELATORIO", "FINANCEIRO"},
        {"Utilitários", "", "Empresa", "btnEmpresa", "UTILITARIO", "EMPRESA",
         AbreModal<TfrmCadastroEmpresa>(), A::RecarregaEmpresa},
        {"Utilitários", "", "Parâmetros do Sistema", "btnParametrosSistema", "UTILITARIO",
         "PARAMETRO_SISTEMA", AbreModal<TfrmParametroSistema>(), A::RecarregaParametros},
        {"Utilitários", "", "Backup", "btnBackup", "UTILITARIO", "BACKUP", {}, A::Nada,
         "programa_backup"},
        {"Utilitários", "Usuários", "Cadastro de Usuários", "mniCadastroUsuarios", "UTILITARIO",
         "USUARIO", AbreModal<TfrmPesquisausuario>()},
        {"Utilitários", "Usuários", "Controle de Acesso", "mniControleAcesso", "UTILITARIO",
         "USUARIO", AbreModal<TfrmControleAcessoUsuario>()},
        {"Utilitários", "Usuários", "Log do Sistema", "mniLogSistema", "", "", {}, A::Nada, "",
         true},
        {"Utilitários", "", "Atualizar Sistema", "btnAtualizarSistema", "", "", {}, A::Nada,
         "programa_atualizacao"},
    };
    return entradas;
}

} // namespace zudu
