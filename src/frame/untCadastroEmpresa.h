#pragma once

// The company row DADOSEMPRESA: the company window, its secrets and its report dataset.

#include "frame/untCadastro.h"
#include "platform/db/Connection.h"
#include "platform/report/Dataset.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/SortableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace zudu {

// The company window: a list of the company rows and the edits of one of them. The list
// buttons put it in mode "Incluir" or "Alterar"; after a save or "Cancelar" it goes back to
// the list. The first row a select returns is the one in force.
class TfrmCadastroEmpresa : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmCadastroEmpresa(QWidget* dono = nullptr);

    // Back to the list: list buttons shown, save hidden, list re-read, edits cleared.
    void Reinicia();
    void btbtnNovoClick();
    void btbtnAlterarClick();
    void btbtnExcluirClick();
    void btbtnCancelarClick();
    // Leaving the CNPJ edit: a CPF below 12 digits, else a CNPJ; false after the message.
    bool edtCNPJExit();

    static const QStringList& Estados();

    ui::SortableGrid* dbgrdEmpresa;
    ui::GridModel* sqldtstLista;
    QPushButton* btbtnNovo;
    QPushButton* btbtnAlterar;
    QPushButton* btbtnExcluir;
    QPushButton* btbtnCancelar;
    QWidget* pnlDados;
    QLineEdit* edtFantasia;
    QLineEdit* edtRazao;
    QLineEdit* edtEndereco;
    QLineEdit* edtNumero;
    QLineEdit* edtComplemento;
    QLineEdit* edtBairro;
    ui::MaskedEdit* edtCep;
    QLineEdit* edtCidade;
    QComboBox* cmbbxUF;
    QLineEdit* edtTelefone1;
    QLineEdit* edtTelefone2;
    QLineEdit* edtTelWhatsApp;
    QLineEdit* edtCNPJ;
    QLineEdit* edtInscEstadual;
    QLineEdit* edtEmail;
    QPlainTextEdit* mmMensagemRecibo;
    QLineEdit* edtMensagemAniversario;

protected:
    void CarregarCampos() override;
    void AtribuirCampos() override;
    QList<QWidget*> CamposObrigatorios() const override { return {edtFantasia, edtRazao}; }
    void AposGravar() override { Reinicia(); }
    void RegistroExcluido() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void modoEdicao();
    void limpaCampos();
    void carregaLista();
    int codigoAtual() const;
    // The edits that hold a column's text as it is, loaded and saved alike.
    QList<QPair<QLineEdit*, const char*>> camposTexto() const;

    db::Query lista_;
};

// The window under the name the menu knows it by.
using TfrmDadosEmpresa = TfrmCadastroEmpresa;

// The secret columns of the company row (stored enciphered, TDados::CifraSegredo): never
// shown by the company window nor offered to reports.
const QStringList& ColunasSecretasEmpresa();

// frxDBEmpresa: the company rows for report templates, every column under its own name except
// the secrets.
std::unique_ptr<report::MemoryDataset> frxDBEmpresa(db::Connection& conexao);

} // namespace zudu
