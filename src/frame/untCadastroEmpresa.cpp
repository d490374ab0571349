/*
 * Keeps the company table in one window that switches between a list state and an editing state,
 * and builds the company dataset for reports. Reinicia sets up the list state; btbtnNovoClick and
 * btbtnAlterarClick call the base setStatus and then modoEdicao, which opens the panel for typing.
 * The list has its own query, lista_, so reloading it does not disturb the record held in the
 * base's shared query. Dados must exist before the window is built, because the constructor takes
 * its queries and connection from there.
 */
#include "frame/untCadastroEmpresa.h"

#include "frame/DatasetConsulta.h"
#include "frame/untBiblioteca.h"
#include "frame/untDados.h"
#include "platform/ui/MessageService.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zudu {
namespace {

const QString kTabela = QStringLiteral("DADOSEMPRESA");
const QString kChave = QStringLiteral("CODEMP");

// Gives the same control back so that creating and limiting it fit in one expression, as the campo
// lambda in montaTela does.
QLineEdit* limita(QLineEdit* edit, int tamanho) {
    edit->setMaxLength(tamanho);
    return edit;
}

// Typed text shown and kept in upper case.
void maiusculas(QLineEdit* edit) {
    // textEdited comes from the user's typing and not from setText, so the setText below does not
    // call this again and text loaded by CarregarCampos stays as stored.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString upper = texto.toUpper();
        if (upper == texto)
            return;
        // setText moves the cursor to the end; without putting it back, a letter typed in the
        // middle would throw the user out of place.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

TfrmCadastroEmpresa::TfrmCadastroEmpresa(QWidget* dono)
    : TfrmCadastro(QStringLiteral("Cadastro de Empresa"), kTabela, kChave, Dados->SQLSecundario,
                   dono),
      lista_(Dados->Conexao) {
    setObjectName("frmDadosEmpresa");
    teclas_->setEscape(ui::FormKeys::Escape::FocusPrevious);
    // Comes last because it fills pnlCampos and pnlBotoes, which the base constructor creates.
    montaTela();
}

// The position in this list is also the position in cmbbxUF: CarregarCampos looks a state up here
// and uses the index there ("AL" gives 1). The table stores the text, so a new entry does not
// upset saved rows.
const QStringList& TfrmCadastroEmpresa::Estados() {
    static const QStringList estados = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "FN", "GO",
                                        "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR", "RJ",
                                        "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return estados;
}

void TfrmCadastroEmpresa::montaTela() {
    sqldtstLista = new ui::GridModel(this);
    // The names must match the columns selected in carregaLista, and CODEMP must stay among them
    // because codigoAtual reads the key from this model.
    sqldtstLista->setColumns({{"CODEMP", QStringLiteral("Código"), {}, Qt::AlignRight, false},
                              {"FANTASIA", QStringLiteral("Nome Fantasia"), {}, {}, false},
                              {"RAZAO", QStringLiteral("Razão Social"), {}, {}, false}});
    dbgrdEmpresa = Cria<ui::SortableGrid>("dbgrdEmpresa");
    dbgrdEmpresa->setGridModel(sqldtstLista);
    dbgrdEmpresa->horizontalHeader()->setStretchLastSection(true);
    connect(dbgrdEmpresa, &QAbstractItemView::doubleClicked, this,
            &TfrmCadastroEmpresa::btbtnAlterarClick);

    // The input controls are children of this panel, so Reinicia and modoEdicao switch them
    // together and limpaCampos finds the line edits through it.
    pnlDados = Cria<QWidget>("pnlDados");
    auto campo = [this](const char* nome, int tamanho) {
        auto* e = new QLineEdit(pnlDados);
        e->setObjectName(nome);
        return limita(e, tamanho);
    };
    edtFantasia = campo("edtFantasia", 60);
    edtRazao = campo("edtRazao", 60);
    edtEndereco = campo("edtEndereco", 60);
    edtNumero = campo("edtNumero", 10);
    edtComplemento = campo("edtComplemento", 20);
    edtBairro = campo("edtBairro", 40);
    edtCep = new ui::MaskedEdit(ui::MaskedEdit::Kind::Cep, pnlDados);
    edtCep->setObjectName("edtCep");
    edtCidade = campo("edtCidade", 40);
    cmbbxUF = new QComboBox(pnlDados);
    cmbbxUF->setObjectName("cmbbxUF");
    cmbbxUF->addItems(Estados());
    edtTelefone1 = campo("edtTelefone1", 14);
    edtTelefone2 = campo("edtTelefone2", 14);
    maiusculas(edtTelefone1);
    maiusculas(edtTelefone2);
    edtTelWhatsApp = campo("edtTelWhatsApp", 100);
    // Eighteen characters hold a CNPJ with its punctuation: 14 digits, two points, a slash and a
    // hyphen.
    edtCNPJ = campo("edtCNPJ", 18);
    // Lets eventFilter see the focus leaving this field, which starts the check in edtCNPJExit.
    edtCNPJ->installEventFilter(this);
    edtInscEstadual = campo("edtInscEstadual", 18);
    edtEmail = campo("edtEmail", 40);
    mmMensagemRecibo = new QPlainTextEdit(pnlDados);
    mmMensagemRecibo->setObjectName("mmMensagemRecibo");
    // Otherwise Tab would put a tab character in the message instead of going to the next field.
    mmMensagemRecibo->setTabChangesFocus(true);
    edtMensagemAniversario = campo("edtMensagemAniversario", 150);

    auto* form = new QGridLayout(pnlDados);
    // The label takes column c and the control c + 1, so a row holds two pairs, at 0 and 2. A span
    // of 3 stretches one control over columns 1 to 3. The buddy makes the "&" letter of a label
    // move the focus to its control.
    auto linha = [form](int r, int c, const QString& rotulo, QWidget* w, int span = 1) {
        auto* l = new QLabel(rotulo);
        l->setBuddy(w);
        form->addWidget(l, r, c);
        form->addWidget(w, r, c + 1, 1, span);
    };
    linha(0, 0, QStringLiteral("&Nome Fantasia"), edtFantasia, 3);
    linha(1, 0, QStringLiteral("Razão Social"), edtRazao, 3);
    linha(2, 0, QStringLiteral("Endereço"), edtEndereco, 3);
    linha(3, 0, QStringLiteral("Número"), edtNumero);
    linha(3, 2, QStringLiteral("Complemento"), edtComplemento);
    linha(4, 0, QStringLiteral("* Bairro"), edtBairro);
    linha(4, 2, QStringLiteral("* Cep"), edtCep);
    linha(5, 0, QStringLiteral("Cida&de"), edtCidade);
    linha(5, 2, QStringLiteral("UF"), cmbbxUF);
    linha(6, 0, QStringLiteral("Telefone &1"), edtTelefone1);
    linha(6, 2, QStringLiteral("Telefone 2"), edtTelefone2);
    linha(7, 0, QStringLiteral("Telefone WhatsApp"), edtTelWhatsApp, 3);
    linha(8, 0, QStringLiteral("CNPJ"), edtCNPJ);
    linha(8, 2, QStringLiteral("Inscrição Estadual"), edtInscEstadual);
    linha(9, 0, QStringLiteral("E-mai&l"), edtEmail, 3);
    linha(10, 0, QStringLiteral("Mensagem Recibo de Pagamento"), mmMensagemRecibo, 3);
    linha(11, 0, QStringLiteral("Mensagem Aniversariantes (Recibo)"), edtMensagemAniversario, 3);

    auto* layout = new QHBoxLayout(pnlCampos);
    layout->addWidget(dbgrdEmpresa, 2);
    layout->addWidget(pnlDados, 3);

    // Positions 0 to 3 lie before the stretch that the base put in the layout, so these buttons
    // stand on the left, with "Gravar" and "Voltar" still on the right. The tab order built at the
    // first show follows the same order.
    auto botao = [this](const char* nome, const QString& texto, int posicao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        pnlBotoes->insertWidget(posicao, b);
        return b;
    };
    btbtnNovo = botao("btbtnNovo", QStringLiteral("Novo"), 0);
    btbtnAlterar = botao("btbtnAlterar", QStringLiteral("Alterar"), 1);
    btbtnExcluir = botao("btbtnExcluir", QStringLiteral("Excluir"), 2);
    btbtnCancelar = botao("btbtnCancelar", QStringLiteral("Cancelar"), 3);
    connect(btbtnNovo, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btbtnNovoClick);
    connect(btbtnAlterar, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btbtnAlterarClick);
    connect(btbtnExcluir, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btbtnExcluirClick);
    connect(btbtnCancelar, &QPushButton::clicked, this, &TfrmCadastroEmpresa::btbtnCancelarClick);
    resize(980, 560);
}

void TfrmCadastroEmpresa::showEvent(QShowEvent* event) {
    TfrmCadastro::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Starting over then would throw away what the user was typing.
    if (!event->spontaneous())
        Reinicia();
}

void TfrmCadastroEmpresa::carregaLista() {
    lista_.Close();
    lista_.SetSQL("Select CODEMP, FANTASIA, RAZAO from DADOSEMPRESA order by FANTASIA");
    lista_.Open();
    sqldtstLista->load(lista_);
    dbgrdEmpresa->setCurrentRowIndex(0);
}

// Back to the list state, from the first show, a cancel or a vanished record. It leaves the
// enabled state of btbtnGravar alone, which btbtnAlterarClick relies on.
void TfrmCadastroEmpresa::Reinicia() {
    btbtnNovo->show();
    btbtnAlterar->show();
    btbtnExcluir->show();
    // While it is hidden btbtnGravarClick returns at once, so nothing can be saved from the list
    // state.
    btbtnGravar->hide();
    // Takes the mode out of the caption: Operacao now gives "Gravar", which is none of the three
    // modes.
    btbtnGravar->setText(QStringLiteral("Gravar (F4)"));
    DefineTitulo({});
    Registro().Close();
    dbgrdEmpresa->setEnabled(true);
    carregaLista();
    limpaCampos();
    pnlDados->setEnabled(false);
    // Has to follow setEnabled(true), as a disabled grid cannot take the focus.
    dbgrdEmpresa->setFocus();
}

void TfrmCadastroEmpresa::limpaCampos() {
    for (QLineEdit* e : pnlDados->findChildren<QLineEdit*>())
        e->clear();
    // No state chosen; index 0 would quietly propose "AC" for a new company.
    cmbbxUF->setCurrentIndex(-1);
    mmMensagemRecibo->clear();
}

void TfrmCadastroEmpresa::modoEdicao() {
    btbtnNovo->hide();
    btbtnAlterar->hide();
    btbtnExcluir->hide();
    btbtnGravar->show();
    // The list is locked during editing so that the selected row cannot change under the open
    // record.
    dbgrdEmpresa->setEnabled(false);
    pnlDados->setEnabled(true);
    edtFantasia->setFocus();
}

int TfrmCadastroEmpresa::codigoAtual() const {
    return sqldtstLista->value(dbgrdEmpresa->currentRowIndex(), kChave).toInt();
}

void TfrmCadastroEmpresa::btbtnNovoClick() {
    // Cleared before setStatus, so that defaults set there by ValoresPadrao are not wiped.
    limpaCampos();
    if (!setStatus(kIncluir, {}))
        return;
    modoEdicao();
}

void TfrmCadastroEmpresa::btbtnAlterarClick() {
    // A double click on the grid also lands here, so an empty list has to be turned away before
    // codigoAtual reads a row.
    if (sqldtstLista->rowCount() == 0 || !dbgrdEmpresa->isEnabled())
        return;
    limpaCampos();
    // setStatus is also true when the row has vanished. RegistroExcluido has then disabled the
    // save button and gone back to the list, so the second test keeps modoEdicao from opening an
    // empty form.
    if (!setStatus(kAlterar, QString::number(codigoAtual())) || !btbtnGravar->isEnabled())
        return;
    modoEdicao();
}

void TfrmCadastroEmpresa::RegistroExcluido() {
    // The base disables the button and shows the message first; Reinicia then reloads the list, so
    // the vanished row goes from it. All this happens inside setStatus, before btbtnAlterarClick
    // gets its result.
    TfrmCadastro::RegistroExcluido();
    Reinicia();
}

void TfrmCadastroEmpresa::btbtnExcluirClick() {
    if (sqldtstLista->rowCount() == 0 || !ui::askYesNo(kMsgConfirmaExclusao, false, this))
        return;
    try {
        // Deletes straight from the list with a query of its own, without setStatus, so the shared
        // record query and the save button's mode are not touched.
        db::Query exclusao(Dados->Conexao);
        exclusao.SetSQL("delete from DADOSEMPRESA where CODEMP = :P0");
        exclusao.SetParam("P0", codigoAtual());
        exclusao.ExecSQL();
    } catch (const std::exception&) {
        ExibeMensagem(kMsgFalhaExclusao, TipoMensagem::Erro, QMessageBox::Ok, this);
    }
    // Reloaded after a failure too, so the grid shows what the table holds now.
    carregaLista();
}

void TfrmCadastroEmpresa::btbtnCancelarClick() {
    // In the list state Reinicia has closed the query, so there may be nothing to cancel when this
    // button is pressed.
    if (Registro().Active())
        Registro().CancelUpdates();
    Reinicia();
}

// The one pairing of control and column, used by both CarregarCampos and AtribuirCampos, so a
// field added here is loaded and saved alike. The state and the receipt message are not line edits
// and are handled apart in both methods.
QList<QPair<QLineEdit*, const char*>> TfrmCadastroEmpresa::camposTexto() const {
    return {{edtFantasia, "FANTASIA"},
            {edtRazao, "RAZAO"},
            {edtEndereco, "ENDERECO"},
            {edtNumero, "NUMERO"},
            {edtComplemento, "COMPLEMENTO"},
            {edtBairro, "BAIRRO"},
            {edtCep, "CEP"},
            {edtCidade, "CIDADE"},
            {edtTelefone1, "TELEFONE1"},
            {edtTelefone2, "TELEFONE2"},
            {edtTelWhatsApp, "TEL_WHATSAPP"},
            {edtCNPJ, "CNPJ"},
            {edtInscEstadual, "INSC_EST"},
            {edtEmail, "EMAIL"},
            {edtMensagemAniversario, "MENSAGEM_ANIVERSARIO"}};
}

void TfrmCadastroEmpresa::CarregarCampos() {
    for (const auto& [edit, coluna] : camposTexto())
        edit->setText(Campo(coluna).AsString());
    // A state that is not in Estados gives -1, which leaves the box without a choice.
    cmbbxUF->setCurrentIndex(static_cast<int>(Estados().indexOf(Campo("ESTADO").AsString())));
    mmMensagemRecibo->setPlainText(Campo("MENSAGEM_RECIBO").AsString());
}

void TfrmCadastroEmpresa::AtribuirCampos() {
    for (const auto& [edit, coluna] : camposTexto())
        Campo(coluna).SetValue(edit->text());
    Campo("ESTADO").SetValue(cmbbxUF->currentText());
    Campo("MENSAGEM_RECIBO").SetValue(mmMensagemRecibo->toPlainText());
}

// True when the field is empty or holds a valid number; otherwise the user gets a notice and the
// focus goes back to the field.
bool TfrmCadastroEmpresa::edtCNPJExit() {
    const QString texto = TiraEspacos(edtCNPJ->text());
    if (texto.isEmpty())
        return true;
    const QString digitos = RemoveMascara(texto);
    // The length without punctuation picks the rule: up to 11 characters are checked as CPF, 12 or
    // more as CNPJ. "000.000.000-00" shrinks from 14 characters to 11 and is a CPF; 12 or 13
    // digits go to ValidaCNPJ, which gives false for a short text.
    const bool cpf = digitos.size() < 12;
    bool valido = false;
    try {
        valido = cpf ? ValidaCPF(digitos) : ValidaCNPJ(digitos);
    } catch (const std::invalid_argument&) {
        // A letter among the digits: not a valid number.
    }
    if (valido)
        return true;
    ui::showNotice(cpf ? QStringLiteral("Cpf inválido, verifique! Tecle <ENTER>.")
                       : QStringLiteral("Cnpj inválido, verifique! Tecle <ENTER>."),
                   this);
    edtCNPJ->setFocus();
    return false;
}

bool TfrmCadastroEmpresa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCNPJ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup such as the context menu does not mean
        // the user has finished with the field, so the number is not checked then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            pnlDados->isEnabled())
            QTimer::singleShot(0, this, [this] { edtCNPJExit(); });
    }
    return TfrmCadastro::eventFilter(watched, event);
}

