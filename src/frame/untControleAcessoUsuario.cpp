/*
 * Shows and saves what one user may do: the permission columns of USUARIO as check boxes, and the
 * developments linked to the user in USUARIO_RECEB_IMOVEL as a checkable list. FormShow fills the
 * user list, btbtnExibirAcessosClick loads the picked user and enables the save, and
 * btbtnGravarClick writes it all and empties the selection again. vCodUsuario ties these steps
 * together, as the save goes to the user last loaded, not to the name now in the combo. Slots that
 * touch the database run through executa, which turns exceptions into messages.
 */
#include "frame/untControleAcessoUsuario.h"

#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/CheckableCombo.h"
#include "platform/ui/ContextMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zudu {

// The table drives the boxes, the load and the save. Box i in caixas_ belongs to entry i here, so
// the order matters only in being the same everywhere. Each coluna is placed in the update text as
// it stands and must therefore be a real column of USUARIO. A new entry needs no other change in
// this window, but the column has to exist first.
const std::vector<PermissaoUsuario>& PermissoesUsuario() {
    static const std::vector<PermissaoUsuario> permissoes = {
        {"CADASTRO_PESSOA", "Cadastro", "Pessoas"},
        {"CADASTRO_EMPREENDIMENTO", "Cadastro", "Empreendimentos"},
        {"CADASTRO_CONTRATO", "Cadastro", "Contratos"},
        {"CADASTRO_CANCEL_CONTRATO", "Cadastro", "Cancel. Contrato"},
        {"CADASTRO_RESERVA", "Cadastro", "Reservas"},
        {"CADASTRO_BANCO", "Cadastro", "Bancos"},
        {"CADASTRO_TABELA_CALCULO", "Cadastro", "Tabela de Cálculo"},
        {"FINANCEIRO_CONTROLE_CHEQUE", "Financeiro", "Controle de Cheques"},
        {"FINANCEIRO_PLANO_CONTA", "Financeiro", "Plano de Contas"},
        {"FINANCEIRO_GERAR_REAJUSTE", "Financeiro", "Gerar reajuste"},
        {"FINANCEIRO_EXTRATO_IMOVEL", "Financeiro", "Extrato Imóvel"},
        {"FINANCEIRO_MOVIMENTO_CAIXA", "Financeiro", "Movimento Caixa"},
        {"FINANCEIRO_PAINEL", "Financeiro", "Painel"},
        {"MOVIMENTO_RECEBIMENTO", "Movimentos", "Recebimentos"},
        {"MOVIMENTO_CONTA_PAGAR_RECEBER", "Movimentos", "Contas a Pagar e Receber"},
        {"MOVIMENTO_COMISSAO", "Movimentos", "Comissão"},
        {"MOVIMENTO_COBRANCA", "Movimentos", "Cobrança"},
        {"RELATORIO_PREVISAO", "Relatórios", "Previsão"},
        {"RELATORIO_GRAFICO", "Relatórios", "Gráfico"},
        {"RELATORIO_FINANCEIRO", "Relatórios", "Financeiro"},
        {"UTILITARIO_EMPRESA", "Utilitários", "Empresa"},
        {"UTILITARIO_PARAMETRO_SISTEMA", "Utilitários", "Parâmetros do Sistema"},
        {"UTILITARIO_BACKUP", "Utilitários", "Backup"},
        {"UTILITARIO_USUARIO", "Utilitários", "Usuários"},
    };
    return permissoes;
}

