/*
 * Runs a search dialog whose rows are read from the database in one load and then narrowed in
 * memory. A derived constructor sets the columns and filters; each time the program shows the
 * window, CarregaDados runs the derived query, fills the grid model, puts the fixed conditions
 * back and drops the typed filter. Fixed conditions are kept in fixos_ and so outlive a reload,
 * while the typed filter belongs to the grid model. The register buttons pass the current key to a
 * dialog made by the derived class and reload afterwards; a picker closes with accept or reject.
 */
#include "frame/untPesquisa.h"

#include "frame/untBiblioteca.h"
#include "frame/untCadastro.h"
#include "frame/untDados.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>

namespace zudu {

// Dados must already exist, because the list query is bound to its connection here.
TfrmPesquisa::TfrmPesquisa(const QString& titulo, QWidget* dono)
    : QDialog(dono), consulta_(Dados->Conexao) {
    setWindowTitle(titulo);
    pnlFiltros = new QWidget(this);
    pnlFiltros->setObjectName("pnlFiltros");
    layoutFiltros_ = new QFormLayout(pnlFiltros);
    layoutFiltros_->setContentsMargins(0, 0, 0, 0);

    clntdtstDados = new ui::GridModel(this);
    clntdtstDados->setObjectName("clntdtstDados");
    dbgrdDados = new ui::SortableGrid(this);
    dbgrdDados->setObjectName("dbgrdDados");
    dbgrdDados->setGridModel(clntdtstDados);

    auto* rotuloTotal = new QLabel(QStringLiteral("REGISTROS ENCONTRADOS"), this);
    lbltotalRegistro = new QLabel(QStringLiteral("0"), this);
    lbltotalRegistro->setObjectName("lbltotalRegistro");

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Push buttons in a QDialog are auto-default, so without this Enter in a filter edit could
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btbtnNovo = botao("btbtnNovo", QStringLiteral("Novo"));
    btbtnAlterar = botao("btbtnAlterar", QStringLiteral("Alterar"));
    btbtnExcluir = botao("btbtnExcluir", QStringLiteral("Excluir"));
    btbtnSelecionar = botao("btbtnSelecionar", QStringLiteral("Selecionar"));
    btbtnVoltar = botao("btbtnVoltar", QStringLiteral("Voltar (ESC)"));
    // Stays hidden until Pesquisa shows it; dbgrdDadosDblClick reads this state to tell picker use
    // from normal use.
    btbtnSelecionar->hide();

    pnlBotoes = new QHBoxLayout;
    pnlBotoes->addWidget(rotuloTotal);
    pnlBotoes->addWidget(lbltotalRegistro);
    pnlBotoes->addStretch();
    for (QPushButton* b : {btbtnNovo, btbtnAlterar, btbtnExcluir, btbtnSelecionar, btbtnVoltar})
        pnlBotoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlFiltros);
    layout->addWidget(dbgrdDados, 1);
    layout->addLayout(pnlBotoes);

    connect(btbtnNovo, &QPushButton::clicked, this, &TfrmPesquisa::btbtnNovoClick);
    connect(btbtnAlterar, &QPushButton::clicked, this, &TfrmPesquisa::btbtnAlterarClick);
    connect(btbtnExcluir, &QPushButton::clicked, this, &TfrmPesquisa::btbtnExcluirClick);
    connect(btbtnSelecionar, &QPushButton::clicked, this, &TfrmPesquisa::btbtnSelecionarClick);
    connect(btbtnVoltar, &QPushButton::clicked, this, &TfrmPesquisa::btbtnVoltarClick);
    connect(dbgrdDados, &QAbstractItemView::doubleClicked, this, &TfrmPesquisa::dbgrdDadosDblClick);
    teclas_ = new ui::FormKeys(this);
    teclas_->setBackButton(btbtnVoltar);
    resize(760, 480);
}

void TfrmPesquisa::DefineColunas(std::vector<ui::GridModel::Column> colunas) {
    clntdtstDados->setColumns(std::move(colunas));
}

QLineEdit* TfrmPesquisa::AdicionaFiltro(const QString& nomeObjeto, const QString& rotulo,
                                        const QString& campo, ui::FilterMatch tipo) {
    auto* edit = new QLineEdit(pnlFiltros);
    edit->setObjectName(nomeObjeto);
    layoutFiltros_->addRow(rotulo, edit);
    // Stored before the signal is connected, because filtroAlterado looks the edit up in filtros_
    // and uses the result without testing for end().
    filtros_.push_back({edit, campo, tipo});
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { filtroAlterado(edit); });
    return edit;
}

