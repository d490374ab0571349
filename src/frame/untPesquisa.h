#pragma once

// The base of the search windows: the rows of one table or view, loaded once by CarregaDados
// and then narrowed (one typed filter at a time) and sorted (title clicks, Ctrl adds a column)
// in memory; "Novo", "Alterar", "Excluir" open the register window; as a picker (Pesquisa) the
// window offers "Selecionar" and a double click, and the caller reads the chosen row.
//
//   class TfrmPesquisaBanco : public TfrmPesquisa {
//   public:
//       explicit TfrmPesquisaBanco(QWidget* dono = nullptr) : TfrmPesquisa("Pesquisa de Banco",
//       dono) {
//           DefineColunas({{"ID_BANCO", "Código"}, {"NOME", "Nome"}});
//           AdicionaFiltro("edtNome", "Nome", "NOME", ui::FilterMatch::Contains);
//       }
//   protected:
//       void ConsultaDados(db::Query& q) override { q.SetSQL("select ID_BANCO, NOME from BANCO"); }
//       QString CampoChave() const override { return "ID_BANCO"; }
//       TfrmCadastro* CriaCadastro() override { return new TfrmCadastroBanco(this); }
//   };

#include "platform/db/Query.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/SortableGrid.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QFormLayout;
class QHBoxLayout;

namespace zudu {

class TfrmCadastro;

class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    // The list query runs on the data module's connection.
    explicit TfrmPesquisa(const QString& titulo, QWidget* dono = nullptr);

    // Opens the list query (ConsultaDados), loads its rows, clears the typed filters and shows
    // the number of rows loaded.
    void CarregaDados();
    // Picker use: hides "Novo", "Alterar", "Excluir" (unless the window keeps them) and shows
    // "Selecionar".
    void Pesquisa();
    // A caller's preset, locked filter: only rows whose field equals the value show, whatever
    // is typed; the filter edit of that field shows the value and is disabled.
    void FixaFiltro(const QString& campo, const db::Value& valor);

    // The current row: whether there is one, and a field of it (null when there is none).
    bool TemRegistro() const;
    db::Value ValorAtual(const QString& campo) const;
    int TotalCarregado() const { return clntdtstDados->table().loadedCount(); }
    int TotalVisivel() const { return clntdtstDados->rowCount(); }
    // The list query, open after CarregaDados.
    db::Query& Consulta() { return consulta_; }

    void btbtnNovoClick();
    void btbtnAlterarClick();
    void btbtnExcluirClick();
    void btbtnSelecionarClick();
    void btbtnVoltarClick();
    void dbgrdDadosDblClick();
    void RestauraTitulos();

    ui::SortableGrid* dbgrdDados;
    ui::GridModel* clntdtstDados;
    QLabel* lbltotalRegistro;
    QPushButton* btbtnNovo;
    QPushButton* btbtnAlterar;
    QPushButton* btbtnExcluir;
    QPushButton* btbtnSelecionar;
    QPushButton* btbtnVoltar;
    // The filter controls (typed filters and the window's own combo boxes) go in here.
    QWidget* pnlFiltros;
    QHBoxLayout* pnlBotoes;

protected:
    // The window's list statement and its parameters (built from its filter combo boxes where
    // it has them); values as parameters only.
    virtual void ConsultaDados(db::Query& consulta) = 0;
    // The key column that "Alterar" and "Excluir" hand the register window.
    virtual QString CampoChave() const = 0;
    // The register window for "Novo", "Alterar", "Excluir"; none by default.
    virtual TfrmCadastro* CriaCadastro() { return nullptr; }
    // Creates the register window, setStatus(operacao, codigo), shows it, then CarregaDados.
    virtual void AbreCadastro(const QString& operacao, const QString& codigo);

    void DefineColunas(std::vector<ui::GridModel::Column> colunas);
    // A filter edit over one grid field; what is typed turns upper case.
    QLineEdit* AdicionaFiltro(const QString& nomeObjeto, const QString& rotulo,
                              const QString& campo, ui::FilterMatch tipo);

    void showEvent(QShowEvent* event) override;

    // The person search keeps its register buttons in picker use.
    bool vMantemBotoesNaPesquisa = false;
    ui::FormKeys* teclas_;

private:
    struct Filtro {
        QLineEdit* edit;
        QString campo;
        ui::FilterMatch tipo;
    };
    void filtroAlterado(QLineEdit* edit);
    void aplicaFixos();
    QString codigoAtual() const;

    db::Query consulta_;
    std::vector<Filtro> filtros_;
    std::vector<std::pair<QString, db::Value>> fixos_;
    QFormLayout* layoutFiltros_;
};

} // namespace zudu