namespace {

// The text is for display only; the code travels separately as item data, so cutting the name at
// 50 characters loses nothing on a save.
QString textoEmpreendimento(int codigo, const QString& nome) {
    return ZerosEsquerda(QString::number(codigo), 3) + "," + nome.left(50);
}

QPushButton* botao(const QString& legenda, const char* nome, QWidget* dono) {
    auto* b = new QPushButton(legenda, dono);
    b->setObjectName(nome);
    // Enter means nothing in this window: no button is clicked by it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmControleAcessoUsuario::TfrmControleAcessoUsuario(QWidget* parent)
    : QDialog(parent), cmbbxUsuario(new QComboBox(this)),
      btbtnExibirAcessos(botao(QStringLiteral("Exibir Acessos"), "btbtnExibirAcessos", this)),
      jvchckdcmbbxEmpreendimento(new ui::CheckableCombo(this)),
      btbtnGravar(botao(QStringLiteral("Gravar (F4)"), "btbtnGravar", this)),
      btbtnVoltar(botao(QStringLiteral("Voltar (ESC)"), "btbtnVoltar", this)) {
    setObjectName("frmControleAcessoUsuario");
    setWindowTitle(QStringLiteral("Controle de Acesso de Usuários"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(new QLabel(QStringLiteral("Usuário"), this));
    cmbbxUsuario->setObjectName("cmbbxUsuario");
    cmbbxUsuario->setEditable(false);
    cmbbxUsuario->setMinimumWidth(250);
    linhaUsuario->addWidget(cmbbxUsuario, 1);
    linhaUsuario->addWidget(btbtnExibirAcessos);
    layout->addLayout(linhaUsuario);

    auto* grade = new QGridLayout;
    QHash<QString, QVBoxLayout*> grupos;
    for (const PermissaoUsuario& p : PermissoesUsuario()) {
        // The lookup inserts a null pointer for a new group, and the reference lets the block
        // below fill it in place. It must not outlive this pass, since a later insertion may move
        // the entries of a QHash.
        QVBoxLayout*& caixasGrupo = grupos[p.grupo];
        if (!caixasGrupo) {
            auto* grupo = new QGroupBox(p.grupo, this);
            grupo->setObjectName("grpbx" + RemoveAcentos(p.grupo));
            caixasGrupo = new QVBoxLayout(grupo);
            // The new group is already counted, hence the minus one. Groups fill rows of three:
            // the third gets n = 2, row 0 column 2, and the fourth gets n = 3, row 1 column 0.
            const int n = static_cast<int>(grupos.size()) - 1;
            grade->addWidget(grupo, n / 3, n % 3, Qt::AlignTop);
        }
        auto* caixa = new QCheckBox(p.legenda, this);
        caixa->setObjectName("chckbx" + p.coluna);
        caixasGrupo->addWidget(caixa);
        // Appended in table order, which is what lets the load and the save pair boxes and columns
        // by index.
        caixas_.push_back(caixa);
    }
    layout->addLayout(grade);

    auto* recebimento = new QGroupBox(QStringLiteral("Recebimento de Mensalidades"), this);
    recebimento->setObjectName("grpbxRecebimento");
    auto* layoutRecebimento = new QVBoxLayout(recebimento);
    layoutRecebimento->addWidget(new QLabel(
        QStringLiteral("Selecione os Empreendimentos que terá permissão de receber mensalidade"),
        recebimento));
    jvchckdcmbbxEmpreendimento->setObjectName("jvchckdcmbbxEmpreendimento");
    layoutRecebimento->addWidget(jvchckdcmbbxEmpreendimento);
    layout->addWidget(recebimento);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btbtnGravar);
    botoes->addWidget(btbtnVoltar);
    layout->addLayout(botoes);
    // Stays disabled until a user has been loaded; otherwise the boxes on screen would belong to
    // nobody.
    btbtnGravar->setEnabled(false);

    connect(ui::addContextAction(this, QStringLiteral("Selecionar Todos"), "mniSelecionarTodos"),
            &QAction::triggered, this, [this] { marcaTodasPermissoes(true); });
    connect(ui::addContextAction(this, QStringLiteral("Desmarcar Todos"), "mniDesmarcarTodos"),
            &QAction::triggered, this, [this] { marcaTodasPermissoes(false); });

    connect(btbtnExibirAcessos, &QPushButton::clicked, this,
            [this] { executa(&TfrmControleAcessoUsuario::btbtnExibirAcessosClick); });
    connect(btbtnGravar, &QPushButton::clicked, this,
            [this] { executa(&TfrmControleAcessoUsuario::btbtnGravarClick); });
    connect(btbtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(Qt::Key_F4, this), &QShortcut::activated, this, [this] {
        if (btbtnGravar->isEnabled())
            btbtnGravar->click();
    });
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, btbtnVoltar,
            &QPushButton::click);
}

// A database error is shown as the program shows any error; the window stays as it was.
void TfrmControleAcessoUsuario::executa(void (TfrmControleAcessoUsuario::*acao)()) {
    // Qt does not support exceptions leaving a slot or event handler, so they end here. The action
    // stops at the statement that threw, and its remaining steps are skipped.
    try {
        (this->*acao)();
    } catch (const std::exception& e) {
        ExibeMensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro, QMessageBox::Ok, this);
    }
}

void TfrmControleAcessoUsuario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Reloading then would drop the user's selection.
    if (!evento->spontaneous())
        executa(&TfrmControleAcessoUsuario::FormShow);
}