// Makes the edit changed last the source of the typed filter: its upper-cased text is matched
// against its own field, and an empty text removes the filter.
void TfrmPesquisa::filtroAlterado(QLineEdit* edit) {
    const QString maiusculo = edit->text().toUpper();
    if (maiusculo != edit->text()) {
        // setText moves the cursor to the end. Typing "b" between the letters of "AC" gives "AbC"
        // with the cursor at 2, and it must still be at 2 in "ABC".
        const int cursor = edit->cursorPosition();
        // Without the blocker, setText would emit textChanged and enter this method again.
        const QSignalBlocker bloqueio(edit);
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    }
    const auto it = std::find_if(filtros_.begin(), filtros_.end(),
                                 [edit](const Filtro& f) { return f.edit == edit; });
    clntdtstDados->setTypedFilter(
        maiusculo.isEmpty() ? std::nullopt
                            : std::optional(ui::TypedFilter{it->campo, it->tipo, maiusculo}));
    dbgrdDados->setCurrentRowIndex(0);
}

void TfrmPesquisa::CarregaDados() {
    consulta_.Close();
    ConsultaDados(consulta_);
    consulta_.Open();
    clntdtstDados->load(consulta_);
    // Repeated after each load, since aplicaFixos skips a field the table does not have and a
    // filter may have been fixed before the rows came.
    aplicaFixos();
    for (const Filtro& f : filtros_) {
        // A disabled edit was locked by FixaFiltro and keeps showing its value.
        if (!f.edit->isEnabled())
            continue;
        // Silenced so that clearing does not run filtroAlterado for each edit; the typed filter is
        // removed once, after the loop.
        const QSignalBlocker bloqueio(f.edit);
        f.edit->clear();
    }
    clntdtstDados->setTypedFilter(std::nullopt);
    lbltotalRegistro->setText(QString::number(TotalCarregado()));
    dbgrdDados->setCurrentRowIndex(0);
}

void TfrmPesquisa::FixaFiltro(const QString& campo, const db::Value& valor) {
    fixos_.emplace_back(campo, valor);
    aplicaFixos();
    for (const Filtro& f : filtros_) {
        if (f.campo.compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        // With signals on, the preset text would also become the typed filter.
        const QSignalBlocker bloqueio(f.edit);
        f.edit->setText(valor.toString());
        f.edit->setEnabled(false);
    }
}

// Rebuilds the table's conditions from fixos_, clearing them first so that repeated calls do not
// pile up.
void TfrmPesquisa::aplicaFixos() {
    ui::RowTable& tabela = clntdtstDados->table();
    tabela.clearFixedConditions();
    for (const auto& [campo, valor] : fixos_)
        if (tabela.fieldIndex(campo) >= 0)
            tabela.setFixedCondition(campo, valor);
    clntdtstDados->refresh();
}

void TfrmPesquisa::Pesquisa() {
    if (!vMantemBotoesNaPesquisa) {
        btbtnNovo->hide();
        btbtnAlterar->hide();
        btbtnExcluir->hide();
    }
    btbtnSelecionar->show();
}

bool TfrmPesquisa::TemRegistro() const {
    return dbgrdDados->currentRowIndex() >= 0;
}

db::Value TfrmPesquisa::ValorAtual(const QString& campo) const {
    return clntdtstDados->value(dbgrdDados->currentRowIndex(), campo);
}

QString TfrmPesquisa::codigoAtual() const {
    return ValorAtual(CampoChave()).toString();
}

// The list is reloaded even when setStatus refuses and the dialog is not shown; only a missing
// dialog returns without a reload.
void TfrmPesquisa::AbreCadastro(const QString& operacao, const QString& codigo) {
    std::unique_ptr<TfrmCadastro> cadastro(CriaCadastro());
    if (!cadastro)
        return;
    if (cadastro->setStatus(operacao, codigo))
        cadastro->exec();
    // Destroys the dialog now rather than at the end of the method, so its destructor has run
    // before the list is read again.
    cadastro.reset();
    CarregaDados();
}

void TfrmPesquisa::btbtnNovoClick() {
    AbreCadastro(kIncluir, QString());
}

void TfrmPesquisa::btbtnAlterarClick() {
    if (TemRegistro())
        AbreCadastro(kAlterar, codigoAtual());
}

void TfrmPesquisa::btbtnExcluirClick() {
    if (TemRegistro())
        AbreCadastro(kExcluir, codigoAtual());
}

void TfrmPesquisa::btbtnSelecionarClick() {
    accept();
}

void TfrmPesquisa::btbtnVoltarClick() {
    reject();
}

// "Selecionar" is tested first, so a picker that keeps its register buttons still selects.
// isHidden reports the button's own state, whereas isVisible would also depend on its parents.
void TfrmPesquisa::dbgrdDadosDblClick() {
    if (!btbtnSelecionar->isHidden())
        btbtnSelecionarClick();
    else if (!btbtnAlterar->isHidden())
        btbtnAlterarClick();
}

void TfrmPesquisa::RestauraTitulos() {
    dbgrdDados->restoreTitles();
}

void TfrmPesquisa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // reloading then would wipe the typed filters.
    if (event->spontaneous())
        return;
    try {
        CarregaDados();
    } catch (const std::exception& erro) {
        // What no window catches is shown with the server's own text.
        ExibeMensagem(QString::fromUtf8(erro.what()), TipoMensagem::Erro, QMessageBox::Ok, this);
    }
}

} // namespace zudu