// The query in frxDBEmpresa selects every column, so a new column of this kind has to be named
// here to be passed to DatasetConsulta with the others.
const QStringList& ColunasSecretasEmpresa() {
    static const QStringList colunas = {QStringLiteral("EMAIL_SENHA"),
                                        QStringLiteral("CHAVE_BUSCA_CEP")};
    return colunas;
}

// Copies the rows into a dataset that the caller owns, because the query and its wrapper end with
// this function. An empty table gives the column names and no rows; a database error goes on to
// the caller.
std::unique_ptr<report::MemoryDataset> frxDBEmpresa(db::Connection& conexao) {
    db::Query q(conexao);
    q.SetSQL("Select * from DADOSEMPRESA");
    q.Open();
    const DatasetConsulta linhas(q, ColunasSecretasEmpresa());
    QStringList nomes;
    for (int c = 0; c < linhas.columnCount(); ++c)
        nomes << linhas.columnName(c);
    auto dataset = std::make_unique<report::MemoryDataset>(nomes);
    for (int r = 0; r < linhas.rowCount(); ++r) {
        std::vector<report::Value> linha;
        // Values are read in the same column order as the names above, so each one lands under its
        // own name.
        for (int c = 0; c < linhas.columnCount(); ++c)
            linha.push_back(linhas.value(r, c));
        dataset->addRow(std::move(linha));
    }
    return dataset;
}

} // namespace zudu