void TfrmControleAcessoUsuario::FormShow() {
    cmbbxUsuario->clear();
    db::Query& q = Dados->SQLPrincipal;
    q.SetSQL("Select NOME from USUARIO WHERE ATIVO =:P1 order by NOME");
    q.SetParam("P1", "S");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        cmbbxUsuario->addItem(q.FieldByName("NOME").AsString());
    q.Close();
    // Adding the first item to an empty combo box selects it, so the selection is removed to make
    // the user pick a name.
    cmbbxUsuario->setCurrentIndex(-1);
}

void TfrmControleAcessoUsuario::btbtnExibirAcessosClick() {
    // With no user picked there is nothing to show, and nothing to save.
    if (cmbbxUsuario->currentIndex() < 0)
        return;
    db::Query& q = Dados->SQLPrincipal;
    // The combo holds names only, so the key is looked up here. Should a name occur twice, the row
    // with the lowest ID_USUARIO is taken.
    q.SetSQL("Select * from USUARIO where NOME = :P0 order by ID_USUARIO");
    q.SetParam("P0", cmbbxUsuario->currentText());
    q.Open();
    if (q.IsEmpty()) {
        q.Close();
        return;
    }
    vCodUsuario = q.FieldByName("ID_USUARIO").AsString();
    for (std::size_t i = 0; i < caixas_.size(); ++i)
        caixas_[i]->setChecked(q.FieldByName(PermissoesUsuario()[i].coluna).AsString() == "S");
    // The user's row is read completely before the shared query is released; the two calls below
    // work on SQLSecundario and need only vCodUsuario.
    q.Close();
    carregaEmpreendimentos();
    marcaEmpreendimentosDoUsuario();
    btbtnGravar->setEnabled(true);
}

void TfrmControleAcessoUsuario::carregaEmpreendimentos() {
    // Rebuilding the list discards its ticks, so this has to run before
    // marcaEmpreendimentosDoUsuario.
    jvchckdcmbbxEmpreendimento->clear();
    db::Query& q = Dados->SQLSecundario;
    q.SetSQL("Select CODIGO_IMOVEL, NOME_IMOVEL from IMOVEL ORDER BY NOME_IMOVEL");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int codigo = q.FieldByName("CODIGO_IMOVEL").AsInteger();
        jvchckdcmbbxEmpreendimento->addCheckItem(
            textoEmpreendimento(codigo, q.FieldByName("NOME_IMOVEL").AsString()), codigo);
    }
    q.Close();
}

void TfrmControleAcessoUsuario::marcaEmpreendimentosDoUsuario() {
    db::Query& q = Dados->SQLSecundario;
    q.SetSQL("Select CODIGO_IMOVEL from USUARIO_RECEB_IMOVEL where ID_USUARIO = :P0");
    q.SetParam("P0", vCodUsuario.toInt());
    q.Open();
    // The linked codes are collected first, so a single pass can set every item, ticking those
    // found and unticking the rest.
    QSet<int> codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos.insert(q.FieldByName("CODIGO_IMOVEL").AsInteger());
    q.Close();
    ui::CheckableCombo* lista = jvchckdcmbbxEmpreendimento;
    for (int i = 0; i < lista->count(); ++i)
        lista->setChecked(i, codigos.contains(lista->itemData(i).toInt()));
}

