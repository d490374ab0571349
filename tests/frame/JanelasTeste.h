/*
 * Builds a minimal register window and search window over the table TESTE_PESSOA, plus the fixture
 * that creates that table. The search window supplies its columns, filters and query, and creates
 * the register window when asked for one; the register window moves two fields between the record
 * and its edits. The overrides are hooks for the TfrmCadastro and TfrmPesquisa bases, so a test
 * drives the bases' logic with little code of its own. The fixture's SetUp must run before either
 * window is used.
 */
#pragma once

// A small person table with its register and search windows, to drive the window bases.

#include "FrameTest.h"
#include "frame/untCadastro.h"
#include "frame/untPesquisa.h"
#include "platform/ui/MessageScript.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace zudu::test {

class TfrmCadastroPessoaTeste : public TfrmCadastro {
public:
    // Dereferences Dados while constructing, so the data module must already be published, as
    // FrameTest::SetUp does.
    explicit TfrmCadastroPessoaTeste(QWidget* dono = nullptr)
        : TfrmCadastro("Cadastro de Pessoa", "TESTE_PESSOA", "CODIGO", Dados->SQLPrincipal, dono) {
        auto* f = new QFormLayout(pnlCampos);
        f->addRow("Nome", edtNome = Cria<QLineEdit>("edtNome"));
        f->addRow("Cidade", edtCidade = Cria<QLineEdit>("edtCidade"));
    }
    QLineEdit* edtNome;
    QLineEdit* edtCidade;
    QStringList logs;

protected:
    void CarregarCampos() override {
        edtNome->setText(Campo("NOME").AsString());
        edtCidade->setText(Campo("CIDADE").AsString());
    }
    void AtribuirCampos() override {
        Campo("NOME").SetValue(edtNome->text());
        Campo("CIDADE").SetValue(edtCidade->text());
    }
    QList<QWidget*> CamposObrigatorios() const override { return {edtNome}; }
    // Keeps the operations in the order they are reported, so a test can compare the whole
    // sequence.
    void RegistraLog(const QString& operacao) override { logs << operacao; }
};

class TfrmPesquisaPessoaTeste : public TfrmPesquisa {
public:
    explicit TfrmPesquisaPessoaTeste(QWidget* dono = nullptr)
        : TfrmPesquisa("Pesquisa de Pessoa", dono) {
        DefineColunas({{"CODIGO", "Código", {}, Qt::AlignRight, false},
                       {"NOME", "Nome", {}, {}, false},
                       {"CIDADE", "Cidade", {}, {}, false}});
        edtCodigo = AdicionaFiltro("edtCodigo", "Código", "CODIGO", ui::FilterMatch::EqualsNumber);
        edtNome = AdicionaFiltro("edtNome", "Nome", "NOME", ui::FilterMatch::Contains);
        edtCidade = AdicionaFiltro("edtCidade", "Cidade", "CIDADE", ui::FilterMatch::BeginsWith);
    }
    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QLineEdit* edtCidade;

protected:
    // These names must agree with the ones given to DefineColunas, the filters and CampoChave.
    void ConsultaDados(db::Query& q) override {
        q.SetSQL("select CODIGO, NOME, CIDADE from TESTE_PESSOA");
    }
    QString CampoChave() const override { return "CODIGO"; }
    // The search window is passed as the parent of the register window.
    TfrmCadastro* CriaCadastro() override { return new TfrmCadastroPessoaTeste(this); }
};

// The data module on a fresh database holding the person table (and a table that uses it).
class JanelaTeste : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        conexao.ExecuteDirect("create table TESTE_PESSOA (CODIGO integer not null primary key,"
                              " NOME varchar(40) not null, CIDADE varchar(40))");
        conexao.ExecuteDirect("create generator GEN_TESTE_PESSOA_ID");
        // A null or zero CODIGO is replaced from the generator; any other value is kept as given.
        conexao.ExecuteDirect(
            "create trigger TESTE_PESSOA_BI for TESTE_PESSOA before insert as begin"
            " if (new.CODIGO is null or new.CODIGO = 0) then"
            " new.CODIGO = next value for GEN_TESTE_PESSOA_ID; end");
        // The foreign key makes the database refuse to delete a person that a TESTE_USO row refers
        // to.
        conexao.ExecuteDirect("create table TESTE_USO (ID integer not null primary key,"
                              " CODIGO integer references TESTE_PESSOA (CODIGO))");
    }
    // Inserts code 0 so that the trigger picks the real one, which "returning" hands back after
    // ExecSQL.
    int inserePessoa(const QString& nome, const QString& cidade) {
        db::Query q(conexao);
        prepara(q,
                "insert into TESTE_PESSOA (CODIGO, NOME, CIDADE) values (0, :P0, :P1)"
                " returning CODIGO",
                {{"P0", nome}, {"P1", cidade}});
        q.ExecSQL();
        return q.FieldByName("CODIGO").AsInteger();
    }
    QStringList nomes() {
        QStringList n;
        for (const db::Value& nome : coluna("select NOME from TESTE_PESSOA order by CODIGO"))
            n << nome.toString();
        return n;
    }
    // Activates the window explicitly because foco() only sees a widget in the active window.
    static void mostra(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
};

} // namespace zudu::test