void TfrmControleAcessoUsuario::btbtnGravarClick() {
    if (vCodUsuario.isEmpty())
        return;
    {
        // The braces end the transaction before the window is reset. If gravaAcessos throws, the
        // reset below is skipped and the ticks stay on screen for another try.
        db::Transaction transacao(Dados->Conexao);
        gravaAcessos();
    }
    cmbbxUsuario->setCurrentIndex(-1);
    jvchckdcmbbxEmpreendimento->clear();
    btbtnGravar->setEnabled(false);
    // With the key empty, the guard at the top turns a further save into nothing until a user is
    // loaded again.
    vCodUsuario.clear();
    cmbbxUsuario->setFocus();
}

// Brings the links in line with the ticks, then updates the permission columns. It opens no
// transaction of its own, so the caller must hold one or a failure midway would leave part of the
// changes behind.
void TfrmControleAcessoUsuario::gravaAcessos() {
    const int usuario = vCodUsuario.toInt();
    db::Query& q = Dados->SQLPrincipal;
    for (int i = 0; i < jvchckdcmbbxEmpreendimento->count(); ++i) {
        const int codigo = jvchckdcmbbxEmpreendimento->itemData(i).toInt();
        if (jvchckdcmbbxEmpreendimento->isChecked(i)) {
            q.SetSQL("Select ID from USUARIO_RECEB_IMOVEL  where CODIGO_IMOVEL =:P1 AND "
                     "ID_USUARIO =:P2");
            q.SetParam("P1", codigo);
            q.SetParam("P2", usuario);
            q.Open();
            // An existing link is kept as it is and not inserted a second time. The query is
            // closed before its SQL is replaced.
            const bool existe = !q.IsEmpty();
            q.Close();
            if (existe)
                continue;
            q.SetSQL("insert into USUARIO_RECEB_IMOVEL (ID, CODIGO_IMOVEL, ID_USUARIO) values "
                     "(0, :P1, :P2)");
        } else {
            // Runs for every unticked item, linked or not; with no matching row it deletes
            // nothing.
            q.SetSQL(
                "Delete from USUARIO_RECEB_IMOVEL where CODIGO_IMOVEL =:P1 AND ID_USUARIO =:P2");
        }
        // The insert and the delete name their parameters alike, so one binding serves both.
        q.SetParam("P1", codigo);
        q.SetParam("P2", usuario);
        q.ExecSQL();
    }

    QStringList colunas;
    // Gives "CADASTRO_PESSOA = :CADASTRO_PESSOA" and so on, each parameter named after its column,
    // which the loop below relies on.
    for (const PermissaoUsuario& p : PermissoesUsuario())
        colunas << p.coluna + " = :" + p.coluna;
    q.SetSQL("update USUARIO set " + colunas.join(", ") + " where ID_USUARIO = :ID_USUARIO");
    for (std::size_t i = 0; i < caixas_.size(); ++i)
        q.SetParam(PermissoesUsuario()[i].coluna, caixas_[i]->isChecked() ? "S" : "N");
    q.SetParam("ID_USUARIO", usuario);
    // No row updated means the user no longer exists. Throwing, where a plain return would look
    // like success, keeps btbtnGravarClick from resetting the window and lets executa show the
    // text.
    if (q.ExecSQL() == 0)
        throw db::DatabaseError(QStringLiteral("Registro foi excluído por outro usuário"));
}

void TfrmControleAcessoUsuario::marcaTodasPermissoes(bool marcado) {
    for (QCheckBox* caixa : caixas_)
        caixa->setChecked(marcado);
}

} // namespace zudu
